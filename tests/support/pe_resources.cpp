/*
 * Loads a whole 64-bit PE file into memory and walks its resource tree to copy out the bytes of
 * one resource. parseHeaders checks the signatures and finds the section and resource tables;
 * readPeResource then goes down three levels with findEntry: type, id, language. fileOffset turns
 * the virtual addresses in the file into file positions, and needs the section table that
 * parseHeaders has set. read16 and read32 check no bounds, so inside must have covered their range
 * first.
 */
#include "pe_resources.h"

#include <stdint.h>

#include <fstream>
#include <iterator>

namespace {

struct PeFile {
    std::string bytes;
    uint32_t resourceRva = 0;
    uint32_t resourceOffset = 0; // in the file
    uint32_t resourceSize = 0;
    size_t sectionTable = 0;
    int sections = 0;
};

// The length is compared with what is left after offset, since offset + length could wrap around
// for large values read from the file.
bool inside(const PeFile& pe, size_t offset, size_t length) {
    return offset <= pe.bytes.size() && length <= pe.bytes.size() - offset;
}

// Little-endian: the bytes 0B 02 give 0x20B. Without the casts to unsigned char, a byte from 0x80
// up could be sign-extended and spoil the upper bits.
uint32_t read16(const PeFile& pe, size_t offset) {
    return (uint32_t)(unsigned char)pe.bytes[offset] | (uint32_t)(unsigned char)pe.bytes[offset + 1] << 8;
}

uint32_t read32(const PeFile& pe, size_t offset) { return read16(pe, offset) | read16(pe, offset + 2) << 16; }

// The file offset of a virtual address, through the section that holds it.
bool fileOffset(const PeFile& pe, uint32_t rva, uint32_t* offset) {
    for (int i = 0; i < pe.sections; i++) {
        size_t at = pe.sectionTable + (size_t)i * 40;
        uint32_t virtualSize = read32(pe, at + 8), virtualAddress = read32(pe, at + 12);
        uint32_t rawSize = read32(pe, at + 16), rawOffset = read32(pe, at + 20);
        // Either size can be the larger: the file pads a section, while memory may add zeros that
        // the file lacks. The offset found can therefore lie past the file's end, and callers
        // check it with inside. With virtualAddress 0x3000 and rawOffset 0x1200, the address
        // 0x3010 gives 0x1210.
        uint32_t size = virtualSize > rawSize ? virtualSize : rawSize;
        if (rva >= virtualAddress && rva - virtualAddress < size) {
            *offset = rawOffset + (rva - virtualAddress);
            return true;
        }
    }
    return false;
}

bool parseHeaders(PeFile* pe) {
    if (!inside(*pe, 0, 0x40) || pe->bytes.compare(0, 2, "MZ") != 0) {
        return false;
    }
    size_t header = read32(*pe, 0x3C);
    // The lengths are given because the signature ends in two null bytes, where a plain C string
    // would stop. The 24 bytes are the signature and the 20-byte file header after it.
    if (!inside(*pe, header, 24) || pe->bytes.compare(header, 4, std::string("PE\0\0", 4)) != 0) {
        return false;
    }
    pe->sections = (int)read16(*pe, header + 6);
    size_t optional = header + 24;
    size_t optionalSize = read16(*pe, header + 20);
    // PE32+ (0x20b): the resource table is the third data directory, at 112 + 2 * 8.
    if (!inside(*pe, optional, optionalSize) || optionalSize < 136 || read16(*pe, optional) != 0x20b) {
        return false;
    }
    // The directory entry is an address and a size of four bytes each, which is why the optional
    // header must reach 128 + 8 = 136 bytes.
    pe->resourceRva = read32(*pe, optional + 128);
    pe->resourceSize = read32(*pe, optional + 132);
    pe->sectionTable = optional + optionalSize;
    if (!inside(*pe, pe->sectionTable, (size_t)pe->sections * 40) || pe->resourceRva == 0) {
        return false;
    }
    return fileOffset(*pe, pe->resourceRva, &pe->resourceOffset) && inside(*pe, pe->resourceOffset, pe->resourceSize);
}

// The entry of a resource directory (at offset from the table's start) with this numeric id, or
// the first one for id -1; its offset (with the subdirectory bit) in *target.
bool findEntry(const PeFile& pe, uint32_t directory, int id, uint32_t* target) {
    size_t at = (size_t)pe.resourceOffset + directory;
    if (!inside(pe, at, 16)) {
        return false;
    }
    // The 16-byte directory header ends with two counts; the named entries come first, then the
    // numbered ones, eight bytes each.
    uint32_t named = read16(pe, at + 12), numbered = read16(pe, at + 14);
    for (uint32_t i = 0; i < named + numbered; i++) {
        size_t entry = at + 16 + (size_t)i * 8;
        if (!inside(pe, entry, 8)) {
            return false;
        }
        uint32_t name = read32(pe, entry);
        // The high bit marks an entry named by a string, which can match no numeric id but still
        // counts as the first one for id -1.
        bool numeric = (name & 0x80000000u) == 0;
        if (id < 0 || (numeric && name == (uint32_t)id)) {
            *target = read32(pe, entry + 4);
            return true;
        }
    }
    return false;
}

} // namespace

// A file that cannot be opened leaves bytes empty and fails in parseHeaders. *data is written only
// on success.
bool readPeResource(const std::string& path, int type, int id, std::string* data) {
    std::ifstream file(path, std::ios::binary);
    PeFile pe;
    pe.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!parseHeaders(&pe)) {
        return false;
    }
    const uint32_t subdirectory = 0x80000000u;
    uint32_t byType = 0, byId = 0, byLanguage = 0;
    // The first two levels must lead to a subdirectory and the third to a data entry, so the high
    // bit must be set twice and then clear. A target of 0x80000018 means the directory at 0x18
    // from the table's start.
    if (!findEntry(pe, 0, type, &byType) || (byType & subdirectory) == 0 ||
        !findEntry(pe, byType & ~subdirectory, id, &byId) || (byId & subdirectory) == 0 ||
        !findEntry(pe, byId & ~subdirectory, -1, &byLanguage) || (byLanguage & subdirectory) != 0) {
        return false;
    }
    size_t dataEntry = (size_t)pe.resourceOffset + byLanguage;
    if (!inside(pe, dataEntry, 16)) {
        return false;
    }
    // Unlike the offsets in the directories, the data entry holds a virtual address, so it has to
    // go through fileOffset.
    uint32_t offset = 0;
    uint32_t size = read32(pe, dataEntry + 4);
    if (!fileOffset(pe, read32(pe, dataEntry), &offset) || !inside(pe, offset, size)) {
        return false;
    }
    *data = pe.bytes.substr(offset, size);
    return true;
}
