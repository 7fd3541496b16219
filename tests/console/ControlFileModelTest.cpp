// Write and Read against peers that put anything at the control file's path, checked after
// every step against a plain model of the file and of what the console says: random
// sequences from a seed printed at the start (FERROWIND_MODEL_SEED repeats one), for about
// two seconds (FERROWIND_MODEL_SECONDS runs longer). A difference prints the shortest
// sequence that still shows it, ready to paste as a table case. Run as root, the sequences
// are played twice: by a console of root's, and by a console of an ordinary user beside
// files of that user, of root and of a third user.
#include "console/ControlFile.h"
#include "framework/core/MessageBox.h"
#include "tests/console/ConsoleWindowFixture.h"
#include "tests/support/ShortestFailing.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
// The third user beside an ordinary console user (nobody): daemon.
constexpr uid_t kDaemon = 1;

enum class Step { Write, Read, Clear, PeerPuts, OtherUserPuts, RootPuts, PeerLinks, PeerFifo, PeerRemoves };
const char* const kStepNames[] = {"Write",    "Read",      "Clear",    "PeerPuts",   "OtherUserPuts",
                                  "RootPuts", "PeerLinks", "PeerFifo", "PeerRemoves"};

// Who the console runs as, and who the other user is.
struct Users {
    uid_t console, other;
};

struct Action {
    Step step;
    std::string text; // the request typed, or the bytes a peer puts
};

// The control file as a user sees it.
struct ModelFile {
    enum Kind { Regular, Link, Fifo } kind = Regular;
    std::string bytes;
    uid_t owner = 0;
    bool operator==(const ModelFile&) const = default;
};

// What the console shows after one step.
struct Seen {
    std::vector<std::string> said;
    std::string field;
    std::optional<ModelFile> file;
    bool operator==(const Seen&) const = default;
};

bool Starts(const std::string& bytes, const std::string& envelope) {
    if (bytes.size() < envelope.size()) return false;
    for (size_t i = 0; i < envelope.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(bytes[i])) != envelope[i]) return false;
    return true;
}

// The rule in its plainest form: one branch per thing that can stand at the path.
class Model {
  public:
    Model(std::string file, Users users) : path_(std::move(file)), users_(users) {}

    void Apply(const Action& a, std::vector<std::string>& said) {
        switch (a.step) {
        case Step::Write:
            return Write(a.text, said);
        case Step::Read:
            return Read(said);
        case Step::Clear:
            field_.clear();
            return;
        case Step::PeerPuts:
            file_ = ModelFile{ModelFile::Regular, a.text, users_.console};
            return;
        case Step::OtherUserPuts:
            file_ = ModelFile{ModelFile::Regular, a.text, users_.other};
            return;
        case Step::RootPuts:
            file_ = ModelFile{ModelFile::Regular, a.text, kRoot};
            return;
        case Step::PeerLinks:
            file_ = ModelFile{ModelFile::Link, "", users_.console};
            return;
        case Step::PeerFifo:
            file_ = ModelFile{ModelFile::Fifo, "", users_.console};
            return;
        case Step::PeerRemoves:
            file_.reset();
            return;
        }
    }
    Seen Now(std::vector<std::string> said) const { return {std::move(said), field_, file_}; }

  private:
    // What a regular file holds, as Write says it.
    static std::string Holds(const std::string& b) {
        if (Starts(b, "RESPONSE:")) return "holds a reply";
        if (b.empty()) return "is empty";
        if (Starts(b, "REQUEST:") || Starts(b, "POLLFORCOMMAND:"))
            return "holds a request still waiting for its response";
        return "holds neither a request nor a reply";
    }
    static std::string Owner(uid_t user) {
        return "another user (" + ControlFile::UserName(user).ToUTF8() + ")";
    }
    // Root's file beside an ordinary user: the runtime would take it, so it is read, but it
    // is not this user's to replace or remove.
    bool RootsForSomeoneElse() const { return file_ && file_->owner == kRoot && users_.console != kRoot; }
    bool Others() const { return file_ && file_->owner != users_.console && file_->owner != kRoot; }

