// zyr's lines on standard error. Their text may carry what the system or the user named (a
// display, a socket's path): a control character there is shown, never sent to the terminal as it
// is, so that it can neither break the line nor act on the terminal.
#include <stdio.h>
#include <string.h>

#include "core/zyr_internal.h"

namespace {

// The length of the printable UTF-8 character at text, or 0 for a control character (C0, DEL or
// C1) or a byte that does not start a well-formed character.
size_t printableLength(const unsigned char* text) {
    unsigned char lead = text[0];
    if (lead < 0x80) {
        return lead < 0x20 || lead == 0x7F ? 0 : 1;
    }
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    for (size_t i = 1; i < length; i++) {
        if ((text[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    unsigned char second = length > 0 ? text[1] : 0;
    bool malformed = (lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90) ||
                     (lead == 0xED && second >= 0xA0) || (lead == 0xF4 && second >= 0x90);
    bool c1Control = lead == 0xC2 && second < 0xA0;
    return malformed || c1Control ? 0 : length;
}

const char* namedEscape(unsigned char byte) {
    static const char kBytes[] = "\a\b\t\n\v\f\r";
    static const char* const kNames[] = {"\\a", "\\b", "\\t", "\\n", "\\v", "\\f", "\\r"};
    const char* at = byte != 0 ? strchr(kBytes, byte) : nullptr;
    return at != nullptr ? kNames[at - kBytes] : nullptr;
}

} // namespace

size_t zyrShowControls(const char* text, char* out, size_t outSize) {
    if (outSize == 0) {
        return 0;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t used = 0;
    bool inRun = false; // inside a $'...', whose closing quote always has room kept for it
    for (size_t i = 0; bytes[i] != 0;) {
        size_t length = printableLength(bytes + i);
        if (length > 0) {
            if (inRun) {
                out[used++] = '\'';
                inRun = false;
            }
            if (used + length >= outSize) {
                break;
            }
            memcpy(out + used, text + i, length);
            used += length;
            i += length;
            continue;
        }
        // A run of them reads as one $'...', as the shell quotes it; an escape is never cut.
        char escape[8];
        const char* named = namedEscape(bytes[i]);
        snprintf(escape, sizeof escape, "%s%s", inRun ? "" : "$'", named != nullptr ? named : "");
        if (named == nullptr) {
            snprintf(escape + (inRun ? 0 : 2), sizeof escape - 2, "\\%03o", (unsigned)bytes[i]);
        }
        size_t escapeLength = strlen(escape);
        if (used + escapeLength + 1 >= outSize) {
            break;
        }
        memcpy(out + used, escape, escapeLength);
        used += escapeLength;
        inRun = true;
        i++;
    }
    if (inRun) {
        out[used++] = '\'';
    }
    out[used] = '\0';
    return used;
}

void zyrPrintLine(const char* text) {
    static char shown[4 * 1024];
    zyrShowControls(text, shown, sizeof shown);
    fprintf(stderr, "zyr: %s\n", shown);
}
