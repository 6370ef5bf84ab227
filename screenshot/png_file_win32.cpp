// Windows: the picture is written into a new file beside the target, flushed to the disk and moved
// over the target, so that a full disk or a crash leaves the old file whole. A symbolic link at the
// target is replaced by the file, not followed. Paths arrive in UTF-8 and go to the wide calls, so
// that any name the system takes works, whatever the ANSI code page.
#include "screenshot/png_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include "app/quoted_name.h"
#include "screenshot/png_encode.h"
#include "screenshot/temp_name.h"
#include "screenshot/windows_name.h"

namespace {

// The longest path the wide calls take, in UTF-16 units, and in UTF-8 bytes.
const int kPathUnits = 32768;
const size_t kPathBytes = 3 * (size_t)kPathUnits;

// Ctrl+C, Ctrl+Break or the console's close during the write: the new file is removed before the
// process ends. The handler runs on a thread of its own, so the name is kept ready beforehand.
struct PendingFile {
    wchar_t name[kPathUnits];
    volatile LONG active;
};

// Static: far too large for the stack, and the console handler reads it.
struct PngFileState {
    wchar_t target[kPathUnits];
    wchar_t folder[kPathUnits];
    char tempUtf8[kPathBytes];
    char folderUtf8[kPathBytes];
    char shownPath[quotedNameSize(kPathBytes)]; // the names as the refusal's line shows them
    char shownFolder[quotedNameSize(kPathBytes)];
    PendingFile pending;
};

PngFileState pngFile;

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

bool toWide(const char* utf8, wchar_t* wide) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide, kPathUnits) > 0;
}

BOOL WINAPI removePendingFile(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT ||
        event == CTRL_SHUTDOWN_EVENT) {
        if (InterlockedCompareExchange(&pngFile.pending.active, 0, 1) == 1) {
            DeleteFileW(pngFile.pending.name); // removed once the writer's handle closes with the process
        }
    }
    return FALSE; // then the system's own handling ends the process, as without a handler
}

