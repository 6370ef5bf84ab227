// Saving a picture as a PNG file without ever losing the file it replaces.
#ifndef VELMO_PNG_FILE_H
#define VELMO_PNG_FILE_H

#include <stddef.h>

// Whether this build can write PNG (libpng, or the Windows Imaging Component on Windows).
bool pngSupported();

// Asked before the run: a path that exists must be a regular file (or a symbolic link to one),
// so that a device, a FIFO or a directory is never written over. A path that does not exist yet
// passes. On refusal error says why.
bool checkPngTarget(const char* path, char* error, size_t errorSize);

// rgb holds height rows of width pixels, three bytes each, the bottom row first (as OpenGL reads
// them). The picture goes into a new file in the target's folder, which is flushed to the disk and
// only then renamed over the target; a symbolic link is followed, so the file it names is replaced
// and the link stays. On failure the new file is removed, the target is left as it was, and error
// holds the system's reason.
bool writePngFile(const char* path, int width, int height, const unsigned char* rgb, char* error, size_t errorSize);

#endif
