/*
 * Tests each side-button bit on its own, so both held give both flags, neither 0.
 */
#include "win32_pointer.h"

#include "zyr.h"

namespace {

const unsigned kMkXButton1 = 0x20;
const unsigned kMkXButton2 = 0x40;

} // namespace

int zyrWin32SideButtonFlags(unsigned keyState) {
    return ((keyState & kMkXButton1) != 0 ? ZYR_MOD_BACK : 0) | ((keyState & kMkXButton2) != 0 ? ZYR_MOD_FORWARD : 0);
}
