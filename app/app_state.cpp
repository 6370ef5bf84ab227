#include "app_state.h"

AppState initialAppState() {
    AppState state = {};
    state.viewRotX = 20.0f;
    state.viewRotY = 30.0f;
    state.frameCount = 1; // so that frameLimit = requested + 1 stops after the requested frames
    state.vsyncValue = 1;
    return state;
}

AppState appState = initialAppState();
