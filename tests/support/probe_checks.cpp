/*
 * Sends real pointer, button and wheel input to a probe window with xdotool and compares each line
 * the probe prints with the expected one. Every action is followed by reading its line before the
 * next is sent, so the two sides stay in step.
 */
#include "probe_checks.h"

#include <gtest/gtest.h>

#include "process.h"
#include "window/zyr.h"

void checkPointerButtonAndWheelFlags(const std::string& window, const ProbeLines& lines) {
    struct Modifier {
        const char* key;
        int flag;
    };
    struct Button {
        int number;
        int flag;
    };
    const Modifier modifiers[] = {{nullptr, 0}, {"shift", ZYR_MOD_SHIFT}, {"ctrl", ZYR_MOD_CTRL}, {"alt", ZYR_MOD_ALT}};
    const Button buttons[] = {{1, ZYR_MOD_LEFT}, {2, ZYR_MOD_MIDDLE}, {3, ZYR_MOD_RIGHT}};
    const std::string down = std::to_string(ZYR_EVENT_DOWN) + " ";
    const std::string up = std::to_string(ZYR_EVENT_UP) + " ";
    // Never reset between rounds: each button drags 10 pixels further, so twelve drags take x from
    // 100 to 220.
    int x = 100;
    xdotool("mousemove --window " + window + " 100 50");
    lines.expect("move 100 50 0");
    for (const Modifier& modifier : modifiers) {
        SCOPED_TRACE(modifier.key ? modifier.key : "no modifier");
        if (modifier.key) {
            xdotool(std::string("keydown ") + modifier.key);
            // Left unread, this line would be taken for the answer to the first button press.
            lines.next(); // the modifier's own key event
        }
        for (const Button& button : buttons) {
            SCOPED_TRACE(button.number);
            std::string at = std::to_string(x) + " 50 ";
            xdotool("mousedown " + std::to_string(button.number));
            // The flags show what is held once the event has happened: a press includes its own
            // button, the release below only the modifier.
            lines.expect("button " + at + down + std::to_string(button.flag | modifier.flag));
            x += 10;
            xdotool("mousemove --window " + window + " " + std::to_string(x) + " 50");
            lines.expect("move " + std::to_string(x) + " 50 " + std::to_string(button.flag | modifier.flag));
            at = std::to_string(x) + " 50 ";
            xdotool("mouseup " + std::to_string(button.number));
            lines.expect("button " + at + up + std::to_string(modifier.flag));
        }
        std::string at = std::to_string(x) + " 50 ";
        // X reports the wheel as buttons: 4 is one notch up, 5 one down.
        xdotool("click 4");
        lines.expect("wheel " + at + "1 " + std::to_string(modifier.flag));
        xdotool("click 5");
        lines.expect("wheel " + at + "-1 " + std::to_string(modifier.flag));
        if (modifier.key) {
            xdotool(std::string("keyup ") + modifier.key);
            lines.next();
        }
    }
}
