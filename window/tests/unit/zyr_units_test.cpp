// The window layer's pure pieces: title conversion, wheel steps and the key codes.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <string.h>
#include <time.h>

#include <map>
#include <string>
#include <vector>

#include "x11/x11_keys.h"
#include "core/zyr_keys.h"
#include "core/zyr_internal.h"
#include "core/zyr_text.h"

namespace {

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
    EXPECT_EQ(utf8(u"abcdef", 4), "abc");
    EXPECT_EQ(utf8(u"ab\u00e9", 4), "ab"); // the two-byte character does not fit in one byte
    EXPECT_EQ(utf8(u"\U0001D11E", 4), "");
    EXPECT_EQ(utf8(u"\U0001D11E", 5), "\xF0\x9D\x84\x9E");
}

// The one UTF-16 decoder (titles, Windows' key labels): a unit, a pair, or 0 for a lone surrogate.
TEST(TextDecoding, Utf16GivesOneCodePointAndTheUnitsItSpans) {
    struct Case {
        const char16_t* text;
        size_t count;
        uint32_t code;
        size_t taken;
    };
    const Case cases[] = {
        {u"a", 1, 'a', 1},
        {u"\u20acz", 2, 0x20AC, 1},
        {u"\U0001D11E", 2, 0x1D11E, 2},
        {u"\U0010FFFF", 2, 0x10FFFF, 2},
        {u"\U0001D11E", 1, 0, 1},   // the pair's second unit is beyond count
        {u"\xD834z", 2, 0, 1},      // high surrogate without its low one
        {u"\xDD1E\xD834", 2, 0, 1}, // a low surrogate first
    };
    for (const Case& c : cases) {
        size_t taken = 0;
        EXPECT_EQ(zyrUtf16CodePoint(c.text, c.count, &taken), c.code) << std::u16string(c.text).size();
        EXPECT_EQ(taken, c.taken) << c.code;
    }
}

// WM_CHAR's units one at a time: a pair gives its code point with its second unit, a lone
// surrogate nothing, and what follows it is its own.
TEST(TextDecoding, Utf16UnitsOneAtATimeJoinTheirPairs) {
    struct Case {
        std::u16string units;
        std::vector<uint32_t> codes; // one a unit
    };
    const Case cases[] = {
        {u"a\u00e9", {'a', 0xE9}},
        {u"\U0001D11E", {0, 0x1D11E}},
        {u"\U0010FFFFz", {0, 0x10FFFF, 'z'}},
        {u"\xD834z", {0, 'z'}},                   // a high surrogate without its low one
        {u"\xD834\U0001D11E", {0, 0, 0x1D11E}},   // one high surrogate, then a pair
        {u"\xDD1E\xD834\xDD1E", {0, 0, 0x1D11E}}, // a low one alone, then a pair
    };
    for (const Case& c : cases) {
        char16_t pending = 0;
        std::vector<uint32_t> codes;
        for (char16_t unit : c.units) {
            codes.push_back(zyrUtf16Join(&pending, unit));
        }
        EXPECT_EQ(codes, c.codes) << c.units.size();
    }
}

// The one UTF-8 decoder (the key labels of X11 and the browser): one character or nothing.
TEST(TextDecoding, Utf8GivesTheCodePointOfExactlyOneCharacter) {
    struct Case {
        const char* text;
        uint32_t code;
    };
    const Case cases[] = {
        {"q", 'q'},
        {"\xC3\xA9", 0xE9},
        {"\xE2\x82\xAC", 0x20AC},
        {"\xF0\x9D\x84\x9E", 0x1D11E},
        {nullptr, 0},
        {"", 0},
        {"ab", 0}, // two characters
        {"\xC3\xA9"
         "e",
         0},                     // a character and more
        {"\xC3(", 0},            // a lead byte without its continuation
        {"\xC3", 0},             // cut short
        {"\x9D", 0},             // a continuation byte first
        {"\xF8\x88\x80\x80", 0}, // no lead byte of UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zyrUtf8SingleCodePoint(c.text), c.code) << (c.text != nullptr ? c.text : "null");
    }
}

