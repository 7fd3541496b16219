#pragma once
// What a path leads to on disk (device and inode), to tell when two paths name the same
// folder, for example a link that leads back into a tree being copied.
#include "framework/core/Text.h"

#include <cstdint>
#include <optional>

class FileIdentity {
  public:
    // The identity a status gave (its device and inode numbers).
    FileIdentity(uint64_t device, uint64_t inode) : device_(device), inode_(inode) {}
    // Follows links; nothing when the path leads nowhere.
    static std::optional<FileIdentity> Of(const fw::Text& path);
    // True when `inner` (links followed) is the item `outer` (a link taken as itself) or
    // lies somewhere below it: a file through a link counts where its target lies, and a
    // bare name is taken from the working folder. When the way up from `inner` cannot be followed to the
    // root, the answer is true, so that a caller about to delete `outer` leaves it alone.
    static bool IsWithin(const fw::Text& inner, const fw::Text& outer);

    bool operator==(const FileIdentity&) const = default;
    uint64_t Device() const { return device_; }
    uint64_t Inode() const { return inode_; }

  private:
    uint64_t device_;
    uint64_t inode_;
};
