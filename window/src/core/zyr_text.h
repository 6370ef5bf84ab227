// Text conversion shared by the core and the platforms: UTF-16 (titles, Windows) and UTF-8 (key
// labels of X11 and the browser, the program's UTF-8 title).
#ifndef ZYR_TEXT_H
#define ZYR_TEXT_H

#include <stddef.h>
#include <stdint.h>

// Converts a null-terminated UTF-16 string to null-terminated UTF-8 in out (outSize > 0), never
// splitting a character; unpaired surrogates become U+FFFD. Returns the bytes written.
size_t zyrUtf16ToUtf8(const char16_t* text, char* out, size_t outSize);

// The code point that the first of count UTF-16 units (count > 0) start, and in taken the units it
// spans (1, or 2 for a surrogate pair); 0 for an unpaired surrogate.
uint32_t zyrUtf16CodePoint(const char16_t* text, size_t count, size_t* taken);

// Converts null-terminated UTF-8 to null-terminated UTF-16 in out (outSize > 0), never splitting a
// surrogate pair; each byte that starts no well-formed character (zyrUtf8CodePoint) becomes
// U+FFFD. Returns the units written.
size_t zyrUtf8ToUtf16(const char* text, char16_t* out, size_t outSize);

// Joins UTF-16 units that arrive one at a time (Windows' WM_CHAR): a high surrogate waits in
// *pending for its low one. Returns the code point a unit completes, else 0 (a high surrogate
// kept, or an unpaired surrogate, which is dropped).
uint32_t zyrUtf16Join(char16_t* pending, char16_t unit);

// The code point of the well-formed UTF-8 character text starts, and in taken its bytes; 0 with
// taken 0 at the terminator or at bytes that start no well-formed character (overlong forms,
// surrogates, past U+10FFFF, a cut sequence).
uint32_t zyrUtf8CodePoint(const char* text, size_t* taken);

// The code point of text when it is exactly one character of UTF-8, else 0 (null, empty, several
// characters, or bytes that are no UTF-8).
uint32_t zyrUtf8SingleCodePoint(const char* text);

#endif
