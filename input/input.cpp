/*
 * Turns key, pointer and wheel events into changes of appState or calls into zyr, and prints
 * button events. Nothing is drawn here: the view that the handlers leave in appState.view is what
 * the next frameUpdate passes to sceneDraw. The pointer position is kept in appState.input from
 * one move to the next, since motion is measured between events.
 */
#include "input.h"

#include <stdint.h>
#include <stdio.h>

#include "app/app_state.h"
#include "zyr.h"

namespace {

// Handler arguments are significant in their low 16 bits, read as signed; flags in the low 8.
int low16(int value) { return (int16_t)(uint16_t)value; }
int low8(int value) { return value & 0xFF; }

} // namespace

void onKey(int key, int event) {
    // Only a release is dropped; an event with another value runs the command.
    if (low16(event) == ZYR_EVENT_UP) {
        return;
    }
    switch (low16(key)) {
    case ZYR_KEY_ESCAPE:
    case 'Q':
        zyrExit(low16(key));
        break;
    case 'A':
        // The complement swaps 0 and -1, and updateMeter prints for a value other than 0.
        appState.meter.showFps = ~appState.meter.showFps;
        break;
    case 'C':
        zyrSetUpdateMode(ZYR_UPDATE_CONTINUOUS);
        break;
    case 'E':
        zyrSetUpdateMode(ZYR_UPDATE_EVENT);
        break;
    case 'F':
        zyrToggleFullscreen();
        break;
    case 'H':
        // Only the shift goes back to zero; the three rotations stay as they are.
        appState.view.posX = 0.0f;
        appState.view.posY = 0.0f;
        appState.view.posZ = 0.0f;
        break;
    case 'V':
        appState.input.vsyncValue = ~appState.input.vsyncValue; // 1, -2, 1, ...: never 0
        zyrSetVSync(appState.input.vsyncValue);
        break;
    case 'X':
        appState.view.rotZ += 5.0f;
        break;
    case 'Z':
        appState.view.rotZ -= 5.0f;
        break;
    default:
        break;
    }
}

void onMouseMove(int x, int y, int flags) {
    x = low16(x);
    y = low16(y);
    flags = low8(flags);
    // A stored 0 means unknown; each coordinate is seeded on its own so the first event is no jump.
    if (appState.input.lastPointerX == 0) {
        appState.input.lastPointerX = x;
    }
    if (appState.input.lastPointerY == 0) {
        appState.input.lastPointerY = y;
    }
    // With 0 stored, a first event at x = 300 seeds 300 and gives dx = 0; a next one at 310 gives
    // 10.
    int dx = x - appState.input.lastPointerX;
    int dy = y - appState.input.lastPointerY;
    if (flags & ZYR_MOD_ALT) {
        // Left wins over right, and right over middle, when several buttons are held.
        if (flags & ZYR_MOD_LEFT) {
            appState.view.rotX = (float)((double)appState.view.rotX + dx); // horizontal motion turns about X
            appState.view.rotY = (float)((double)appState.view.rotY + dy);
        } else if (flags & ZYR_MOD_RIGHT) {
            appState.view.posX = (float)(appState.view.posX + dx * (double)0.01f);
            appState.view.posY = (float)(appState.view.posY - dy * (double)0.01f);
        } else if (flags & ZYR_MOD_MIDDLE) {
            appState.view.posZ = (float)(appState.view.posZ + (dx - dy) * 0.5 * (double)0.1f);
        }
        zyrRedisplay();
    }
    // Stored without Alt too, so a drag begun later starts from where the pointer is and not from
    // an old place.
    appState.input.lastPointerX = x;
    appState.input.lastPointerY = y;
}

void onMouseWheel(int, int, int amount, int flags) {
    flags = low8(flags);
    float d = (float)(low16(amount) * 10.0);
    // The three tests are independent: an amount of -1 with Ctrl and Shift turns both Z and Y by
    // -10 degrees.
    if (flags & ZYR_MOD_CTRL) {
        appState.view.rotZ = (float)((double)appState.view.rotZ + d);
    }
    if (flags & ZYR_MOD_SHIFT) {
        appState.view.rotY = (float)((double)appState.view.rotY + d);
    }
    if (flags & ZYR_MOD_ALT) {
        appState.view.rotX = (float)((double)appState.view.rotX + d);
    }
    zyrRedisplay();
}

void onMouseButton(int, int, int event, int flags) {
    event = low16(event);
    flags = low8(flags);
    // Another event value prints no event line, but still the modifiers and buttons.
    if (event == ZYR_EVENT_DOWN) {
        puts("Event: mouse key down");
    } else if (event == ZYR_EVENT_UP) {
        puts("Event: mouse key up");
    }
    printf("Modifiers: ");
    if (flags & ZYR_MOD_ALT) {
        printf("alt ");
    }
    if (flags & ZYR_MOD_CTRL) {
        printf("ctrl ");
    }
    if (flags & ZYR_MOD_SHIFT) {
        printf("shift ");
    }
    printf("\nButtons: ");
    if (flags & ZYR_MOD_LEFT) {
        printf("left ");
    }
    if (flags & ZYR_MOD_RIGHT) {
        printf("right ");
    }
    if (flags & ZYR_MOD_MIDDLE) {
        printf("middle ");
    }
    puts("");
    fflush(stdout); // a pipe or a log shows each echo as it happens
}