    void Write(const std::string& request, std::vector<std::string>& said) {
        const std::string at = path_ + ": the file ";
        if (Others()) {
            said.push_back(at + "belongs to " + Owner(file_->owner) +
                           "; Read would leave it in place, for its owner to read or remove");
        } else if (RootsForSomeoneElse()) {
            const bool reply = Starts(file_->bytes, "RESPONSE:");
            said.push_back(at + "belongs to " + Owner(kRoot) + " and " + Holds(file_->bytes) +
                           "; Read would " + (reply ? "show it and " : "") +
                           "leave it in place, for its owner to remove");
        } else if (!file_ || file_->kind != ModelFile::Regular || Starts(file_->bytes, "RESPONSE:")) {
            file_ = ModelFile{ModelFile::Regular, "REQUEST:" + request, users_.console};
        } else if (file_->bytes.empty()) {
            said.push_back(at + "is empty; Read would delete it");
        } else if (Starts(file_->bytes, "REQUEST:") || Starts(file_->bytes, "POLLFORCOMMAND:")) {
            said.push_back(at +
                           "holds a request still waiting for its response; Read would delete it unanswered");
        } else {
            said.push_back(at + "holds neither a request nor a reply; Read would delete it");
        }
    }
    void Read(std::vector<std::string>& said) {
        const std::string invalid = ControlFile::kInvalidResponse + path_;
        if (!file_) {
            field_ = invalid;
        } else if (file_->kind == ModelFile::Link) {
            field_ = invalid + " (the file is a symbolic link)";
        } else if (file_->kind == ModelFile::Fifo) {
            field_ = invalid + " (the file is not a regular file)";
        } else if (Others()) {
            field_ = invalid + " (the file belongs to another user)";
        } else {
            const std::string& b = file_->bytes;
            if (Starts(b, "RESPONSE:"))
                field_ = b.substr(9);
            else if (b.empty())
                field_ = invalid + " (the file was empty)";
            else if (Starts(b, "REQUEST:") || Starts(b, "POLLFORCOMMAND:"))
                field_ = invalid + " (the file held a request, not a reply)";
            else
                field_ = invalid + " (the file held neither a request nor a reply)";
            if (RootsForSomeoneElse())
                said.push_back(path_ + ": the file stays in place: it belongs to " + Owner(kRoot) +
                               ", for its owner to remove");
            else
                file_.reset();
        }
    }

    std::string path_;
    Users users_;
    std::optional<ModelFile> file_;
    std::string field_;
};

class ControlFileModel : public ConsoleWindow {
  protected:
    void SetUp() override {
        ConsoleWindow::SetUp();
        linkTarget = other.Write("reply", "RESPONSE:through a link");
        // Anyone may put files in the folder, as in the shared folder, and reach it.
        chmod(shared.Path().c_str(), 01777);
        window->folder = shared.Path();
    }
    std::string ControlPath() const { return shared / "Control.data"; }
    void TearDown() override {
        if (geteuid() != realUser && seteuid(realUser) != 0) ADD_FAILURE() << "seteuid back";
        ConsoleWindow::TearDown();
    }

    // What is at the path now, as the model describes it.
    std::optional<ModelFile> OnDisk() const {
        struct stat st {};
        if (lstat(ControlPath().c_str(), &st) != 0) return std::nullopt;
        ModelFile f;
        f.owner = st.st_uid;
        if (S_ISLNK(st.st_mode))
            f.kind = ModelFile::Link;
        else if (S_ISFIFO(st.st_mode))
            f.kind = ModelFile::Fifo;
        else
            f.bytes = TempFolder::Read(ControlPath());
        return f;
    }

    // Peers act with the test's own rights and hand the entry to its owner.
    void HandOver(uid_t owner) {
        if (owner != geteuid() && lchown(ControlPath().c_str(), owner, owner) != 0) ADD_FAILURE() << "lchown";
    }

    void Put(const std::string& bytes, uid_t owner) {
        fs::remove(ControlPath());
        std::ofstream(ControlPath(), std::ios::binary) << bytes;
        HandOver(owner);
    }

    // The console's buttons, pressed with the console user's rights.
    void Press(fw::PushButton* button) {
        if (users.console != realUser && seteuid(users.console) != 0) ADD_FAILURE() << "seteuid";
        button->Push();
        if (geteuid() != realUser && seteuid(realUser) != 0) ADD_FAILURE() << "seteuid back";
    }

