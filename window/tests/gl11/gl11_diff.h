// The differential test of zyr's OpenGL 1.1 subset: each case is a few plain OpenGL 1.1 calls,
// drawn once through the subset over Mesa's GLES 2 and once, in a process of its own, through
// Mesa's desktop OpenGL; the two pictures (and the values a case notes) are compared.
#ifndef ZYR_GL11_DIFF_H
#define ZYR_GL11_DIFF_H

struct DiffCase {
    const char* name;
    int width, height;
    void (*draw)();
    int maxPixels;    // how many pixels may differ at all
    int maxDelta;     // by how much one channel of a pixel may differ
    const char* why;  // why the case allows what it allows
    int drawsNothing; // 1: the picture stays clear (a case of errors and values)
};

// Records a value (an error, a glGet result) that both sides must give alike.
void diffNote(double value);
void diffNoteError(); // glGetError's answer
// 1 in the subset's process, 0 in the reference's.
int diffIsSubset();
// A check of the subset's own (a WebGL 1 limit the desktop does not share): fails the case.
void diffCheck(int ok, const char* what);

// Runs the cases: the subset's process compares them with the reference's, which it starts.
int diffMain(int argc, char** argv, const DiffCase* cases, int count);

#endif
