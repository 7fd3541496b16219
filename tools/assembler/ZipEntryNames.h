#pragma once
// The names an archive zip wrote holds, read from its central directory (the list of entries
// at its end, in its 64-bit form too when the archive has that many entries or bytes). Each
// name is the bytes zip stored, unconverted: on this system zip stores a path's bytes as the
// file system gives them, whatever the name-encoding flag says, and a folder's name ends in "/".
#include <optional>
#include <string>
#include <vector>

namespace assembler {

// The entry names of the archive open at fd; nothing when it holds no readable central
// directory.
std::optional<std::vector<std::string>> ZipEntryNames(int fd);

} // namespace assembler
