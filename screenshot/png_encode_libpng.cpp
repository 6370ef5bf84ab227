// PNG through libpng, encoded in memory so that the file writer alone decides what reaches the disk.
#include "screenshot/png_encode.h"
#include "screenshot/png_file.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <png.h>

bool pngSupported() { return true; }

bool encodePng(int width, int height, const unsigned char* rgb, unsigned char** png, size_t* size, char* error,
               size_t errorSize) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t bytes = PNG_IMAGE_PNG_SIZE_MAX(image);
    unsigned char* memory = (unsigned char*)malloc(bytes);
    if (memory == nullptr) {
        snprintf(error, errorSize, "%s", strerror(ENOMEM));
        return false;
    }
    // A negative row stride: the rows are stored from the bottom.
    if (png_image_write_to_memory(&image, memory, &bytes, 0, rgb, -(png_int_32)(width * 3), nullptr) == 0) {
        snprintf(error, errorSize, "%s", image.message);
        png_image_free(&image);
        free(memory);
        return false;
    }
    *png = memory;
    *size = bytes;
    return true;
}
