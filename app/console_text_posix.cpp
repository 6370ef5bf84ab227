// POSIX: a terminal takes UTF-8 bytes as they are.
#include "app/console_text.h"

#include <stdarg.h>

void printText(FILE* stream, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vfprintf(stream, format, arguments);
    va_end(arguments);
}
