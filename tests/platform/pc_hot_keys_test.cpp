// Hot keys and the close request as the game meets them through Pc: handlers run between
// operations, in the order of the presses, and nest only across different keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual_host.h"
#include "platform/errors.h"
#include "platform/pc.h"

namespace kav {
namespace {

using namespace testing::keys;
using testing::ManualHost;

constexpr std::uint8_t alt = 0x08;
// 0x12 is 18 in decimal, so an ALT-E that is read as an ordinary key shows up in the trace as "key
// 0,18".
constexpr std::uint8_t scan_e = 0x12;
constexpr std::uint8_t scan_s = 0x1F;

class PcHotKeys : public ::testing::Test {
protected:
    ManualHost host;
    // Stands after host because it is built from host.services(); members are destroyed in reverse
    // order, so host also outlives it.
    Pc pc{host.services(), PcOptions{}};
    std::vector<std::string> log;

    void arm(std::uint8_t scan, const std::string& name) {
        // The name is captured by copy, since the handler runs long after the string passed to arm
        // is gone.
        pc.hot_key(alt, scan, [this, name] { log.push_back(name); });
    }
};

TEST_F(PcHotKeys, HandlersRunBeforeTheNextOperationInPressOrder) {
    arm(scan_e, "E");
    arm(scan_s, "S");
    host.press(alt_s);
    host.press(five);
    host.press(alt_e);
    EXPECT_TRUE(log.empty()) << "nothing runs before the program takes a step";
    EXPECT_EQ(pc.read_key(), "5") << "the hot keys never reach the buffer";
    EXPECT_EQ(log, (std::vector<std::string>{"S", "E"}));
    EXPECT_EQ(pc.read_key(), "");
    EXPECT_EQ(host.events("key"), std::vector<std::string>{"key 53"});
}

TEST_F(PcHotKeys, AForegroundMelodyEndsBeforeAHandlerRuns) {
    arm(scan_s, "S");
    // Falls within the first of three notes of 0.5 s each, yet the handler has to wait until the
    // melody returns at 1.5 s.
    host.press_at(0.2, alt_s);
    pc.play_melody("O2 L4 CCC");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(host.time, 1.5);
    pc.play_tone(1000, 0.05F);
    EXPECT_EQ(log, std::vector<std::string>{"S"});
}

TEST_F(PcHotKeys, OwnKeyWaitsForTheHandlerOtherKeyInterruptsIt) {
    arm(scan_e, "E");
    pc.hot_key(alt, scan_s, [this] {
        log.push_back("S begins");
        // An idle lasts at most one tick of 1/18.2 s, so ten of them, even with two cut short by
        // input, last beyond the press at 0.2 s.
        for (int i = 0; i < 10; ++i) pc.idle();  // a busy wait inside the handler
        log.push_back("S ends");
    });
    host.press(alt_s);
    host.press_at(0.1, alt_s);
    host.press_at(0.2, alt_e);
    // This single idle runs both rounds of S: the second press is held until the first handler has
    // returned.
    pc.idle();
    EXPECT_EQ(log, (std::vector<std::string>{"S begins", "E", "S ends", "S begins", "S ends"}));
}

TEST_F(PcHotKeys, CapsLockAtStartLetsAltEThroughUntilTheLocksAreCleared) {
    // Shadows the fixture's host, because the locks must be set before Pc is built and the
    // fixture's pc already exists here.
    ManualHost host;
    host.host_locks = LockState{true, true, false};
    Pc pc{host.services(), PcOptions{}};
    bool ended = false;
    pc.hot_key(alt, scan_e, [&] { ended = true; });
    // 0x40 for caps lock plus 0x20 for num lock; 0x70 further down adds 0x10 for scroll lock.
    EXPECT_EQ(pc.key_flags(), 0x60) << "lock bits come from the host";
    host.press(alt_e);
    EXPECT_EQ(pc.read_key(), (KeyText{'\0', 0x12}));
    EXPECT_FALSE(ended);
    EXPECT_EQ(host.events("key"), std::vector<std::string>{"key 0,18"});

    // Also switches the host's own locks off, which the trace shows as "locks " with an empty
    // list.
    pc.set_key_flags(0);
    host.press(alt_e);
    pc.idle();
    EXPECT_TRUE(ended);

    pc.set_key_flags(0x70);
    EXPECT_EQ(host.host_locks, (LockState{true, true, true}));
    EXPECT_EQ(host.events("locks"), (std::vector<std::string>{"locks ", "locks caps,num,scroll"}));
}

TEST_F(PcHotKeys, CloseRequestEndsTheProgramUnlessHandled) {
    host.close_at(0.0);
    try {
        // Even a plain clock read counts as a step at which the close request is noticed.
        pc.timer_seconds();
        FAIL() << "the close request did not end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(host.trace_lines.back(), "exit 0");
    EXPECT_EQ(host.silences.size(), 1U);

    ManualHost handled_host;
    Pc handled{handled_host.services(), PcOptions{}};
    int closes = 0;
    handled.on_close_request([&] { ++closes; });
    handled_host.close_at(0.05);
    handled.idle();
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace kav