// What a line of zyr's may carry from the system or the user (a display's name, a socket's path).
TEST(LineText, ControlCharactersAreShownAsTheShellQuotesThemAndNeverCut) {
    struct Case {
        std::string text;
        size_t room;
        std::string shown;
    };
    const Case cases[] = {
        {"cannot open display :12", 64, "cannot open display :12"},
        {"caf\xC3\xA9 \xF0\x9F\xA6\x8A", 64, "caf\xC3\xA9 \xF0\x9F\xA6\x8A"},
        {"display a\nb", 64, "display a$'\\n'b"},
        {"no\x1B[2J\r\n", 64, "no$'\\033'[2J$'\\r\\n'"},
        {"\t\x7F\x01x", 64, "$'\\t\\177\\001'x"},
        {"\xC2\x9B"
         "2J \xFF \xED\xA0\x80",
         64, "$'\\302\\233'2J $'\\377' $'\\355\\240\\200'"},
        // Cut only between whole pieces, and a run that began is closed.
        {"abcdef", 4, "abc"},
        {"ab\ncd", 8, "ab$'\\n'"},
        {"ab\ncd", 7, "ab"},
        {"ab\n\ncd", 9, "ab$'\\n'"},
    };
    for (const Case& c : cases) {
        char out[64];
        size_t length = zyrShowControls(c.text.c_str(), out, c.room);
        EXPECT_EQ(std::string(out), c.shown) << c.text << " in " << c.room;
        EXPECT_EQ(length, c.shown.size());
        EXPECT_LT(length, c.room);
    }
}

