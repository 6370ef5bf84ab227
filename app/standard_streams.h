// Standard input, output and error for a program started with some of them closed.
#ifndef VELMO_STANDARD_STREAMS_H
#define VELMO_STANDARD_STREAMS_H

// Opens each closed standard descriptor on the null device, so that no file or connection opened
// later takes its number and gets the program's console lines. Called first thing in main.
void openStandardStreams();

#endif
