#pragma once
// The hot keys' scheduler: the handlers their presses make due, run between two steps of the
// program.

#include <deque>
#include <functional>
#include <vector>

namespace kav {

// Handlers made due by hot keys (or by the host's close request) and run between two steps of
// the program, in the order they became due. A handler is never started again while it runs:
// its own key pressed meanwhile runs after it has returned, while another handler may
// interrupt it.
class DueHandlers {
public:
    void set(int id, std::function<void()> handler);
    void make_due(int id);
    bool is_due(int id) const;
    void run_due();

private:
    bool running(int id) const;

    std::vector<std::function<void()>> handlers_;
    std::deque<int> due_;
    std::vector<int> running_;
};

}  // namespace kav