TEST(WheelSteps, AddsFractionsUpToWholeStepsAndDropsThemOnReversal) {
    struct Case {
        const char* what;
        double offsets[5];
        int expected[5];
    };
    const Case cases[] = {
        {"whole steps", {1.0, -1.0, 2.0, -3.0, 1.0}, {1, -1, 2, -3, 1}},
        {"fractions add up", {0.4, 0.4, 0.4, 0.4, 0.4}, {0, 0, 1, 0, 1}},
        {"truncation toward zero", {1.7, 0.2, -1.7, -0.2, -0.2}, {1, 0, -1, 0, -1}},
        {"reversal drops the remainder", {0.9, -0.5, -0.5, 0.9, 0.2}, {0, 0, -1, 0, 1}},
        {"zero changes nothing", {0.6, 0.0, 0.6, 0.0, 0.0}, {0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZyrWheel wheel = {0.0};
        for (int i = 0; i < 5; i++) {
            EXPECT_EQ(zyrWheelAdd(&wheel, c.offsets[i]), c.expected[i]) << "offset " << i;
        }
    }
}

// The shared rule alone, in the order it weighs the facts.
double monotonicSeconds() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

// Outside any loop, with no window open, the clock is this build's platforms' counter: the
// system's monotonic clock, in seconds, at full resolution.
TEST(Clock, ReadsTheSystemsMonotonicCounterInSecondsWithoutAWindow) {
    zyrUsePlatform(nullptr);
    double before = monotonicSeconds();
    double first = zyrGetTime();
    double after = monotonicSeconds();
    EXPECT_GE(first, before);
    EXPECT_LE(first, after);
    timespec pause = {0, 30 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    double second = zyrGetTime();
    EXPECT_GE(second - first, 0.030);
    EXPECT_LT(second - first, 5.0);
    double readings[64];
    for (double& reading : readings) {
        reading = zyrGetTime();
    }
    bool fractions = false;
    for (int i = 1; i < 64; i++) {
        EXPECT_GE(readings[i], readings[i - 1]) << "reading " << i;
        fractions = fractions || readings[i] != readings[i - 1];
    }
    EXPECT_TRUE(fractions) << "64 readings in a row were all the same: the clock is coarse";
}

TEST(KeyRule, NamedPlaceThenLabelThenDigitPlaceThenLetterPlaceThenOther) {
    struct Case {
        const char* what;
        ZyrKeyFacts facts; // place, label, letterElsewhere, platformNumber
        int expected;
    };
    const Case cases[] = {
        {"a named place wins over its label", {ZYR_KEY_KP_1, '1', 0, 79}, ZYR_KEY_KP_1},
        {"Escape by place", {ZYR_KEY_ESCAPE, 0x1B, 0, 1}, ZYR_KEY_ESCAPE},
        {"a lower-case label", {'Q', 'a', 0, 16}, 'A'},
        {"an upper-case label", {'Q', 'A', 0, 16}, 'A'},
        {"a letter label on a place of no letter", {0, 'm', 0, 39}, 'M'},
        {"a letter label wins over the number row's place", {'2', 'z', 0, 3}, 'Z'},
        {"a digit label", {0, '7', 0, 99}, '7'},
        {"the number row under a symbol", {'1', '&', 0, 2}, '1'},
        {"a letter place under punctuation", {'Q', ';', 0, 16}, 'Q'},
        {"a letter place under another script", {'F', 0x430, 0, 33}, 'F'},
        {"a letter place without a label", {'X', 0, 0, 45}, 'X'},
        {"a letter place whose letter another key prints", {'M', ',', 1, 50}, ZYR_KEY_OTHER + 50},
        {"a non-ASCII Latin letter is no letter", {0, 0xE9, 0, 12}, ZYR_KEY_OTHER + 12},
        {"no place, no label", {0, 0, 0, 200}, ZYR_KEY_OTHER + 200},
        {"no platform number", {0, 0, 0, 0}, ZYR_KEY_OTHER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zyrKeyDecide(&c.facts), c.expected) << c.what;
    }
}

// A layout of three keys, which the fixture's walk gathers and counts the walks of.
struct ThreeKeys {
    uint32_t semicolonLabel; // slot 0: no place
    uint32_t mLabel;         // slot 1: the M place
    uint32_t qLabel;         // slot 2: the Q place
    int walks;
};

void gatherThreeKeys(ZyrKeyTable* table, void* context) {
    ThreeKeys* keys = (ThreeKeys*)context;
    keys->walks++;
    const ZyrKeyFacts facts[] = {
        {0, keys->semicolonLabel, 0, 39}, {'M', keys->mLabel, 0, 50}, {'Q', keys->qLabel, 0, 16}};
    for (int slot = 0; slot < 3; slot++) {
        zyrKeyTablePut(table, slot, &facts[slot]);
    }
}

int press(ZyrKeyTable* table, ThreeKeys* keys, int slot) {
    const uint32_t labels[] = {keys->semicolonLabel, keys->mLabel, keys->qLabel};
    const ZyrKeyFacts facts[] = {{0, labels[0], 0, 39}, {'M', labels[1], 0, 50}, {'Q', labels[2], 0, 16}};
    return zyrKeyTablePress(table, slot, &facts[slot], gatherThreeKeys, keys).code;
}

// The table decides every key once per layout: a press is a lookup, and a press whose label is
// not the table's walks the layout once, after which every key follows the new layout.
TEST(KeyCodeTable, BuiltOncePerLayoutAndAgainWhenAPressedLabelChanges) {
    static ZyrKeyTable table;
    ThreeKeys keys = {';', 'm', 'q', 0};
    zyrKeyTableBuild(&table, gatherThreeKeys, &keys);
    EXPECT_EQ(keys.walks, 1);
    EXPECT_EQ(press(&table, &keys, 1), 'M');
    EXPECT_EQ(press(&table, &keys, 2), 'Q');
    EXPECT_EQ(press(&table, &keys, 0), ZYR_KEY_OTHER + 39);
    EXPECT_EQ(keys.walks, 1) << "presses of an unchanged layout walk nothing";

    // m moves to the semicolon place and the M place prints nothing, with no signal.
    keys.semicolonLabel = 'm';
    keys.mLabel = 0;
    EXPECT_EQ(press(&table, &keys, 2), 'Q') << "Q's label is unchanged: a lookup";
    EXPECT_EQ(keys.walks, 1);
    EXPECT_EQ(press(&table, &keys, 0), 'M') << "m on the semicolon place";
    EXPECT_EQ(keys.walks, 2);
    EXPECT_EQ(press(&table, &keys, 1), ZYR_KEY_OTHER + 50) << "M has a key of its own: no M from two keys";
    EXPECT_EQ(keys.walks, 2) << "the one walk settled every key";

    // A key out of the table is decided by what its press tells alone.
    const ZyrKeyFacts outside = {'X', 0, 0, 600};
    EXPECT_EQ(zyrKeyTablePress(&table, ZYR_KEY_TABLE_SLOTS, &outside, gatherThreeKeys, &keys).code, 'X');
    EXPECT_EQ(zyrKeyTablePress(&table, -1, &outside, gatherThreeKeys, &keys).code, 'X');
    EXPECT_EQ(keys.walks, 2);
}

// A table never built is built by the first press; a press whose label the walk reads otherwise
// keeps its own in the table, so pressing it again walks nothing.
TEST(KeyCodeTable, TheFirstPressBuildsAndAPressKeepsItsOwnLabel) {
    static ZyrKeyTable table;
    table = ZyrKeyTable{};
    ThreeKeys keys = {';', 'm', 'q', 0};
    EXPECT_EQ(press(&table, &keys, 2), 'Q');
    EXPECT_EQ(keys.walks, 1);
    const ZyrKeyFacts qAsA = {'Q', 'a', 0, 16};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(zyrKeyTablePress(&table, 2, &qAsA, gatherThreeKeys, &keys).code, 'A');
    }
    EXPECT_EQ(keys.walks, 2);
}

// Keyboard layouts for the key codes: the labels that differ from the US ones, and the label of
// every other letter position where that is not its Latin letter.
struct Layout {
    const char* name;
    const char* otherLetters; // null: the Latin letter of the position
    struct {
        int key;
        const char* label;
    } changed[4];
};

const Layout kUs = {"Us", nullptr, {}};
const Layout kFrench = {
    "French", nullptr, {{GLFW_KEY_Q, "a"}, {GLFW_KEY_A, "q"}, {GLFW_KEY_SEMICOLON, "m"}, {GLFW_KEY_M, ","}}};
const Layout kGerman = {"German", nullptr, {{GLFW_KEY_Y, "z"}, {GLFW_KEY_Z, "y"}}};
const Layout kRussian = {"Russian", "\xD0\xB9", {{GLFW_KEY_SEMICOLON, "\xD0\xB6"}, {GLFW_KEY_SLASH, "."}}};
const Layout kGreek = {"Greek", "\xCE\xB1", {{GLFW_KEY_Q, ";"}, {GLFW_KEY_W, "\xCF\x82"}}};
const Layout kTurkish = {"Turkish", nullptr, {{GLFW_KEY_I, "\xC4\xB1"}, {GLFW_KEY_APOSTROPHE, "i"}}};
const Layout kHebrew = {"Hebrew", "\xD7\xA9", {{GLFW_KEY_Q, "/"}, {GLFW_KEY_W, "'"}, {GLFW_KEY_SLASH, "."}}};

const Layout* layoutInUse = &kUs;
ZyrKeyTable x11Table;

const char* layoutLabel(int key) {
    for (const auto& change : layoutInUse->changed) {
        if (change.label != nullptr && change.key == key) {
            return change.label;
        }
    }
    static const char usKeys[] = "',-./0123456789;=ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]`";
    static char labels[128][2];
    if (key <= 0 || key >= 128 || strchr(usKeys, key) == nullptr) {
        return nullptr;
    }
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z && layoutInUse->otherLetters != nullptr) {
        return layoutInUse->otherLetters;
    }
    labels[key][0] = (char)(key >= GLFW_KEY_A && key <= GLFW_KEY_Z ? key - 'A' + 'a' : key);
    return labels[key];
}

TEST(KeyCodes, LettersFollowTheLayoutLabelAndOtherKeysStayClear) {
    struct Case {
        const char* what;
        const Layout* layout;
        int glfwKey;
        const char* name; // the pressed key's label, which usually is layoutLabel's
        int expected;
    };
    const char* const cyrillic = kRussian.otherLetters;
    const Case cases[] = {
        {"US A", &kUs, GLFW_KEY_A, "a", 'A'},
        {"US Q", &kUs, GLFW_KEY_Q, "q", 'Q'},
        {"French: the key in the US Q place is labelled A", &kFrench, GLFW_KEY_Q, "a", 'A'},
        {"French: the key in the US A place is labelled Q", &kFrench, GLFW_KEY_A, "q", 'Q'},
        {"French: the key in the US semicolon place is labelled M", &kFrench, GLFW_KEY_SEMICOLON, "m", 'M'},
        {"French: the comma on the US M place stays clear, M has its own key", &kFrench, GLFW_KEY_M, ",",
         ZYR_KEY_OTHER + GLFW_KEY_M},
        {"German: Z and Y swap", &kGerman, GLFW_KEY_Y, "z", 'Z'},
        {"Russian: the US Q place is Q", &kRussian, GLFW_KEY_Q, cyrillic, 'Q'},
        {"Russian: the US F place is F", &kRussian, GLFW_KEY_F, cyrillic, 'F'},
        {"Russian: a letter on a punctuation place stays clear", &kRussian, GLFW_KEY_SEMICOLON, "\xD0\xB6",
         ZYR_KEY_OTHER + GLFW_KEY_SEMICOLON},
        {"Russian: the number row keeps its digits", &kRussian, GLFW_KEY_4, "4", '4'},
        {"Greek: the semicolon on the US Q place is Q", &kGreek, GLFW_KEY_Q, ";", 'Q'},
        {"Greek: final sigma on the US W place is W", &kGreek, GLFW_KEY_W, "\xCF\x82", 'W'},
        {"Hebrew: the slash on the US Q place is Q", &kHebrew, GLFW_KEY_Q, "/", 'Q'},
        {"Hebrew: the period on the US slash place stays clear", &kHebrew, GLFW_KEY_SLASH, ".",
         ZYR_KEY_OTHER + GLFW_KEY_SLASH},
        {"an upper-case name", &kUs, GLFW_KEY_B, "B", 'B'},
        {"digit", &kUs, GLFW_KEY_7, "7", '7'},
        {"French number row prints a symbol", &kFrench, GLFW_KEY_1, "&", '1'},
        {"keypad digit: its own code, not the number row's", &kUs, GLFW_KEY_KP_3, "3", ZYR_KEY_KP_3},
        {"keypad digit with NumLock off, named by its other symbol", &kUs, GLFW_KEY_KP_3, nullptr, ZYR_KEY_KP_3},
        {"letter key without a layout name", &kUs, GLFW_KEY_X, nullptr, 'X'},
        {"Turkish: dotless i on the US I place stays clear, i has a key of its own", &kTurkish, GLFW_KEY_I, "\xC4\xB1",
         ZYR_KEY_OTHER + GLFW_KEY_I},
        {"Turkish: the i on the US quote place is I", &kTurkish, GLFW_KEY_APOSTROPHE, "i", 'I'},
        {"Escape", &kUs, GLFW_KEY_ESCAPE, nullptr, ZYR_KEY_ESCAPE},
        {"space", &kUs, GLFW_KEY_SPACE, " ", ZYR_KEY_SPACE},
        {"minus", &kUs, GLFW_KEY_MINUS, "-", ZYR_KEY_OTHER + GLFW_KEY_MINUS},
        {"left shift", &kUs, GLFW_KEY_LEFT_SHIFT, nullptr, ZYR_KEY_LEFT_SHIFT},
        {"F12", &kUs, GLFW_KEY_F12, nullptr, ZYR_KEY_F12},
        {"F13 has no portable code", &kUs, GLFW_KEY_F13, nullptr, ZYR_KEY_OTHER + GLFW_KEY_F13},
        {"a label of several characters", &kUs, GLFW_KEY_WORLD_1, "ab", ZYR_KEY_OTHER + GLFW_KEY_WORLD_1},
        {"a label that is no UTF-8", &kUs, GLFW_KEY_WORLD_1, "\xC3(", ZYR_KEY_OTHER + GLFW_KEY_WORLD_1},
        {"a three-byte label on a letter place", &kGreek, GLFW_KEY_E, "\xE2\x82\xAC", 'E'},
        {"unknown", &kUs, GLFW_KEY_UNKNOWN, nullptr, ZYR_KEY_OTHER},
    };
    for (const Case& c : cases) {
        layoutInUse = c.layout;
        zyrX11KeyTableBuild(&x11Table, layoutLabel);
        EXPECT_EQ(zyrX11Key(&x11Table, c.glfwKey, c.name, layoutLabel).code, c.expected) << c.what;
    }
    layoutInUse = &kUs;
}

// On every layout each letter comes from one key at most.
TEST(KeyCodes, NoLetterComesFromTwoKeysOnAnyLayout) {
    for (const Layout* layout : {&kUs, &kFrench, &kGerman, &kRussian, &kGreek, &kHebrew, &kTurkish}) {
        layoutInUse = layout;
        zyrX11KeyTableBuild(&x11Table, layoutLabel);
        int keysOf[128] = {};
        for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; key++) {
            int code = zyrX11Key(&x11Table, key, layoutLabel(key), layoutLabel).code;
            if (code >= 'A' && code <= 'Z') {
                keysOf[code]++;
            }
        }
        for (int letter = 'A'; letter <= 'Z'; letter++) {
            EXPECT_EQ(keysOf[letter], 1) << (char)letter << " on " << layout->name;
        }
    }
    layoutInUse = &kUs;
}

