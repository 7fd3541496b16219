// The first bytes of a clipboard text decide whether it is read on: while they may still begin
// an envelope of the clipboard carriers or be a debug switch, it is; once they cannot, it is
// not. The comparison ignores letter case as the envelopes' own comparison does.
#include "runtime/CarrierClipboard.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct HeadCase {
    std::string head;
    bool readOn;
};

TEST(CarrierClipboardHead, ReadsOnOnlyWhileTheTextMayBeARequest) {
    const HeadCase cases[] = {
        {"", true},                        // nothing yet
        {"R", true},                       // a piece of one byte
        {"REQUEST:ECHO;x", true},          // the envelope
        {"request:echo;x", true},          // in lower case
        {"REQUESTFILE:ECHO;x", true},      // the local control file's envelope
        {"REQUESTX", false},               // neither envelope
        {" REQUEST:ECHO;x", false},        // after a blank
        {"UNICODETOHEX:abc", true},        // the two conversions
        {"unicodefromhex:41", true},       //
        {"RESPONSE:old reply", false},     // a reply is no request
        {"Debug:Cons", true},              // a switch, so far
        {"Debug:Console", true},           // whole
        {"debug:commandwindow", true},     //
        {"Debug:Console and more", false}, // longer than any switch
        {"user text", false},              //
        {"REQUE\xC5\xBFT:ECHO;x", true},   // a long s folds to s, as in the envelope test
        {"REQUE\xC5", true},               // a piece ending inside a character
        {"REQUE\xE2\x82", true},           // inside a character of three bytes
        {"R\xC0", false},                  // a byte no character begins with is no cut
        {"\xE2\x82\xAC" + std::string(100, 'a'), false},
        {std::string(20 * 1024 * 1024, 'a'), false}, // only the first bytes are looked at
    };
    for (const auto& c : cases)
        EXPECT_EQ(CarrierClipboard::MayBeRequest(c.head), c.readOn) << c.head.substr(0, 40);
}

} // namespace
