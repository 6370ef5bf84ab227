// The Win32 platform's translations of message numbers, which need no Windows to test: the key
// table on Windows' own layouts, AltGr, the held flags and the wheel.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/key_layouts.h"

#include "win32/win32_keys.h"
#include "zyr.h"
#include "core/zyr_internal.h"
#include "core/zyr_keys.h"

namespace {

// Windows' own layouts, written out by hand from them (nothing here can generate them): for each
// key of the main block its scan code, its virtual key and what ToUnicodeEx gives for it with no
// modifier held. Rows of keys go by scan code; a row's labels are UTF-8, one character a key, with
// kNothing for a key that prints nothing.
#define NOTHING "\x18"
const uint32_t kNothing = 0x18;

struct KeyRowOfLayout {
    unsigned firstScanCode;
    const char* labels;
    unsigned virtualKeys[13];
};

struct Win32Layout {
    const char* name; // as the key table names it
    KeyRowOfLayout rows[6];
};

// VK_OEM_1 0xBA, VK_OEM_PLUS 0xBB, VK_OEM_COMMA 0xBC, VK_OEM_MINUS 0xBD, VK_OEM_PERIOD 0xBE,
// VK_OEM_2 0xBF, VK_OEM_3 0xC0, VK_OEM_4 0xDB, VK_OEM_5 0xDC, VK_OEM_6 0xDD, VK_OEM_7 0xDE,
// VK_OEM_8 0xDF, VK_OEM_102 0xE2.
#define US_DIGITS '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'
#define US_NUMBER_ROW                                                                                                  \
    { US_DIGITS, 0xBD, 0xBB }
#define US_Q_ROW                                                                                                       \
    { 'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0xDB, 0xDD }
#define US_A_ROW                                                                                                       \
    { 'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0xBA, 0xDE, 0xC0 }
#define US_Z_ROW                                                                                                       \
    { 'Z', 'X', 'C', 'V', 'B', 'N', 'M', 0xBC, 0xBE, 0xBF }

// Scan codes 0x02 (1), 0x10 (Q), 0x1E (A, then the grave at 0x29), 0x2B (backslash), 0x2C (Z)
// and 0x56 (the key beside the left Shift on ISO keyboards).
const Win32Layout kWin32Layouts[] = {
    {"us", // KBDUS
     {{0x02, "1234567890-=", US_NUMBER_ROW},
      {0x10, "qwertyuiop[]", US_Q_ROW},
      {0x1E, "asdfghjkl;'`", US_A_ROW},
      {0x2B, "\\", {0xDC}},
      {0x2C, "zxcvbnm,./", US_Z_ROW},
      {0x56, "\\", {0xE2}}}},
    {"fr", // KBDFR: the circumflex on 0x1A is a dead key, ToUnicodeEx gives its spacing form
     {{0x02, "&é\"'(-è_çà)=", {US_DIGITS, 0xDB, 0xBB}},
      {0x10, "azertyuiop^$", {'A', 'Z', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0xDD, 0xBA}},
      {0x1E, "qsdfghjklmù²", {'Q', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 'M', 0xC0, 0xDE}},
      {0x2B, "*", {0xDC}},
      {0x2C, "wxcvbn,;:!", {'W', 'X', 'C', 'V', 'B', 'N', 0xBC, 0xBE, 0xBF, 0xDF}},
      {0x56, "<", {0xE2}}}},
    {"de", // KBDGR: the acute on 0x0D and the circumflex on 0x29 are dead keys
     {{0x02, "1234567890ß´", {US_DIGITS, 0xDB, 0xDD}},
      {0x10, "qwertzuiopü+", {'Q', 'W', 'E', 'R', 'T', 'Z', 'U', 'I', 'O', 'P', 0xBA, 0xBB}},
      {0x1E, "asdfghjklöä^", {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0xC0, 0xDE, 0xDC}},
      {0x2B, "#", {0xBF}},
      {0x2C, "yxcvbnm,.-", {'Y', 'X', 'C', 'V', 'B', 'N', 'M', 0xBC, 0xBE, 0xBD}},
      {0x56, "<", {0xE2}}}},
    {"ru", // KBDRU: the US virtual keys under Cyrillic labels
     {{0x02, "1234567890-=", US_NUMBER_ROW},
      {0x10, "йцукенгшщзхъ", US_Q_ROW},
      {0x1E, "фывапролджэё", US_A_ROW},
      {0x2B, "\\", {0xDC}},
      {0x2C, "ячсмитьбю.", US_Z_ROW},
      {0x56, "\\", {0xE2}}}},
    {"gr", // KBDHE: the tonos on 0x27 is a dead key
     {{0x02, "1234567890-=", US_NUMBER_ROW},
      {0x10, ";ςερτυθιοπ[]", US_Q_ROW},
      {0x1E, "ασδφγηξκλ΄'`", US_A_ROW},
      {0x2B, "\\", {0xDC}},
      {0x2C, "ζχψωβνμ,./", US_Z_ROW},
      {0x56, "<", {0xE2}}}},
    {"il", // KBDHEB
     {{0x02, "1234567890-=", US_NUMBER_ROW},
      {0x10, "/'קראטוןםפ][", US_Q_ROW},
      {0x1E, "שדגכעיחלךף,;", US_A_ROW},
      {0x2B, "\\", {0xDC}},
      {0x2C, "זסבהנמצתץ.", US_Z_ROW},
      {0x56, "\\", {0xE2}}}},
    {"tr", // KBDTUQ: the I key prints a dotless i, the US quote place i
     {{0x02, "1234567890*-", {US_DIGITS, 0xDF, 0xBD}},
      {0x10, "qwertyuıopğü", {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0xDB, 0xDD}},
      {0x1E, "asdfghjklşi\"", {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0xBA, 0xDE, 0xC0}},
      {0x2B, ",", {0xBC}},
      {0x2C, "zxcvbnmöç.", {'Z', 'X', 'C', 'V', 'B', 'N', 'M', 0xBF, 0xDC, 0xBE}},
      {0x56, "<", {0xE2}}}},
    {"us-moved-m", // KBDUS with the M and semicolon keys' virtual keys swapped, M printing nothing
     {{0x02, "1234567890-=", US_NUMBER_ROW},
      {0x10, "qwertyuiop[]", US_Q_ROW},
      {0x1E, "asdfghjklm'`", {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 'M', 0xDE, 0xC0}},
      {0x2B, "\\", {0xDC}},
      {0x2C, "zxcvbn" NOTHING ",./", {'Z', 'X', 'C', 'V', 'B', 'N', 0xBA, 0xBC, 0xBE, 0xBF}},
      {0x56, "\\", {0xE2}}}},
};

// The rows of the A row go on to the grave's key, which has scan code 0x29 after 0x28.
unsigned scanCodeAt(const KeyRowOfLayout& row, unsigned index) { return row.firstScanCode + index; }

std::vector<uint32_t> decode(const char* utf8) {
    std::vector<uint32_t> out;
    for (const unsigned char* p = (const unsigned char*)utf8; *p != 0;) {
        int length = *p < 0x80 ? 1 : *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : 4;
        uint32_t codePoint = length == 1 ? *p : (uint32_t)(*p & (0xFF >> (length + 1)));
        for (int i = 1; i < length; i++) {
            codePoint = (codePoint << 6) | (p[i] & 0x3F);
        }
        out.push_back(codePoint);
        p += length;
    }
    return out;
}

struct Win32Key {
    unsigned virtualKey;
    uint32_t label;
    int levelThree;
};

std::map<unsigned, Win32Key> keysOf(const Win32Layout& layout) {
    std::map<unsigned, Win32Key> keys;
    for (const KeyRowOfLayout& row : layout.rows) {
        std::vector<uint32_t> labels = decode(row.labels);
        for (unsigned i = 0; i < labels.size(); i++) {
            keys[scanCodeAt(row, i)] = {row.virtualKeys[i], labels[i] == kNothing ? 0 : labels[i], 0};
        }
    }
    return keys;
}

const Win32Layout* layoutNamed(const std::string& name) {
    for (const Win32Layout& layout : kWin32Layouts) {
        if (name == layout.name) {
            return &layout;
        }
    }
    return nullptr;
}

std::map<unsigned, Win32Key> keysInUse;
ZyrKeyTable table;

// What MapVirtualKeyEx and ToUnicodeEx give for a scan code on the layout in use.
ZyrWin32LayoutKey keyInUse(unsigned scanCode) {
    auto key = keysInUse.find(scanCode);
    return key == keysInUse.end()
               ? ZyrWin32LayoutKey{0, 0, 0}
               : ZyrWin32LayoutKey{key->second.virtualKey, key->second.label, key->second.levelThree};
}

// The layout as the platform takes it up: its keys, and the table built from them.
void useLayout(const Win32Layout& layout) {
    keysInUse = keysOf(layout);
    zyrWin32KeyTableBuild(&table, keyInUse);
}

// The keys whose virtual keys and scan codes are the same on every layout. The keypad digits are
// given with NumLock on; NumLockOffKeepsTheKeypadDigits tries them off.
struct FixedKey {
    const char* place;
    unsigned virtualKey;
    unsigned scanCode;
    int extended;
};
const FixedKey kFixedKeys[] = {
    {"Escape", 0x1B, 0x01, 0},
    {"Backspace", 0x08, 0x0E, 0},
    {"Tab", 0x09, 0x0F, 0},
    {"Enter", 0x0D, 0x1C, 0},
    {"ControlLeft", 0x11, 0x1D, 0},
    {"ShiftLeft", 0x10, 0x2A, 0},
    {"ShiftRight", 0x10, 0x36, 0},
    {"AltLeft", 0x12, 0x38, 0},
    {"Space", 0x20, 0x39, 0},
    {"CapsLock", 0x14, 0x3A, 0},
    {"F1", 0x70, 0x3B, 0},
    {"F10", 0x79, 0x44, 0},
    {"F11", 0x7A, 0x57, 0},
    {"F12", 0x7B, 0x58, 0},
    {"Numpad7", 0x67, 0x47, 0},
    {"Numpad8", 0x68, 0x48, 0},
    {"Numpad9", 0x69, 0x49, 0},
    {"NumpadSubtract", 0x6D, 0x4A, 0},
    {"Numpad4", 0x64, 0x4B, 0},
    {"Numpad5", 0x65, 0x4C, 0},
    {"Numpad6", 0x66, 0x4D, 0},
    {"NumpadAdd", 0x6B, 0x4E, 0},
    {"Numpad1", 0x61, 0x4F, 0},
    {"Numpad2", 0x62, 0x50, 0},
    {"Numpad3", 0x63, 0x51, 0},
    {"Numpad0", 0x60, 0x52, 0},
    {"NumpadDecimal", 0x6E, 0x53, 0},
    {"NumpadMultiply", 0x6A, 0x37, 0},
    {"NumpadEnter", 0x0D, 0x1C, 1},
    {"ControlRight", 0x11, 0x1D, 1},
    {"NumpadDivide", 0x6F, 0x35, 1},
    {"AltRight", 0x12, 0x38, 1},
    {"Home", 0x24, 0x47, 1},
    {"ArrowUp", 0x26, 0x48, 1},
    {"PageUp", 0x21, 0x49, 1},
    {"ArrowLeft", 0x25, 0x4B, 1},
    {"ArrowRight", 0x27, 0x4D, 1},
    {"End", 0x23, 0x4F, 1},
    {"ArrowDown", 0x28, 0x50, 1},
    {"PageDown", 0x22, 0x51, 1},
    {"Insert", 0x2D, 0x52, 1},
    {"Delete", 0x2E, 0x53, 1},
    {"MetaLeft", 0x5B, 0x5B, 1},
    {"MetaRight", 0x5C, 0x5C, 1},
};

// The main block's places by scan code, as the browser names them.
struct MainPlace {
    const char* place;
    unsigned scanCode;
};
const MainPlace kMainPlaces[] = {
    {"Digit1", 0x02},    {"Digit2", 0x03},    {"Digit3", 0x04},        {"Digit4", 0x05},       {"Digit5", 0x06},
    {"Digit6", 0x07},    {"Digit7", 0x08},    {"Digit8", 0x09},        {"Digit9", 0x0A},       {"Digit0", 0x0B},
    {"Minus", 0x0C},     {"Equal", 0x0D},     {"KeyQ", 0x10},          {"KeyW", 0x11},         {"KeyE", 0x12},
    {"KeyR", 0x13},      {"KeyT", 0x14},      {"KeyY", 0x15},          {"KeyU", 0x16},         {"KeyI", 0x17},
    {"KeyO", 0x18},      {"KeyP", 0x19},      {"BracketLeft", 0x1A},   {"BracketRight", 0x1B}, {"KeyA", 0x1E},
    {"KeyS", 0x1F},      {"KeyD", 0x20},      {"KeyF", 0x21},          {"KeyG", 0x22},         {"KeyH", 0x23},
    {"KeyJ", 0x24},      {"KeyK", 0x25},      {"KeyL", 0x26},          {"Semicolon", 0x27},    {"Quote", 0x28},
    {"Backquote", 0x29}, {"Backslash", 0x2B}, {"KeyZ", 0x2C},          {"KeyX", 0x2D},         {"KeyC", 0x2E},
    {"KeyV", 0x2F},      {"KeyB", 0x30},      {"KeyN", 0x31},          {"KeyM", 0x32},         {"Comma", 0x33},
    {"Period", 0x34},    {"Slash", 0x35},     {"IntlBackslash", 0x56},
};

// The key at a place on the layout in use: its message's numbers.
bool messageOf(const std::string& place, FixedKey* key) {
    for (const FixedKey& fixed : kFixedKeys) {
        if (place == fixed.place) {
            *key = fixed;
            return true;
        }
    }
    for (const MainPlace& main : kMainPlaces) {
        if (place == main.place && keysInUse.count(main.scanCode) == 1) {
            *key = {main.place, keysInUse[main.scanCode].virtualKey, main.scanCode, 0};
            return true;
        }
    }
    return false;
}

int codeOf(const FixedKey& key) {
    return zyrWin32Key(&table, key.virtualKey, key.scanCode, key.extended, keyInUse).code;
}

TEST(Win32KeyCodes, TheKeyTableOnWindowsLayouts) {
    for (size_t i = 0; i < kKeyRowCount; i++) {
        const KeyRow& row = kKeyRows[i];
        const Win32Layout* layout = layoutNamed(row.layout);
        ASSERT_NE(layout, nullptr) << row.layout;
        useLayout(*layout);
        FixedKey key = {};
        ASSERT_TRUE(messageOf(row.place, &key)) << row.place;
        int expected = row.expected == kPlatformOther ? ZYR_KEY_OTHER + (int)key.virtualKey : row.expected;
        EXPECT_EQ(codeOf(key), expected) << row.layout << " " << row.place << ": " << row.why;
    }
}

// Each key's place on every layout is its scan code's, whatever the layout prints there.
TEST(Win32KeyCodes, PlacesAreTheSameOnEveryLayout) {
    for (const Win32Layout& layout : kWin32Layouts) {
        useLayout(layout);
        for (size_t r = 0; r < kPlaceRowCount; r++) {
            FixedKey key = {};
            ASSERT_TRUE(messageOf(kPlaceRows[r].place, &key)) << kPlaceRows[r].place;
            EXPECT_EQ(zyrWin32Key(&table, key.virtualKey, key.scanCode, key.extended, keyInUse).place,
                      kPlaceRows[r].expected)
                << layout.name << " " << kPlaceRows[r].place;
        }
    }
}

// What Wine 8 makes of X layouts it matches to none of its own: the keys it could not place get
// scan codes from 0x60 on, in the order X numbers them, with spare virtual keys (running out at
// 0xF5), and X's level-three key is named ISO_Level3_Shift, with a spare virtual key too. Russian,
// as Wine gives it in the C locale: the letters off the main block. German: its AltGr.
std::map<unsigned, Win32Key> wineRussian() {
    std::map<unsigned, Win32Key> keys = keysOf(*layoutNamed("ru"));
    const unsigned lettersInXOrder[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A,
                                        0x1B, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
                                        0x28, 0x29, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34};
    // Seen: 0xBA on the Q place, 0xE6 on A, 0xF1 on the semicolon, 0xF5 on Z and after.
    const unsigned spares[] = {0xBA, 0xBC, 0xBE, 0xBF, 0xC0, 0xDB, 0xDD, 0xDE, 0xDF, 0xE0, 0xE1,
                               0xE3, 0xE6, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1,
                               0xF3, 0xF4, 0xF5, 0xF5, 0xF5, 0xF5, 0xF5, 0xF5, 0xF5, 0xF5, 0xF5};
    static_assert(sizeof spares == sizeof lettersInXOrder, "a virtual key for each");
    unsigned madeUp = 0x60;
    for (size_t i = 0; i < sizeof lettersInXOrder / sizeof lettersInXOrder[0]; i++) {
        keys[madeUp++] = {spares[i], keys[lettersInXOrder[i]].label, 0};
        keys.erase(lettersInXOrder[i]);
    }
    keys[madeUp] = {0xDF, 0, 1}; // the level-three key, after the main block
    return keys;
}

std::map<unsigned, Win32Key> wineGerman() {
    std::map<unsigned, Win32Key> keys = keysOf(*layoutNamed("de"));
    keys[0x60] = {0xDF, 0, 1}; // the level-three key X has on every layout, which no key presses
    keys[0x61] = {0xE1, 0, 0}; // Katakana
    keys[0x63] = {0xE4, 0, 1}; // AltGr
    return keys;
}

// Real Windows: keys past the main block, and a layout missing a main-block key.
std::map<unsigned, Win32Key> windowsWithExtraKeys() {
    std::map<unsigned, Win32Key> keys = keysOf(*layoutNamed("us"));
    keys[0x64] = {0x7C, 0, 0}; // F13
    keys[0x70] = {0x15, 0, 0}; // Kana
    keys[0x73] = {0xC1, '/', 0};
    keys.erase(0x56);
    return keys;
}

std::map<unsigned, Win32Key> windowsWithoutQ() {
    std::map<unsigned, Win32Key> keys = windowsWithExtraKeys();
    keys.erase(0x10);
    return keys;
}

TEST(Win32KeyCodes, WinesMadeUpScanCodesTakeThePlacesItLeftOpen) {
    struct Case {
        const char* what;
        std::map<unsigned, Win32Key> (*layout)();
        unsigned scanCode;
        int code;
        int place;
    };
    const Case cases[] = {
        {"Russian short i, the Q place", wineRussian, 0x60, 'Q', 'Q'},
        {"Russian ef, the A place", wineRussian, 0x6C, 'A', 'A'},
        {"Russian zhe, the semicolon place", wineRussian, 0x75, ZYR_KEY_OTHER + 0xF1, ZYR_KEY_SEMICOLON},
        {"Russian yo, the grave place", wineRussian, 0x77, ZYR_KEY_OTHER + 0xF4, ZYR_KEY_GRAVE},
        {"Russian ya, the Z place", wineRussian, 0x78, 'Z', 'Z'},
        {"Russian yu, the period place", wineRussian, 0x80, ZYR_KEY_OTHER + 0xF5, ZYR_KEY_PERIOD},
        {"the Russian digits keep their codes", wineRussian, 0x02, '1', '1'},
        {"the Russian level-three key", wineRussian, 0x81, ZYR_KEY_RIGHT_ALT, ZYR_KEY_RIGHT_ALT},
        {"German AltGr", wineGerman, 0x63, ZYR_KEY_RIGHT_ALT, ZYR_KEY_RIGHT_ALT},
        {"German Katakana", wineGerman, 0x61, ZYR_KEY_OTHER + 0xE1, 0},
        {"German Z on the Y place", wineGerman, 0x15, 'Z', 'Y'},
        {"Windows' F13", windowsWithExtraKeys, 0x64, ZYR_KEY_OTHER + 0x7C, 0},
        {"Windows' Kana", windowsWithExtraKeys, 0x70, ZYR_KEY_OTHER + 0x15, 0},
        {"Windows' Ro, no ISO key", windowsWithExtraKeys, 0x73, ZYR_KEY_OTHER + 0xC1, 0},
        {"no Q: codes from 0x64 are none of Wine's", windowsWithoutQ, 0x64, ZYR_KEY_OTHER + 0x7C, 0},
    };
    for (const Case& c : cases) {
        keysInUse = c.layout();
        zyrWin32KeyTableBuild(&table, keyInUse);
        ASSERT_EQ(keysInUse.count(c.scanCode), 1u) << c.what;
        ZyrKey key = zyrWin32Key(&table, keysInUse[c.scanCode].virtualKey, c.scanCode, 0, keyInUse);
        EXPECT_EQ(key.code, c.code) << c.what;
        EXPECT_EQ(key.place, c.place) << c.what;
    }
    // Under Wine's Russian every letter still comes from one key, and Q from the Q place.
    keysInUse = wineRussian();
    zyrWin32KeyTableBuild(&table, keyInUse);
    std::map<int, unsigned> scanCodeOf;
    for (const auto& entry : keysInUse) {
        int code = zyrWin32Key(&table, entry.second.virtualKey, entry.first, 0, keyInUse).code;
        if (code >= 'A' && code <= 'Z') {
            EXPECT_TRUE(scanCodeOf.emplace(code, entry.first).second) << (char)code;
        }
    }
    EXPECT_EQ(scanCodeOf.size(), 26u);
}

// Each code comes from one key at most on every layout, and every letter from one.
TEST(Win32KeyCodes, NoCodeFromTwoKeysAndEveryLetterFromOne) {
    for (const Win32Layout& layout : kWin32Layouts) {
        useLayout(layout);
        std::map<int, std::string> placeOf;
        std::vector<FixedKey> keys(std::begin(kFixedKeys), std::end(kFixedKeys));
        for (const MainPlace& main : kMainPlaces) {
            keys.push_back({main.place, keysInUse[main.scanCode].virtualKey, main.scanCode, 0});
        }
        for (const FixedKey& key : keys) {
            int code = codeOf(key);
            EXPECT_TRUE(placeOf.emplace(code, key.place).second)
                << layout.name << ": " << key.place << " and " << placeOf[code] << " give " << code;
        }
        for (int letter = 'A'; letter <= 'Z'; letter++) {
            EXPECT_EQ(placeOf.count(letter), 1u) << (char)letter << " on " << layout.name;
        }
    }
}

// Wine follows a change of the X layout without WM_INPUTLANGCHANGE: a key whose virtual key or
// label is not the table's builds the table again, and the keys not pressed yet follow.
TEST(Win32KeyCodes, ALayoutChangedWithoutAMessageIsFollowed) {
    useLayout(*layoutNamed("us"));
    FixedKey key = {};
    ASSERT_TRUE(messageOf("KeyM", &key));
    EXPECT_EQ(codeOf(key), 'M');
    keysInUse = keysOf(*layoutNamed("fr")); // no table built
    ASSERT_TRUE(messageOf("KeyQ", &key));
    EXPECT_EQ(codeOf(key), 'A') << "French A on the US Q place";
    ASSERT_TRUE(messageOf("KeyM", &key));
    EXPECT_EQ(codeOf(key), ZYR_KEY_OTHER + 0xBC) << "the comma on the US M place: M is on the semicolon place";
    ASSERT_TRUE(messageOf("Semicolon", &key));
    EXPECT_EQ(codeOf(key), 'M');
}

// With NumLock off the keypad's keys send the navigation keys' virtual keys, without the extended
// bit that the dedicated navigation keys carry: they stay keypad keys.
TEST(Win32KeyCodes, NumLockOffKeepsTheKeypadDigits) {
    useLayout(kWin32Layouts[0]);
    struct Case {
        unsigned virtualKey;
        unsigned scanCode;
        int expected;
    };
    const Case cases[] = {
        {0x2D, 0x52, ZYR_KEY_KP_0}, {0x23, 0x4F, ZYR_KEY_KP_1},       {0x28, 0x50, ZYR_KEY_KP_2},
        {0x22, 0x51, ZYR_KEY_KP_3}, {0x25, 0x4B, ZYR_KEY_KP_4},       {0x0C, 0x4C, ZYR_KEY_KP_5},
        {0x27, 0x4D, ZYR_KEY_KP_6}, {0x24, 0x47, ZYR_KEY_KP_7},       {0x26, 0x48, ZYR_KEY_KP_8},
        {0x21, 0x49, ZYR_KEY_KP_9}, {0x2E, 0x53, ZYR_KEY_KP_DECIMAL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zyrWin32Key(&table, c.virtualKey, c.scanCode, 0, keyInUse).code, c.expected) << "VK " << c.virtualKey;
    }
}

TEST(Win32KeyCodes, KeysWithoutAPlaceOrAVirtualKey) {
    useLayout(kWin32Layouts[0]);
    struct Case {
        const char* what;
        unsigned virtualKey;
        unsigned scanCode;
        int extended;
        int expected;
    };
    const Case cases[] = {
        {"no virtual key", 0, 0, 0, ZYR_KEY_OTHER},
        {"unassigned 0xFF", 0xFF, 0x73, 0, ZYR_KEY_OTHER},
        {"VK_LSHIFT as some drivers send it", 0xA0, 0x2A, 0, ZYR_KEY_LEFT_SHIFT},
        {"VK_RMENU", 0xA5, 0x38, 1, ZYR_KEY_RIGHT_ALT},
        {"VK_VOLUME_UP, extended, off the main block", 0xAF, 0x30, 1, ZYR_KEY_OTHER + 0xAF},
        {"VK_APPS", 0x5D, 0x5D, 1, ZYR_KEY_OTHER + 0x5D},
        {"F13 is no portable key", 0x7C, 0x64, 0, ZYR_KEY_OTHER + 0x7C},
        {"a digit key off the main block (Wine's French 2)", '2', 0x60, 0, '2'},
        {"a letter key on another letter's place: the place counts", 'Q', 0x1E, 0, 'A'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zyrWin32Key(&table, c.virtualKey, c.scanCode, c.extended, keyInUse).code, c.expected) << c.what;
    }
}

// AltGr arrives as a made-up left Ctrl message and the right Alt's, with the same time.
TEST(Win32KeyCodes, AltGrsLeftCtrlIsPassedOverAndARealOneIsNot) {
    const unsigned kDown = 0x100, kUp = 0x101, kSysDown = 0x104, kChar = 0x102;
    const uint32_t ctrl = 0x001D0001, rightAlt = 0x01380001, leftAlt = 0x00380001, rightCtrl = 0x011D0001;
    struct Case {
        const char* what;
        ZyrWin32KeyMessage now;
        bool haveNext;
        ZyrWin32KeyMessage next;
        int expected;
    };
    const Case cases[] = {
        {"AltGr pressed", {kDown, 0x11, ctrl, 500}, true, {kDown, 0x12, rightAlt, 500}, 1},
        {"AltGr released", {kUp, 0x11, ctrl | 0xC0000000, 700}, true, {kUp, 0x12, rightAlt | 0xC0000000, 700}, 1},
        {"AltGr held, right Alt as a system key", {kDown, 0x11, ctrl, 9}, true, {kSysDown, 0x12, rightAlt, 9}, 1},
        {"left Ctrl alone", {kDown, 0x11, ctrl, 500}, false, {}, 0},
        {"left Ctrl, then right Alt later", {kDown, 0x11, ctrl, 500}, true, {kDown, 0x12, rightAlt, 530}, 0},
        {"left Ctrl, then left Alt", {kDown, 0x11, ctrl, 500}, true, {kDown, 0x12, leftAlt, 500}, 0},
        {"left Ctrl pressed as right Alt is released", {kDown, 0x11, ctrl, 500}, true, {kUp, 0x12, rightAlt, 500}, 0},
        {"left Ctrl, then a character", {kDown, 0x11, ctrl, 500}, true, {kChar, 0x12, rightAlt, 500}, 0},
        {"right Ctrl is never made up", {kDown, 0x11, rightCtrl, 500}, true, {kDown, 0x12, rightAlt, 500}, 0},
        {"another key before right Alt", {kDown, 'A', 0x001E0001, 500}, true, {kDown, 0x12, rightAlt, 500}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zyrWin32IsAltGrCtrl(&c.now, c.haveNext ? &c.next : nullptr), c.expected) << c.what;
    }
}

TEST(Win32Flags, MouseMessageBitsAndAltFromTheKeyState) {
    struct Case {
        const char* what;
        unsigned keyState;
        int alt;
        int expected;
    };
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
    EXPECT_EQ(zyrWheelAdd(&wheel, zyrWin32WheelOffset(-60)), 0);
    EXPECT_EQ(zyrWheelAdd(&wheel, zyrWin32WheelOffset(-60)), -1);
}

} // namespace
