/*
 * Splits paths at the last "/" or "." by searching raw bytes, which works because both characters
 * are ASCII. UTF-16 paths are first converted to UTF-8 so that byte offsets fall on character
 * boundaries. The results keep the working text's encoding tag.
 */
#include "kit/KitPaths.h"

#include <string>

namespace ViewConst {
namespace {

// "/" and "." are ASCII, so their byte offsets are character boundaries in every
// encoding but UTF-16; a UTF-16 path is taken as UTF-8.
fw::Text Bytewise(const fw::Text& path) {
    return path.GetEncoding() == fw::Encoding::UTF16 ? fw::Text(path.ToUTF8()) : path;
}

fw::Text Slice(const fw::Text& t, size_t from, size_t count = std::string::npos) {
    // The offsets come from byte searches, so slicing bytes avoids counting characters in
    // multibyte encodings.
    return fw::Text(t.Bytes().substr(from, count), t.GetEncoding());
}

fw::Text DropLastCharacter(const fw::Text& t) {
    // The drop counts characters, so it removes a whole character in any encoding.
    return t.IsEmpty() ? t : t.Left(t.Length() - 1);
}

} // namespace

fw::Text GetPathSeparator() {
    return fw::Text("/");
}

fw::Text ExtractFilePath(const fw::Text& path) {
    const fw::Text p = Bytewise(path);
    const size_t slash = p.Bytes().rfind('/');
    // Example: "/a/b.txt" gives "/a/", while "b.txt" gives the empty text in the same encoding.
    return slash == std::string::npos ? fw::Text(std::string(), p.GetEncoding()) : Slice(p, 0, slash + 1);
}

fw::Text ExtractFileName(const fw::Text& path) {
    const fw::Text p = Bytewise(path);
    const size_t slash = p.Bytes().rfind('/');
    return slash == std::string::npos ? p : Slice(p, slash + 1);
}

fw::Text ExtractFileExt(const fw::Text& path) {
    const fw::Text p = Bytewise(path);
    // Both characters are searched for at once, so a "." in a folder name is ignored: "/a.d/b"
    // finds "/" last and yields the empty text.
    const size_t at = p.Bytes().find_last_of("/.");
    if (at == std::string::npos || p.Bytes()[at] == '/') return fw::Text(std::string(), p.GetEncoding());
    // The result keeps the dot: "x.tar.gz" gives ".gz".
    return Slice(p, at);
}

fw::Text MyExtractFilePath(const fw::Text& path) {
    fw::Text s = DropLastCharacter(ExtractFilePath(path));
    // Example: "/Apps/Tool.app/Contents" becomes "/Apps/Tool.app", whose extension is ".app", so
    // the result is "/Apps".
    if (ExtractFileExt(s).EqualsIgnoreCase(fw::Text(".app"))) s = DropLastCharacter(ExtractFilePath(s));
    return s;
}

void DropTrailingPathSeparator(fw::Text& path) {
    const std::string& b = path.Bytes();
    // Other encodings test the last byte. UTF-16 tests the last character, because its last byte
    // is only half a code unit.
    if (path.GetEncoding() != fw::Encoding::UTF16 && !b.empty() && b.back() == '/')
        path = Slice(path, 0, b.size() - 1);
    else if (path.GetEncoding() == fw::Encoding::UTF16 && path.Right(1) == fw::Text("/"))
        path = path.Left(path.Length() - 1);
}

} // namespace ViewConst
