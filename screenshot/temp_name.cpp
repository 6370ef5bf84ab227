// Building the temporary name beside a target: text only, no system calls.
#include "screenshot/temp_name.h"

#include <string.h>

namespace {

const char kPrefix[] = ".velmo-";

} // namespace

int tempNameBeside(const char* target, const char* separators, char* temp, size_t tempSize) {
    size_t folderLength = 0;
    for (size_t i = 0; target[i] != '\0'; i++) {
        if (strchr(separators, target[i]) != nullptr) {
            folderLength = i + 1;
        }
    }
    size_t prefixLength = sizeof kPrefix - 1;
    // For "shots/a.png" with "/" this is 6 + 7 + 6 + 1 = 20 bytes, and the returned offset is 13.
    // The target's own file name adds nothing to it.
    size_t needed = folderLength + prefixLength + (size_t)kTempRandomLength + 1;
    if (tempSize < needed) {
        if (tempSize > 0) {
            temp[0] = '\0';
        }
        return -1;
    }
    memcpy(temp, target, folderLength);
    memcpy(temp + folderLength, kPrefix, prefixLength);
    size_t at = folderLength + prefixLength;
    memset(temp + at, 'X', (size_t)kTempRandomLength);
    temp[at + (size_t)kTempRandomLength] = '\0';
    return (int)at;
}

// Writes no terminator: part must point at the X's that tempNameBeside left, whose closing NUL
// stays in place. Each byte is taken modulo 36, so 255 gives index 3, 'd'.
void tempNameFill(char* part, const unsigned char random[kTempRandomLength]) {
    const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < kTempRandomLength; i++) {
        part[i] = digits[random[i] % (sizeof digits - 1)];
    }
}
