#include "runtime/CarrierClipboard.h"
#include "runtime/CarrierAnswer.h"
#include "kit/KitHex.h"
#include "kit/KitSystemServices.h"

namespace {
const char* const kRequestType = "TVRI";
const char* const kReplyType = "TVRO";
const char* const kRtfType = "RTF ";
} // namespace

void CarrierClipboard::AnswerRaw(fw::Clipboard& clipboard, const std::string& rawRequest) {
    const fw::Text savedText = clipboard.GetText();
    const bool hadPicture = clipboard.PictureAvailable();
    const std::string savedPicture = hadPicture ? clipboard.PictureData() : std::string();
    const std::string savedRtf = clipboard.RawData(kRtfType);
    CarrierAnswer::RequestArrived();
    const fw::Text reply = CarrierAnswer::Dispatch(fw::Text(rawRequest, fw::Encoding::MacRoman));
    // Setting a text replaces the pending content, so the text goes first.
    if (!savedText.IsEmpty()) clipboard.SetText(savedText);
    clipboard.AddRawData(reply.ConvertEncoding(fw::Encoding::MacRoman).Bytes(), kReplyType);
    if (hadPicture) clipboard.SetPictureData(savedPicture);
    if (!savedRtf.empty()) clipboard.AddRawData(savedRtf, kRtfType);
    CarrierAnswer::Close();
}

bool CarrierClipboard::AnswerText(fw::Text& working) {
    if (!CarrierAnswer::HasEnvelope(working, "REQUEST:")) return false;
    CarrierAnswer::RequestArrived();
    working =
        fw::Text("RESPONSE:") + CarrierAnswer::Dispatch(CarrierAnswer::AfterEnvelope(working, "REQUEST:"));
    CopyReply(working);
    CarrierAnswer::Close();
    return true;
}

void CarrierClipboard::HexConversions(fw::Text& working) {
    if (CarrierAnswer::HasEnvelope(working, "UNICODETOHEX:")) {
        CarrierAnswer::RequestArrived();
        working = fw::Text("RESPONSE:") +
                  ViewConst::UnicodeToHex(CarrierAnswer::AfterEnvelope(working, "UNICODETOHEX:"));
        CopyReply(working);
        CarrierAnswer::Close();
    }
    if (CarrierAnswer::HasEnvelope(working, "UNICODEFROMHEX:")) {
        CarrierAnswer::RequestArrived();
        const fw::Text hex = CarrierAnswer::AfterEnvelope(working, "UNICODEFROMHEX:");
        working = fw::Text("RESPONSE:") + ViewConst::UnicodeFromHex(hex, true);
        // The decoded text goes on the clipboard as it is, characters outside MacRoman kept.
        fw::Clipboard clipboard;
        clipboard.SetText(working);
        clipboard.Close();
        CarrierAnswer::Close();
    }
}

void CarrierClipboard::CopyReply(const fw::Text& text) {
    ViewConst::CopyToClipboard(text, false);
}
