#pragma once
// One carrier scan: the shared control file (or, in poll mode, the poll file), the
// clipboard's raw data and text, the local control file beside the runtime and the two
// hexadecimal conversions. Each request found is answered through the carrier that
// brought it.
#include "framework/core/Clipboard.h"
#include "framework/core/Text.h"
#include "kit/TicketChannel.h"
#include <optional>
#include <string>

class CarrierScan {
  public:
    // The scan itself; the caller holds the scan flag (RuntimeLife::ScanCarriers).
    void Run();

    // "ternvalecontrol.txt" in the runtime's folder.
    static fw::Text LocalControlPath();
    // "Control.data" in the shared data folder; empty when there is no shared folder.
    static fw::Text SharedControlPath();

  private:
    void LookAtControlFile();
    void DebugSwitches();
    void LogLocalControlFile();
    void ReadControlFile();
    void StartPollMode(const fw::Text& pollPath);
    void AnswerControlFile();
    void ClipboardCarriers();
    void AnswerClipboard();
    void LeaveClipboard(const char* why);
    void PlaceReplies();
    void AnswerLocalControlFile(bool fromClipboard);
    // The clipboard's text, read once in a scan: the debug switches and the clipboard
    // carriers look at the same text.
    const fw::Text& ClipboardText();
    // True when the clipboard offers raw "TVRI" data.
    bool RawRequestOffered();
    // Takes the clipboard before the first request found on it in this scan is carried; true when
    // requests found on it may be carried (the same answer for the rest of the scan).
    bool ClaimClipboard(fw::Clipboard::Holding holding);
    // The claim for a conversion: none is needed for a text that came from a control file.
    bool ClaimForWorkingText();

    static constexpr const char* kRawRequestType = "TVRI";
    // The time that one scan's clipboard reads take together, from the first, lengthened by what
    // they earn by the bytes they receive (a quarter second a MiB). With the rest of the scan, an
    // owner holds a request up by about 3 seconds (7 for one sending 16 MiB steadily), and 16 MiB
    // sent at 2.5 MiB a second or faster is still read whole.
    static constexpr long kClipboardBudgetMs = 2500;
    // The time for the debug switches alone, in a scan that answers the control file.
    static constexpr long kSwitchesOnlyBudgetMs = 500;
    // All the clipboard reads of one scan together take no more than the channel takes: a
    // larger text or raw request reads as none, so it is passed over.
    fw::Clipboard clipboard_{static_cast<size_t>(TicketChannel::kMaxBytes), kClipboardBudgetMs};
    std::optional<fw::Text> clipboardText_;
    std::optional<std::string> rawRequest_; // the "TVRI" data, once read
    fw::Text working_;
    fw::Text controlPath_;
    bool controlFirst_ = false; // the control file (or poll mode) excludes the clipboard carriers
    bool requestTaken_ = false;
    bool clipboardLeft_ = false; // memory ran out on the clipboard: nothing of it is answered
    bool carrier_ = false;       // this runtime carries the display's clipboard requests in this scan
    bool workingFromClipboard_ = false;
    std::optional<bool> claimed_;
};
