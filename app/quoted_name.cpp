/*
 * Quotes a name in two passes that both step through it with printableLength. The first looks for
 * anything unprintable and hands back the caller's pointer if there is none. The second builds the
 * quoted form in the caller's buffer through append, which stops at the first piece that does not
 * fit.
 */
#include "app/quoted_name.h"

#include <stdio.h>
#include <string.h>

namespace {

// The length of the valid UTF-8 character at text that a terminal prints, or 0 for a control
// character (C0, DEL, C1) or a byte that does not start a valid character.
size_t printableLength(const unsigned char* text) {
    unsigned char lead = text[0];
    if (lead < 0x20 || lead == 0x7F) {
        return 0;
    }
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 could only start overlong forms, and leads above F4 lie past U+10FFFF, so they
    // count as invalid.
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0) {
        return 0;
    }
    // The terminator is no continuation byte, so a character cut short by the end of the string
    // stops the loop before it reads further.
    for (size_t i = 1; i < length; i++) {
        if ((text[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    unsigned char second = text[1];
    // Examples of what is refused: E0 80 80 (overlong), ED A0 80 (U+D800), F4 90 80 80 (U+110000)
    // and C2 85 (the control U+0085).
    bool overlong = (lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90);
    bool surrogate = lead == 0xED && second >= 0xA0;
    bool beyond = lead == 0xF4 && second >= 0x90;
    bool c1Control = lead == 0xC2 && second < 0xA0;
    return overlong || surrogate || beyond || c1Control ? 0 : length;
}

const char* escapeOf(unsigned char byte) {
    switch (byte) {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\v':
        return "\\v";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default:
        return nullptr;
    }
}

// Once full is set it stays set and later pieces are dropped, so the text ends at a whole piece.
struct Output {
    char* text;
    size_t size;
    size_t used;
    bool full;
};

// Appends piece whole, or marks the output full (room for "..." is always kept).
void append(Output* out, const char* piece, size_t length) {
    // The 4 is "..." plus its terminator, which the cut in quotedName writes without a further
    // check.
    if (out->full || out->used + length + 4 > out->size) {
        out->full = true;
        return;
    }
    memcpy(out->text + out->used, piece, length);
    out->used += length;
}

void append(Output* out, const char* piece) { append(out, piece, strlen(piece)); }

} // namespace

const char* quotedName(const char* name, char* out, size_t outSize) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(name);
    bool plain = true;
    for (size_t i = 0; text[i] != 0 && plain;) {
        size_t length = printableLength(text + i);
        plain = length > 0;
        i += length;
    }
    if (plain || outSize < 8) {
        return name;
    }
    Output output = {out, outSize, 0, false};
    append(&output, "'");
    bool inControls = false;
    for (size_t i = 0; text[i] != 0 && !output.full;) {
        size_t length = printableLength(text + i);
        if (length == 0) {
            // Closes the plain quotes and opens $'...'. A name of a, newline, b becomes
            // 'a'$'\n''b'.
            append(&output, inControls ? "" : "'$'");
            inControls = true;
            char octal[8];
            const char* escape = escapeOf(text[i]);
            if (escape == nullptr) {
                snprintf(octal, sizeof octal, "\\%03o", (unsigned)text[i]);
                escape = octal;
            }
            append(&output, escape);
            i++;
            continue;
        }
        append(&output, inControls ? "''" : "");
        inControls = false;
        append(&output, text[i] == '\'' ? "'\\''" : name + i, text[i] == '\'' ? 4 : length);
        i += length;
    }
    if (output.full) {
        memcpy(out + output.used, "...", 4);
        return out;
    }
    append(&output, "'"); // after a run of controls this closes its $'...'
    out[output.used] = '\0';
    return out;
}
