// Taps and clicks through Pc: the first target under the point types its keys into the same
// buffer as the keyboard's, limits included; nothing else is typed, traced or run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual_host.h"
#include "platform/pc.h"

namespace kav {
namespace {

using testing::ManualHost;

const KeyText right = std::string(1, '\0') + 'M';

class PcPointer : public ::testing::Test {
protected:
    ManualHost host;
    Pc pc{host.services(), PcOptions{}};

    std::vector<KeyText> keys_waiting() {
        std::vector<KeyText> keys;
        for (KeyText key = pc.read_key(); !key.empty(); key = pc.read_key()) keys.push_back(key);
        return keys;
    }
};

TEST_F(PcPointer, TheFirstTargetUnderThePointTypesItsKeys) {
    pc.set_screen_mode(ScreenMode::game);
    pc.set_pointer_targets({{10, 10, 20, 20, {right, "\r"}}, {15, 15, 30, 30, {"5"}}});
    host.trace_lines.clear();
    struct Case {
        int x, y;
        std::vector<KeyText> keys;
    };
    const Case cases[] = {
        {10, 10, {right, "\r"}}, {20, 20, {right, "\r"}},  // corners included; the first target wins
        {21, 21, {"5"}},         {30, 30, {"5"}},
        {9, 15, {}},             {31, 15, {}},             {500, 400, {}},
    };
    for (const Case& c : cases) {
        host.click(c.x, c.y);
        EXPECT_EQ(keys_waiting(), c.keys) << c.x << "," << c.y;
    }
    // Only the keys read are traced, as for typed keys.
    EXPECT_EQ(host.events("key").size(), 6U);
    EXPECT_EQ(host.events("key").size(), host.trace_lines.size());
}

TEST_F(PcPointer, ClicksShareTheKeyboardBufferAndItsFifteenPlaces) {
    pc.set_screen_mode(ScreenMode::game);
    pc.set_pointer_targets({{0, 0, 639, 479, {"1", "2", "3"}}});
    for (int i = 0; i < 13; ++i) host.press(testing::keys::five);
    host.click(100, 100);
    const std::vector<KeyText> keys = keys_waiting();
    ASSERT_EQ(keys.size(), 15U);
    EXPECT_EQ(keys[12], "5");
    EXPECT_EQ(keys[13], "1");
    EXPECT_EQ(keys[14], "2");
}

TEST_F(PcPointer, AChangeOfModeClearsTheTargetsAndSettingThemTakesNoStep) {
    pc.set_screen_mode(ScreenMode::title);
    host.press(testing::keys::five);
    // Setting targets is no step: the key waiting is not even polled for.
    pc.set_pointer_targets({{0, 0, 639, 349, {" "}}});
    host.click(5, 5);
    EXPECT_EQ(keys_waiting(), (std::vector<KeyText>{"5", " "}));
    pc.set_screen_mode(ScreenMode::game);
    host.click(5, 5);
    EXPECT_TRUE(keys_waiting().empty());
}

}  // namespace
}  // namespace kav
