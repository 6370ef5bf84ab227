// The names Windows cannot save a file under, judged from the text alone so that velmo.exe can
// refuse them before its window opens (and the rule can be tested on any system).
#ifndef VELMO_WINDOWS_NAME_H
#define VELMO_WINDOWS_NAME_H

#include <stddef.h>

// The longest component Windows takes, in UTF-16 units (also with long paths enabled).
const size_t kWindowsComponentUnits = 255;

// path is UTF-16, null-terminated; its file name is what follows the last '\' or '/' (or a drive's
// "X:"). Returns true and writes why into reason (one line) when Windows cannot save a file under
// that name: a component longer than it takes, a device's name (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, in any case and with any extension), a character it forbids, or a trailing dot or space,
// which it would drop. An empty file name is left to the checks of the file itself.
bool windowsNameRefused(const char16_t* path, char* reason, size_t reasonSize);

#endif
