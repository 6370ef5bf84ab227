// The Wayland platform's pure translations: keys, held buttons and modifiers, wheel offsets.
#ifndef ZYR_WAYLAND_KEYS_H
#define ZYR_WAYLAND_KEYS_H

#include <stdint.h>

// The zyr code of a key. evdevKey is its place (wl_keyboard.key), keysym and codePoint what the
// active layout prints on it without modifiers (codePoint 0 when it prints nothing). Letters and
// digits follow the label; a letter place whose label is not ASCII falls back to its US letter.
int zyrWaylandKeyCode(uint32_t evdevKey, uint32_t keysym, uint32_t codePoint);

// The held-button flags after a press or release of a wl_pointer button.
int zyrWaylandHeldAfter(int heldButtons, uint32_t button, int pressed);

// What the pointer, button and wheel handlers get: the held buttons and modifiers.
int zyrWaylandFlags(int heldButtons, int shift, int ctrl, int alt);

// One pointer frame's vertical wheel motion as zyr's offset (up positive): the wheel's own steps
// where the compositor sent them, else the scroll distance at 10 per step.
double zyrWaylandWheelOffset(int haveSteps, int steps, double distance);

#endif
