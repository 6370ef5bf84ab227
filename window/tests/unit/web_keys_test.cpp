// The browser platform's translations, without a browser: keys from KeyboardEvent.code and .key
// with the layout maps that navigator.keyboard.getLayoutMap() gives on each layout (as data: the
// unshifted label of every printing place; headless Chromium always gives the US map), held
// buttons and modifiers, and wheel deltas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_layouts.h"
#include "web/web_keys.h"
#include "zyr.h"

namespace {

// The printing places, row by row, in the order of the labels below.
const char* const kPrintingPlaces[] = {
    "Backquote",    "Digit1", "Digit2",    "Digit3", "Digit4",    "Digit5",        "Digit6", "Digit7",
    "Digit8",       "Digit9", "Digit0",    "Minus",  "Equal",     "KeyQ",          "KeyW",   "KeyE",
    "KeyR",         "KeyT",   "KeyY",      "KeyU",   "KeyI",      "KeyO",          "KeyP",   "BracketLeft",
    "BracketRight", "KeyA",   "KeyS",      "KeyD",   "KeyF",      "KeyG",          "KeyH",   "KeyJ",
    "KeyK",         "KeyL",   "Semicolon", "Quote",  "Backslash", "IntlBackslash", "KeyZ",   "KeyX",
    "KeyC",         "KeyV",   "KeyB",      "KeyN",   "KeyM",      "Comma",         "Period", "Slash",
};
const size_t kPrintingCount = sizeof kPrintingPlaces / sizeof kPrintingPlaces[0];

struct LayoutData {
    const char* name;
    std::vector<const char*> labels; // one UTF-8 label per printing place
};

const LayoutData kUs = {"us", {"`", "1", "2", "3", "4",  "5",  "6", "7", "8", "9", "0", "-", "=", "q", "w", "e",
                               "r", "t", "y", "u", "i",  "o",  "p", "[", "]", "a", "s", "d", "f", "g", "h", "j",
                               "k", "l", ";", "'", "\\", "\\", "z", "x", "c", "v", "b", "n", "m", ",", ".", "/"}};
const LayoutData kFrench = {"fr", {"²", "&", "é", "\"", "'", "(", "-", "è", "_", "ç", "à", ")", "=", "a", "z", "e",
                                   "r", "t", "y", "u",  "i", "o", "p", "^", "$", "q", "s", "d", "f", "g", "h", "j",
                                   "k", "l", "m", "ù",  "*", "<", "w", "x", "c", "v", "b", "n", ",", ";", ":", "!"}};
const LayoutData kGerman = {"de", {"^", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "ß", "´", "q", "w", "e",
                                   "r", "t", "z", "u", "i", "o", "p", "ü", "+", "a", "s", "d", "f", "g", "h", "j",
                                   "k", "l", "ö", "ä", "#", "<", "y", "x", "c", "v", "b", "n", "m", ",", ".", "-"}};
const LayoutData kRussian = {"ru", {"ё", "1", "2", "3", "4",  "5", "6", "7", "8", "9", "0", "-", "=", "й", "ц", "у",
                                    "к", "е", "н", "г", "ш",  "щ", "з", "х", "ъ", "ф", "ы", "в", "а", "п", "р", "о",
                                    "л", "д", "ж", "э", "\\", "/", "я", "ч", "с", "м", "и", "т", "ь", "б", "ю", "."}};
const LayoutData kGreek = {"gr", {"`", "1", "2", "3", "4",  "5", "6", "7", "8", "9", "0", "-", "=", ";", "ς", "ε",
                                  "ρ", "τ", "υ", "θ", "ι",  "ο", "π", "[", "]", "α", "σ", "δ", "φ", "γ", "η", "ξ",
                                  "κ", "λ", "΄", "'", "\\", "<", "ζ", "χ", "ψ", "ω", "β", "ν", "μ", ",", ".", "/"}};
const LayoutData kHebrew = {"il", {";", "1", "2", "3", "4",  "5", "6", "7", "8", "9", "0", "-", "=", "/", "'", "ק",
                                   "ר", "א", "ט", "ו", "ן",  "ם", "פ", "]", "[", "ש", "ד", "ג", "כ", "ע", "י", "ח",
                                   "ל", "ך", "ף", ",", "\\", "<", "ז", "ס", "ב", "ה", "נ", "מ", "צ", "ת", "ץ", "."}};
const LayoutData kTurkish = {"tr", {"\"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "*", "-", "q", "w", "e",
                                    "r",  "t", "y", "u", "ı", "o", "p", "ğ", "ü", "a", "s", "d", "f", "g", "h", "j",
                                    "k",  "l", "ş", "i", ",", "<", "z", "x", "c", "v", "b", "n", "m", "ö", "ç", "."}};

// The US map with nothing on the M place (the map leaves it out) and m on the semicolon place.
const LayoutData kMovedMData = {kMovedM,
                                {"`", "1", "2", "3", "4",  "5",  "6", "7", "8", "9", "0", "-", "=", "q", "w", "e",
                                 "r", "t", "y", "u", "i",  "o",  "p", "[", "]", "a", "s", "d", "f", "g", "h", "j",
                                 "k", "l", "m", "'", "\\", "\\", "z", "x", "c", "v", "b", "n", "",  ",", ".", "/"}};

ZyrWebLayout layoutOf(const LayoutData& data) {
    EXPECT_EQ(data.labels.size(), kPrintingCount) << data.name;
    ZyrWebLayout layout = {};
    for (size_t i = 0; i < kPrintingCount && i < data.labels.size(); i++) {
        if (data.labels[i][0] != 0) {
            zyrWebLayoutSet(&layout, kPrintingPlaces[i], data.labels[i]);
        }
    }
    return layout;
}

// The label the layout map gives a place: what KeyboardEvent.key says without modifiers.
std::string labelOf(const LayoutData& data, const char* code) {
    for (size_t i = 0; i < kPrintingCount; i++) {
        if (std::string(kPrintingPlaces[i]) == code) {
            return data.labels[i];
        }
    }
    return "";
}

int other(const char* code) { return ZYR_KEY_OTHER + zyrWebPlaceNumber(code); }

const LayoutData* layoutNamed(const std::string& name) {
    for (const LayoutData* data : {&kUs, &kFrench, &kGerman, &kRussian, &kGreek, &kHebrew, &kTurkish, &kMovedMData}) {
        if (name == data->name) {
            return data;
        }
    }
    return nullptr;
}

// The shared table, each key as the browser reports it: its place as KeyboardEvent.code and its
// label as KeyboardEvent.key, with the layout's map.
TEST(WebKeysTest, TheSharedKeyTableThroughTheBrowserAdapter) {
    for (size_t i = 0; i < kKeyRowCount; i++) {
        const KeyRow& row = kKeyRows[i];
        const LayoutData* data = layoutNamed(row.layout);
        ASSERT_NE(data, nullptr) << row.layout;
        ASSERT_NE(zyrWebPlaceNumber(row.place), 0) << row.place;
        ZyrWebLayout layout = layoutOf(*data);
        std::string key = labelOf(*data, row.place);
        int expected = row.expected == kPlatformOther ? other(row.place) : row.expected;
        EXPECT_EQ(zyrWebKey(row.place, key.c_str(), &layout).code, expected)
            << row.layout << " " << row.place << ": " << row.why;
    }
}

// Every letter of the US rows comes from exactly one key on each layout with a map.
TEST(WebKeysTest, NoLetterComesFromTwoKeys) {
    for (const LayoutData* data : {&kUs, &kFrench, &kGerman, &kRussian, &kGreek, &kHebrew, &kTurkish, &kMovedMData}) {
        ZyrWebLayout layout = layoutOf(*data);
        int keysOf[26] = {};
        for (size_t i = 0; i < kPrintingCount; i++) {
            int code = zyrWebKey(kPrintingPlaces[i], data->labels[i], &layout).code;
            if (code >= 'A' && code <= 'Z') {
                keysOf[code - 'A']++;
            }
        }
        for (int letter = 0; letter < 26; letter++) {
            EXPECT_EQ(keysOf[letter], 1) << data->name << " " << (char)('A' + letter);
        }
    }
}

// Each key's place on every layout, from KeyboardEvent.code: the same with the layout's map and
// without one (Firefox has none), and 0 for the keys that have no portable place.
TEST(WebKeysTest, PlacesAreTheSameOnEveryLayoutWithAMapOrWithout) {
    for (size_t i = 0; i < kKeyLayoutCount; i++) {
        const LayoutData* data = layoutNamed(kKeyLayouts[i]);
        ASSERT_NE(data, nullptr) << kKeyLayouts[i];
        ZyrWebLayout layout = layoutOf(*data);
        ZyrWebLayout none = {};
        for (size_t r = 0; r < kPlaceRowCount; r++) {
            const PlaceRow& row = kPlaceRows[r];
            std::string key = labelOf(*data, row.place);
            EXPECT_EQ(zyrWebKey(row.place, key.c_str(), &layout).place, row.expected) << data->name << " " << row.place;
            EXPECT_EQ(zyrWebKey(row.place, key.c_str(), &none).place, row.expected) << data->name << " " << row.place;
        }
    }
    for (const char* code : {"IntlRo", "NumLock", "F13", "Unknown", ""}) {
        ZyrWebLayout us = layoutOf(kUs);
        EXPECT_EQ(zyrWebKey(code, "", &us).place, 0) << code;
    }
}

// The page reads the layout map again when the layout changes: the entries that arrive replace the
// old labels, and the next key is decided by the new map.
TEST(WebKeysTest, ANewLayoutMapIsFollowed) {
    ZyrWebLayout layout = layoutOf(kUs);
    EXPECT_EQ(zyrWebKey("KeyQ", "q", &layout).code, 'Q');
    EXPECT_EQ(zyrWebKey("Semicolon", ";", &layout).code, other("Semicolon"));
    for (size_t i = 0; i < kPrintingCount; i++) {
        zyrWebLayoutSet(&layout, kPrintingPlaces[i], kFrench.labels[i]);
    }
    EXPECT_EQ(zyrWebKey("KeyQ", "a", &layout).code, 'A');
    EXPECT_EQ(zyrWebKey("Semicolon", "m", &layout).code, 'M');
    EXPECT_EQ(zyrWebKey("KeyM", ",", &layout).code, other("KeyM"));
}

// A key pressed with nothing held prints the layout's unshifted label; where that is not the map's,
// the page must read the map again.
TEST(WebKeysTest, AnUnmodifiedKeyPrintingOtherThanTheMapTellsOfANewLayout) {
    ZyrWebLayout us = layoutOf(kUs);
    ZyrWebLayout none = {};
    struct Case {
        const char* what;
        const char* code;
        const char* key;
        const ZyrWebLayout* layout;
        int expected;
    };
    const Case cases[] = {
        {"the map's own label", "KeyQ", "q", &us, 0},
        {"Caps Lock changes the case only", "KeyQ", "Q", &us, 0},
        {"French a on the US Q place", "KeyQ", "a", &us, 1},
        {"Russian short i on the US Q place", "KeyQ", "\xD0\xB9", &us, 1},
        {"French & on the number row's 1", "Digit1", "&", &us, 1},
        {"a dead key prints no one character", "BracketLeft", "Dead", &us, 0},
        {"a place the map leaves out", "Numpad1", "1", &us, 0},
        {"an unknown place", "Lang1", "a", &us, 0},
        {"no map to be out of date", "KeyQ", "a", &none, 0},
        {"no layout at all", "KeyQ", "a", nullptr, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zyrWebKeyTellsOfNewLayout(c.code, c.key, c.layout), c.expected) << c.what;
    }
}

struct KeyCase {
    const char* what;
    const char* code;
    const char* key;
    int expected;
};

// Without a layout map (Firefox, Safari) the key's own label decides, and a letter place whose
// label is no letter is its letter.
TEST(WebKeysTest, WithoutALayoutMapTheKeysLabelDecides) {
    ZyrWebLayout none = {};
    const KeyCase cases[] = {
        {"French A", "KeyQ", "a", 'A'},
        {"with Shift", "KeyQ", "A", 'A'},
        {"French 1 with Shift", "Digit1", "1", '1'},
        {"French 1", "Digit1", "&", '1'},
        {"French comma on the M place", "KeyM", ",", 'M'},
        {"Turkish dotless i", "KeyI", "ı", 'I'},
        {"Greek", "KeyQ", ";", 'Q'},
        {"a dead key", "BracketLeft", "Dead", other("BracketLeft")},
        {"no place", "", "a", 'A'},
        {"an unknown place that prints nothing", "Lang1", "HangulMode", ZYR_KEY_OTHER},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(zyrWebKey(c.code, c.key, &none).code, c.expected) << c.what;
        EXPECT_EQ(zyrWebKey(c.code, c.key, nullptr).code, c.expected) << c.what << " (no layout at all)";
    }
}

// Named keys keep their place's portable code whatever they print; the keypad is never the
// number row.
TEST(WebKeysTest, NamedKeysHavePortableCodes) {
    ZyrWebLayout french = layoutOf(kFrench);
    const KeyCase cases[] = {
        {"Escape", "Escape", "Escape", ZYR_KEY_ESCAPE},
        {"Caps Lock made Escape: the place decides", "CapsLock", "Escape", ZYR_KEY_CAPS_LOCK},
        {"Space", "Space", " ", 32},
        {"Enter", "Enter", "Enter", 13},
        {"Tab", "Tab", "Tab", 9},
        {"Backspace", "Backspace", "Backspace", 8},
        {"Delete", "Delete", "Delete", 127},
        {"Insert", "Insert", "Insert", 0x100},
        {"Page Down", "PageDown", "PageDown", 0x104},
        {"Left", "ArrowLeft", "ArrowLeft", 0x105},
        {"Down", "ArrowDown", "ArrowDown", 0x108},
        {"F1", "F1", "F1", 0x110},
        {"F12", "F12", "F12", 0x11B},
        {"left Shift", "ShiftLeft", "Shift", 0x120},
        {"right Ctrl", "ControlRight", "Control", 0x123},
        {"AltGr", "AltRight", "AltGraph", 0x125},
        {"left Super", "MetaLeft", "Meta", 0x126},
        {"keypad 1", "Numpad1", "1", 0x131},
        {"keypad 1 with Num Lock off", "Numpad1", "End", 0x131},
        {"keypad 0", "Numpad0", "0", 0x130},
        {"keypad 9", "Numpad9", "9", 0x139},
        {"keypad Enter", "NumpadEnter", "Enter", 0x13A},
        {"keypad decimal", "NumpadDecimal", ".", 0x13B},
        {"keypad divide", "NumpadDivide", "/", 0x13F},
        {"F13 has no portable code", "F13", "F13", other("F13")},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(zyrWebKey(c.code, c.key, &french).code, c.expected) << c.what;
    }
}

TEST(WebKeysTest, PlatformNumbersAreDistinctAndClearOfUnknown) {
    EXPECT_EQ(zyrWebPlaceNumber("NoSuchKey"), 0);
    EXPECT_EQ(zyrWebPlaceNumber(nullptr), 0);
    std::vector<int> seen;
    for (const char* code : kPrintingPlaces) {
        int number = zyrWebPlaceNumber(code);
        EXPECT_GT(number, 0) << code;
        EXPECT_LE(number, zyrWebPlaceCount()) << code;
        for (int earlier : seen) {
            EXPECT_NE(number, earlier) << code;
        }
        seen.push_back(number);
    }
}

struct FlagsCase {
    int buttons, shift, ctrl, alt;
    int expected;
};

TEST(WebKeysTest, ButtonsAndModifiersBecomeZyrFlags) {
    const FlagsCase cases[] = {
        {0, 0, 0, 0, 0},
        {1, 0, 0, 0, ZYR_MOD_LEFT},
        {2, 0, 0, 0, ZYR_MOD_RIGHT},
        {4, 0, 0, 0, ZYR_MOD_MIDDLE},
        {7, 0, 0, 0, ZYR_MOD_LEFT | ZYR_MOD_RIGHT | ZYR_MOD_MIDDLE},
        {8, 0, 0, 0, 0}, // the back button is no zyr button
        {1, 1, 0, 0, ZYR_MOD_LEFT | ZYR_MOD_SHIFT},
        {0, 0, 1, 0, ZYR_MOD_CTRL},
        {2, 0, 0, 1, ZYR_MOD_RIGHT | ZYR_MOD_ALT},
        {0, 1, 1, 1, ZYR_MOD_SHIFT | ZYR_MOD_CTRL | ZYR_MOD_ALT},
    };
    for (const FlagsCase& c : cases) {
        EXPECT_EQ(zyrWebFlags(c.buttons, c.shift, c.ctrl, c.alt), c.expected)
            << c.buttons << " " << c.shift << c.ctrl << c.alt;
    }
}

struct WheelCase {
    const char* what;
    double deltaY;
    int mode;
    double expected;
};

TEST(WebKeysTest, WheelDeltasBecomeStepsUpPositive) {
    const WheelCase cases[] = {
        {"a Chromium notch down", 120.0, 0, -1.0},
        {"a Chromium notch up", -120.0, 0, 1.0},
        {"half a notch of a touchpad", 60.0, 0, -0.5},
        {"a notch of 100 pixels", -100.0, 0, 100.0 / 120.0},
        {"a Firefox notch down (three lines)", 3.0, 1, -1.0},
        {"one line up", -1.0, 1, 1.0 / 3.0},
        {"a page down", 1.0, 2, -1.0},
        {"nothing", 0.0, 0, 0.0},
    };
    for (const WheelCase& c : cases) {
        EXPECT_DOUBLE_EQ(zyrWebWheelOffset(c.deltaY, c.mode), c.expected) << c.what;
    }
}

} // namespace
