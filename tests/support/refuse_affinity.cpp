// Preloaded into a program under test: a system that refuses every pin, and, built with
// VELMO_FAIL_AFFINITY_QUERY, one where the affinity query fails too. Declared here rather than
// through <sched.h>, whose declarations are marked as throwing nothing (noexcept).
#include <errno.h>
#include <stddef.h>
#include <sys/types.h>

extern "C" int sched_setaffinity(pid_t, size_t, const void*) {
    errno = EPERM;
    return -1;
}

#ifdef VELMO_FAIL_AFFINITY_QUERY
extern "C" int sched_getaffinity(pid_t, size_t, void*) {
    errno = EINVAL;
    return -1;
}
#endif
