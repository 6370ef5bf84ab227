// Windows hands a program its command line in UTF-16; the command-line reader and the file
// calls take UTF-8, which holds every name the system can.
#ifndef VELMO_UTF8_ARGUMENTS_H
#define VELMO_UTF8_ARGUMENTS_H

// Converts argc wide arguments to UTF-8 once, into storage that lasts for the run; an unpaired
// surrogate becomes U+FFFD. Returns null when they do not fit (the system's own limit of 32767
// UTF-16 units for a command line always does).
char** utf8Arguments(int argc, wchar_t** wideArgv);

#endif
