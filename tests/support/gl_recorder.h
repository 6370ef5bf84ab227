// Stands in for the OpenGL library at link time and records every call the code makes.
#ifndef VELMO_TEST_GL_RECORDER_H
#define VELMO_TEST_GL_RECORDER_H

#include <string>
#include <vector>

struct GlCall {
    std::string name;         // "glVertex3d"
    std::vector<double> args; // every argument, vectors expanded, in order
};

std::vector<GlCall>& glCalls();
void glRecorderReset(); // forget the calls; list names start at 1 again

// The calls named name, in order.
std::vector<GlCall> glCallsNamed(const std::string& name);

// One line per call, "glRotatef(2, 0, 0, 1)", for readable failures.
std::string glCallText(const GlCall& call);

#endif
