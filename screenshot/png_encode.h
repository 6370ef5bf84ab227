// The PNG encoder of this build, behind the file writing of png_file.h.
#ifndef VELMO_PNG_ENCODE_H
#define VELMO_PNG_ENCODE_H

#include <stddef.h>

// Encodes rgb (as writePngFile takes it) into *png, size bytes allocated with malloc for the
// caller to free. On failure nothing is allocated and error says why.
bool encodePng(int width, int height, const unsigned char* rgb, unsigned char** png, size_t* size, char* error,
               size_t errorSize);

#endif
