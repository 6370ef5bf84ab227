// Windows: the picture is written into a new file beside the target, flushed to the disk and moved
// over the target, so that a full disk or a crash leaves the old file whole. A symbolic link at the
// target is replaced by the file, not followed.
#include "app/png_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include "app/png_encode.h"

namespace {

// The system's reason for the last failure, on one line.
bool fail(char* error, size_t errorSize, DWORD code) {
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, error,
                                  (DWORD)errorSize, nullptr);
    if (length == 0) {
        snprintf(error, errorSize, "system error %lu", (unsigned long)code);
    }
    for (size_t end = strlen(error); end > 0 && strchr("\r\n. ", error[end - 1]) != nullptr; end--) {
        error[end - 1] = '\0';
    }
    return false;
}

HANDLE createBeside(const char* target, char* temp, size_t tempSize) {
    unsigned long seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount();
    for (int attempt = 0; attempt < 100; attempt++) {
        snprintf(temp, tempSize, "%s.%06lx", target, (seed + (unsigned long)attempt * 7919u) & 0xffffff);
        HANDLE file = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

bool checkPngTarget(const char* path, char* error, size_t errorSize) {
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        snprintf(error, errorSize, "cannot save the screenshot as %s: it is a directory, not a regular file", path);
        return false;
    }
    // Devices (NUL, CON, COM1, pipes) open as something other than a disk file.
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return true; // a new file; a missing folder is reported when the picture is written
    }
    DWORD type = GetFileType(file);
    CloseHandle(file);
    if (type != FILE_TYPE_DISK) {
        snprintf(error, errorSize, "cannot save the screenshot as %s: it is a device, not a regular file", path);
        return false;
    }
    return true;
}

bool writePngFile(const char* path, int width, int height, const unsigned char* rgb, char* error, size_t errorSize) {
    unsigned char* png = nullptr;
    size_t size = 0;
    if (!encodePng(width, height, rgb, &png, &size, error, errorSize)) {
        return false;
    }
    char temp[MAX_PATH + 16];
    HANDLE file = createBeside(path, temp, sizeof temp);
    if (file == INVALID_HANDLE_VALUE) {
        free(png);
        return fail(error, errorSize, GetLastError());
    }
    bool written = true;
    DWORD code = 0;
    for (size_t done = 0; written && done < size;) {
        DWORD chunk = size - done > 0x40000000 ? 0x40000000 : (DWORD)(size - done);
        DWORD wrote = 0;
        written = WriteFile(file, png + done, chunk, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    if (written) {
        written = FlushFileBuffers(file);
    }
    if (!written) {
        code = GetLastError();
    }
    CloseHandle(file);
    free(png);
    if (written && !MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        written = false;
        code = GetLastError();
    }
    if (!written) {
        DeleteFileA(temp);
        return fail(error, errorSize, code);
    }
    return true;
}
