#include "tools/assembler/ZipEntryNames.h"

#include <algorithm>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

namespace assembler {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;   // end of central directory
constexpr uint32_t kEnd64Locator = 0x07064b50;   // where the 64-bit end record lies
constexpr uint32_t kEnd64Signature = 0x06064b50; // 64-bit end of central directory
constexpr uint32_t kEntrySignature = 0x02014b50; // one central directory entry
constexpr size_t kEndSize = 22, kLocatorSize = 20, kEnd64Size = 56, kEntrySize = 46;
constexpr size_t kMostComment = 0xFFFF;
// A central directory larger than this is not read (some 16 million entries).
constexpr uint64_t kMostDirectory = uint64_t{1} << 30;

uint64_t Little(const std::string& bytes, size_t at, size_t width) {
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// `length` bytes from `offset`; nothing when the file holds fewer.
std::optional<std::string> ReadAt(int fd, uint64_t offset, uint64_t length) {
    std::string bytes(length, '\0');
    size_t done = 0;
    while (done < length) {
        const ssize_t n = pread(fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (n <= 0) return std::nullopt;
        done += static_cast<size_t>(n);
    }
    return bytes;
}

struct Directory {
    uint64_t offset = 0, size = 0;
};

// The central directory's place, from the end record, or from the 64-bit one where its
// locator stands before the end record.
std::optional<Directory> FindDirectory(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) < kEndSize) return std::nullopt;
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    const uint64_t tailSize = std::min<uint64_t>(fileSize, kEndSize + kMostComment);
    const std::optional<std::string> tail = ReadAt(fd, fileSize - tailSize, tailSize);
    if (!tail) return std::nullopt;
    // The last end record whose comment reaches exactly to the end of the file.
    for (size_t at = tail->size() - kEndSize + 1; at-- > 0;) {
        if (Little(*tail, at, 4) != kEndSignature ||
            at + kEndSize + Little(*tail, at + 20, 2) != tail->size())
            continue;
        const Directory found{Little(*tail, at + 16, 4), Little(*tail, at + 12, 4)};
        // A field at its largest value (0xFFFF, 0xFFFFFFFF) may be the real value: it says that
        // the 64-bit record holds it only where that record's locator stands just before.
        const uint64_t endAt = fileSize - tailSize + at;
        const std::optional<std::string> locator =
            endAt >= kLocatorSize ? ReadAt(fd, endAt - kLocatorSize, kLocatorSize) : std::nullopt;
        if (!locator || Little(*locator, 0, 4) != kEnd64Locator) return found;
        const std::optional<std::string> end64 = ReadAt(fd, Little(*locator, 8, 8), kEnd64Size);
        if (!end64 || Little(*end64, 0, 4) != kEnd64Signature) return found; // no record there: a look-alike
        return Directory{Little(*end64, 48, 8), Little(*end64, 40, 8)};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<std::string>> ZipEntryNames(int fd) {
    const std::optional<Directory> directory = FindDirectory(fd);
    if (!directory || directory->size > kMostDirectory) return std::nullopt;
    const std::optional<std::string> bytes = ReadAt(fd, directory->offset, directory->size);
    if (!bytes) return std::nullopt;
    std::vector<std::string> names;
    for (size_t at = 0; at + kEntrySize <= bytes->size();) {
        if (Little(*bytes, at, 4) != kEntrySignature) return std::nullopt;
        const size_t nameLength = Little(*bytes, at + 28, 2);
        const size_t next =
            at + kEntrySize + nameLength + Little(*bytes, at + 30, 2) + Little(*bytes, at + 32, 2);
        if (next > bytes->size()) return std::nullopt;
        names.push_back(bytes->substr(at + kEntrySize, nameLength));
        at = next;
    }
    return names;
}

} // namespace assembler
