// Linked only into velmo_leaky: one block lost on purpose, which the memory checks must report.
#include <stdlib.h>

namespace {

void* volatile sink;

__attribute__((noinline)) void loseOneBlock() {
    sink = malloc(77);
    sink = nullptr;
}

__attribute__((constructor)) void atStart() { loseOneBlock(); }

} // namespace
