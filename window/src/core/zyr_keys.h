// The one rule that turns what a platform knows about a key into its zyr code. Each platform's
// adapter fills ZyrKeyFacts from its own events and layout, then calls zyrKeyDecide; no platform
// decides a code by itself.
#ifndef ZYR_KEYS_H
#define ZYR_KEYS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZyrKeyFacts {
    // What the key's place is, whatever the layout prints there: 'A'..'Z' for a key of the three
    // letter rows (its US letter), '0'..'9' for the number row, a named portable code
    // (ZYR_KEY_SPACE, ZYR_KEY_KP_1, ZYR_KEY_LEFT_SHIFT, ZYR_KEY_ESCAPE, ...) for a key known by
    // place, or 0 for any other key.
    int place;
    // The code point the active layout prints on the key with no modifier held (Shift, AltGr and
    // Caps Lock all up), or 0 when it prints nothing or the platform cannot tell.
    uint32_t label;
    // Nonzero when a key of the layout other than this one prints the place's letter unshifted
    // (French prints m on the US ';' place, so the US M place has its letter elsewhere).
    int letterElsewhere;
    // The platform's own number for the key, for ZYR_KEY_OTHER + number; 0 when there is none.
    int platformNumber;
} ZyrKeyFacts;

// The zyr code of a key:
// - a named portable code of its place, whatever the layout prints (so the keypad digits are
//   ZYR_KEY_KP_0..9 with NumLock on or off);
// - else the letter or digit of its unshifted label (a or A gives 'A');
// - else the digit of its number-row place;
// - else the letter of its letter place, unless another key prints that letter;
// - else ZYR_KEY_OTHER + platformNumber.
int zyrKeyDecide(const ZyrKeyFacts* facts);

// The letter 'A'..'Z' a code point stands for (a-z or A-Z), or 0. Adapters use it to find
// whether another key prints a letter.
int zyrKeyLabelLetter(uint32_t codePoint);

// ZYR_MOD_SHIFT, ZYR_MOD_CTRL and ZYR_MOD_ALT for those held (each nonzero when either of its keys
// is down), which every platform rebuilds from its own key state.
int zyrModifierFlags(int shift, int ctrl, int alt);

#ifdef __cplusplus
}
#endif

#endif
