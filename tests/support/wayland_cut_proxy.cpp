/*
 * Forks a process that sits between one Wayland client at a time and the compositor, and forwards
 * the stream in whole messages so that a cut falls exactly between two of them. In the child,
 * serve polls both ends, readInto collects bytes and descriptors, and passWhole forwards and
 * counts messages until cutNow takes over for good. The count runs on over successive clients and
 * is gone after stopCutProxy, so it has to be read before.
 */
#include "wayland_cut_proxy.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

const int kMostFdsAtOnce = 28; // libwayland's own limit for one message batch
const size_t kHeaderBytes = 8; // object id, then size << 16 | opcode

// sun_path must also hold the closing NUL, so with Linux's 108 bytes the longest path taken is
// 107; a longer one is refused, not cut short.
bool addressOf(const std::string& path, sockaddr_un* address) {
    *address = {};
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path) {
        return false;
    }
    memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The bytes and descriptors read from one end and not yet passed to the other.
struct Way {
    int from = -1;
    int to = -1;
    std::vector<char> bytes;
    std::vector<int> fds;
};

// Reads what has arrived; false when that end is closed or broken.
bool readInto(Way* way) {
    char buffer[65536];
    char control[CMSG_SPACE(sizeof(int) * kMostFdsAtOnce)];
    iovec io = {buffer, sizeof buffer};
    msghdr message = {};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = recvmsg(way->from, &message, MSG_CMSG_CLOEXEC);
    if (got <= 0) {
        return false;
    }
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS) {
            // cmsg_len counts the header as well as the data: on 64-bit Linux two descriptors give
            // 24, less CMSG_LEN(0) = 16 leaves 8 bytes, so 2.
            size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            const int* fds = (const int*)CMSG_DATA(header);
            way->fds.insert(way->fds.end(), fds, fds + count);
        }
    }
    way->bytes.insert(way->bytes.end(), buffer, buffer + got);
    return true;
}

// Passes one message of `size` bytes from the front, with every descriptor that came so far.
bool passMessage(Way* way, size_t size) {
    size_t sent = 0;
    // A short write leaves the rest of the message for another turn. At most 28 descriptors go
    // with each sendmsg; those above that stay queued for the next part or the next message.
    while (sent < size) {
        iovec io = {way->bytes.data() + sent, size - sent};
        msghdr message = {};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        char control[CMSG_SPACE(sizeof(int) * kMostFdsAtOnce)] = {};
        const size_t fdCount = way->fds.size() < (size_t)kMostFdsAtOnce ? way->fds.size() : kMostFdsAtOnce;
        if (fdCount > 0) {
            message.msg_control = control;
            message.msg_controllen = CMSG_SPACE(sizeof(int) * fdCount);
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(sizeof(int) * fdCount);
            memcpy(CMSG_DATA(header), way->fds.data(), sizeof(int) * fdCount);
        }
        ssize_t put = sendmsg(way->to, &message, MSG_NOSIGNAL);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // The message carries its own references to the open files, so these are closed, and
        // dropped from the queue lest a second turn send them again.
        for (size_t i = 0; i < fdCount; i++) {
            close(way->fds[i]);
        }
        way->fds.erase(way->fds.begin(), way->fds.begin() + (long)fdCount);
        sent += (size_t)put;
    }
    way->bytes.erase(way->bytes.begin(), way->bytes.begin() + (long)size);
    return true;
}

[[noreturn]] void waitToBeEnded() {
    for (;;) {
        pause();
    }
}

// The cut: a stopped compositor keeps its ends open and passes nothing; a killed one's close.
[[noreturn]] void cutNow(Cut cut, int listener, int client, int upstream) {
    if (cut == Cut::kClose) {
        close(client);
        close(upstream);
        close(listener); // and later clients are refused, as by a socket left behind
    }
    waitToBeEnded();
}

