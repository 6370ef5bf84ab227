// Text for the console: the program's strings are UTF-8, and a name the user gave must read as
// they typed it wherever the line goes.
#ifndef VELMO_CONSOLE_TEXT_H
#define VELMO_CONSOLE_TEXT_H

#include <stdio.h>

#if defined(__GNUC__)
#define VELMO_PRINTF_FORMAT __attribute__((format(printf, 2, 3)))
#else
#define VELMO_PRINTF_FORMAT
#endif

// Formats like fprintf and writes the UTF-8 result to stream: as it is into a file or a pipe, and
// on a Windows console as UTF-16, which the console shows whatever its code page.
void printText(FILE* stream, const char* format, ...) VELMO_PRINTF_FORMAT;

#endif
