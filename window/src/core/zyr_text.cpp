// UTF-16 and UTF-8, one decoder of each for all of zyr.
#include "zyr_text.h"

namespace {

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
        bytes[0] = (unsigned char)(0xC0 | (code >> 6));
        bytes[1] = (unsigned char)(0x80 | (code & 0x3F));
        length = 2;
    } else if (code < 0x10000) {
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
    if (count >= 2 && isHighSurrogate(text[0]) && isLowSurrogate(text[1])) {
        *taken = 2;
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
        size_t length = encodeUtf8(code != 0 ? code : 0xFFFD, out + used, outSize - 1 - used);
        if (length == 0) {
            break;
        }
        used += length;
    }
    out[used] = '\0';
    return used;
}

uint32_t zyrUtf8SingleCodePoint(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    const unsigned char* bytes = (const unsigned char*)text;
    uint32_t code;
    int length;
    if (bytes[0] < 0x80) {
        code = bytes[0];
        length = 1;
    } else if ((bytes[0] & 0xE0) == 0xC0) {
        code = bytes[0] & 0x1F;
        length = 2;
    } else if ((bytes[0] & 0xF0) == 0xE0) {
        code = bytes[0] & 0x0F;
        length = 3;
    } else if ((bytes[0] & 0xF8) == 0xF0) {
        code = bytes[0] & 0x07;
        length = 4;
    } else {
        return 0;
    }
    for (int i = 1; i < length; i++) {
        if ((bytes[i] & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    return bytes[length] == '\0' ? code : 0;
}
