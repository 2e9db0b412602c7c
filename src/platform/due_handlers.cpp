/*
 * Holds due ids in a queue and runs their handlers from the front. A handler may itself lead back
 * into run_due, so running_ works as a stack of the ids in progress, innermost last.
 */
#include "platform/due_handlers.h"

#include <algorithm>

namespace kav {

void DueHandlers::set(int id, std::function<void()> handler) {
    if (id < 0) return;
    if (static_cast<std::size_t>(id) >= handlers_.size()) handlers_.resize(static_cast<std::size_t>(id) + 1);
    handlers_[static_cast<std::size_t>(id)] = std::move(handler);
}

void DueHandlers::make_due(int id) { due_.push_back(id); }

bool DueHandlers::is_due(int id) const { return std::find(due_.begin(), due_.end(), id) != due_.end(); }

bool DueHandlers::running(int id) const {
    return std::find(running_.begin(), running_.end(), id) != running_.end();
}

void DueHandlers::run_due() {
    for (;;) {
        const auto next = std::find_if(due_.begin(), due_.end(), [this](int id) { return !running(id); });
        if (next == due_.end()) return;
        const int id = *next;
        // Removed before the handler starts, so that a make_due during the run queues the id anew.
        due_.erase(next);
        // An id without a handler is dropped; a negative one turns into a huge index and goes the
        // same way.
        if (static_cast<std::size_t>(id) >= handlers_.size() || !handlers_[static_cast<std::size_t>(id)]) continue;
        // A copy: the handler may register hot keys, which can move the stored one.
        const std::function<void()> handler = handlers_[static_cast<std::size_t>(id)];
        running_.push_back(id);
        // Pops on an exception too; nested runs end innermost first, so the last entry is this
        // one.
        struct Finished {
            std::vector<int>& running;
            ~Finished() { running.pop_back(); }
        } finished{running_};
        handler();
    }
}

}  // namespace kav
