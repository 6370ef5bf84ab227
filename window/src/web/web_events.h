// The kinds of event that the browser platform's JavaScript half queues for its C++ half, listed
// once: web_window.cpp numbers them in this order from 1, and zyr's build writes the same names
// and numbers into the JavaScript half as ZyrWebKind (window/CMakeLists.txt).
#ifndef ZYR_WEB_EVENTS_H
#define ZYR_WEB_EVENTS_H

// One kind a line: zyr's build reads the list line by line.
#define ZYR_WEB_EVENT_KINDS(KIND)                                                                                      \
    KIND(KEY_DOWN)                                                                                                     \
    KIND(KEY_UP)                                                                                                       \
    KIND(TEXT)                                                                                                         \
    KIND(BUTTON_DOWN)                                                                                                  \
    KIND(BUTTON_UP)                                                                                                    \
    KIND(MOVE)                                                                                                         \
    KIND(WHEEL)                                                                                                        \
    KIND(SIZE)                                                                                                         \
    KIND(HIDDEN)                                                                                                       \
    KIND(SHOWN)                                                                                                        \
    KIND(FOCUS)                                                                                                        \
    KIND(BLUR)                                                                                                         \
    KIND(LOST)                                                                                                         \
    KIND(RESTORED)                                                                                                     \
    KIND(LAYOUT)                                                                                                       \
    KIND(REFUSED)                                                                                                      \
    KIND(CLOSE)

#endif
