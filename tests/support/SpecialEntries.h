#pragma once
// Source entries that the builder tools cannot take whole, made for real: a FIFO, a socket,
// a link to a device, a link to nothing and a folder link that loops. Each case carries the
// text that the source check's line holds right after the entry's quoted path.
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

enum class SpecialKind { Fifo, Socket, DeviceLink, DanglingLink, LoopingLink };

struct SpecialCase {
    SpecialKind kind;
    const char* name;
    const char* says;
};

inline constexpr SpecialCase kSpecialCases[] = {
    {SpecialKind::Fifo, "pipe", "\" is a FIFO"},
    {SpecialKind::Socket, "sock", "\" is a socket"},
    {SpecialKind::DeviceLink, "null", "\" leads to a device"},
    {SpecialKind::DanglingLink, "gone", "\": No such file or directory"},
    {SpecialKind::LoopingLink, "again", "\" leads back to a folder that holds it"},
};

// Makes the entry at the path; throws when it cannot be made.
inline void MakeSpecialEntry(SpecialKind kind, const std::string& path) {
    int made = -1;
    switch (kind) {
    case SpecialKind::Fifo:
        made = mkfifo(path.c_str(), 0644);
        break;
    case SpecialKind::Socket: {
        // A bound socket leaves its file behind once closed.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        made = fd < 0 ? -1 : bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (fd >= 0) close(fd);
        break;
    }
    case SpecialKind::DeviceLink:
        made = symlink("/dev/null", path.c_str());
        break;
    case SpecialKind::DanglingLink:
        made = symlink("nothing-there", path.c_str());
        break;
    case SpecialKind::LoopingLink:
        made = symlink(".", path.c_str()); // the folder that holds the link
        break;
    }
    if (made != 0) throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
}
