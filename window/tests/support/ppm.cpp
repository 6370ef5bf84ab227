// PPM files with the C library alone, so the same code builds for Windows.
#include <stdio.h>

#include "image.h"

bool writePpm(const std::string& path, const Image& image) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = fprintf(file, "P6\n%d %d\n255\n", image.width, image.height) > 0 &&
              fwrite(image.rgb.data(), 1, image.rgb.size(), file) == image.rgb.size();
    return fclose(file) == 0 && ok;
}

bool readPpm(const std::string& path, Image* image) {
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    int width = 0, height = 0, maximum = 0;
    bool ok = fscanf(file, "P6 %d %d %d", &width, &height, &maximum) == 3 && maximum == 255 && width > 0 &&
              height > 0 && fgetc(file) != EOF; // the one white-space byte before the pixels
    if (ok) {
        image->width = width;
        image->height = height;
        image->rgb.assign((size_t)width * height * 3, 0);
        ok = fread(image->rgb.data(), 1, image->rgb.size(), file) == image->rgb.size();
    }
    fclose(file);
    return ok;
}
