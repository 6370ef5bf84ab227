// Windows: a redirected stream gets the UTF-8 bytes; a console gets the text through
// WriteConsoleW, since the bytes would be read in the console's own code page.
#include "app/console_text.h"

#include <io.h>
#include <stdarg.h>
#include <string.h>

#include <windows.h>

namespace {

// A line names at most a path of 32767 UTF-16 units and its folder, three bytes each in UTF-8.
struct ConsoleText {
    char utf8[2 * 3 * 32768 + 512];
    wchar_t utf16[2 * 32768 + 512];
};

ConsoleText consoleText;

} // namespace

void printText(FILE* stream, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(consoleText.utf8, sizeof consoleText.utf8, format, arguments);
    va_end(arguments);
    HANDLE handle = (HANDLE)_get_osfhandle(_fileno(stream));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
        fputs(consoleText.utf8, stream);
        return;
    }
    const int room = (int)(sizeof consoleText.utf16 / sizeof consoleText.utf16[0]);
    int units = MultiByteToWideChar(CP_UTF8, 0, consoleText.utf8, -1, consoleText.utf16, room);
    if (units <= 1) {
        fputs(consoleText.utf8, stream);
        return;
    }
    fflush(stream); // what went before through the stream comes first
    DWORD written = 0;
    WriteConsoleW(handle, consoleText.utf16, (DWORD)(units - 1), &written, nullptr);
}
