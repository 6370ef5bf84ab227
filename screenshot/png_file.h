// Saving a picture as a PNG file without ever losing the file it replaces.
#ifndef VELMO_PNG_FILE_H
#define VELMO_PNG_FILE_H

#include <stddef.h>

// Whether this build can write PNG (libpng, or the Windows Imaging Component on Windows).
bool pngSupported();

// Asked before the run: a path that exists must be a regular file (or a symbolic link to one),
// so that a device, a FIFO or a directory is never written over, and one that a plain write may
// change. The folder the new file goes into (for a link, that of the file it leads to) must exist
// and let the user create and rename files there. On refusal error says why in one line.
bool checkPngTarget(const char* path, char* error, size_t errorSize);

// Both checks above, for the screenshot option: this build's support, then the target.
bool screenshotTargetAccepted(const char* path, char* reason, size_t reasonSize);

// rgb holds height rows of width pixels, three bytes each, the bottom row first (as OpenGL reads
// them). The picture goes into a new file in the target's folder, which is flushed to the disk and
// only then renamed over the target; a symbolic link is followed, so the file it names is replaced
// and the link stays. On failure, and when SIGINT, SIGTERM or SIGHUP end velmo during the write,
// the new file is removed and the target is left as it was; error holds the system's reason.
bool writePngFile(const char* path, int width, int height, const unsigned char* rgb, char* error, size_t errorSize);

#endif
