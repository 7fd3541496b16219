#pragma once
// Where clipboard reads come from: this program's own content when it owns the clipboard
// (it knows what it put there); else the light X11 reader, bounded, whether the toolkit is
// loaded or not; the toolkit as a last resort (a display without X11).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fw::clipsource {

// Looks at the first bytes of a text as they arrive: true to read on, false to stop there.
using HeadCheck = std::function<bool(std::string_view head)>;

// One look at the clipboard. Its bounds hold for all its reads together: content larger than
// the bytes left is not read, and an owner that did not answer in time is asked nothing more.
// A look with a time budget is one view of the clipboard: no read goes past its time, counted
// from its first read and lengthened by what its reads earn by the bytes they receive
// (FwClipboardEarnedMs), each target is asked for once (a second read answers from what the
// first found), and only the targets the owner listed are asked for. A look without one asks
// the owner each time.
struct Look {
    size_t maxBytes = static_cast<size_t>(-1); // bytes still to be read in this look
    long budgetMs = -1;                        // the look's time; negative: each read a second
    int64_t deadlineMs = 0;                    // set by the first read when there is a budget
    bool ownerStalled = false;
    // Content was offered that this look did not read whole (over its bounds, cut short, or
    // an owner that stopped answering).
    bool incomplete = false;
    std::optional<std::vector<std::string>> targets;
    std::map<std::string, std::optional<std::string>> found;
    // Targets whose content was handed over whole (Text with handOver): no copy is kept for them.
    std::set<std::string> handedOver;
    // The clipboard's ownership that the look's reads asked its owner under (a look with a time
    // budget), and whether they asked under more than one.
    std::optional<unsigned long> ownership;
    bool mixed = false;
};

std::vector<std::string> Targets(Look& look);
std::optional<std::string> Data(Look& look, const std::string& target);
// UTF-8. A text that the check stops reads as none (and the look as incomplete). handOver: a look
// with a time budget keeps no copy of the text it read, so that a long text is held once; a later
// read of that text in the look then finds none, and the look counts as incomplete.
std::optional<std::string> Text(Look& look, const HeadCheck& check = {}, bool handOver = false);

// The display server's time to take the clipboard with, for content built from a look (0: now),
// or none when it is not to be placed: when the clipboard was taken (by any window, the one the
// look read from included, or by this program) since a look with a time budget read it, and
// somebody owns it now, or when the look's reads came from more than one ownership, content placed
// now would replace a newer copy with what the look built from an older one. A take with the time
// given is refused by the display server when anybody took the clipboard since this judgement.
std::optional<unsigned long> TakeTime(const Look& look);
// A take with the time TakeTime gave, refused by the display server under the look's ownership
// (the owner's time of its take is not the server's), noted; and whether one was refused under it.
void NoteRefused(const Look& look);
bool RefusedBefore(const Look& look);
// After this program placed content: the look's reads count from the clipboard as it is now.
void NoteOwnership(Look& look);

// A transfer given up after its first bytes is drained from the event loop while the program
// runs; a program about to end calls this, so that an owner serving one reader at a time is not
// left waiting for a reader that is gone: a child process drains the rest while the program
// ends (or, when no child can be made, it is drained here until waitMs after it was given up).
// Reads find no clipboard afterwards. Nothing is done when no transfer is being drained.
void HandOverDraining(long waitMs);

} // namespace fw::clipsource
