// Key codes of the X11 platform files.
#ifndef ZYR_X11_KEYS_H
#define ZYR_X11_KEYS_H

// What the user's keyboard layout prints on a GLFW key (glfwGetKeyName), or null for keys that
// print nothing or that the keyboard lacks.
typedef const char* (*ZyrX11KeyName)(int glfwKey);

struct ZyrKeyTable;
struct ZyrKey;

// Builds the code table (zyr_keys.h) from every GLFW key's place and the label layoutName reads.
void zyrX11KeyTableBuild(struct ZyrKeyTable* table, ZyrX11KeyName layoutName);

// The zyr code and place of a GLFW key event, a lookup in table. keyName is the label the event reads (null
// for keys that print nothing); one other than the table's means the layout changed (GLFW tells
// of no new keymap, but its names follow one at once), and the table is built again first.
struct ZyrKey zyrX11Key(struct ZyrKeyTable* table, int glfwKey, const char* keyName, ZyrX11KeyName layoutName);

#endif
