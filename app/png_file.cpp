/*
 * Hands the picture to libpng's simplified interface when VELMO_HAVE_PNG is defined; otherwise
 * writePngFile writes nothing and fails with a message.
 */
#include "png_file.h"

#include <stdio.h>
#include <string.h>

#ifdef VELMO_HAVE_PNG
#include <png.h>

bool writePngFile(const char* path, int width, int height, const unsigned char* rgb, char* error, size_t errorSize) {
    png_image image;
    // libpng expects the structure zeroed, with version set, before its first use.
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGB;
    // A negative row stride: the rows are stored from the bottom.
    if (png_image_write_to_file(&image, path, 0, rgb, -(png_int_32)(width * 3), nullptr) == 0) {
        snprintf(error, errorSize, "%s", image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

#else

// The parameters are unnamed because only the error text is used.
bool writePngFile(const char*, int, int, const unsigned char*, char* error, size_t errorSize) {
    snprintf(error, errorSize, "this velmo was built without libpng");
    return false;
}

#endif
