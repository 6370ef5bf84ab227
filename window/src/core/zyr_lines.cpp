// zyr's lines on standard error. Their text may carry what the system or the user named (a
// display, a socket's path): a control character there is shown, never sent to the terminal as it
// is, so that it can neither break the line nor act on the terminal.
#include <stdio.h>
#include <string.h>

#include "core/zyr_internal.h"
#include "core/zyr_text.h"

namespace {

// The length of the printable UTF-8 character at text, or 0 for a control character (C0, DEL or
// C1) or a byte that does not start a well-formed character.
size_t printableLength(const unsigned char* text) {
    size_t taken = 0;
    uint32_t code = zyrUtf8CodePoint((const char*)text, &taken);
    bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    return control ? 0 : taken;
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
