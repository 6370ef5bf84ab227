// The browser platform's pure translations: keys from KeyboardEvent.code and .key with the page's
// layout map, held buttons and modifiers, and wheel deltas. No browser needed, so they are tested
// natively.
#ifndef ZYR_WEB_KEYS_H
#define ZYR_WEB_KEYS_H

#include <stdint.h>

#include "core/zyr_keys.h"

// The number of KeyboardEvent.code places zyr knows; a place's platform number is its index + 1.
int zyrWebPlaceCount(void);

// The platform number of a KeyboardEvent.code ("KeyQ", "Digit1", "Numpad1"), 0 if unknown.
int zyrWebPlaceNumber(const char* code);

// What navigator.keyboard.getLayoutMap() said: the unshifted label of each place, as a code point
// (0 where the map has none), and the codes the core decided from them (built on the first key
// after the map changed). known is 0 where the browser has no layout map.
struct ZyrWebLayout {
    int known;
    uint32_t labels[256];
    ZyrKeyTable codes;
};

// Records one entry of the layout map (the label as UTF-8, as the map gives it).
void zyrWebLayoutSet(ZyrWebLayout* layout, const char* code, const char* label);

// The zyr code and place of a key: code is KeyboardEvent.code, key is KeyboardEvent.key (UTF-8). With a
// layout map, a known place is a lookup in the map's code table; without one key's single
// character is the label, and no other key is known to print a letter.
ZyrKey zyrWebKey(const char* code, const char* key, ZyrWebLayout* layout);

// Whether a key pressed with no modifier held printed other than the layout map says of its place
// (KeyboardEvent.key one character, the map's label known; a letter's case aside, for Caps Lock):
// the layout changed, and the browser's map shows that only when read again.
int zyrWebKeyTellsOfNewLayout(const char* code, const char* key, const ZyrWebLayout* layout);

// MouseEvent.buttons (1 left, 2 right, 4 middle) and the modifier keys as zyr's flags.
int zyrWebFlags(int buttons, int shift, int ctrl, int alt);

// A WheelEvent's vertical delta in its deltaMode (0 pixels, 1 lines, 2 pages) as zyr's offset in
// steps, up positive: kWebWheelPixelsPerStep pixels, kWebWheelLinesPerStep lines or one page.
extern const double kWebWheelPixelsPerStep;
extern const double kWebWheelLinesPerStep;
double zyrWebWheelOffset(double deltaY, int deltaMode);

#endif
