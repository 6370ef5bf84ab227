// Writing a picture as a PNG file.
#ifndef VELMO_PNG_FILE_H
#define VELMO_PNG_FILE_H

#include <stddef.h>

// rgb holds height rows of width pixels, three bytes each, the bottom row first (as OpenGL reads
// them). On failure the reason is left in error.
bool writePngFile(const char* path, int width, int height, const unsigned char* rgb, char* error, size_t errorSize);

#endif
