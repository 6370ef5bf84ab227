/*
 * Translates Linux key and button codes and Wayland wheel motion into zyr's terms, keeping no
 * state of its own. For keys, placeOf finds the US position and labelOf the printed character;
 * factsOf joins the two with the evdev number. Both the table build and the lookup of a press go
 * through factsOf, so a press is compared with entries made the same way. The button, modifier and
 * wheel functions work from their arguments alone.
 */
#include "wayland_keys.h"

#include <string.h>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include "zyr.h"
#include "core/zyr_keys.h"

namespace {

// The US letters of the three letter rows, from the first evdev code of each.
struct LetterRow {
    // The letters must follow the evdev codes without a gap, since the index into them is the
    // code's distance from first.
    uint32_t first;
    const char* letters;
};
const LetterRow kLetterRows[] = {{KEY_Q, "QWERTYUIOP"}, {KEY_A, "ASDFGHJKL"}, {KEY_Z, "ZXCVBNM"}};

struct NamedKey {
    uint32_t evdevKey;
    int code;
};
const NamedKey kNamedKeys[] = {
    {KEY_ESC, ZYR_KEY_ESCAPE},
    {KEY_SPACE, ZYR_KEY_SPACE},
    {KEY_ENTER, ZYR_KEY_ENTER},
    {KEY_TAB, ZYR_KEY_TAB},
    {KEY_BACKSPACE, ZYR_KEY_BACKSPACE},
    {KEY_INSERT, ZYR_KEY_INSERT},
    {KEY_DELETE, ZYR_KEY_DELETE},
    {KEY_HOME, ZYR_KEY_HOME},
    {KEY_END, ZYR_KEY_END},
    {KEY_PAGEUP, ZYR_KEY_PAGE_UP},
    {KEY_PAGEDOWN, ZYR_KEY_PAGE_DOWN},
    {KEY_LEFT, ZYR_KEY_LEFT},
    {KEY_RIGHT, ZYR_KEY_RIGHT},
    {KEY_UP, ZYR_KEY_UP},
    {KEY_DOWN, ZYR_KEY_DOWN},
    {KEY_F1, ZYR_KEY_F1},
    {KEY_F2, ZYR_KEY_F2},
    {KEY_F3, ZYR_KEY_F3},
    {KEY_F4, ZYR_KEY_F4},
    {KEY_F5, ZYR_KEY_F5},
    {KEY_F6, ZYR_KEY_F6},
    {KEY_F7, ZYR_KEY_F7},
    {KEY_F8, ZYR_KEY_F8},
    {KEY_F9, ZYR_KEY_F9},
    {KEY_F10, ZYR_KEY_F10},
    {KEY_F11, ZYR_KEY_F11},
    {KEY_F12, ZYR_KEY_F12},
    {KEY_LEFTSHIFT, ZYR_KEY_LEFT_SHIFT},
    {KEY_RIGHTSHIFT, ZYR_KEY_RIGHT_SHIFT},
    {KEY_LEFTCTRL, ZYR_KEY_LEFT_CTRL},
    {KEY_RIGHTCTRL, ZYR_KEY_RIGHT_CTRL},
    {KEY_LEFTALT, ZYR_KEY_LEFT_ALT},
    {KEY_RIGHTALT, ZYR_KEY_RIGHT_ALT},
    {KEY_LEFTMETA, ZYR_KEY_LEFT_SUPER},
    {KEY_RIGHTMETA, ZYR_KEY_RIGHT_SUPER},
    {KEY_CAPSLOCK, ZYR_KEY_CAPS_LOCK},
    {KEY_KP0, ZYR_KEY_KP_0},
    {KEY_KP1, ZYR_KEY_KP_1},
    {KEY_KP2, ZYR_KEY_KP_2},
    {KEY_KP3, ZYR_KEY_KP_3},
    {KEY_KP4, ZYR_KEY_KP_4},
    {KEY_KP5, ZYR_KEY_KP_5},
    {KEY_KP6, ZYR_KEY_KP_6},
    {KEY_KP7, ZYR_KEY_KP_7},
    {KEY_KP8, ZYR_KEY_KP_8},
    {KEY_KP9, ZYR_KEY_KP_9},
    {KEY_KPENTER, ZYR_KEY_KP_ENTER},
    {KEY_KPDOT, ZYR_KEY_KP_DECIMAL},
    {KEY_KPPLUS, ZYR_KEY_KP_ADD},
    {KEY_KPMINUS, ZYR_KEY_KP_SUBTRACT},
    {KEY_KPASTERISK, ZYR_KEY_KP_MULTIPLY},
    {KEY_KPSLASH, ZYR_KEY_KP_DIVIDE},
    {KEY_GRAVE, ZYR_KEY_GRAVE},
    {KEY_MINUS, ZYR_KEY_MINUS},
    {KEY_EQUAL, ZYR_KEY_EQUAL},
    {KEY_LEFTBRACE, ZYR_KEY_LEFT_BRACKET},
    {KEY_RIGHTBRACE, ZYR_KEY_RIGHT_BRACKET},
    {KEY_BACKSLASH, ZYR_KEY_BACKSLASH},
    {KEY_SEMICOLON, ZYR_KEY_SEMICOLON},
    {KEY_APOSTROPHE, ZYR_KEY_APOSTROPHE},
    {KEY_COMMA, ZYR_KEY_COMMA},
    {KEY_DOT, ZYR_KEY_PERIOD},
    {KEY_SLASH, ZYR_KEY_SLASH},
    {KEY_102ND, ZYR_KEY_NON_US_BACKSLASH},
};

// Gives the code of the US key at this position, whatever the keymap prints there: letters and
// digits as their ASCII characters, other keys from kNamedKeys, and 0 for a key in none of them.
int placeOf(uint32_t evdevKey) {
    for (const LetterRow& row : kLetterRows) {
        uint32_t length = (uint32_t)strlen(row.letters);
        // The upper bound is exclusive: KEY_Q is 16 and its row has ten letters, so 16 to 25 match
        // and 26, the left bracket, falls through to kNamedKeys. KEY_E, 18, gives index 2, 'E'.
        if (evdevKey >= row.first && evdevKey < row.first + length) {
            return row.letters[evdevKey - row.first];
        }
    }
    // The number row: 1 to 9, then 0.
    if (evdevKey >= KEY_1 && evdevKey <= KEY_9) {
        return (int)('1' + (evdevKey - KEY_1));
    }
    // KEY_0 comes after KEY_9 in evdev but '0' comes before '1' in ASCII, so the sum above would
    // give ':' for it.
    if (evdevKey == KEY_0) {
        return '0';
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.evdevKey == evdevKey) {
            return named.code;
        }
    }
    return 0;
}

