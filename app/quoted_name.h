// A name the user gave, made safe to print on one line: a terminal shows its control characters
// instead of obeying them, and a newline in it does not end the line.
#ifndef VELMO_QUOTED_NAME_H
#define VELMO_QUOTED_NAME_H

#include <stddef.h>

// Returns name itself when it holds only printable UTF-8. Otherwise writes into out, and returns,
// the name quoted as the shell reads it back (as ls --quoting-style=shell-escape shows it): in
// single quotes, each run of control characters and bytes that are not UTF-8 as $'...' with C
// escapes (\n, \t, \033 for Escape), a single quote as '\''. A name that does not fit in out is
// cut at a whole escape, with "..." after it.
const char* quotedName(const char* name, char* out, size_t outSize);

// Room for any name of up to length bytes once quoted: each byte may become an escape of six.
constexpr size_t quotedNameSize(size_t length) { return 6 * length + 8; }

#endif
