// The key table every platform's adapter runs through: for each keyboard layout, keys by their
// place and the zyr code they must give there. A place is named as the browser's
// KeyboardEvent.code names it ("KeyQ", "Digit1", "Quote", "Numpad1"): the key's position on a US
// keyboard, whatever the layout prints on it. Each adapter's test maps these names to its own
// numbers (evdev codes, GLFW keys, scan codes).
#ifndef ZYR_TEST_KEY_LAYOUTS_H
#define ZYR_TEST_KEY_LAYOUTS_H

#include <stddef.h>

// The expected code of a key that has no portable one: ZYR_KEY_OTHER plus the platform's own
// number for that key, which each adapter's test supplies.
const int kPlatformOther = -1;

// A made-up layout, US but for two keys: the M place prints nothing and the semicolon place
// prints m. xkb has no name for it: each adapter's test builds it from the US layout.
extern const char* const kMovedM;

struct KeyRow {
    const char* layout; // xkb's name (us fr de ru gr il tr), or kMovedM
    const char* place;
    int expected;
    const char* why;
};

extern const KeyRow kKeyRows[];
extern const size_t kKeyRowCount;

// A key's place, which no layout changes: the code of the US layout's key there, or a
// punctuation place. Each adapter's test gives every row on every layout of kKeyLayouts.
struct PlaceRow {
    const char* place;
    int expected;
};

extern const PlaceRow kPlaceRows[];
extern const size_t kPlaceRowCount;

// The layouts the rows cover, each once.
extern const char* const kKeyLayouts[];
extern const size_t kKeyLayoutCount;

#endif
