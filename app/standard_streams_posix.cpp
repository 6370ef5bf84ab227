// POSIX: descriptors 0, 1 and 2 that are closed at start are opened on /dev/null. Otherwise the
// X connection would take the lowest free one, and a printed line would go into its protocol
// stream and stall the program.
#include "app/standard_streams.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

void openStandardStreams() {
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lower descriptors are open by now, so the null device comes back as fd itself.
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}
