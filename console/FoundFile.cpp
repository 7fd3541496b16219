#include "console/FoundFile.h"

namespace {

// What a file that was read holds, as Write says it after "the file ", and what it held, as
// Read says it after the missing or invalid text (nothing for a reply, which Read shows).
struct Words {
    const char* holds;
    const char* held;
};

Words WordsFor(ControlFile::Content content) {
    switch (content) {
    case ControlFile::Content::Reply:
        return {"holds a reply", ""};
    case ControlFile::Content::Request:
        return {"holds a request still waiting for its response", "the file held a request, not a reply"};
    case ControlFile::Content::Empty:
        return {"is empty", "the file was empty"};
    case ControlFile::Content::Other:
        break;
    }
    return {"holds neither a request nor a reply", "the file held neither a request nor a reply"};
}

} // namespace

FoundFile::FoundFile(const fw::Text& path, const fw::CarefulRead& read)
    : path_(path), refusal_(read.refusal) {
    if (read.bytes) content_ = ControlFile::ContentOf(*read.bytes);
    // Behind a linked folder lies no control file of the console's: the link is the reason.
    if (refusal_ != fw::ReadRefusal::LinkInPath) otherOwner_ = ControlFile::OtherOwner(path);
}

fw::Text FoundFile::Owner() const {
    if (!otherOwner_) return fw::Text("another user");
    return fw::Text("another user (") + ControlFile::UserName(*otherOwner_) + ")";
}

fw::Text FoundFile::WhyWriteLeavesIt() const {
    const fw::Text at = path_ + ": the file ";
    if (OthersEntry() || refusal_ == fw::ReadRefusal::WrongOwner) {
        // Read would read root's file but leave it; anyone else's it does not even read.
        if (content_)
            return at + "belongs to " + Owner() + " and " + WordsFor(*content_).holds + "; Read would " +
                   (*content_ == ControlFile::Content::Reply ? "show it and " : "") +
                   "leave it in place, for its owner to remove";
        return at + "belongs to " + Owner() +
               "; Read would leave it in place, for its owner to read or remove";
    }
    if (refusal_ == fw::ReadRefusal::Unreadable)
        return at + "cannot be read, by Read either: remove it, or make it readable (chmod u+r)";
    // Anything else of this user's that Read refuses (a link, a FIFO, a second name, a file
    // over the limit) is no request: the new one replaces it.
    if (!content_ || *content_ == ControlFile::Content::Reply) return fw::Text();
    const fw::Text holds = at + WordsFor(*content_).holds;
    // Read could not delete it either, and says so: Write does not send the user there for it.
    if (const int error = ControlFile::FolderWriteError(path_))
        return holds + "; Read would leave it in place: it cannot be removed (" + ControlFile::Reason(error) +
               ")";
    return holds + "; Read would delete it" +
           (*content_ == ControlFile::Content::Request ? " unanswered" : "");
}

fw::Text FoundFile::WhyNoReply() const {
    if (content_) return fw::Text(WordsFor(*content_).held);
    if (Missing()) return fw::Text();
    return fw::Text(fw::RefusalText(refusal_));
}

fw::Text FoundFile::WhyReadLeavesIt() const {
    if (!content_ || !OthersEntry()) return fw::Text();
    return path_ + ": the file stays in place: it belongs to " + Owner() + ", for its owner to remove";
}
