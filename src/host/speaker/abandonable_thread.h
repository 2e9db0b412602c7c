#pragma once
// A thread that can be given up on. Sound libraries now and then hang inside a call that closes
// a device (a thread spinning in PipeWire's library); a program waiting for such a thread at
// exit would never end, and would not give the keyboard's lock states back. `finish` waits a
// bounded time: the thread is joined if it ended, left running (detached) if not.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace kav {

class AbandonableThread {
public:
    // Starts `job` on a thread of its own. What the job uses must outlive it even when it is
    // given up on: it holds (shares) that itself.
    explicit AbandonableThread(std::function<void()> job);
    // Waits for a thread not finished yet, however long it takes.
    ~AbandonableThread();
    AbandonableThread(const AbandonableThread&) = delete;
    AbandonableThread& operator=(const AbandonableThread&) = delete;

    // True (joined) if the job ends within `limit`; false (the thread left to itself) if not.
    bool finish(std::chrono::milliseconds limit);

private:
    struct Ending;
    std::shared_ptr<Ending> ending_;
    std::thread thread_;
};

}  // namespace kav