// Passes the whole messages that have arrived one way; false when an end broke.
bool passWhole(Way* way, Cut cut, int messages, volatile int* passed, int listener, int client, int upstream) {
    // One read may bring several messages or only part of one, so whole ones are taken off the
    // front until too little is left.
    while (way->bytes.size() >= kHeaderBytes) {
        uint32_t sizeAndOpcode = 0;
        memcpy(&sizeAndOpcode, way->bytes.data() + 4, sizeof sizeAndOpcode);
        // The size is the upper half of the word and includes the header: 0x000C0001 is a message
        // of 12 bytes with opcode 1.
        const size_t size = sizeAndOpcode >> 16;
        if (size < kHeaderBytes || way->bytes.size() < size) {
            return true; // the rest of it is still to come
        }
        if (!passMessage(way, size)) {
            return false;
        }
        *passed = *passed + 1;
        // The message is counted before this test, so with messages = 3 the third is still passed
        // and the count stands at 3; whole messages left in the buffer are not passed.
        if (cut != Cut::kNever && *passed >= messages) {
            cutNow(cut, listener, client, upstream);
        }
    }
    return true;
}

[[noreturn]] void serve(int listener, const std::string& upstreamPath, Cut cut, int messages, volatile int* passed) {
    for (;;) {
        int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        sockaddr_un address;
        int upstream = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (!addressOf(upstreamPath, &address) || connect(upstream, (sockaddr*)&address, sizeof address) != 0) {
            close(client);
            close(upstream);
            continue;
        }
        // passWhole tests the count only after passing a message, so a cut at 0 is made here, once
        // both ends are connected.
        if (cut != Cut::kNever && messages == 0) {
            cutNow(cut, listener, client, upstream);
        }
        Way ways[2];
        ways[0].from = ways[1].to = client;
        ways[0].to = ways[1].from = upstream;
        bool open = true;
        while (open) {
            pollfd ends[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
            if (poll(ends, 2, -1) < 0) {
                continue;
            }
            for (int i = 0; i < 2 && open; i++) {
                // A hang-up or error counts as ready too: recvmsg then hands over what is left and
                // at last returns 0 or fails, which ends this client.
                if (ends[i].revents != 0) {
                    open = readInto(&ways[i]) && passWhole(&ways[i], cut, messages, passed, listener, client, upstream);
                }
            }
        }
        for (Way& way : ways) {
            for (int fd : way.fds) {
                close(fd);
            }
        }
        close(client);
        close(upstream);
    }
}

} // namespace

bool startCutProxy(CutProxy* proxy, const std::string& runtimeDir, const std::string& name,
                   const std::string& upstreamPath, Cut cut, int messages, std::string* why) {
    *proxy = CutProxy();
    proxy->socket = name;
    sockaddr_un address;
    if (!addressOf(runtimeDir + "/" + name, &address)) {
        *why = "the proxy's socket path is too long";
        return false;
    }
    // Mapped shared and before the fork, so the child's increments show in the parent; after a
    // failure further down, stopCutProxy still unmaps it.
    void* shared = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        *why = std::string("cannot share the proxy's count: ") + strerror(errno);
        return false;
    }
    proxy->passed = (volatile int*)shared;
    *proxy->passed = 0;
    // bind fails on a path that exists, even when no process serves it any longer.
    unlink(address.sun_path);
    int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || bind(listener, (sockaddr*)&address, sizeof address) != 0 || listen(listener, 8) != 0) {
        *why = std::string("cannot serve ") + address.sun_path + ": " + strerror(errno);
        if (listener >= 0) {
            close(listener);
        }
        return false;
    }
    proxy->server = fork();
    if (proxy->server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL); // it ends with the test that started it
        serve(listener, upstreamPath, cut, messages, proxy->passed);
    }
    // The child keeps the listener; were this copy left open, closing it in cutNow would not make
    // later clients be refused.
    close(listener);
    if (proxy->server < 0) {
        *why = std::string("cannot fork the proxy: ") + strerror(errno);
        return false;
    }
    return true;
}

int cutProxyPassed(const CutProxy& proxy) { return proxy.passed != nullptr ? *proxy.passed : 0; }

void stopCutProxy(CutProxy* proxy, const std::string& runtimeDir) {
    // A server of -1 must not reach kill, which would signal every process it may; the reset below
    // also lets a second call pass.
    if (proxy->server > 0) {
        kill(proxy->server, SIGKILL);
        waitpid(proxy->server, nullptr, 0);
        proxy->server = -1;
    }
    if (proxy->passed != nullptr) {
        munmap((void*)proxy->passed, sizeof(int));
        proxy->passed = nullptr;
    }
    if (!proxy->socket.empty()) {
        unlink((runtimeDir + "/" + proxy->socket).c_str());
    }
}
