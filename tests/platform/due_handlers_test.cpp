/*
 * Checks the order in which due handlers run, when one may run inside another, and that a handler
 * left by an exception can run again.
 */
#include "platform/due_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kav {
namespace {

TEST(DueHandlers, RunInOrderAndNestOnlyAcrossKeys) {
    DueHandlers due;
    std::vector<std::string> log;
    // Handler 1 makes itself and handler 2 due while it runs, then takes a step.
    bool first_run = true;
    due.set(1, [&] {
        log.push_back("1 begins");
        if (first_run) {
            first_run = false;
            due.make_due(1);
            due.make_due(2);
            // Handler 1 is still running, so this inner call runs only 2 and leaves 1 due. The
            // outer call then runs 1 a second time, with first_run now false.
            due.run_due();  // a step inside the handler
        }
        log.push_back("1 ends");
    });
    due.set(2, [&] { log.push_back("2"); });
    due.set(3, [&] { log.push_back("3"); });
    due.make_due(3);
    due.make_due(1);
    due.run_due();
    EXPECT_EQ(log, (std::vector<std::string>{"3", "1 begins", "2", "1 ends", "1 begins", "1 ends"}));
    EXPECT_FALSE(due.is_due(1));
}

TEST(DueHandlers, AHandlerThatNeverReturnsLeavesNothingRunning) {
    DueHandlers due;
    int runs = 0;
    due.set(0, [&] {
        ++runs;
        throw 1;
    });
    due.make_due(0);
    EXPECT_THROW(due.run_due(), int);
    due.make_due(0);
    EXPECT_THROW(due.run_due(), int) << "the handler is not still counted as running";
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace kav
