/*
 * Defines the shared appState, started from the header's default member values.
 */
#include "app_state.h"

AppState initialAppState() { return AppState(); }

AppState appState = initialAppState();
