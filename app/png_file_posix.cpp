// POSIX: the picture is written into a new file beside the target, synced, and renamed over it,
// so that a full disk, a file-size limit or a crash leaves the old file whole.
#include "app/png_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "app/png_encode.h"
#include "app/temp_name.h"

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "something else";
}

bool fail(char* error, size_t errorSize, int code) {
    snprintf(error, errorSize, "%s", strerror(code));
    return false;
}

// Six random bytes for a temporary name; the clock and the process stand in where the kernel's
// source fails, since O_EXCL keeps a guessed name safe anyway.
void randomBytes(unsigned char* bytes, int count, int attempt) {
    if (getrandom(bytes, (size_t)count, GRND_NONBLOCK) == (ssize_t)count) {
        return;
    }
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long value =
        (unsigned long)getpid() * 2654435761u ^ (unsigned long)now.tv_nsec ^ (unsigned long)attempt * 7919u;
    for (int i = 0; i < count; i++) {
        bytes[i] = (unsigned char)(value >> (i * 5));
    }
}

// Opens a new file with an unused name in target's folder (O_EXCL, as mkstemp does), mode 0666
// less the umask, as a plain new file would get.
int openBeside(const char* target, char* temp, size_t tempSize) {
    int at = tempNameBeside(target, "/", temp, tempSize);
    if (at < 0) {
        errno = ENAMETOOLONG;
        return -1;
    }
    for (int attempt = 0; attempt < 100; attempt++) {
        unsigned char random[kTempRandomLength];
        randomBytes(random, kTempRandomLength, attempt);
        tempNameFill(temp + at, random);
        int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool writeAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= (size_t)written;
    }
    return true;
}

// The folder's entry for the renamed file is made durable too; a folder that cannot be synced
// still holds the file.
void syncFolderOf(const char* path) {
    char folder[PATH_MAX];
    snprintf(folder, sizeof folder, "%s", path);
    char* slash = strrchr(folder, '/');
    if (slash == nullptr) {
        snprintf(folder, sizeof folder, ".");
    } else if (slash == folder) {
        folder[1] = '\0';
    } else {
        *slash = '\0';
    }
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Writes png into a new file beside target and renames it over target; old is target's state
// when it exists already (its permissions and owner are kept).
bool replaceWith(const char* target, const struct stat* old, const unsigned char* png, size_t size, char* error,
                 size_t errorSize) {
    char temp[PATH_MAX + 16];
    int fd = openBeside(target, temp, sizeof temp);
    if (fd < 0) {
        return fail(error, errorSize, errno);
    }
    if (old != nullptr) {
        fchmod(fd, old->st_mode & 07777);
        if (fchown(fd, old->st_uid, old->st_gid) != 0) {
            // Only root may give a file away: the picture is then the writer's own.
        }
    }
    // Past a file-size limit the write fails with EFBIG instead of the signal ending velmo.
    struct sigaction ignore = {};
    struct sigaction saved = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &saved);
    bool written = writeAll(fd, png, size) && fsync(fd) == 0;
    int code = errno;
    sigaction(SIGXFSZ, &saved, nullptr);
    if (close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written && rename(temp, target) != 0) {
        written = false;
        code = errno;
    }
    if (!written) {
        unlink(temp);
        return fail(error, errorSize, code);
    }
    syncFolderOf(target);
    return true;
}

} // namespace

bool checkPngTarget(const char* path, char* error, size_t errorSize) {
    struct stat target;
    if (stat(path, &target) == 0) {
        if (S_ISREG(target.st_mode)) {
            return true;
        }
        snprintf(error, errorSize, "cannot save the screenshot as %s: it is %s, not a regular file", path,
                 kindOf(target.st_mode));
        return false;
    }
    int code = errno;
    struct stat link;
    if (code == ENOENT && lstat(path, &link) == 0) {
        snprintf(error, errorSize, "cannot save the screenshot as %s: it is a symbolic link to nothing", path);
        return false;
    }
    if (code == ENOENT) {
        return true; // a new file; a missing folder is reported when the picture is written
    }
    snprintf(error, errorSize, "cannot save the screenshot as %s: %s", path, strerror(code));
    return false;
}

bool writePngFile(const char* path, int width, int height, const unsigned char* rgb, char* error, size_t errorSize) {
    char target[PATH_MAX];
    struct stat link;
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
        if (realpath(path, target) == nullptr) {
            return fail(error, errorSize, errno);
        }
    } else if ((size_t)snprintf(target, sizeof target, "%s", path) >= sizeof target) {
        return fail(error, errorSize, ENAMETOOLONG);
    }
    struct stat old;
    bool replacing = stat(target, &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        snprintf(error, errorSize, "it is %s now, not a regular file", kindOf(old.st_mode));
        return false;
    }
    unsigned char* png = nullptr;
    size_t size = 0;
    if (!encodePng(width, height, rgb, &png, &size, error, errorSize)) {
        return false;
    }
    bool saved = replaceWith(target, replacing ? &old : nullptr, png, size, error, errorSize);
    free(png);
    return saved;
}
