#include "runtime/CarrierClipboard.h"
#include "framework/core/Utf8.h"
#include "kit/KitDebugLog.h"
#include "kit/KitHex.h"
#include "kit/KitSystemServices.h"
#include "kit/TicketChannel.h"
#include "runtime/CarrierAnswer.h"
#include "runtime/Commands.h"
#include <algorithm>
#include <cstdio>
#include <utility>

namespace {
const char* const kReplyType = "TVRO";
const char* const kRtfType = "RTF ";
const char* const kToHex = "UNICODETOHEX:";
const char* const kFromHex = "UNICODEFROMHEX:";
// Texts looked for at the start of the clipboard's text, and whole texts compared with it.
const char* const kEnvelopes[] = {TicketChannel::kRequest, TicketChannel::kRequestFile, kToHex, kFromHex};
const char* const kSwitches[] = {"Debug:Console", "Debug:CommandWindow"};

// True when the text and the mark agree, ignoring letter case, as far as the shorter goes.
bool AgreeSoFar(const fw::Text& text, const fw::Text& mark) {
    const int64_t n = std::min(text.Length(), mark.Length());
    return text.Left(n).EqualsIgnoreCase(mark.Left(n));
}

void LogKeptWithOwner() {
    static bool reported = false;
    const char* message =
        "TVRI left with the clipboard's owner: the request, or the text, picture or \"RTF \" data "
        "beside it, could not be read whole within the scan's bounds";
    ViewConst::DebugConsole(fw::Text(message));
    if (reported) return;
    reported = true;
    std::fprintf(stderr, "TernvaleRT: %s\n", message);
}
} // namespace

fw::Clipboard::Holding CarrierClipboard::Running() {
    fw::Clipboard::Holding holding;
    holding.text = "TernvaleRT is carrying a clipboard request; its reply comes here when it ends";
    return holding;
}

namespace {
// What a raw request leaves on the clipboard while it runs: all the clipboard held but the request
// (read whole before), or the running text when that is nothing.
fw::Clipboard::Holding Companions(const fw::Text& text, const std::string& picture, const std::string& rtf) {
    if (text.IsEmpty() && picture.empty() && rtf.empty()) return CarrierClipboard::Running();
    fw::Clipboard::Holding holding;
    holding.text = text.ToUTF8();
    holding.picture = picture;
    if (!rtf.empty()) holding.raw[kRtfType] = rtf;
    return holding;
}
} // namespace

bool CarrierClipboard::MayBeRequest(std::string_view head) {
    // The longest text compared is 19 characters of at most 4 bytes each; the piece may end
    // inside a character.
    head = head.substr(0, 80);
    const fw::Text text(std::string(head.substr(0, fw::utf8::WholeCharactersEnd(head))));
    for (const char* envelope : kEnvelopes)
        if (AgreeSoFar(text, fw::Text(envelope))) return true;
    for (const char* whole : kSwitches) {
        const fw::Text mark(whole);
        if (text.Length() <= mark.Length() && AgreeSoFar(text, mark)) return true;
    }
    return false;
}

bool CarrierClipboard::AnswerRaw(fw::Clipboard& clipboard, const fw::Text& savedText,
                                 const std::string& rawRequest, const Claim& claim) {
    if (!clipboard.ReadWhole()) {
        LogKeptWithOwner();
        return false;
    }
    if (rawRequest.empty()) return true; // offered but empty, or refused by its owner: no request
    const std::string savedPicture = clipboard.PictureAvailable() ? clipboard.PictureData() : std::string();
    const std::string savedRtf = clipboard.RawData(kRtfType);
    if (!clipboard.ReadWhole()) {
        LogKeptWithOwner();
        return false;
    }
    if (!claim(Companions(savedText, savedPicture, savedRtf))) return false;
    CarrierAnswer::Carry(fw::Text(rawRequest, fw::Encoding::MacRoman), [&](const fw::Text& reply) {
        // Setting a text replaces the pending content, so the text goes first.
        if (!savedText.IsEmpty()) clipboard.SetText(savedText);
        clipboard.AddRawData(reply.ConvertEncoding(fw::Encoding::MacRoman).Bytes(), kReplyType);
        if (!savedPicture.empty()) clipboard.SetPictureData(savedPicture);
        if (!savedRtf.empty()) clipboard.AddRawData(savedRtf, kRtfType);
    });
    return true;
}

bool CarrierClipboard::AnsweredOnClipboard(const fw::Text& text) {
    return CarrierAnswer::HasEnvelope(text, TicketChannel::kRequest) ||
           CarrierAnswer::HasEnvelope(text, kToHex) || CarrierAnswer::HasEnvelope(text, kFromHex);
}

bool CarrierClipboard::AnswerText(fw::Clipboard& clipboard, fw::Text& working, const Claim& claim) {
    if (!CarrierAnswer::HasEnvelope(working, TicketChannel::kRequest)) return false;
    if (!claim(Running())) {
        working = fw::Text();
        return false;
    }
    // The request is carried from here: taking it out of its envelope is part of answering it.
    CarrierAnswer::Carry(
        [&working] {
            return Commands::DoValidation(CarrierAnswer::TakeAfterEnvelope(working, TicketChannel::kRequest));
        },
        [&](fw::Text reply) {
            // The enveloped reply goes onto the clipboard as it is: the working text keeps no
            // second copy of a long one (no conversion matches "RESPONSE:" after it).
            CopyReply(clipboard, CarrierAnswer::Enveloped(std::move(reply)));
            working = fw::Text();
        });
    return true;
}

void CarrierClipboard::HexConversions(fw::Clipboard& clipboard, fw::Text& working, const Claim& claim) {
    // Taking the text out of its envelope is part of answering it, as for a request.
    if (CarrierAnswer::HasEnvelope(working, kToHex) && claim(Running())) {
        CarrierAnswer::Carry(
            [&working] { return ViewConst::UnicodeToHex(CarrierAnswer::AfterEnvelope(working, kToHex)); },
            [&](fw::Text hex) {
                working = CarrierAnswer::Enveloped(std::move(hex));
                CopyReply(clipboard, working);
            });
    }
    if (CarrierAnswer::HasEnvelope(working, kFromHex) && claim(Running())) {
        CarrierAnswer::Carry(
            [&working] {
                return ViewConst::UnicodeFromHex(CarrierAnswer::AfterEnvelope(working, kFromHex), true);
            },
            [&](fw::Text text) {
                working = CarrierAnswer::Enveloped(std::move(text));
                // The decoded text goes on the clipboard as it is, characters outside
                // MacRoman kept.
                clipboard.ReplaceText(working);
            });
    }
}

void CarrierClipboard::CopyReply(fw::Clipboard& clipboard, fw::Text text) {
    clipboard.ReplaceText(ViewConst::ClipboardForm(std::move(text)));
}