// xkb numbers keys as evdev does, eight higher.
const xkb_keycode_t kXkbOffset = 8;

// What the key prints with no modifier in the layout the state has active for it, or 0.
uint32_t labelOf(xkb_keymap* keymap, xkb_state* state, xkb_keycode_t key) {
    xkb_layout_index_t layout = xkb_state_key_get_layout(state, key);
    // xkb has no layout for a key the keymap lacks or leaves empty.
    if (layout == XKB_LAYOUT_INVALID) {
        return 0;
    }
    const xkb_keysym_t* symbols = nullptr;
    // Level 0 is the unshifted one, so a held Shift or Caps Lock does not change the label.
    int count = xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &symbols);
    // Only the first symbol counts; one with no character, such as an arrow's, also gives 0.
    return count > 0 ? xkb_keysym_to_utf32(symbols[0]) : 0;
}

struct Keymap {
    xkb_keymap* keymap;
    xkb_state* state;
};

ZyrKeyFacts factsOf(const Keymap& keys, uint32_t evdevKey) {
    ZyrKeyFacts facts = {};
    facts.place = placeOf(evdevKey);
    // A number past the last evdev key is no key of the kernel's (and ZYR_KEY_OTHER + it would
    // leave the codes' range): such a key has no number of its own.
    facts.platformNumber = evdevKey <= KEY_MAX ? (int)evdevKey : 0;
    // The bound also keeps the addition of kXkbOffset from wrapping round to a low keycode.
    // Without a keymap or state the label stays 0.
    if (keys.keymap != nullptr && keys.state != nullptr && evdevKey <= KEY_MAX) {
        facts.label = labelOf(keys.keymap, keys.state, evdevKey + kXkbOffset);
    }
    return facts;
}

// The callback that fills the table: context must point to a Keymap, and each key's slot is its
// evdev code.
void gatherKeys(ZyrKeyTable* table, void* context) {
    const Keymap& keys = *(const Keymap*)context;
    for (uint32_t evdevKey = 0; evdevKey < ZYR_KEY_TABLE_SLOTS; evdevKey++) {
        ZyrKeyFacts facts = factsOf(keys, evdevKey);
        zyrKeyTablePut(table, (int)evdevKey, &facts);
    }
}

} // namespace

void zyrWaylandKeyTableBuild(ZyrKeyTable* table, xkb_keymap* keymap, xkb_state* state) {
    Keymap keys = {keymap, state};
    zyrKeyTableBuild(table, gatherKeys, &keys);
}

ZyrKey zyrWaylandKey(ZyrKeyTable* table, xkb_keymap* keymap, xkb_state* state, uint32_t evdevKey) {
    Keymap keys = {keymap, state};
    ZyrKeyFacts press = factsOf(keys, evdevKey);
    // A code past the table has no slot and goes in as -1, with its facts still in press.
    // gatherKeys and keys go along so that the table can be filled again.
    int slot = evdevKey < ZYR_KEY_TABLE_SLOTS ? (int)evdevKey : -1;
    return zyrKeyTablePress(table, slot, &press, gatherKeys, &keys);
}

int zyrWaylandHeldAfter(int heldButtons, uint32_t button, int pressed) {
    int bit = 0;
    switch (button) {
    case BTN_LEFT:
        bit = ZYR_MOD_LEFT;
        break;
    case BTN_RIGHT:
        bit = ZYR_MOD_RIGHT;
        break;
    case BTN_MIDDLE:
        bit = ZYR_MOD_MIDDLE;
        break;
    default:
        return heldButtons;
    }
    // Setting or clearing just this bit keeps the other buttons held, and a repeated press or
    // release changes nothing.
    return pressed ? (heldButtons | bit) : (heldButtons & ~bit);
}

int zyrWaylandFlags(int heldButtons, int shift, int ctrl, int alt) {
    return (heldButtons & (ZYR_MOD_LEFT | ZYR_MOD_RIGHT | ZYR_MOD_MIDDLE)) | zyrModifierFlags(shift, ctrl, alt);
}

// One step down gives -1.0; without steps, a distance of 15.0 gives -1.5. When steps are there,
// distance is ignored.
double zyrWaylandWheelOffset(int haveSteps, int steps, double distance) {
    // Wayland counts down and right as positive; zyr counts up.
    return haveSteps ? -(double)steps : -distance / 10.0;
}
