#include "runtime/CommandLine.h"
#include "kit/KitFiles.h"
#include "runtime/CarrierAnswer.h"
#include "runtime/CarrierFile.h"
#include "runtime/ReplyOffer.h"
#include <exception>
#include <optional>
#include <string_view>

namespace {
constexpr int64_t kMinimumLength = 11; // shorter argument texts carry no request

void SkipBlanks(std::string_view& s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
}

// A double-quoted text up to its closing quote (the rest after it), or, unquoted, the text
// up to `stop` (the rest after that character). Missing end: everything.
std::string_view TakeArgument(std::string_view& s, bool stopAtBlank) {
    if (!s.empty() && s.front() == '"') {
        s.remove_prefix(1);
        const size_t end = s.find('"');
        std::string_view value = s.substr(0, end);
        s = end == std::string_view::npos ? std::string_view() : s.substr(end + 1);
        return value;
    }
    if (!stopAtBlank) {
        std::string_view value = s;
        s = std::string_view();
        return value;
    }
    const size_t end = s.find(' ');
    std::string_view value = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : s.substr(end + 1);
    return value;
}
} // namespace

fw::Text CommandLine::ArgumentText(const std::vector<fw::Text>& arguments) {
    std::string text;
    for (const auto& argument : arguments) {
        const std::string& bytes = argument.Bytes();
        const bool quote = bytes.empty() || bytes.find(' ') != std::string::npos;
        text += ' ';
        text += quote ? '"' + bytes + '"' : bytes;
    }
    return fw::Text(text);
}

std::optional<CommandLine::Request> CommandLine::Parse(const fw::Text& argumentText) {
    if (argumentText.Length() < kMinimumLength) return std::nullopt;
    std::string_view rest = argumentText.Bytes();
    SkipBlanks(rest);
    const std::string_view path = TakeArgument(rest, true);
    SkipBlanks(rest);
    const std::string_view request = TakeArgument(rest, false);
    const fw::Encoding enc = argumentText.GetEncoding();
    Request parsed{fw::Text(std::string(path), enc), fw::Text(std::string(request), enc)};
    parsed.request = parsed.request.ReplaceAllB("#", "$");
    return parsed;
}

void CommandLine::Answer(const std::vector<fw::Text>& arguments) {
    const auto parsed = Parse(ArgumentText(arguments));
    if (!parsed) return;
    // A handler may write a long reply into the response file itself as it comes. Without the
    // offer (memory running out here) the reply is written as usual.
    std::optional<ReplyOffer> offer;
    try {
        if (auto item = GlobalsZu::MyGetFolderItem(parsed->responsePath))
            offer.emplace(item->NativePath(), CarrierFile::ReplyOptions(CarrierFile::ReplyPlace::Requested));
    } catch (const std::exception&) {
    }
    // A command-line request always ends the run, whatever keep-running says.
    CarrierAnswer::Carry(
        parsed->request,
        [&](const fw::Text& reply) {
            if (!offer || !offer->Delivered()) WriteReply(parsed->responsePath, reply);
        },
        CarrierAnswer::Closing::Always);
}

void CommandLine::WriteReply(const fw::Text& path, const fw::Text& reply) {
    auto item = GlobalsZu::MyGetFolderItem(path);
    if (!item) {
        CarrierFile::ReportLostReply(path, "the response path names no file");
        return;
    }
    // A file is replaced as a whole; a FIFO, a device or a link the caller names is written
    // into as it stands (/dev/stdout included).
    CarrierFile::WriteReply(item->NativePath(), reply, CarrierFile::ReplyPlace::Requested);
}
