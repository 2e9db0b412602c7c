/*
 * Pins down what printable() makes of arbitrary bytes: well-formed UTF-8 passes unchanged, while
 * control characters and malformed sequences become \xNN, one escape for each byte. Long strings
 * then fix where the result is cut and marked with "...".
 */
#include <gtest/gtest.h>

#include <string>

#include "host/files/printable.h"

namespace kav {
namespace {

TEST(Printable, ShowsWellFormedTextAndEscapesEverythingElse) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // A doubled backslash is one literal backslash, so an expected "\\x1B" is four characters
    // standing for a single input byte.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"\xC3\xBCmlaut \xE6\x97\xA5 \xF0\x9F\x98\x80", "\xC3\xBCmlaut \xE6\x97\xA5 \xF0\x9F\x98\x80"},
        {"\x1B[2J\x1B[31mEVIL\rX", "\\x1B[2J\\x1B[31mEVIL\\x0DX"},
        {"no\ndir\t\x7F", "no\\x0Adir\\x09\\x7F"},
        {"c1 \xC2\x85\xC2\x9B", "c1 \\xC2\\x85\\xC2\\x9B"},                  // NEL, CSI
        {"surrogate \xED\xA0\x80\xED\xBF\xBF", "surrogate \\xED\\xA0\\x80\\xED\\xBF\\xBF"},
        {"overlong \xC0\xAF\xE0\x80\xAF", "overlong \\xC0\\xAF\\xE0\\x80\\xAF"},
        {"beyond \xF4\x90\x80\x80", "beyond \\xF4\\x90\\x80\\x80"},
        {"cut \xE2\x82", "cut \\xE2\\x82"},
        {"\xFF\xFEx", "\\xFF\\xFEx"},
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.shown;
}

// The bound is in bytes of what is shown, escapes included, and never cuts a character or an
// escape in two.
TEST(Printable, IsBoundedInBytesCutBetweenCharacters) {
    EXPECT_EQ(printable(std::string(80, 'x')), std::string(80, 'x'));
    EXPECT_EQ(printable(std::string(81, 'x')), std::string(80, 'x') + "...");
    // Sixty umlauts are 120 bytes; forty of them fill the 80 exactly.
    std::string umlauts;
    for (int i = 0; i < 60; ++i) umlauts += "\xC3\xBC";
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "\xC3\xBC";
    EXPECT_EQ(printable(umlauts), forty + "...");
    // The leading "a" makes the count odd: 1 + 39 * 2 = 79, and a fortieth umlaut would end at 81.
    EXPECT_EQ(printable("a" + umlauts), "a" + forty.substr(0, 78) + "...");
    // 1 + 19 * 4 = 77 bytes; a twentieth escape would reach 81, so it is left out whole.
    std::string escapes = "a";
    for (int i = 0; i < 19; ++i) escapes += "\\xFF";
    EXPECT_EQ(printable("a" + std::string(150, '\xFF')), escapes + "...");
    // Names have a bound of their own, and the three dots come on top of it.
    const std::string long_name = printable_name(std::string(4000, '\xFF'));
    EXPECT_LE(long_name.size(), most_shown_name + 3);
    EXPECT_TRUE(long_name.ends_with("\\xFF..."));
}

}  // namespace
}  // namespace kav
