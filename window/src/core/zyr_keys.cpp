#include "zyr_keys.h"

#include "zyr.h"

namespace {

bool isPlaceLetter(int place) { return place >= 'A' && place <= 'Z'; }
bool isPlaceDigit(int place) { return place >= '0' && place <= '9'; }

} // namespace

int zyrKeyLabelLetter(uint32_t codePoint) {
    if (codePoint >= 'a' && codePoint <= 'z') {
        return (int)(codePoint - 'a' + 'A');
    }
    if (codePoint >= 'A' && codePoint <= 'Z') {
        return (int)codePoint;
    }
    return 0;
}

int zyrKeyDecide(const ZyrKeyFacts* facts) {
    int place = facts->place;
    // Named keys are known by where they sit: a keypad digit stays one with NumLock off, and no
    // layout can move Space or the arrows.
    if (place != 0 && !isPlaceLetter(place) && !isPlaceDigit(place)) {
        return place;
    }
    int letter = zyrKeyLabelLetter(facts->label);
    if (letter != 0) {
        return letter;
    }
    if (facts->label >= '0' && facts->label <= '9') {
        return (int)facts->label;
    }
    // The number row carries its digit even where the layout needs Shift to type it.
    if (isPlaceDigit(place)) {
        return place;
    }
    // A letter place labelled otherwise (Cyrillic, Greek, an accent, the punctuation Hebrew and
    // Greek put on the Q place) is its own letter when no key of the layout prints that letter.
    // Where the letter has moved to another key, that key has it, so no letter comes from two keys.
    if (isPlaceLetter(place) && !facts->letterElsewhere) {
        return place;
    }
    return facts->platformNumber > 0 ? ZYR_KEY_OTHER + facts->platformNumber : ZYR_KEY_OTHER;
}

int zyrModifierFlags(int shift, int ctrl, int alt) {
    return (shift ? ZYR_MOD_SHIFT : 0) | (ctrl ? ZYR_MOD_CTRL : 0) | (alt ? ZYR_MOD_ALT : 0);
}
