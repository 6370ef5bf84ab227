// Windows: nothing to do. A console program without a standard handle prints into nothing, and
// the window system's connection is no descriptor that could take its place.
#include "app/standard_streams.h"

void openStandardStreams() {}
