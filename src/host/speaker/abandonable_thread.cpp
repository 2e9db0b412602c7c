#include "host/speaker/abandonable_thread.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace kav {

// Shared with the thread, so that a thread given up on can still say it ended.
struct AbandonableThread::Ending {
    std::mutex mutex;
    std::condition_variable done_wake;
    bool done = false;
};

AbandonableThread::AbandonableThread(std::function<void()> job) : ending_(std::make_shared<Ending>()) {
    thread_ = std::thread([ending = ending_, job = std::move(job)]() mutable {
        job();
        // What the job holds is let go before it says it is done: once `finish` returns true,
        // nothing of it is left on this thread.
        job = nullptr;
        {
            std::lock_guard lock(ending->mutex);
            ending->done = true;
        }
        ending->done_wake.notify_all();
    });
}

AbandonableThread::~AbandonableThread() {
    if (thread_.joinable()) thread_.join();
}

bool AbandonableThread::finish(std::chrono::milliseconds limit) {
    bool done = false;
    {
        std::unique_lock lock(ending_->mutex);
        done = ending_->done_wake.wait_for(lock, limit, [this] { return ending_->done; });
    }
    if (!thread_.joinable()) return done;  // finished (or given up on) before
    if (done) {
        thread_.join();
    } else {
        thread_.detach();
    }
    return done;
}

}  // namespace kav
