#pragma once
// Byte streams on files, closed when the last reference goes.
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"
#include <cstdint>
#include <memory>

namespace fw {

class BinaryStream;
using BinaryStreamPtr = std::shared_ptr<BinaryStream>;

// Declared outside the class so that "= {}" can serve as a default argument.
struct BinaryStreamOpenOptions {
    bool readWrite = false;
    bool noFollow = false;  // refuse a symbolic link at the last path element
};

class BinaryStream {
  public:
    using OpenOptions = BinaryStreamOpenOptions;
    // Null on failure; errorCode (when given) receives errno.
    static BinaryStreamPtr Open(const FolderItem& item, OpenOptions options = {}, int* errorCode = nullptr);
    // Creates the file, replacing an existing one (truncates in place).
    static BinaryStreamPtr Create(const FolderItem& item, int* errorCode = nullptr);
    ~BinaryStream();

    int64_t Length() const;
    int64_t Position() const { return pos_; }
    void SetPosition(int64_t pos) { pos_ = pos; }
    bool EndOfFile() const { return pos_ >= Length(); }
    Text Read(int64_t count, Encoding enc = Encoding::None);
    Text ReadAll(Encoding enc = Encoding::None);
    bool Write(const Text& data);  // the text's bytes as they are
    void Close();
    int FileDescriptor() const { return fd_; }

  private:
    explicit BinaryStream(int fd) : fd_(fd) {}
    int fd_ = -1;
    int64_t pos_ = 0;
};

class TextOutputStream;
using TextOutputStreamPtr = std::shared_ptr<TextOutputStream>;

class TextOutputStream {
  public:
    // Opens for appending (created when missing, with the given mode). Null on failure.
    static TextOutputStreamPtr Append(const FolderItem& item, int createMode = 0644, int* errorCode = nullptr);
    static TextOutputStreamPtr Create(const FolderItem& item, int createMode = 0644, int* errorCode = nullptr);
    ~TextOutputStream();
    bool Write(const Text& text);      // as UTF-8
    bool WriteLine(const Text& text);  // text then Delimiter
    Text Delimiter = Text("\n");
    void Close();

  private:
    explicit TextOutputStream(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace fw
