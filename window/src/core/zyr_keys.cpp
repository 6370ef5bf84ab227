#include "zyr_keys.h"

#include "zyr.h"

namespace {

bool isPlaceLetter(int place) { return place >= 'A' && place <= 'Z'; }
bool isPlaceDigit(int place) { return place >= '0' && place <= '9'; }
bool isPunctuationPlace(int place) { return place >= ZYR_KEY_GRAVE && place <= ZYR_KEY_NON_US_BACKSLASH; }

bool inTable(int slot) { return slot >= 0 && slot < ZYR_KEY_TABLE_SLOTS; }

bool sameRecord(const ZyrKeyFacts& a, const ZyrKeyFacts& b) {
    return a.place == b.place && a.label == b.label && a.platformNumber == b.platformNumber;
}

// Every slot's code from the labels the table holds: first which letters some key prints, then
// the rule for each key.
void decideAll(ZyrKeyTable* table) {
    int printers[26] = {};
    for (const ZyrKeyFacts& key : table->keys) {
        int letter = zyrKeyLabelLetter(key.label);
        if (letter != 0) {
            printers[letter - 'A']++;
        }
    }
    for (int slot = 0; slot < ZYR_KEY_TABLE_SLOTS; slot++) {
        ZyrKeyFacts& key = table->keys[slot];
        int ownLetter = zyrKeyLabelLetter(key.label);
        // A key whose label is a letter is that letter, so only a place labelled otherwise asks
        // whether some other key prints its letter.
        key.letterElsewhere = isPlaceLetter(key.place) && ownLetter == 0 && printers[key.place - 'A'] > 0;
        table->codes[slot] = zyrKeyDecide(&key);
    }
    table->built = 1;
}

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
    if (place != 0 && !isPlaceLetter(place) && !isPlaceDigit(place) && !isPunctuationPlace(place)) {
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

void zyrKeyTablePut(ZyrKeyTable* table, int slot, const ZyrKeyFacts* key) {
    if (inTable(slot)) {
        table->keys[slot] = *key;
        table->keys[slot].letterElsewhere = 0;
    }
}

namespace {

void gatherAnew(ZyrKeyTable* table, ZyrKeyGather gather, void* context) {
    for (ZyrKeyFacts& key : table->keys) {
        key = ZyrKeyFacts{};
    }
    if (gather != nullptr) {
        gather(table, context);
    }
}

} // namespace

void zyrKeyTableBuild(ZyrKeyTable* table, ZyrKeyGather gather, void* context) {
    gatherAnew(table, gather, context);
    decideAll(table);
}

ZyrKey zyrKeyTablePress(ZyrKeyTable* table, int slot, const ZyrKeyFacts* press, ZyrKeyGather gather, void* context) {
    if (!inTable(slot)) {
        ZyrKeyFacts alone = *press;
        alone.letterElsewhere = 0;
        return ZyrKey{zyrKeyDecide(&alone), press->place};
    }
    if (!table->built || !sameRecord(table->keys[slot], *press)) {
        // The press's own record stays in the table, so the next press of this key is a lookup
        // even where the layout's walk reads its label otherwise than the event does.
        gatherAnew(table, gather, context);
        zyrKeyTablePut(table, slot, press);
        decideAll(table);
    }
    return ZyrKey{table->codes[slot], table->keys[slot].place};
}

int zyrModifierFlags(int shift, int ctrl, int alt) {
    return (shift ? ZYR_MOD_SHIFT : 0) | (ctrl ? ZYR_MOD_CTRL : 0) | (alt ? ZYR_MOD_ALT : 0);
}
