// The end-to-end targets beyond X11 and Wayland (support/target.h), each given its programs as built for it.
#ifndef VELMO_TEST_TARGETS_H
#define VELMO_TEST_TARGETS_H

#include "support/target.h"

// The cross-built programs under Wine, each test on a private X server and prefix of its own
// (wine_target.cpp).
Target wineTarget(const char* velmoExePath, const char* probeExePath);
// The web build's pages of velmo and the probe, each run in a headless Chromium of its own
// (web_target.cpp).
Target webTarget(const char* velmoPage, const char* probePage);

// The program's canvas in a browser's page (web_target.cpp).
DisplayKind browserPageDisplay();

#endif
