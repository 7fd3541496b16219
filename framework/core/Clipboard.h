#pragma once
// The system clipboard. Reads ask the system each time; writes collect into one set of
// content that is placed on the clipboard when the object is closed (or destroyed).
// Without a display the clipboard reads empty and writes are dropped.
//
// An object made with a read limit reads nothing larger: such content reads as absent. The
// object is one look at the clipboard: once the owner has not answered in time (reads wait
// a second at most), the object reads the clipboard as empty. An object made with a time
// budget as well holds all its reads together to both: the limit counts every byte read, and
// no read goes on past the budget, counted from the first read. Each target is then read
// once; a second read of it answers from the first.
//
// Typed raw data uses 4-character types ("TVRI", "TVRO", "RTF "). Each type maps to the
// X11 target "application/x-fw-raw-" followed by the type with every character outside
// A-Z, a-z and 0-9 written as %XX (so "RTF " is "application/x-fw-raw-RTF%20").
#include "framework/core/ClipboardSource.h"
#include "framework/core/Picture.h"
#include "framework/core/Text.h"
#include <map>
#include <optional>
#include <string>

namespace fw {

class Clipboard {
  public:
    Clipboard() = default;
    explicit Clipboard(size_t readLimit, long budgetMs = -1);
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    bool TextAvailable() const;
    Text GetText() const; // UTF-8, empty when none
    // The text, read on only while the check says so: one it stops reads as empty.
    Text GetText(const clipsource::HeadCheck& check) const;
    // The text as GetText(check) reads it, handed over: an object with a time budget keeps no
    // copy of it, so a long text is held once; a later read of the text then finds none, and
    // ReadWhole says false.
    Text TakeText(const clipsource::HeadCheck& check = {}) const;
    // True when every content this object was offered and read came whole: nothing was over
    // its bounds, cut short by a check, or held back by an owner that stopped answering.
    bool ReadWhole() const { return !look_.incomplete; }
    // Shortens the time budget of an object not read yet.
    void LimitTime(long budgetMs);
    bool RawDataAvailable(const std::string& type) const;
    std::string RawData(const std::string& type) const;
    bool PictureAvailable() const;
    std::string PictureData() const; // PNG bytes
    // The clipboard's picture, null when it holds none (or bytes that are not a PNG).
    PicturePtr GetPicture() const;

    // Replace the clipboard's whole content with the text.
    void SetText(Text text);
    // Replace the text of the content being set, keeping its other data.
    void ReplaceText(Text text);
    // Add to the content being set.
    void AddRawData(const std::string& bytes, const std::string& type);
    void SetPictureData(const std::string& png);
    // Replace the content being set with the picture (as PNG); a null picture sets nothing.
    void SetPicture(const PicturePtr& picture);
    void Clear(); // empties the clipboard
    // Forgets the content collected so far: nothing is placed.
    void Drop() { pending_.reset(); }
    // Places the collected content on the clipboard. An object made with a time budget places it
    // only while the clipboard's ownership is the one its reads asked the owner under: when
    // anybody took the clipboard since (the same window taking it anew included), the newer copy
    // stays, the content is dropped, and this returns false.
    bool Close();

    // What a claim found.
    enum class Claim {
        Held,       // this program owns the clipboard now; Close places the content collected
        TakenSince, // the clipboard was taken after this object read it: the newer copy stays
        // The display server refused the take: the time the owner gave for its own take is not
        // the one the server holds (earlier than it, or later than the server's clock).
        Refused,
        RefusedBefore, // refused under this same ownership before: not tried again until it changes
    };
    // What the clipboard offers while a request taken from it is carried.
    struct Holding {
        std::string text;                       // UTF-8; none when empty
        std::string picture;                    // PNG; none when empty
        std::map<std::string, std::string> raw; // typed raw data, by type
    };
    // Takes the clipboard, offering the holding, before a request read from it is carried, with
    // the rule and the time Close places content with, and as the display server confirms: a
    // request is then carried only where its reply can be placed, and only once, being off the
    // clipboard. The content collected so far stays collected for Close.
    Claim ClaimForReplies(Holding holding);

    static std::string TargetForType(const std::string& type);
    // Brings the display up, with what placing content needs, before a request whose reply goes
    // onto the clipboard is taken: memory running out there then leaves the request where it was.
    // False when there is no display to place content on.
    static bool ReadyToPlace();
    // Lets other programs read what this program has put on the clipboard while the main
    // thread waits outside the event loop; no other event is handled. Never opens the display.
    static void ServeRequests();

  private:
    struct Pending {
        std::optional<Text> text;
        std::optional<std::string> picture;
        std::map<std::string, std::string> raw;
    };
    std::optional<Pending> pending_;
    mutable clipsource::Look look_;
};

} // namespace fw
