// Write and Read against peers that put anything at the control file's path, checked after
// every step against a plain model of the file and of what the console says: random
// sequences from a seed printed at the start (FERROWIND_MODEL_SEED repeats one), for about
// two seconds (FERROWIND_MODEL_SECONDS runs longer). A difference prints the shortest
// sequence that still shows it, ready to paste as a table case.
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

constexpr uid_t kNobody = 65534;

enum class Step { Write, Read, Clear, PeerPuts, OtherUserPuts, PeerLinks, PeerFifo, PeerRemoves };
const char* const kStepNames[] = {"Write",         "Read",      "Clear",    "PeerPuts",
                                  "OtherUserPuts", "PeerLinks", "PeerFifo", "PeerRemoves"};

struct Action {
    Step step;
    std::string text; // the request typed, or the bytes a peer puts
};

// The control file as a user sees it.
struct ModelFile {
    enum Kind { Regular, Link, Fifo } kind = Regular;
    std::string bytes;
    bool others = false; // another user's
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
    explicit Model(std::string file) : path_(std::move(file)) {}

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
            file_ = ModelFile{ModelFile::Regular, a.text, false};
            return;
        case Step::OtherUserPuts:
            file_ = ModelFile{ModelFile::Regular, a.text, true};
            return;
        case Step::PeerLinks:
            file_ = ModelFile{ModelFile::Link, "", false};
            return;
        case Step::PeerFifo:
            file_ = ModelFile{ModelFile::Fifo, "", false};
            return;
        case Step::PeerRemoves:
            file_.reset();
            return;
        }
    }
    Seen Now(std::vector<std::string> said) const { return {std::move(said), field_, file_}; }

  private:
    void Write(const std::string& request, std::vector<std::string>& said) {
        const std::string at = path_ + ": the file ";
        if (file_ && file_->others) {
            said.push_back(at + "belongs to another user (" + ControlFile::UserName(kNobody).ToUTF8() +
                           "); Read would leave it in place, for its owner to read or remove");
        } else if (!file_ || file_->kind != ModelFile::Regular || Starts(file_->bytes, "RESPONSE:")) {
            file_ = ModelFile{ModelFile::Regular, "REQUEST:" + request, false};
        } else if (file_->bytes.empty()) {
            said.push_back(at + "is empty; Read would delete it");
        } else if (Starts(file_->bytes, "REQUEST:") || Starts(file_->bytes, "POLLFORCOMMAND:")) {
            said.push_back(at +
                           "holds a request still waiting for its response; Read would delete it unanswered");
        } else {
            said.push_back(at + "holds neither a request nor a reply; Read would delete it");
        }
    }
    void Read(std::vector<std::string>&) {
        const std::string invalid = ControlFile::kInvalidResponse + path_;
        if (!file_) {
            field_ = invalid;
        } else if (file_->kind == ModelFile::Link) {
            field_ = invalid + " (the file is a symbolic link)";
        } else if (file_->kind == ModelFile::Fifo) {
            field_ = invalid + " (the file is not a regular file)";
        } else if (file_->others) {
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
            file_.reset();
        }
    }

    std::string path_;
    std::optional<ModelFile> file_;
    std::string field_;
};

class ControlFileModel : public ConsoleWindow {
  protected:
    void SetUp() override {
        ConsoleWindow::SetUp();
        linkTarget = other.Write("reply", "RESPONSE:through a link");
    }

    // What is at the path now, as the model describes it.
    std::optional<ModelFile> OnDisk() const {
        struct stat st {};
        if (lstat(ControlPath().c_str(), &st) != 0) return std::nullopt;
        ModelFile f;
        f.others = st.st_uid != geteuid();
        if (S_ISLNK(st.st_mode))
            f.kind = ModelFile::Link;
        else if (S_ISFIFO(st.st_mode))
            f.kind = ModelFile::Fifo;
        else
            f.bytes = TempFolder::Read(ControlPath());
        return f;
    }

    void Put(const std::string& bytes, uid_t owner) {
        fs::remove(ControlPath());
        std::ofstream(ControlPath(), std::ios::binary) << bytes;
        if (owner != geteuid() && chown(ControlPath().c_str(), owner, owner) != 0) ADD_FAILURE() << "chown";
    }

    void Do(const Action& a, std::vector<std::string>& said) {
        fw::RecordingPresenter recorder;
        switch (a.step) {
        case Step::Write:
            window->RequestMessageEdit()->SetText(fw::Text(a.text));
            window->RequestBtn()->Push();
            break;
        case Step::Read:
            window->ResponseBtn()->Push();
            break;
        case Step::Clear:
            window->ClearResponseBtn()->Push();
            break;
        case Step::PeerPuts:
            Put(a.text, geteuid());
            break;
        case Step::OtherUserPuts:
            Put(a.text, kNobody);
            break;
        case Step::PeerLinks:
            fs::remove(ControlPath());
            fs::create_symlink(linkTarget, ControlPath());
            break;
        case Step::PeerFifo:
            fs::remove(ControlPath());
            if (mkfifo(ControlPath().c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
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
        Model model(ControlPath());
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
            out << ", file kind " << s.file->kind << " others " << s.file->others << " \"" << s.file->bytes
                << "\"\n";
        return out.str();
    }

    static std::string AsCase(const std::vector<Action>& actions) {
        std::string out = "{";
        for (const Action& a : actions)
            out += std::string("{Step::") + kStepNames[int(a.step)] + ", \"" + a.text + "\"}, ";
        return out + "}";
    }

    TempFolder other; // the link's target lives outside the shared folder
    std::string linkTarget;
};

// Draws one action, edge values weighted up: the envelopes in either case, empty texts,
// texts that look like envelopes, and the same step again.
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
    // Another user's file needs root to hand it over (chown).
    const Step steps[] = {Step::Write,     Step::Read,     Step::Clear,       Step::PeerPuts,
                          Step::PeerLinks, Step::PeerFifo, Step::PeerRemoves, Step::OtherUserPuts};
    auto pick = [&](const auto& list, size_t count) {
        return list[std::uniform_int_distribution<size_t>(0, count - 1)(rng)];
    };
    const Step step = pick(steps, std::size(steps) - (root ? 0 : 1));
    if (step == Step::Write) return {step, pick(typed, std::size(typed))};
    if (step == Step::PeerPuts || step == Step::OtherUserPuts) return {step, pick(texts, std::size(texts))};
    return {step, ""};
}

TEST_F(ControlFileModel, WriteAndReadAgreeWithThePlainRuleAfterEveryStep) {
    const char* seedText = std::getenv("FERROWIND_MODEL_SEED");
    const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
    const char* secondsText = std::getenv("FERROWIND_MODEL_SECONDS");
    const double seconds = secondsText ? std::strtod(secondsText, nullptr) : 2.0;
    std::printf("seed %u (FERROWIND_MODEL_SEED repeats it)\n", seed);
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
        FAIL() << "seed " << seed << ": the console and the model differ after\n"
               << AsCase(actions) << "\n"
               << how;
    }
    std::printf("%d sequences of 24 steps agreed\n", sequences);
}

} // namespace
