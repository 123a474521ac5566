// IsReadWriteMemory over the process's memory map (/proc/self/maps).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "qv/platform/system.h"

namespace qv {
namespace {

std::string ReadMemoryMap() {
    std::string text;
    const int file = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (file < 0) return text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(file, buffer, sizeof buffer);
        if (count <= 0) break;
        text.append(buffer, size_t(count));
    }
    ::close(file);
    return text;
}

struct Mapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    bool readWrite = false;
};

// One line: "start-end perms offset device inode path".
bool ParseMapping(const char* line, Mapping& mapping) {
    char* next = nullptr;
    mapping.start = uintptr_t(std::strtoull(line, &next, 16));
    if (*next != '-') return false;
    mapping.end = uintptr_t(std::strtoull(next + 1, &next, 16));
    if (*next != ' ') return false;
    mapping.readWrite = next[1] == 'r' && next[2] == 'w';
    return mapping.start < mapping.end;
}

}  // namespace

bool IsReadWriteMemory(const void* address, size_t size) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(address);
    if (!address || first + size < first) return false;  // null, or the range wraps around
    if (size == 0) return true;                           // nothing to access
    const uintptr_t end = first + size;

    // The mappings come in ascending order; walk them from the start of the
    // range while each one that covers the next byte is readable and writable.
    const std::string map = ReadMemoryMap();
    uintptr_t covered = first;
    for (size_t lineStart = 0; lineStart < map.size() && covered < end;) {
        const size_t lineEnd = map.find('\n', lineStart);
        const std::string line = map.substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        lineStart = lineEnd == std::string::npos ? map.size() : lineEnd + 1;
        Mapping mapping;
        if (!ParseMapping(line.c_str(), mapping) || mapping.end <= covered) continue;
        if (mapping.start > covered || !mapping.readWrite) return false;  // a gap, or no read-write access
        covered = mapping.end;
    }
    return covered >= end;
}

}  // namespace qv
