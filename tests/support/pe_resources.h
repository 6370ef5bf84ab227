// The resources of a Windows program, read from its file: what the system itself reads as it
// starts the program, whatever Wine makes of it.
#ifndef VELMO_TEST_PE_RESOURCES_H
#define VELMO_TEST_PE_RESOURCES_H

#include <string>

// Resource types by number.
const int kResourceVersion = 16;  // RT_VERSION
const int kResourceManifest = 24; // RT_MANIFEST

// The bytes of the resource of this type and numeric id (any language) in a 64-bit PE file;
// false when the file is no such program or has no such resource.
bool readPeResource(const std::string& path, int type, int id, std::string* data);

#endif
