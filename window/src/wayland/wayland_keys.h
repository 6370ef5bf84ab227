// The Wayland platform's pure translations: keys, held buttons and modifiers, wheel offsets.
#ifndef ZYR_WAYLAND_KEYS_H
#define ZYR_WAYLAND_KEYS_H

#include <stdint.h>

struct xkb_keymap;
struct xkb_state;
struct ZyrKeyTable;
struct ZyrKey;

// Builds the code table (zyr_keys.h) from every evdev key's place and what the keymap prints on it
// with no modifier, in the layout the state has active: when a keymap arrives. Without a keymap
// yet, the places alone decide.
void zyrWaylandKeyTableBuild(struct ZyrKeyTable* table, struct xkb_keymap* keymap, struct xkb_state* state);

// The zyr code and place of a key (wl_keyboard.key's evdev code), a lookup in table. The key's label in the
// active layout is read to compare: another active layout of the keymap builds the table again.
struct ZyrKey zyrWaylandKey(struct ZyrKeyTable* table, struct xkb_keymap* keymap, struct xkb_state* state,
                            uint32_t evdevKey);

// The held-button flags after a press or release of a wl_pointer button.
int zyrWaylandHeldAfter(int heldButtons, uint32_t button, int pressed);

// What the pointer, button and wheel handlers get: the held buttons and modifiers.
int zyrWaylandFlags(int heldButtons, int shift, int ctrl, int alt);

// One pointer frame's vertical wheel motion as zyr's offset (up positive): the wheel's own steps
// where the compositor sent them, else the scroll distance at 10 per step.
double zyrWaylandWheelOffset(int haveSteps, int steps, double distance);

#endif
