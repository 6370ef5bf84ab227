// UTF-16 and UTF-8, one decoder of each for all of zyr.
#include "zyr_text.h"

namespace {

// Both tests take a char16_t widened to uint32_t; the two ranges touch at 0xDC00 but do not
// overlap, so a unit is at most one of them.
bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes one code point as UTF-8; returns its length, or 0 when it does not fit.
size_t encodeUtf8(uint32_t code, char* out, size_t room) {
    unsigned char bytes[4];
    size_t length;
    if (code < 0x80) {
        bytes[0] = (unsigned char)code;
        length = 1;
    } else if (code < 0x800) {
        // U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
        bytes[0] = (unsigned char)(0xC0 | (code >> 6));
        bytes[1] = (unsigned char)(0x80 | (code & 0x3F));
        length = 2;
    } else if (code < 0x10000) {
        // U+20AC gives E2 82 AC: 4 bits in the lead, then 6 in each byte after it.
        bytes[0] = (unsigned char)(0xE0 | (code >> 12));
        bytes[1] = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = (unsigned char)(0x80 | (code & 0x3F));
        length = 3;
    } else {
        bytes[0] = (unsigned char)(0xF0 | (code >> 18));
        bytes[1] = (unsigned char)(0x80 | ((code >> 12) & 0x3F));
        bytes[2] = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
        bytes[3] = (unsigned char)(0x80 | (code & 0x3F));
        length = 4;
    }
    // The bytes are built aside first, so a character that does not fit leaves out untouched.
    if (length > room) {
        return 0;
    }
    for (size_t i = 0; i < length; i++) {
        out[i] = (char)bytes[i];
    }
    return length;
}

} // namespace

uint32_t zyrUtf16CodePoint(const char16_t* text, size_t count, size_t* taken) {
    *taken = 1;
    // The count is tested first, so text[1] is not read when only one unit is there.
    if (count >= 2 && isHighSurrogate(text[0]) && isLowSurrogate(text[1])) {
        *taken = 2;
        // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        return 0x10000 + (((uint32_t)text[0] - 0xD800) << 10) + ((uint32_t)text[1] - 0xDC00);
    }
    if (isHighSurrogate(text[0]) || isLowSurrogate(text[0])) {
        return 0;
    }
    return text[0];
}

size_t zyrUtf16ToUtf8(const char16_t* text, char* out, size_t outSize) {
    size_t used = 0;
    size_t taken = 0;
    // The terminator is there to read after any unit but the last.
    for (size_t i = 0; text[i] != 0; i += taken) {
        uint32_t code = zyrUtf16CodePoint(text + i, 2, &taken);
        // A code of 0 can only mean an unpaired surrogate here, as the loop ends at a 0 unit. One
        // byte of outSize stays reserved for the terminator.
        size_t length = encodeUtf8(code != 0 ? code : 0xFFFD, out + used, outSize - 1 - used);
        if (length == 0) {
            break;
        }
        used += length;
    }
    out[used] = '\0';
    return used;
}

uint32_t zyrUtf8CodePoint(const char* text, size_t* taken) {
    const unsigned char* bytes = (const unsigned char*)text;
    unsigned char lead = bytes[0];
    *taken = 0;
    if (lead < 0x80) {
        *taken = lead != 0 ? 1 : 0;
        return lead;
    }
    // Continuation bytes (80 to BF), C0 and C1 (overlong) and F5 upwards cannot lead, and get
    // length 0.
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    // The mask keeps the lead's own bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; i++) {
        // The terminator fails this test too, so a cut sequence is not read past its end.
        if ((bytes[i] & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    unsigned char second = length > 0 ? bytes[1] : 0;
    // After E0 or F0 a low second byte is overlong; ED A0 starts the surrogates and F4 90 is
    // U+110000.
    bool malformed = length == 0 || (lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90) ||
                     (lead == 0xED && second >= 0xA0) || (lead == 0xF4 && second >= 0x90);
    if (malformed) {
        return 0;
    }
    *taken = length;
    return code;
}

size_t zyrUtf8ToUtf16(const char* text, char16_t* out, size_t outSize) {
    size_t used = 0;
    for (size_t i = 0; text[i] != '\0';) {
        size_t taken = 0;
        uint32_t code = zyrUtf8CodePoint(text + i, &taken);
        // One bad byte is replaced and skipped, and decoding resumes at the next.
        if (taken == 0) {
            code = 0xFFFD;
            taken = 1;
        }
        size_t units = code >= 0x10000 ? 2 : 1;
        // A pair goes in whole or not at all, with a unit left for the terminator.
        if (used + units + 1 > outSize) {
            break;
        }
        if (units == 2) {
            out[used++] = (char16_t)(0xD800 + ((code - 0x10000) >> 10));
            out[used++] = (char16_t)(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out[used++] = (char16_t)code;
        }
        i += taken;
    }
    out[used] = 0;
    return used;
}

uint32_t zyrUtf16Join(char16_t* pending, char16_t unit) {
    // With nothing pending the first unit is 0, which is no high surrogate, so no pair forms.
    const char16_t pair[2] = {*pending, unit};
    *pending = 0;
    size_t taken = 0;
    uint32_t joined = zyrUtf16CodePoint(pair, 2, &taken);
    if (taken == 2) {
        return joined;
    }
    if (isHighSurrogate(unit)) {
        *pending = unit;
        return 0;
    }
    // An ordinary unit is returned as it is, even if a high surrogate was waiting; a lone low one
    // gives 0.
    return zyrUtf16CodePoint(&unit, 1, &taken);
}

uint32_t zyrUtf8SingleCodePoint(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    size_t taken = 0;
    uint32_t code = zyrUtf8CodePoint(text, &taken);
    // The taken test comes first: an empty string also has '\0' at text[0].
    return taken > 0 && text[taken] == '\0' ? code : 0;
}
