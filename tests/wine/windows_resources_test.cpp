// velmo.exe's manifest and version block, read from the file itself: Wine reports per-monitor
// DPI awareness for every program, with a manifest or without one, so only the file shows what
// Windows will read.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "tests/support/pe_resources.h"

namespace {

// The text of the first element with this name, or "" when there is none.
std::string elementText(const std::string& xml, const std::string& name) {
    size_t open = xml.find("<" + name);
    if (open == std::string::npos || (xml[open + name.size() + 1] != ' ' && xml[open + name.size() + 1] != '>')) {
        return "";
    }
    size_t start = xml.find('>', open);
    size_t end = start == std::string::npos ? start : xml.find('<', start);
    return end == std::string::npos ? "" : xml.substr(start + 1, end - start - 1);
}

std::string utf16(const std::string& ascii) {
    std::string wide;
    for (char c : ascii) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

uint32_t read32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; i--) {
        value = value << 8 | (unsigned char)bytes[at + (size_t)i];
    }
    return value;
}

TEST(WindowsResources, TheManifestDeclaresPerMonitorDpiAwarenessV2) {
    std::string manifest;
    ASSERT_TRUE(readPeResource(VELMO_EXE_PATH, kResourceManifest, 1, &manifest)) << "velmo.exe has no manifest";
    // Windows 10 1703 and later read dpiAwareness; its first known value counts.
    std::string awareness = elementText(manifest, "dpiAwareness");
    EXPECT_EQ(awareness.substr(0, awareness.find(',')), "PerMonitorV2") << manifest;
    EXPECT_NE(manifest.find("http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2"), std::string::npos)
        << "dpiAwareness is in the namespace Windows reads it from";
    // Older ones read dpiAware.
    EXPECT_EQ(elementText(manifest, "dpiAware"), "true/pm") << manifest;
}

TEST(WindowsResources, TheVersionBlockGivesTheProjectsVersion) {
    std::string version;
    ASSERT_TRUE(readPeResource(VELMO_EXE_PATH, kResourceVersion, 1, &version)) << "velmo.exe has no version block";
    const std::string signature("\xBD\x04\xEF\xFE", 4); // VS_FIXEDFILEINFO
    size_t fixed = version.find(signature);
    ASSERT_NE(fixed, std::string::npos);
    ASSERT_LE(fixed + 52, version.size());
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(sscanf(VELMO_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    struct Field {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    const Field fields[] = {
        {"file version, major and minor", 8, major << 16 | minor},
        {"file version, patch", 12, patch << 16},
        {"product version, major and minor", 16, major << 16 | minor},
        {"product version, patch", 20, patch << 16},
        {"file type (VFT_APP)", 36, 1},
    };
    for (const Field& field : fields) {
        EXPECT_EQ(read32(version, fixed + field.offset), field.value) << field.what;
    }
    for (const char* text : {"ProductVersion", VELMO_VERSION, "OriginalFilename", "velmo.exe"}) {
        EXPECT_NE(version.find(utf16(text)), std::string::npos) << text << " is not in the strings";
    }
}

} // namespace