// GLFW tells of no new keymap, but its names follow one at once: a press whose name is not the
// table's builds the table again, and the keys not pressed yet follow too.
TEST(KeyCodes, APressedNameOfANewLayoutBuildsTheTableAgain) {
    layoutInUse = &kUs;
    zyrX11KeyTableBuild(&x11Table, layoutLabel);
    EXPECT_EQ(zyrX11Key(&x11Table, GLFW_KEY_M, "m", layoutLabel).code, 'M');
    layoutInUse = &kFrench;
    EXPECT_EQ(zyrX11Key(&x11Table, GLFW_KEY_Q, "a", layoutLabel).code, 'A') << "French A on the US Q place";
    EXPECT_EQ(zyrX11Key(&x11Table, GLFW_KEY_M, ",", layoutLabel).code, ZYR_KEY_OTHER + GLFW_KEY_M)
        << "the comma on the US M place: M is on the semicolon place";
    EXPECT_EQ(zyrX11Key(&x11Table, GLFW_KEY_SEMICOLON, "m", layoutLabel).code, 'M');
    layoutInUse = &kUs;
    EXPECT_EQ(zyrX11Key(&x11Table, GLFW_KEY_Q, "q", layoutLabel).code, 'Q') << "back to US";
    EXPECT_EQ(zyrX11Key(&x11Table, GLFW_KEY_SEMICOLON, ";", layoutLabel).code, ZYR_KEY_OTHER + GLFW_KEY_SEMICOLON);
}

// Without labels every GLFW key gives a code of its own, a letter or digit only from a letter or
// digit place, and every code stays positive in 16 bits.
TEST(KeyCodes, EveryKeyHasItsOwnCodeAndOnlyLetterAndDigitPlacesGiveTheirs) {
    std::map<int, int> keyOf;
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; key++) {
        int code = zyrX11Key(&x11Table, key, nullptr, layoutLabel).code;
        bool letter = key >= GLFW_KEY_A && key <= GLFW_KEY_Z;
        bool digit = key >= GLFW_KEY_0 && key <= GLFW_KEY_9;
        bool codeIsLetterOrDigit = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
        EXPECT_EQ(codeIsLetterOrDigit, letter || digit) << "GLFW key " << key;
        EXPECT_TRUE(keyOf.emplace(code, key).second)
            << "GLFW keys " << key << " and " << keyOf[code] << " give " << code;
        EXPECT_GT(code, 0) << "GLFW key " << key;
        EXPECT_LT(code, 0x8000) << "must stay positive in 16 bits";
    }
}

} // namespace
