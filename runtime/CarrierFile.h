#pragma once
// Reading and answering the file carriers: the shared control file, the poll file and the
// local control file.
#include "framework/core/FileOps.h"
#include "framework/core/Text.h"
#include <cstdint>
#include <optional>

class CarrierFile {
  public:
    // The shared control file or the poll file, read with TicketChannel::ControlFileChecks
    // (no link anywhere on the path, a regular file with one name, of this user or root, of
    // at most 16 MiB). A missing file gives none; a refused one is logged, left untouched,
    // and gives none. The bytes are taken as UTF-8 (as MacRoman when they are not valid UTF-8).
    // A file that cannot be read or converted (memory running out) gives none too: it stays in
    // place for a later look, and ReportLeftInPlace says why.
    static std::optional<fw::Text> ReadControl(const fw::Text& path);
    // What a scan takes from the shared control file or the poll file: the file's text, or, when
    // it held "REQUEST:", the request after that envelope, the file then removed. The request is
    // taken out of its file only once it is held whole: memory running out before that leaves it
    // there (ReportLeftInPlace), and none is taken.
    struct Taken {
        fw::Text text;
        bool request = false;
    };
    static std::optional<Taken> Take(const fw::Text& path);
    // Answers a request taken from the file at path: "RESPONSE:" and the reply replace it ("FAILED"
    // when the reply cannot be made). Gives what was written (nothing when the request's handler
    // wrote its reply there itself, as it came).
    static fw::Text Answer(const fw::Text& path, fw::Text request);
    // Says once on standard error, and in the debug log at every look, that the request in the
    // file stays where it is, and why.
    static void ReportLeftInPlace(const fw::Text& path, const char* reason);
    // The same read, logging nothing: a look ahead at what the scan will read in its place.
    static fw::CarefulRead ReadControlQuietly(const fw::Text& path);
    // The local control file beside the runtime: a regular file of at most 16 MiB, taken
    // as UTF-8 like the shared one. A missing file gives none; a refused one is logged and
    // gives none; one that cannot be read or converted (memory running out) stays in place,
    // ReportLeftInPlace says why, and gives none. A file that has not changed since the last
    // look (what the system reports for it: device, inode, size, modification and change
    // times) is not read again, and gives none: what it held was said then. A request is read
    // at every look until it is answered (memory running out may have left it in place).
    static std::optional<fw::Text> ReadLocal(const fw::Text& path);
    // A reply that begins with the local control file's request envelope: written there, the
    // next scan would carry it as a request of the user's. Such a reply is never written there;
    // the request is answered "FAILED" with kReadsAsLocalRequest.
    static bool ReadsAsLocalRequest(const fw::Text& reply);
    static const char* const kReadsAsLocalRequest;
    // Where a reply goes: a file of the channel (the shared control file, the poll file),
    // whose folders may hold no symbolic link, or a path its requester named (the command
    // line's response file, the local control file), whose folders may be reached through
    // a link unless it is another user's link in a sticky folder open to every user.
    enum class ReplyPlace { Channel, Requested };
    // How a reply is written at a place (below).
    static fw::ReplaceOptions ReplyOptions(ReplyPlace place);
    // Writes the text (UTF-8) to the path. In the channel the entry is replaced by a new file
    // of mode 0600 renamed into place; at a requested path, by the rule of every named
    // target (fw::ReplaceFileContents): a regular file is so replaced, a FIFO or a device
    // written into, a link followed. Not synced to disk: the peer reads it at once. A reply
    // that cannot be written is
    // reported, "<path>: <reason>", on standard error and in the debug log; false then.
    static bool WriteReply(const fw::Text& path, const fw::Text& text, ReplyPlace place);
    // Reports a reply that could not be written.
    static void ReportLostReply(const fw::Text& path, const char* reason);
    // A poll path is honoured when it is absolute and names nothing yet, or a regular file
    // (not a link) owned by this user or root. A refused path is logged.
    static bool PollPathAcceptable(const fw::Text& path);
    // Removes the file (a link itself, never its target), never through a link in a folder
    // of the path; a missing file is no error.
    static void Delete(const fw::Text& path);

  private:
    // The stamp of the local control file at the last look that may be trusted to tell a change.
    static std::optional<fw::FileStamp>& LocalLooked();
    static fw::Text AsText(std::string bytes);
    static void LogRefusal(const fw::Text& path, const char* reason);
};
