// Names in velmo's lines: printable ones as they are, the others as the shell reads them back.
#include <gtest/gtest.h>

#include <string>

#include "app/quoted_name.h"

namespace {

TEST(QuotedName, ControlCharactersAndBytesThatAreNotUtf8AreShownAsShellEscapes) {
    struct Case {
        std::string name;
        std::string shown; // as ls --quoting-style=shell-escape shows it, where it quotes
    };
    const Case cases[] = {
        {"shots/x.png", "shots/x.png"},
        {"my shots/it's.png", "my shots/it's.png"}, // printable: as it is
        {"日本語 caf\xC3\xA9 \xF0\x9F\xA6\x8A.png", "日本語 caf\xC3\xA9 \xF0\x9F\xA6\x8A.png"},
        {"a\nb", "'a'$'\\n''b'"},
        {"\nb", "''$'\\n''b'"},
        {"a\n", "'a'$'\\n'"},
        {"it's\n.png", "'it'\\''s'$'\\n''.png'"},
        {"no\x1B[2Jdir/x.png", "'no'$'\\033''[2Jdir/x.png'"},
        {"a\tb\x7F", "'a'$'\\t''b'$'\\177'"},
        {"a b\nc", "'a b'$'\\n''c'"},
        {"\r\a\b\v\f\x01", "''$'\\r\\a\\b\\v\\f\\001'"},
        {"\xC2\x9B"
         "2J",
         "''$'\\302\\233''2J'"}, // a C1 control: the 8-bit escape
        {"\xFF.png", "''$'\\377''.png'"},
        {"\xC3(", "''$'\\303''('"},                        // a lead byte without its continuation
        {"\xE0\x80\x80", "''$'\\340\\200\\200'"},          // overlong
        {"\xED\xA0\x80", "''$'\\355\\240\\200'"},          // a surrogate
        {"\xF4\x90\x80\x80", "''$'\\364\\220\\200\\200'"}, // beyond U+10FFFF
        {"\xC2\xA0", "\xC2\xA0"},                          // no-break space is printable
    };
    for (const Case& c : cases) {
        char out[quotedNameSize(64)];
        EXPECT_EQ(quotedName(c.name.c_str(), out, sizeof out), c.shown) << c.name;
    }
}

TEST(QuotedName, APrintableNameIsReturnedItselfAndALongOneIsCutAtAWholeEscape) {
    char out[quotedNameSize(4)];
    const char* plain = "a plain name far longer than the buffer";
    EXPECT_EQ(quotedName(plain, out, sizeof out), plain);
    const std::string controls(100, '\x1B');
    const std::string shown = quotedName(controls.c_str(), out, sizeof out);
    EXPECT_EQ(shown, "''$'\\033\\033\\033\\033\\033\\033...");
    EXPECT_LT(shown.size(), sizeof out);
    const std::string many(1000, '\n');
    char room[quotedNameSize(1000)];
    const std::string all = quotedName(many.c_str(), room, sizeof room);
    EXPECT_EQ(all.size(), 5 + 2 * 1000u) << "''$'...' around every escape";
    EXPECT_EQ(all.find("..."), std::string::npos);
}

} // namespace
