// POSIX: the picture is written into a new file beside the target, synced, and renamed over it,
// so that a full disk, a file-size limit or a crash leaves the old file whole.
#include "screenshot/png_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "app/quoted_name.h"
#include "screenshot/png_encode.h"
#include "screenshot/temp_name.h"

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
    if (getentropy(bytes, (size_t)count) == 0) {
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

// The folder a path's file lies in: its text up to the last slash, "." for a bare name.
void folderOf(const char* path, char* folder, size_t folderSize) {
    snprintf(folder, folderSize, "%s", path);
    char* slash = strrchr(folder, '/');
    if (slash == nullptr) {
        snprintf(folder, folderSize, ".");
    } else if (slash == folder) {
        folder[1] = '\0';
    } else {
        *slash = '\0';
    }
}

// The folder's entry for the renamed file is made durable too; a folder that cannot be synced
// still holds the file.
void syncFolderOf(const char* path) {
    char folder[PATH_MAX];
    folderOf(path, folder, sizeof folder);
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The new file's name while it exists, so that a signal that ends velmo during the write can
// remove it. Set and cleared with the signals blocked; the handler only reads it.
char pendingTemp[PATH_MAX + 16];
volatile sig_atomic_t pendingTempExists = 0;

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
const int kEndingSignalCount = (int)(sizeof kEndingSignals / sizeof kEndingSignals[0]);

struct SignalCleanup {
    struct sigaction saved[kEndingSignalCount];
    bool installed[kEndingSignalCount];
};

// Only async-signal-safe calls: the handler's own action was reset to the default on entry, so the
// signal raised again ends velmo as it would have without the handler, once this returns.
void removeTempAndEnd(int signal) {
    if (pendingTempExists) {
        unlink(pendingTemp);
    }
    raise(signal);
}

// A signal that is ignored (velmo run under nohup) stays ignored.
void installSignalCleanup(SignalCleanup* cleanup) {
    for (int i = 0; i < kEndingSignalCount; i++) {
        struct sigaction current = {};
        cleanup->installed[i] = false;
        if (sigaction(kEndingSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action = {};
        action.sa_handler = removeTempAndEnd;
        action.sa_flags = SA_RESETHAND;
        sigfillset(&action.sa_mask);
        cleanup->installed[i] = sigaction(kEndingSignals[i], &action, &cleanup->saved[i]) == 0;
    }
}

void restoreSignals(const SignalCleanup* cleanup) {
    for (int i = 0; i < kEndingSignalCount; i++) {
        if (cleanup->installed[i]) {
            sigaction(kEndingSignals[i], &cleanup->saved[i], nullptr);
        }
    }
}

void blockEndingSignals(sigset_t* saved) {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : kEndingSignals) {
        sigaddset(&ending, signal);
    }
    pthread_sigmask(SIG_BLOCK, &ending, saved);
}

// Writes png into a new file beside target and renames it over target; old is target's state
// when it exists already (its permissions and owner are kept).
bool replaceWith(const char* target, const struct stat* old, const unsigned char* png, size_t size, char* error,
                 size_t errorSize) {
    SignalCleanup cleanup;
    installSignalCleanup(&cleanup);
    sigset_t unblocked;
    // The name is known to the handler from the moment the file exists until it is renamed.
    blockEndingSignals(&unblocked);
    int fd = openBeside(target, pendingTemp, sizeof pendingTemp);
    int code = errno;
    pendingTempExists = fd >= 0;
    pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
    if (fd < 0) {
        restoreSignals(&cleanup);
        return fail(error, errorSize, code);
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
    code = errno;
    sigaction(SIGXFSZ, &saved, nullptr);
    if (close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    blockEndingSignals(&unblocked);
    if (written && rename(pendingTemp, target) != 0) {
        written = false;
        code = errno;
    }
    if (!written) {
        unlink(pendingTemp);
    }
    pendingTempExists = 0;
    pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
    restoreSignals(&cleanup);
    if (!written) {
        return fail(error, errorSize, code);
    }
    syncFolderOf(target);
    return true;
}

// The target and its folder as the refusal's line names them (static: each may take six bytes a
// byte of the name).
struct ShownNames {
    char path[quotedNameSize(PATH_MAX)];
    char folder[quotedNameSize(PATH_MAX)];
};

ShownNames shownNames;

// The folder must let velmo make the new file and rename it over the target. existing is the
// target's state when it exists: in a sticky folder (/tmp) only its owner, the folder's owner or
// root may replace it. shownPath is the target as the lines name it; beside is the file the new
// one goes beside (for a link, the file it leads to).
bool checkFolder(const char* shownPath, const char* folder, const char* beside, const struct stat* existing,
                 char* error, size_t errorSize) {
    const char* shownFolder = quotedName(folder, shownNames.folder, sizeof shownNames.folder);
    struct stat dir;
    if (stat(folder, &dir) != 0) {
        int code = errno;
        if (code == ENOENT) {
            snprintf(error, errorSize, "cannot save the screenshot as %s: the folder %s does not exist", shownPath,
                     shownFolder);
        } else {
            snprintf(error, errorSize, "cannot save the screenshot as %s: the folder %s: %s", shownPath, shownFolder,
                     strerror(code));
        }
        return false;
    }
    if (access(folder, W_OK | X_OK) != 0) {
        snprintf(error, errorSize, "cannot save the screenshot as %s: no new file can be made in the folder %s (%s)",
                 shownPath, shownFolder, strerror(errno));
        return false;
    }
    uid_t user = geteuid();
    if (existing != nullptr && (dir.st_mode & S_ISVTX) != 0 && user != 0 && existing->st_uid != user &&
        dir.st_uid != user) {
        snprintf(error, errorSize,
                 "cannot save the screenshot as %s: the folder %s is sticky and the file belongs to another user",
                 shownPath, shownFolder);
        return false;
    }
    // The permissions do not tell all (root passes them in /sys, /proc or a read-only mount):
    // making the new file the write will make does.
    char probe[PATH_MAX + 16];
    int fd = openBeside(beside, probe, sizeof probe);
    if (fd < 0) {
        snprintf(error, errorSize, "cannot save the screenshot as %s: no new file can be made in the folder %s (%s)",
                 shownPath, shownFolder, strerror(errno));
        return false;
    }
    close(fd);
    unlink(probe);
    return true;
}

} // namespace

bool checkPngTarget(const char* path, char* error, size_t errorSize) {
    const char* shown = quotedName(path, shownNames.path, sizeof shownNames.path);
    char folder[PATH_MAX];
    struct stat target;
    if (stat(path, &target) == 0) {
        if (!S_ISREG(target.st_mode)) {
            snprintf(error, errorSize, "cannot save the screenshot as %s: it is %s, not a regular file", shown,
                     kindOf(target.st_mode));
            return false;
        }
        // A plain write would be refused, so the file is not replaced behind its owner's back.
        if (access(path, W_OK) != 0) {
            snprintf(error, errorSize, "cannot save the screenshot as %s: it is write-protected (%s)", shown,
                     strerror(errno));
            return false;
        }
        // The writer follows a symbolic link: the new file goes beside the file it leads to.
        char file[PATH_MAX];
        struct stat link;
        bool linked = lstat(path, &link) == 0 && S_ISLNK(link.st_mode);
        if (linked && realpath(path, file) == nullptr) {
            snprintf(error, errorSize, "cannot save the screenshot as %s: %s", shown, strerror(errno));
            return false;
        }
        folderOf(linked ? file : path, folder, sizeof folder);
        return checkFolder(shown, folder, linked ? file : path, &target, error, errorSize);
    }
    int code = errno;
    struct stat link;
    if (code == ENOENT && lstat(path, &link) == 0) {
        snprintf(error, errorSize, "cannot save the screenshot as %s: it is a symbolic link to nothing", shown);
        return false;
    }
    if (code == ENOENT) {
        folderOf(path, folder, sizeof folder);
        return checkFolder(shown, folder, path, nullptr, error, errorSize);
    }
    snprintf(error, errorSize, "cannot save the screenshot as %s: %s", shown, strerror(code));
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
