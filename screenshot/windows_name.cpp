/*
 * Decides from the text of a UTF-16 path alone, without asking the system, whether Windows would
 * refuse its last name or take it for a device. One pass over the path finds where that name
 * starts and checks the length of each folder on the way. The name then goes through tests for
 * length, characters, device names and its ending, and the first that fails writes the reason.
 * Nothing is kept between calls.
 */
#include "screenshot/windows_name.h"

#include <stdio.h>
#include <string.h>

namespace {

bool isSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

// Changes ASCII letters only, so the result does not depend on the locale.
char16_t upper(char16_t unit) { return unit >= u'a' && unit <= u'z' ? (char16_t)(unit - u'a' + u'A') : unit; }

// The three-letter devices, and those that take a digit (Windows counts the superscripts 1-3 too).
const char* const kPlainDevices[] = {"CON", "PRN", "AUX", "NUL"};
const char* const kNumberedDevices[] = {"COM", "LPT"};

bool isDeviceDigit(char16_t unit) {
    return (unit >= u'1' && unit <= u'9') || unit == u'\u00B9' || unit == u'\u00B2' || unit == u'\u00B3';
}

// Only name is put in capitals, so ascii must already be in capitals.
bool startsWith(const char16_t* name, const char* ascii) {
    for (size_t i = 0; ascii[i] != '\0'; i++) {
        if (upper(name[i]) != (char16_t)ascii[i]) {
            return false;
        }
    }
    return true;
}

// Windows reads the part before the first dot, trailing spaces dropped, as the device. Returns the
// length of a device's name there, or 0.
size_t deviceNameLength(const char16_t* name, size_t length) {
    size_t base = 0;
    while (base < length && name[base] != u'.') {
        base++;
    }
    while (base > 0 && name[base - 1] == u' ') {
        base--;
    }
    // The length is compared first, so "CONSOLE" is no device, while "con.txt" is one. "COM1 .txt"
    // is cut to "COM1" and matches below.
    for (const char* device : kPlainDevices) {
        if (base == 3 && startsWith(name, device)) {
            return 3;
        }
    }
    for (const char* device : kNumberedDevices) {
        if (base == 4 && startsWith(name, device) && isDeviceDigit(name[3])) {
            return 4;
        }
    }
    return 0;
}

// The device's name in capitals, in UTF-8 (a superscript digit takes two bytes).
void writeDevice(const char16_t* name, size_t length, char* out) {
    for (size_t i = 0; i < length; i++) {
        // Two bytes are enough because the only units past ASCII that get here are the
        // superscripts: U+00B9 becomes C2 B9.
        if (name[i] < 0x80) {
            *out++ = (char)upper(name[i]);
        } else {
            *out++ = (char)(0xC0 | (name[i] >> 6));
            *out++ = (char)(0x80 | (name[i] & 0x3F));
        }
    }
    *out = '\0';
}

bool isForbidden(char16_t unit) { return unit < 0x80 && strchr("<>:\"/\\|?*", (int)unit) != nullptr; }

} // namespace

bool windowsNameRefused(const char16_t* path, char* reason, size_t reasonSize) {
    size_t start = 0;
    size_t end = 0;
    for (; path[end] != 0; end++) {
        if (isSeparator(path[end])) {
            if (end - start > kWindowsComponentUnits) {
                snprintf(reason, reasonSize, "a folder's name is longer than the %zu UTF-16 units Windows takes",
                         kWindowsComponentUnits);
                return true;
            }
            // After the loop start is just past the last separator: 3 for "C:\x.png".
            start = end + 1;
        }
    }
    // A drive's letter before the name ("C:x.png") is not part of it.
    if (start == 0 && end >= 2 && path[1] == u':' && ((path[0] | 0x20) >= u'a' && (path[0] | 0x20) <= u'z')) {
        start = 2;
    }
    const char16_t* name = path + start;
    size_t length = end - start;
    // A path that is empty, ends in a separator or is only a drive passes here; the tests below
    // need at least one unit.
    if (length == 0) {
        return false;
    }
    if (length > kWindowsComponentUnits) {
        snprintf(reason, reasonSize, "the name is %zu UTF-16 units long, more than the %zu Windows takes", length,
                 kWindowsComponentUnits);
        return true;
    }
    for (size_t i = 0; i < length; i++) {
        if (name[i] < 0x20) {
            snprintf(reason, reasonSize, "the name holds the control character U+%04X, which Windows forbids in names",
                     (unsigned)name[i]);
            return true;
        }
        if (isForbidden(name[i])) {
            snprintf(reason, reasonSize, "the name holds the character %c, which Windows forbids in names",
                     (char)name[i]);
            return true;
        }
    }
    // Tested before the ending, so "CON." is reported as a device and not as a name with a
    // trailing dot.
    size_t deviceLength = deviceNameLength(name, length);
    if (deviceLength > 0) {
        // The longest result is three letters, a two-byte digit and the terminator, 6 bytes.
        char device[16];
        writeDevice(name, deviceLength, device);
        snprintf(reason, reasonSize, "Windows keeps the name for the device %s", device);
        return true;
    }
    // "." and ".." name folders, which the checks of the file itself refuse.
    bool dots = (length == 1 && name[0] == u'.') || (length == 2 && name[0] == u'.' && name[1] == u'.');
    if (!dots && (name[length - 1] == u'.' || name[length - 1] == u' ')) {
        snprintf(reason, reasonSize, "the name ends in a dot or a space, which Windows drops");
        return true;
    }
    return false;
}
