// The names velmo.exe refuses before its window opens, since Windows could not save them.
#include <gtest/gtest.h>

#include <string>

#include "screenshot/windows_name.h"

namespace {

// Runs windowsNameRefused over tables of UTF-16 paths and checks both its answer and the exact
// reason it writes. Each test builds a table of rows and hands it to expectCases, which makes one
// call per row. A null reason in a row means two things at once: the call returns false and the
// buffer stays an empty string. The tests share no state, so they can run in any order.
struct NameCase {
    // Passed on through c_str(), so a null unit inside a path would end it early for the check.
    std::u16string path;
    const char* reason; // nullptr: Windows takes the name
};

// The array arrives as a pointer, so count must be the number of rows the caller really has.
void expectCases(const NameCase* cases, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const NameCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.path.size() << " units)");
        // A fresh empty buffer for each row, so a reason left by the row before cannot pass for
        // this one's.
        char reason[256] = "";
        bool refused = windowsNameRefused(c.path.c_str(), reason, sizeof reason);
        EXPECT_EQ(refused, c.reason != nullptr);
        // EXPECT_STREQ holds null and "" to be different, so a null reason is turned into ""
        // first.
        EXPECT_STREQ(reason, c.reason != nullptr ? c.reason : "");
    }
}

TEST(WindowsName, AComponentTakesAtMost255Utf16Units) {
    const std::u16string longest(255, u'n');
    // A character beyond the basic plane takes two units: 127 of them and one more letter fill 255.
    std::u16string pairs;
    // Gives 254 units. With one letter more the name is 255 units, with one more pair 256, yet
    // both are 128 characters: a check that counted characters would not tell the two rows apart.
    for (int i = 0; i < 127; i++) {
        pairs += u"\U0001F600";
    }
    const NameCase cases[] = {
        {longest, nullptr},
        {longest + u"n", "the name is 256 UTF-16 units long, more than the 255 Windows takes"},
        {u"C:\\shots\\" + longest, nullptr},
        {u"C:\\shots\\" + longest + u"n", "the name is 256 UTF-16 units long, more than the 255 Windows takes"},
        {u"C:" + longest, nullptr},
        {pairs + u"n", nullptr},
        {pairs + u"\U0001F600", "the name is 256 UTF-16 units long, more than the 255 Windows takes"},
        {u"C:\\" + longest + u"n\\x.png", "a folder's name is longer than the 255 UTF-16 units Windows takes"},
        {u"C:/" + longest + u"/x.png", nullptr},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(WindowsName, DeviceNamesAreRefusedInAnyCaseAndWithAnyExtension) {
    // Prn.tar.gz is cut at its first dot, not its last, and the space in "NUL .png" does not hide
    // the device. COM0 and COM10 mark both ends of the digits 1 to 9.
    const NameCase cases[] = {
        {u"CON", "Windows keeps the name for the device CON"},
        {u"con.png", "Windows keeps the name for the device CON"},
        {u"shots\\Prn.tar.gz", "Windows keeps the name for the device PRN"},
        {u"C:/x/aux", "Windows keeps the name for the device AUX"},
        {u"nUl.png", "Windows keeps the name for the device NUL"},
        {u"NUL .png", "Windows keeps the name for the device NUL"},
        {u"C:com1", "Windows keeps the name for the device COM1"},
        {u"com9.png", "Windows keeps the name for the device COM9"},
        {u"LPT1", "Windows keeps the name for the device LPT1"},
        {u"lpt9.txt", "Windows keeps the name for the device LPT9"},
        {u"COM\u00B9.png", "Windows keeps the name for the device COM\u00B9"},
        {u"lpt\u00B3", "Windows keeps the name for the device LPT\u00B3"},
        // Only the whole part before the first dot is a device.
        {u"COM0.png", nullptr},
        {u"COM10.png", nullptr},
        {u"LPT", nullptr},
        {u"console.png", nullptr},
        {u"xcon.png", nullptr},
        {u"con\\x.png", nullptr}, // a folder of that name is not there to save into: left to the folder check
        {u".con", nullptr},
        {u"CONIN.png", nullptr},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(WindowsName, CharactersWindowsForbidsAndTrailingDotsAndSpacesAreRefused) {
    // The colon of a drive prefix passes, a later one is refused. Control characters end at
    // U+001F, so U+007F passes, and "." and ".." are exempt from the rule on trailing dots.
    const NameCase cases[] = {
        {u"a<b.png", "the name holds the character <, which Windows forbids in names"},
        {u"a>b.png", "the name holds the character >, which Windows forbids in names"},
        {u"x.png:stream", "the name holds the character :, which Windows forbids in names"},
        {u"a\"b.png", "the name holds the character \", which Windows forbids in names"},
        {u"a|b.png", "the name holds the character |, which Windows forbids in names"},
        {u"what?.png", "the name holds the character ?, which Windows forbids in names"},
        {u"*.png", "the name holds the character *, which Windows forbids in names"},
        {u"a\nb.png", "the name holds the control character U+000A, which Windows forbids in names"},
        {std::u16string(u"a\u0001b.png"),
         "the name holds the control character U+0001, which Windows forbids in names"},
        {u"x\u001F.png", "the name holds the control character U+001F, which Windows forbids in names"},
        {u"x.png.", "the name ends in a dot or a space, which Windows drops"},
        {u"x.png ", "the name ends in a dot or a space, which Windows drops"},
        // Allowed: separators end folders, and these are ordinary characters to Windows.
        {u"C:\\shots/x.png", nullptr},
        {u"a b;c,d=e+f[g]h{i}j#k%l&m'n!o@p^q~r`s.png", nullptr},
        {u"\u00E9t\u00E9 \u65E5\u672C \u007F.png", nullptr},
        {u".hidden", nullptr},
        {u"shots\\..", nullptr},
        {u".", nullptr},
        {u"shots\\", nullptr},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

} // namespace
