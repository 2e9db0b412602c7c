/*
 * Checks the conversions between UTF-8 text and single-byte code page 437, and the code page 850
 * table beside them. Known pairs are tried in both directions, then the codes 1 to 255 make the
 * round trip. Input that cannot be converted must still give readable output, with a question mark
 * in its place.
 */
#include "platform/code_page_437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/code_page_850.h"

namespace kav {
namespace {

TEST(Cp437, CharactersOfTheGameHaveTheirCodes) {
    struct Case {
        const char* utf8;
        std::uint8_t code;
    };
    const std::vector<Case> cases = {
        {"A", 65},   {"ä", 0x84}, {"ö", 0x94}, {"ü", 0x81}, {"Ä", 0x8E}, {"Ö", 0x99}, {"Ü", 0x9A},
        {"ß", 0xE1}, {"»", 0xAF}, {"«", 0xAE}, {"║", 186},  {"═", 205},  {"╔", 201},  {"╗", 187},
        {"╚", 200},  {"╝", 188},  {"│", 179},  {"─", 196},  {"┼", 197},  {"◄", 17},   {"☺", 1},
        {"▼", 31},   {"⌂", 127},  {"█", 219},  {"\u00A0", 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_cp437(c.utf8), std::string(1, static_cast<char>(c.code))) << c.utf8;
        EXPECT_EQ(cp437_to_utf8(std::string(1, static_cast<char>(c.code))), c.utf8) << c.utf8;
    }
}

TEST(Cp437, EveryCodeHasItsOwnCharacterAndComesBack) {
    std::set<char32_t> seen;
    // Code 0 is left out because it shows as a blank, which converts back to code 32 and not to 0.
    for (int code = 1; code < 256; ++code) {
        const std::string byte(1, static_cast<char>(code));
        EXPECT_EQ(to_cp437(cp437_to_utf8(byte)), byte) << code;
        // Inserting into the set fails for a character already seen, so two codes sharing one
        // character are caught here.
        EXPECT_TRUE(seen.insert(cp437_to_unicode(static_cast<std::uint8_t>(code))).second) << code;
    }
    EXPECT_EQ(cp437_to_utf8(std::string(1, '\0')), " ") << "code 0 shows as a blank";
    EXPECT_EQ(to_cp437(" "), " ");
}

TEST(Cp437, UnknownAndBrokenCharactersBecomeQuestionMarks) {
    EXPECT_EQ(to_cp437("1 €, 2 ✓"), "1 ?, 2 ?");
    EXPECT_EQ(to_cp437("a\xC3"), "a?") << "cut-off sequence";
    // The literal is split because "\xFFb" would be read as one long hexadecimal escape.
    EXPECT_EQ(to_cp437("\xFF" "b"), "?b") << "not a UTF-8 lead byte";
    // 0xE2 announces three bytes but 'x' stands where the third should be: the two stray bytes
    // give one question mark, and 'x' is kept.
    EXPECT_EQ(to_cp437("\xE2\x95x"), "?x") << "sequence broken by a plain character";
}

TEST(Cp850, DiffersFrom437WhereTheCodePagesDisagree) {
    struct Case {
        std::uint8_t code;
        char32_t cp850;
    };
    // Same box corners and German letters; mixed box pieces and Greek letters replaced.
    for (const Case c : {Case{205, U'═'}, Case{186, U'║'}, Case{201, U'╔'}, Case{17, U'◄'}, Case{0x84, U'ä'},
                         Case{0xE1, U'ß'}, Case{0xB5, U'Á'}, Case{0xE0, U'Ó'}, Case{0x9B, U'ø'}, Case{0xD5, U'ı'}}) {
        // The braces turn the code into an int, so a failure prints a number and not a character.
        EXPECT_EQ(cp850_to_unicode(c.code), c.cp850) << int{c.code};
    }
    std::set<char32_t> upper_half;
    for (int code = 128; code < 256; ++code) upper_half.insert(cp850_to_unicode(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(upper_half.size(), 128u);
}

}  // namespace
}  // namespace kav
