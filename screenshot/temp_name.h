// The name of the new file a picture is written into before it is renamed over its target: in the
// target's own folder (a rename never crosses file systems), saying whose file it is, and short
// enough for a 255-byte name limit whatever the length of the target's own name.
#ifndef VELMO_TEMP_NAME_H
#define VELMO_TEMP_NAME_H

#include <stddef.h>

// The random part's length, left as 'X's by tempNameBeside.
const int kTempRandomLength = 6;

// Writes into temp the folder part of target (up to and including its last separator; nothing for
// a bare name) followed by ".velmo-XXXXXX". separators holds the characters that end a folder
// ("/" on POSIX; "\\/:" on Windows, where "C:x.png" lies in drive C's current folder). Returns the
// offset of the first 'X', or -1 when temp is too small (it then holds an empty string).
int tempNameBeside(const char* target, const char* separators, char* temp, size_t tempSize);

// Writes kTempRandomLength lower-case letters and digits into part, one for each of the random
// bytes given: a name that differs only in case on a system that ignores case is the same name.
void tempNameFill(char* part, const unsigned char random[kTempRandomLength]);

#endif