// Random enough to make a clash with another writer's name rare; a clash is retried anyway.
unsigned long long nextRandom(unsigned long long* seed) {
    unsigned long long z = (*seed += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Creates the new file as .velmo-XXXXXX in the target's folder. The file may be deleted while it
// is open, so that the console handler can remove it.
HANDLE createBeside(const char* target) {
    int randomAt = tempNameBeside(target, "\\/:", pngFile.tempUtf8, sizeof pngFile.tempUtf8);
    if (randomAt < 0) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    unsigned long long seed = (unsigned long long)now.QuadPart ^ ((unsigned long long)GetCurrentProcessId() << 32);
    for (int attempt = 0; attempt < 100; attempt++) {
        unsigned char random[kTempRandomLength];
        unsigned long long bits = nextRandom(&seed);
        for (int i = 0; i < kTempRandomLength; i++) {
            random[i] = (unsigned char)(bits >> (8 * i));
        }
        tempNameFill(pngFile.tempUtf8 + randomAt, random);
        if (!toWide(pngFile.tempUtf8, pngFile.pending.name)) {
            SetLastError(ERROR_INVALID_NAME);
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file = CreateFileW(pngFile.pending.name, GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            InterlockedExchange(&pngFile.pending.active, 1);
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return INVALID_HANDLE_VALUE;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// The folder a path names its file in: up to its last separator, the root or drive kept whole
// ("C:\x.png" is in "C:\", "C:x.png" in "C:"), "." for a bare name.
void folderOf(const wchar_t* path, wchar_t* folder) {
    size_t end = 0;
    bool found = false;
    for (size_t i = 0; path[i] != 0; i++) {
        if (path[i] == L'\\' || path[i] == L'/' || path[i] == L':') {
            end = i;
            found = true;
        }
    }
    if (!found) {
        wcscpy(folder, L".");
        return;
    }
    bool keepSeparator = end == 0 || path[end] == L':' || path[end - 1] == L':';
    size_t length = keepSeparator ? end + 1 : end;
    memcpy(folder, path, length * sizeof(wchar_t));
    folder[length] = 0;
}

} // namespace

bool checkPngTarget(const char* path, char* error, size_t errorSize) {
    const char* shown = quotedName(path, pngFile.shownPath, sizeof pngFile.shownPath);
    if (!toWide(path, pngFile.target)) {
        snprintf(error, errorSize, "cannot save the screenshot as %s: the name is not valid UTF-8 or too long", shown);
        return false;
    }
    // What the system would refuse, or take for a device, only after the run: judged by the name.
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");
    char nameRefusal[256];
    if (windowsNameRefused(reinterpret_cast<const char16_t*>(pngFile.target), nameRefusal, sizeof nameRefusal)) {
        snprintf(error, errorSize, "cannot save the screenshot as %s: %s", shown, nameRefusal);
        return false;
    }
    DWORD attributes = GetFileAttributesW(pngFile.target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        snprintf(error, errorSize, "cannot save the screenshot as %s: it is a directory, not a regular file", shown);
        return false;
    }
    // Devices (NUL, CON, COM1, pipes) open as something other than a disk file.
    HANDLE file = CreateFileW(pngFile.target, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD type = GetFileType(file);
        CloseHandle(file);
        if (type != FILE_TYPE_DISK) {
            snprintf(error, errorSize, "cannot save the screenshot as %s: it is a device, not a regular file", shown);
            return false;
        }
    }
    // A plain write would be refused too, so the file is not replaced behind its owner's back.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        snprintf(error, errorSize, "cannot save the screenshot as %s: it is write-protected (read-only)", shown);
        return false;
    }
    folderOf(pngFile.target, pngFile.folder);
    DWORD folderAttributes = GetFileAttributesW(pngFile.folder);
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        WideCharToMultiByte(CP_UTF8, 0, pngFile.folder, -1, pngFile.folderUtf8, (int)sizeof pngFile.folderUtf8, nullptr,
                            nullptr);
        snprintf(error, errorSize, "cannot save the screenshot as %s: the folder %s does not exist", shown,
                 quotedName(pngFile.folderUtf8, pngFile.shownFolder, sizeof pngFile.shownFolder));
        return false;
    }
    // The folder's attributes do not tell whether a file can be made there: making the new file
    // the write will make does.
    HANDLE probe = createBeside(path);
    if (probe == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        char reason[256];
        fail(reason, sizeof reason, code);
        snprintf(error, errorSize, "cannot save the screenshot as %s: no new file can be made in its folder (%s)",
                 shown, reason);
        return false;
    }
    CloseHandle(probe);
    DeleteFileW(pngFile.pending.name);
    InterlockedExchange(&pngFile.pending.active, 0);
    return true;
}

bool writePngFile(const char* path, int width, int height, const unsigned char* rgb, char* error, size_t errorSize) {
    unsigned char* png = nullptr;
    size_t size = 0;
    if (!encodePng(width, height, rgb, &png, &size, error, errorSize)) {
        return false;
    }
    if (!toWide(path, pngFile.target)) {
        free(png);
        return fail(error, errorSize, ERROR_INVALID_NAME);
    }
    SetConsoleCtrlHandler(removePendingFile, TRUE);
    HANDLE file = createBeside(path);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        SetConsoleCtrlHandler(removePendingFile, FALSE);
        free(png);
        return fail(error, errorSize, code);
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
    if (written &&
        !MoveFileExW(pngFile.pending.name, pngFile.target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        written = false;
        code = GetLastError();
    }
    if (!written) {
        DeleteFileW(pngFile.pending.name);
    }
    InterlockedExchange(&pngFile.pending.active, 0);
    SetConsoleCtrlHandler(removePendingFile, FALSE);
    return written ? true : fail(error, errorSize, code);
}