    void Do(const Action& a, std::vector<std::string>& said) {
        fw::RecordingPresenter recorder;
        switch (a.step) {
        case Step::Write:
            window->RequestMessageEdit()->SetText(fw::Text(a.text));
            Press(window->RequestBtn());
            break;
        case Step::Read:
            Press(window->ResponseBtn());
            break;
        case Step::Clear:
            Press(window->ClearResponseBtn());
            break;
        case Step::PeerPuts:
            Put(a.text, users.console);
            break;
        case Step::OtherUserPuts:
            Put(a.text, users.other);
            break;
        case Step::RootPuts:
            Put(a.text, kRoot);
            break;
        case Step::PeerLinks:
            fs::remove(ControlPath());
            fs::create_symlink(linkTarget, ControlPath());
            HandOver(users.console);
            break;
        case Step::PeerFifo:
            fs::remove(ControlPath());
            if (mkfifo(ControlPath().c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
            HandOver(users.console);
            break;
        case Step::PeerRemoves:
            fs::remove(ControlPath());
            break;
        }
        for (const fw::Text& m : recorder.messages)
            said.push_back(m.ToUTF8());
    }

    // Runs the actions from an empty folder and field; the index of the first step where the
    // console and the model differ, or -1.
    int FirstDifference(const std::vector<Action>& actions, std::string* how = nullptr) {
        fs::remove(ControlPath());
        window->ResponseMessageEdit()->SetText("");
        Model model(ControlPath(), users);
        for (size_t i = 0; i < actions.size(); ++i) {
            std::vector<std::string> said, expected;
            Do(actions[i], said);
            model.Apply(actions[i], expected);
            const Seen real{said, Response(), OnDisk()}, modelled = model.Now(expected);
            if (real != modelled || TempFolder::Read(linkTarget) != "RESPONSE:through a link") {
                if (how) *how = Describe("console", real) + Describe("model", modelled);
                return int(i);
            }
        }
        return -1;
    }

    static std::string Describe(const char* who, const Seen& s) {
        std::ostringstream out;
        out << who << ": field \"" << s.field << "\"";
        for (const std::string& m : s.said)
            out << ", said \"" << m << "\"";
        if (!s.file) out << ", no file\n";
        if (s.file)
            out << ", file kind " << s.file->kind << " owner " << s.file->owner << " \"" << s.file->bytes
                << "\"\n";
        return out.str();
    }

    static std::string AsCase(const std::vector<Action>& actions) {
        std::string out = "{";
        for (const Action& a : actions)
            out += std::string("{Step::") + kStepNames[int(a.step)] + ", \"" + a.text + "\"}, ";
        return out + "}";
    }

    // Runs random sequences for the time asked; fails with the shortest failing one.
    void RunRandomSequences(const char* who);

    TempFolder shared{"/tmp"}; // the control file's folder, which every user can reach
    TempFolder other;          // the link's target lives outside the shared folder
    std::string linkTarget;
    const uid_t realUser = geteuid();
    Users users{geteuid(), kNobody};
};

// Draws one action, edge values weighted up: the envelopes in either case, empty texts,
// texts that look like envelopes, and the same step again. Files of root and of another
// user need root to hand them over (chown).
Action Draw(std::mt19937& rng, bool root) {
    const std::string texts[] = {"",
                                 "RESPONSE:",
                                 "RESPONSE:hi",
                                 "response:lower",
                                 " RESPONSE:after a blank",
                                 "RESPONSE",
                                 "REQUEST:ECHO;peer",
                                 "request:x",
                                 "POLLFORCOMMAND:/tmp/p",
                                 "garbage",
                                 "RESPONSE:Grüße\n✓",
                                 std::string(4096, 'x'),
                                 std::string("RESPONSE:a\0b", 11),
                                 "\xA5\xFF odd bytes",
                                 "REQUEST:\xFF"};
    const std::string typed[] = {"", "ECHO;hello", "RESPONSE:typed", "Grüße;✓", std::string(4096, 'y')};
    const Step steps[] = {Step::Write,       Step::Read,          Step::Clear,
                          Step::PeerPuts,    Step::PeerLinks,     Step::PeerFifo,
                          Step::PeerRemoves, Step::OtherUserPuts, Step::RootPuts};
    auto pick = [&](const auto& list, size_t count) {
        return list[std::uniform_int_distribution<size_t>(0, count - 1)(rng)];
    };
    const Step step = pick(steps, std::size(steps) - (root ? 0 : 2));
    if (step == Step::Write) return {step, pick(typed, std::size(typed))};
    if (step == Step::PeerPuts || step == Step::OtherUserPuts || step == Step::RootPuts)
        return {step, pick(texts, std::size(texts))};
    return {step, ""};
}

TEST_F(ControlFileModel, WriteAndReadAgreeWithThePlainRuleAfterEveryStep) {
    RunRandomSequences(geteuid() == 0 ? "root" : "this user");
}

// An ordinary user's console beside files of its own, of root and of a third user: root's
// reply is read but stays, a third user's file is not read.
TEST_F(ControlFileModel, AnOrdinaryUsersConsoleAgreesWithThePlainRule) {
    if (geteuid() != 0) GTEST_SKIP() << "playing other users needs root";
    users = {kNobody, kDaemon};
    RunRandomSequences("nobody");
}

void ControlFileModel::RunRandomSequences(const char* who) {
    const char* seedText = std::getenv("FERROWIND_MODEL_SEED");
    const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
    const char* secondsText = std::getenv("FERROWIND_MODEL_SECONDS");
    const double seconds = secondsText ? std::strtod(secondsText, nullptr) : 2.0;
    std::printf("console of %s: seed %u (FERROWIND_MODEL_SEED repeats it)\n", who, seed);
    std::mt19937 rng(seed);
    const bool root = geteuid() == 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int sequences = 0;
    while (std::chrono::steady_clock::now() < end) {
        std::vector<Action> actions;
        for (int i = 0; i < 24; ++i)
            actions.push_back(i > 0 && rng() % 5 == 0 ? actions.back() : Draw(rng, root));
        ++sequences;
        if (FirstDifference(actions) < 0) continue;
        actions = ShortestFailing(actions, [&](const std::vector<Action>& a) { return FirstDifference(a); });
        std::string how;
        FirstDifference(actions, &how);
        FAIL() << who << ", seed " << seed << ": the console and the model differ after\n"
               << AsCase(actions) << "\n"
               << how;
    }
    std::printf("%d sequences of 24 steps agreed\n", sequences);
}

} // namespace
