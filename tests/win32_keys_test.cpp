// The Win32 platform's translations of message numbers, which need no Windows to test.
#include <gtest/gtest.h>

#include "window/win32_keys.h"
#include "window/zyr.h"
#include "window/zyr_internal.h"

namespace {

// Checks how virtual keys, mouse message bits and wheel deltas become key codes, flags and steps,
// with the Windows constants written as numbers so that no Windows header is needed. Keys are
// tested twice, by a table of chosen cases and by a sweep over all 16-bit values. Wheel deltas
// pass through two calls: one scales a delta to a fraction of a notch, the other adds it to a
// ZyrWheel, which carries the remainder between calls.
TEST(Win32KeyCodes, LettersDigitsAndEscapeKeepTheirCodesAndOtherKeysStayClear) {
    struct Case {
        const char* what;
        unsigned virtualKey;
        int expected;
    };
    // Keypad digits share the codes of the number row: 0x69 - 0x60 is 9, so '9'. The values 0,
    // 0xFF and those beyond a byte all give bare ZYR_KEY_OTHER, with nothing added.
    const Case cases[] = {
        {"A", 'A', 'A'},
        {"Z", 'Z', 'Z'},
        {"Q", 'Q', 'Q'},
        {"0", '0', '0'},
        {"9", '9', '9'},
        {"keypad 0", 0x60, '0'},
        {"keypad 9", 0x69, '9'},
        {"Escape", 0x1B, ZYR_KEY_ESCAPE},
        {"VK_MULTIPLY right after the keypad digits", 0x6A, ZYR_KEY_OTHER + 0x6A},
        {"VK_F1 sits where 'p' would be", 0x70, ZYR_KEY_OTHER + 0x70},
        {"VK_MENU (Alt)", 0x12, ZYR_KEY_OTHER + 0x12},
        {"VK_SPACE", 0x20, ZYR_KEY_OTHER + 0x20},
        {"VK_OEM_COMMA", 0xBC, ZYR_KEY_OTHER + 0xBC},
        {"the last one-byte code", 0xFE, ZYR_KEY_OTHER + 0xFE},
        {"no virtual key", 0, ZYR_KEY_OTHER},
        {"unassigned 0xFF", 0xFF, ZYR_KEY_OTHER},
        {"beyond a byte", 0x1234, ZYR_KEY_OTHER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zyrWin32KeyCode(c.virtualKey), c.expected) << c.what;
    }
}

TEST(Win32KeyCodes, NoOtherKeyCollidesWithEscapeALetterOrADigit) {
    for (unsigned key = 0; key <= 0xFFFF; key++) {
        int code = zyrWin32KeyCode(key);
        // These ranges must match the keys that the translation keeps; a key newly given its own
        // code has to be added here too.
        bool kept =
            (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || (key >= 0x60 && key <= 0x69) || key == 0x1B;
        if (!kept) {
            EXPECT_GE(code, ZYR_KEY_OTHER) << "virtual key " << key;
            EXPECT_LT(code, 0x8000) << "must stay positive in 16 bits";
        }
    }
}

TEST(Win32Flags, MouseMessageBitsAndAltFromTheKeyState) {
    struct Case {
        const char* what;
        unsigned keyState;
        int alt;
        int expected;
    };
    // The row for everything expects a literal, so it also pins the values of the flags: 0x9F has
    // six bits set, one each for three buttons, shift, ctrl and Alt. In the last row the high word
    // 0xFF88 is -120, one notch down.
    const Case cases[] = {
        {"nothing", 0x0000, 0, 0},
        {"MK_LBUTTON", 0x0001, 0, ZYR_MOD_LEFT},
        {"MK_RBUTTON", 0x0002, 0, ZYR_MOD_RIGHT},
        {"MK_SHIFT", 0x0004, 0, ZYR_MOD_SHIFT},
        {"MK_CONTROL", 0x0008, 0, ZYR_MOD_CTRL},
        {"MK_MBUTTON", 0x0010, 0, ZYR_MOD_MIDDLE},
        {"Alt alone", 0x0000, 1, ZYR_MOD_ALT},
        {"Alt with the left button", 0x0001, 1, ZYR_MOD_ALT | ZYR_MOD_LEFT},
        {"the X buttons have no flag", 0x0060, 0, 0},
        {"everything", 0xFFFF, 1, 0x9F},
        {"the wheel's delta in the high word is not a flag", 0xFF880008, 0, ZYR_MOD_CTRL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zyrWin32Flags(c.keyState, c.alt), c.expected) << c.what;
    }
}

TEST(Win32Wheel, NotchesOf120AreWholeStepsAndFinerDeltasAddUp) {
    EXPECT_EQ(zyrWin32WheelOffset(120), 1.0);
    EXPECT_EQ(zyrWin32WheelOffset(-240), -2.0);
    EXPECT_EQ(zyrWin32WheelOffset(0), 0.0);
    // A smooth wheel sends parts of a notch: three of 40 make one step.
    ZyrWheel wheel = {0.0};
    int steps = 0;
    for (int i = 0; i < 3; i++) {
        steps += zyrWheelAdd(&wheel, zyrWin32WheelOffset(40));
    }
    EXPECT_EQ(steps, 1);
    // Half a notch back is -0.5, which must give 0 and stay in the wheel; rounding down would
    // report -1 one call too early.
    EXPECT_EQ(zyrWheelAdd(&wheel, zyrWin32WheelOffset(-60)), 0);
    EXPECT_EQ(zyrWheelAdd(&wheel, zyrWin32WheelOffset(-60)), -1);
}

} // namespace
