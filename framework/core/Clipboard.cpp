#include "framework/core/Clipboard.h"
#include "framework/core/ClipboardSource.h"
#include "framework/core/DisplayBackend.h"
#include <cstdio>
#include <utility>

namespace fw {

std::string Clipboard::TargetForType(const std::string& type) {
    std::string target = "application/x-fw-raw-";
    for (unsigned char c : type) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            target += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            target += buf;
        }
    }
    return target;
}

Clipboard::Clipboard(size_t readLimit, long budgetMs) {
    look_.maxBytes = readLimit;
    look_.budgetMs = budgetMs;
}

void Clipboard::LimitTime(long budgetMs) {
    if (!look_.deadlineMs) look_.budgetMs = budgetMs;
}

Clipboard::~Clipboard() {
    Close();
}

bool Clipboard::TextAvailable() const {
    return clipsource::Text(look_).has_value();
}

Text Clipboard::GetText() const {
    auto t = clipsource::Text(look_);
    return t ? Text(std::move(*t)) : Text();
}

Text Clipboard::GetText(const clipsource::HeadCheck& check) const {
    auto t = clipsource::Text(look_, check);
    return t ? Text(std::move(*t)) : Text();
}

Text Clipboard::TakeText(const clipsource::HeadCheck& check) const {
    auto t = clipsource::Text(look_, check, true);
    return t ? Text(std::move(*t)) : Text();
}

bool Clipboard::RawDataAvailable(const std::string& type) const {
    const std::string target = TargetForType(type);
    for (const auto& t : clipsource::Targets(look_))
        if (t == target) return true;
    return false;
}

std::string Clipboard::RawData(const std::string& type) const {
    auto data = clipsource::Data(look_, TargetForType(type));
    return data ? std::move(*data) : std::string();
}

bool Clipboard::PictureAvailable() const {
    for (const auto& t : clipsource::Targets(look_))
        if (t == "image/png") return true;
    return false;
}

std::string Clipboard::PictureData() const {
    auto data = clipsource::Data(look_, "image/png");
    return data ? *data : std::string();
}

PicturePtr Clipboard::GetPicture() const {
    std::string png = PictureData();
    return png.empty() ? nullptr : Picture::FromPNG(png);
}

void Clipboard::SetPicture(const PicturePtr& picture) {
    pending_ = Pending{};
    if (picture) pending_->picture = picture->ToPNG();
}

void Clipboard::SetText(Text text) {
    pending_ = Pending{};
    pending_->text = std::move(text);
}

void Clipboard::ReplaceText(Text text) {
    if (!pending_) pending_ = Pending{};
    pending_->text = std::move(text);
}

void Clipboard::AddRawData(const std::string& bytes, const std::string& type) {
    if (!pending_) pending_ = Pending{};
    pending_->raw[type] = bytes;
}

void Clipboard::SetPictureData(const std::string& png) {
    if (!pending_) pending_ = Pending{};
    pending_->picture = png;
}

void Clipboard::Clear() {
    pending_.reset();
    if (auto* d = Display()) d->ClearClipboard();
}

bool Clipboard::ReadyToPlace() {
    auto* d = Display();
    if (d) d->PrepareClipboard();
    return d != nullptr;
}

void Clipboard::ServeRequests() {
    if (auto* d = DisplayIfOpen()) d->ServeClipboardRequests();
}

Clipboard::Claim Clipboard::ClaimForReplies(Holding holding) {
    auto* d = Display();
    if (!d) return Claim::Held; // no clipboard to take, and none read
    if (clipsource::RefusedBefore(look_)) return Claim::RefusedBefore;
    DisplayBackend::ClipContent content;
    if (!holding.text.empty()) content.text = std::move(holding.text);
    if (!holding.picture.empty()) content.targets.emplace_back("image/png", std::move(holding.picture));
    for (auto& [type, bytes] : holding.raw)
        content.targets.emplace_back(TargetForType(type), std::move(bytes));
    content.takeTime = [this] { return clipsource::TakeTime(look_); };
    if (!d->SetClipboard(std::move(content))) {
        // A copy made after the reads makes the server refuse the take as well: that is no owner
        // giving a time that is not its take's.
        if (!clipsource::TakeTime(look_)) return Claim::TakenSince;
        clipsource::NoteRefused(look_);
        return Claim::Refused;
    }
    clipsource::NoteOwnership(look_);
    // A copy made between the take and the note above is not this program's own.
    return d->OwnsClipboard() ? Claim::Held : Claim::TakenSince;
}

bool Clipboard::Close() {
    if (!pending_) return true;
    Pending p = std::move(*pending_);
    pending_.reset();
    auto* d = Display();
    if (!d) return true;
    // The collected content is moved on, not copied: a long text is held once on its way.
    DisplayBackend::ClipContent content;
    if (p.text) content.text = std::move(*p.text).ToUTF8();
    p.text.reset();
    if (p.picture) content.targets.emplace_back("image/png", std::move(*p.picture));
    for (auto& [type, bytes] : p.raw)
        content.targets.emplace_back(TargetForType(type), std::move(bytes));
    // A newer copy is not replaced by what was built from an older one: the backend asks last,
    // when all is ready to be placed, and takes the clipboard with the time given.
    content.takeTime = [this] { return clipsource::TakeTime(look_); };
    if (!d->SetClipboard(std::move(content))) return false;
    clipsource::NoteOwnership(look_);
    return true;
}

} // namespace fw
