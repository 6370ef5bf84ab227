// The window layer's pure pieces: title conversion, wheel steps and the key codes.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <string>

#include "window/glfw_keys.h"
#include "window/zyr_internal.h"

namespace {

// Converts through a fixed buffer. room may be lowered to force truncation but must not exceed 64,
// the size of out. Each call also checks that the returned length is the number of bytes before
// the terminator.
std::string utf8(const char16_t* text, size_t room = 64) {
    char out[64];
    size_t length = zyrUtf16ToUtf8(text, out, room);
    EXPECT_EQ(length, std::string(out).size());
    return out;
}

TEST(TitleConversion, EncodesEveryRangeAndReplacesUnpairedSurrogates) {
    struct Case {
        const char16_t* text;
        const char* expected;
    };
    // EF BF BD is U+FFFD, the replacement character: one for each unpaired surrogate, with the
    // text around it kept. A proper pair combines: D834 DD1E gives 0x10000 + (0x34 << 10) + 0x11E
    // = 0x1D11E.
    const Case cases[] = {
        {u"", ""},
        {u"Velmo 1", "Velmo 1"},
        {u"\u00e9", "\xC3\xA9"},                       // two bytes
        {u"\u20ac", "\xE2\x82\xAC"},                   // three bytes
        {u"\U0001D11E", "\xF0\x9D\x84\x9E"},           // surrogate pair, four bytes
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},           // the last code point
        {u"a\xD834z", "a\xEF\xBF\xBDz"},               // high surrogate without its low one
        {u"a\xDD1Ez", "a\xEF\xBF\xBDz"},               // low surrogate alone
        {u"\xD834", "\xEF\xBF\xBD"},                   // high surrogate at the end
        {u"\xDD1E\xD834", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // a pair in the wrong order
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(c.text), c.expected);
    }
}

TEST(TitleConversion, TruncatesOnlyAtCharacterBoundaries) {
    // room includes the terminator, so 4 leaves three bytes for text.
    EXPECT_EQ(utf8(u"abcdef", 4), "abc");
    EXPECT_EQ(utf8(u"ab\u00e9", 4), "ab"); // the two-byte character does not fit in one byte
    EXPECT_EQ(utf8(u"\U0001D11E", 4), "");
    // Four bytes and the terminator just fit. With one byte less, above, the result is empty
    // rather than part of a character.
    EXPECT_EQ(utf8(u"\U0001D11E", 5), "\xF0\x9D\x84\x9E");
}

TEST(WheelSteps, AddsFractionsUpToWholeStepsAndDropsThemOnReversal) {
    struct Case {
        const char* what;
        double offsets[5];
        int expected[5];
    };
    // Each row is one run of the wheel. In the second, 0.4 grows to 0.8 and 1.2, which gives a
    // step and leaves 0.2; two more offsets reach 1 again. In the fourth, -0.5 first discards the
    // 0.9, so a second -0.5 is needed for a step back. An offset of zero is no reversal and keeps
    // the remainder.
    const Case cases[] = {
        {"whole steps", {1.0, -1.0, 2.0, -3.0, 1.0}, {1, -1, 2, -3, 1}},
        {"fractions add up", {0.4, 0.4, 0.4, 0.4, 0.4}, {0, 0, 1, 0, 1}},
        {"truncation toward zero", {1.7, 0.2, -1.7, -0.2, -0.2}, {1, 0, -1, 0, -1}},
        {"reversal drops the remainder", {0.9, -0.5, -0.5, 0.9, 0.2}, {0, 0, -1, 0, 1}},
        {"zero changes nothing", {0.6, 0.0, 0.6, 0.0, 0.0}, {0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each row, since the remainder carries over from one offset to the next.
        ZyrWheel wheel = {0.0};
        for (int i = 0; i < 5; i++) {
            EXPECT_EQ(zyrWheelAdd(&wheel, c.offsets[i]), c.expected[i]) << "offset " << i;
        }
    }
}

TEST(KeyCodes, LettersFollowTheLayoutLabelAndOtherKeysStayClear) {
    struct Case {
        const char* what;
        int glfwKey;
        const char* name;
        int expected;
    };
    // The label decides for letters, wherever the key sits, and the key itself for the number row,
    // so '&' on the 1 key still gives '1'. A letter key labelled with something else loses its
    // letter: M with a comma gives ZYR_KEY_OTHER + 77. GLFW_KEY_UNKNOWN is -1 and gives plain
    // ZYR_KEY_OTHER, not one less.
    const Case cases[] = {
        {"US A", GLFW_KEY_A, "a", 'A'},
        {"US Q", GLFW_KEY_Q, "q", 'Q'},
        {"French: the key in the US Q place is labelled A", GLFW_KEY_Q, "a", 'A'},
        {"French: the key in the US A place is labelled Q", GLFW_KEY_A, "q", 'Q'},
        {"French: the key in the US semicolon place is labelled M", GLFW_KEY_SEMICOLON, "m", 'M'},
        {"French: the key in the US M place is labelled with a comma", GLFW_KEY_M, ",", ZYR_KEY_OTHER + GLFW_KEY_M},
        {"German: Z and Y swap", GLFW_KEY_Y, "z", 'Z'},
        {"an upper-case name", GLFW_KEY_B, "B", 'B'},
        {"digit", GLFW_KEY_7, "7", '7'},
        {"French number row prints a symbol", GLFW_KEY_1, "&", '1'},
        {"keypad digit", GLFW_KEY_KP_3, "3", '3'},
        {"letter key without a layout name", GLFW_KEY_X, nullptr, 'X'},
        {"a multi-byte name is not a letter", GLFW_KEY_A, "\xC3\xA9", ZYR_KEY_OTHER + GLFW_KEY_A},
        {"Escape", GLFW_KEY_ESCAPE, nullptr, ZYR_KEY_ESCAPE},
        {"space", GLFW_KEY_SPACE, nullptr, ZYR_KEY_OTHER + GLFW_KEY_SPACE},
        {"minus", GLFW_KEY_MINUS, "-", ZYR_KEY_OTHER + GLFW_KEY_MINUS},
        {"left shift", GLFW_KEY_LEFT_SHIFT, nullptr, ZYR_KEY_OTHER + GLFW_KEY_LEFT_SHIFT},
        {"F12", GLFW_KEY_F12, nullptr, ZYR_KEY_OTHER + GLFW_KEY_F12},
        {"unknown", GLFW_KEY_UNKNOWN, nullptr, ZYR_KEY_OTHER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zyrKeyCode(c.glfwKey, c.name), c.expected) << c.what;
    }
}

TEST(KeyCodes, NoOtherKeyCollidesWithEscapeALetterOrADigit) {
    // Walks the whole range of GLFW key numbers, including those that belong to no key.
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; key++) {
        int code = zyrKeyCode(key, nullptr);
        bool letter = key >= GLFW_KEY_A && key <= GLFW_KEY_Z;
        bool digit = key >= GLFW_KEY_0 && key <= GLFW_KEY_9;
        // Keypad digits are not exempt: without a name they too must give an other-key code,
        // although a keypad 3 named "3" gives '3' above.
        if (!letter && !digit && key != GLFW_KEY_ESCAPE) {
            EXPECT_GE(code, ZYR_KEY_OTHER) << "GLFW key " << key;
            // The highest GLFW key is 348, so codes end at 0x1000 + 348 = 4444, far below the
            // limit.
            EXPECT_LT(code, 0x8000) << "must stay positive in 16 bits";
        }
    }
}

} // namespace
