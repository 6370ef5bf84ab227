// The one rule that turns what a platform knows about a key into its zyr code, and the table that
// holds every key's code for one layout. A platform gathers each key's place and unshifted label
// into the table when its layout arrives or changes; the core decides every code once, and a key
// event is a lookup. No platform decides a code by itself.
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
    // place, a punctuation place of the main block (ZYR_KEY_GRAVE..ZYR_KEY_NON_US_BACKSLASH), or
    // 0 for any other key.
    int place;
    // The code point the active layout prints on the key with no modifier held (Shift, AltGr and
    // Caps Lock all up), or 0 when it prints nothing or the platform cannot tell.
    uint32_t label;
    // Nonzero when a key of the layout other than this one prints the place's letter unshifted
    // (French prints m on the US ';' place, so the US M place has its letter elsewhere). The table
    // works it out from the labels it holds; a platform leaves it 0.
    int letterElsewhere;
    // The platform's own number for the key, for ZYR_KEY_OTHER + number; 0 when there is none.
    int platformNumber;
} ZyrKeyFacts;

// The zyr code of a key:
// - a named portable code of its place, whatever the layout prints (so the keypad digits are
//   ZYR_KEY_KP_0..9 with NumLock on or off); a punctuation place is no such code, since layouts
//   put letters there;
// - else the letter or digit of its unshifted label (a or A gives 'A');
// - else the digit of its number-row place;
// - else the letter of its letter place, unless another key prints that letter;
// - else ZYR_KEY_OTHER + platformNumber.
int zyrKeyDecide(const ZyrKeyFacts* facts);

// The letter 'A'..'Z' a code point stands for (a-z or A-Z), or 0.
int zyrKeyLabelLetter(uint32_t codePoint);

// Room for every key of every platform: a slot is the platform's own index of a key (a GLFW key,
// an evdev code, a scan code, a browser place), below this.
#define ZYR_KEY_TABLE_SLOTS 512

// The codes of one layout's keys, by slot. A slot no gather filled has no place and no label.
typedef struct ZyrKeyTable {
    int built;
    ZyrKeyFacts keys[ZYR_KEY_TABLE_SLOTS];
    int codes[ZYR_KEY_TABLE_SLOTS];
} ZyrKeyTable;

// A platform's walk over its layout, which records each key with zyrKeyTablePut.
typedef void (*ZyrKeyGather)(ZyrKeyTable* table, void* context);

// Records the place, unshifted label and platform number of the key in slot (ignored out of range).
void zyrKeyTablePut(ZyrKeyTable* table, int slot, const ZyrKeyFacts* key);

// Empties the table, lets gather record the layout's keys, and decides every slot's code.
void zyrKeyTableBuild(ZyrKeyTable* table, ZyrKeyGather gather, void* context);

// What a key event gives the program: its code, and its place (ZyrKeyFacts.place).
typedef struct ZyrKey {
    int code;
    int place;
} ZyrKey;

// The code and place of a pressed key, by a lookup of its slot. press holds what the event itself tells of
// the key; where that differs from the table's record (the layout changed with no signal of its
// own) or the table was never built, the table is built again by gather, with the press's record
// in its slot, first. A key outside the table (slot out of range) is decided by what the press
// tells alone.
ZyrKey zyrKeyTablePress(ZyrKeyTable* table, int slot, const ZyrKeyFacts* press, ZyrKeyGather gather, void* context);

// ZYR_MOD_SHIFT, ZYR_MOD_CTRL and ZYR_MOD_ALT for those held (each nonzero when either of its keys
// is down), which every platform rebuilds from its own key state.
int zyrModifierFlags(int shift, int ctrl, int alt);

#ifdef __cplusplus
}
#endif

#endif
