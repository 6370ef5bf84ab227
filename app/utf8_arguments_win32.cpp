// The wide command line of wmain, as UTF-8, without allocating: a command line holds at most
// 32767 UTF-16 units, each at most three bytes of UTF-8, and each argument takes at least one
// unit and a separator.
#include "app/utf8_arguments.h"

#include <windows.h>

namespace {

const int kMaxUnits = 32768;

struct Utf8Arguments {
    char text[3 * kMaxUnits + kMaxUnits];
    char* pointers[kMaxUnits / 2 + 2];
};

Utf8Arguments converted;

} // namespace

char** utf8Arguments(int argc, wchar_t** wideArgv) {
    if (argc < 0 || argc > kMaxUnits / 2) {
        return nullptr;
    }
    int used = 0;
    for (int i = 0; i < argc; i++) {
        int room = (int)sizeof converted.text - used;
        int bytes = WideCharToMultiByte(CP_UTF8, 0, wideArgv[i], -1, converted.text + used, room, nullptr, nullptr);
        if (bytes <= 0) {
            return nullptr;
        }
        converted.pointers[i] = converted.text + used;
        used += bytes;
    }
    converted.pointers[argc] = nullptr;
    return converted.pointers;
}
