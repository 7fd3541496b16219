#pragma once
// What the console found at the control file's path, and the words with which "Write" and
// "Read" say it. Write's advice names what Read would do with the file, and never sends the
// user to Read where Read would leave the file as it is.
#include "console/ControlFile.h"
#include "framework/core/FileOps.h"
#include "framework/core/Text.h"
#include <optional>

class FoundFile {
  public:
    // Judges a careful read of the file at the path; its owner is looked up on the entry.
    FoundFile(const fw::Text& path, const fw::CarefulRead& read);

    // Nothing is at the path.
    bool Missing() const { return refusal_ == fw::ReadRefusal::Missing; }
    // The entry belongs to another user: the console neither replaces nor removes it.
    bool OthersEntry() const { return otherOwner_.has_value(); }
    // Read uses the file up: it read it, and it is this user's.
    bool ReadTakesIt() const { return content_.has_value() && !OthersEntry(); }

    // Why Write leaves the file as it is ("<file>: " and what it holds and what Read would
    // do with it); empty when Write may put its request there.
    fw::Text WhyWriteLeavesIt() const;
    // The reason Read gives after the missing or invalid text: what a file that held no
    // reply held, or why it was not read; empty for a reply or a missing file.
    fw::Text WhyNoReply() const;
    // Why a file that Read read stays in place (another user's); empty when Read takes it.
    fw::Text WhyReadLeavesIt() const;

  private:
    // "another user (<name>)"
    fw::Text Owner() const;

    fw::Text path_;
    fw::ReadRefusal refusal_;
    std::optional<ControlFile::Content> content_; // set when the file was read
    std::optional<uid_t> otherOwner_;
};
