#include "runtime/CarrierClipboard.h"
#include "kit/KitHex.h"
#include "kit/KitSystemServices.h"
#include "runtime/CarrierAnswer.h"

namespace {
const char* const kReplyType = "TVRO";
const char* const kRtfType = "RTF ";
const char* const kToHex = "UNICODETOHEX:";
const char* const kFromHex = "UNICODEFROMHEX:";
} // namespace

void CarrierClipboard::AnswerRaw(fw::Clipboard& clipboard, const std::string& rawRequest) {
    const fw::Text savedText = clipboard.GetText();
    const bool hadPicture = clipboard.PictureAvailable();
    const std::string savedPicture = hadPicture ? clipboard.PictureData() : std::string();
    const std::string savedRtf = clipboard.RawData(kRtfType);
    CarrierAnswer::Carry(fw::Text(rawRequest, fw::Encoding::MacRoman), [&](const fw::Text& reply) {
        // Setting a text replaces the pending content, so the text goes first.
        if (!savedText.IsEmpty()) clipboard.SetText(savedText);
        clipboard.AddRawData(reply.ConvertEncoding(fw::Encoding::MacRoman).Bytes(), kReplyType);
        if (hadPicture) clipboard.SetPictureData(savedPicture);
        if (!savedRtf.empty()) clipboard.AddRawData(savedRtf, kRtfType);
    });
}

bool CarrierClipboard::AnswerText(fw::Text& working) {
    if (!CarrierAnswer::HasEnvelope(working, TicketChannel::kRequest)) return false;
    CarrierAnswer::Carry(CarrierAnswer::AfterEnvelope(working, TicketChannel::kRequest),
                         [&working](const fw::Text& reply) {
                             working = CarrierAnswer::Enveloped(reply);
                             CopyReply(working);
                         });
    return true;
}

void CarrierClipboard::HexConversions(fw::Text& working) {
    if (CarrierAnswer::HasEnvelope(working, kToHex)) {
        const fw::Text text = CarrierAnswer::AfterEnvelope(working, kToHex);
        CarrierAnswer::Carry([&text] { return ViewConst::UnicodeToHex(text); },
                             [&working](const fw::Text& hex) {
                                 working = CarrierAnswer::Enveloped(hex);
                                 CopyReply(working);
                             });
    }
    if (CarrierAnswer::HasEnvelope(working, kFromHex)) {
        const fw::Text hex = CarrierAnswer::AfterEnvelope(working, kFromHex);
        CarrierAnswer::Carry([&hex] { return ViewConst::UnicodeFromHex(hex, true); },
                             [&working](const fw::Text& text) {
                                 working = CarrierAnswer::Enveloped(text);
                                 // The decoded text goes on the clipboard as it is, characters outside
                                 // MacRoman kept.
                                 fw::Clipboard clipboard;
                                 clipboard.SetText(working);
                                 clipboard.Close();
                             });
    }
}

void CarrierClipboard::CopyReply(const fw::Text& text) {
    ViewConst::CopyToClipboard(text, false);
}
