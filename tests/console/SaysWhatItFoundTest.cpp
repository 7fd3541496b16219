// What Write and Read say about the file they find: what it holds, what Read would do with
// it, why a file stays. Cases with another owner, or with the console run as another user
// (root reads every file), need root: the console then runs in a child process that gives
// up root first.
#include "console/ControlFile.h"
#include "framework/core/MessageBox.h"
#include "tests/console/ConsoleWindowFixture.h"
#include "tests/support/ChildProcess.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr uid_t kNoName = 54321; // no entry in the user database
constexpr const char* kGone = "(no file)";

// Runs the step as the user: here when that is this process's user, otherwise in a child
// process that becomes that user; the lines the step returns come back through a pipe.
std::vector<std::string> AsUser(uid_t user, const std::function<std::vector<std::string>()>& step) {
    if (user == geteuid()) return step();
    const testsupport::ChildResult child = testsupport::RunInChild([&](int fd) {
        if (setgroups(0, nullptr) != 0 || setresgid(user, user, user) != 0 ||
            setresuid(user, user, user) != 0)
            return 2;
        std::string out;
        for (const std::string& line : step())
            out += line + '\x1e';
        return write(fd, out.data(), out.size()) == ssize_t(out.size()) ? 0 : 3;
    });
    if (!child.Succeeded()) return {"(the child failed)"};
    const std::string& in = child.output;
    std::vector<std::string> lines;
    for (size_t from = 0, end; (end = in.find('\x1e', from)) != std::string::npos; from = end + 1)
        lines.push_back(in.substr(from, end - from));
    return lines;
}

class SaysWhatItFound : public ConsoleWindow {
  protected:
    // One press of the button as the user: the messages it showed, then the response field.
    std::vector<std::string> Press(uid_t user, fw::PushButton* button) {
        return AsUser(user, [&] {
            fw::RecordingPresenter recorder;
            window->ResponseMessageEdit()->SetText("earlier");
            button->Push();
            std::vector<std::string> seen;
            for (const fw::Text& said : recorder.messages)
                seen.push_back("said: " + said.ToUTF8());
            seen.push_back("shown: " + Response());
            return seen;
        });
    }
};

struct Case {
    const char* what;
    std::string bytes;
    std::optional<uid_t> owner; // none: the console's own user
    mode_t mode;
    uid_t console;      // the user the console runs as
    mode_t folderMode;  // the shared folder's mode (root's folder)
    std::string wrote;  // Write's message after "<file>: " (empty: none, the request is written)
    std::string shown;  // Read's response field; "(...)": the missing or invalid text and that reason
    std::string stayed; // Read's message after "<file>: " (empty: none)
    bool stays;         // the file is still there after Read
};

TEST_F(SaysWhatItFound, WriteAndReadSayWhatTheFileHoldsAndWhyItStays) {
    const uid_t me = geteuid();
    const std::string root = ControlFile::UserName(0).ToUTF8();
    const std::string nobody = ControlFile::UserName(kNobody).ToUTF8();
    const std::string waits =
        "the file holds a request still waiting for its response; Read would delete it unanswered";
    const std::string heldRequest = "(the file held a request, not a reply)";
    const std::string rootsFile = "the file belongs to another user (" + root + ")";
    const std::string rootKeeps =
        "the file stays in place: it belongs to another user (" + root + "), for its owner to remove";
    const std::string othersKeep = "; Read would leave it in place, for its owner to read or remove";
    // clang-format off
    const Case cases[] = {
        {"a request of one's own", "REQUEST:ECHO;peer", {}, 0600, me, 01777, waits, heldRequest, "", false},
        {"a poll request", "pollforcommand:/tmp/poll", {}, 0600, me, 01777, waits, heldRequest, "", false},
        {"an empty file", "", {}, 0600, me, 01777,
         "the file is empty; Read would delete it", "(the file was empty)", "", false},
        {"neither a request nor a reply", " RESPONSE:after a blank", {}, 0600, me, 01777,
         "the file holds neither a request nor a reply; Read would delete it",
         "(the file held neither a request nor a reply)", "", false},
        {"a reply of one's own", "RESPONSE:mine", {}, 0600, me, 01777, "", "mine", "", false},
        {"a request at the size limit", "REQUEST:" + std::string(ControlFile::kMaxBytes - 8, 'x'), {}, 0600, me, 01777, waits, heldRequest, "", false},
        {"a request one byte past it: no request, Write replaces it", "REQUEST:" + std::string(ControlFile::kMaxBytes - 7, 'x'), {}, 0600, me, 01777, "", "(the file is too large)", "", true},
        {"a mode-000 file of one's own", "REQUEST:ECHO;locked", {}, 0000, kNobody, 01777,
         "the file cannot be read, by Read either: remove it, or make it readable (chmod u+r)",
         "(the file cannot be read)", "", true},
        {"root's reply, readable by all", "RESPONSE:root's", 0, 0644, kNobody, 01777,
         rootsFile + " and holds a reply; Read would show it and leave it in place, for its owner to remove",
         "root's", rootKeeps, true},
        {"root's request, readable by all", "REQUEST:ECHO;root's", 0, 0644, kNobody, 01777,
         rootsFile + " and holds a request still waiting for its response; Read would leave it in place, for its owner to remove",
         heldRequest, rootKeeps, true},
        {"root's file that only root reads", "RESPONSE:root's secret", 0, 0600, kNobody, 01777,
         rootsFile + othersKeep, "(the file cannot be read)", "", true},
        {"another user's reply, the console run as root", "RESPONSE:nobody's", kNobody, 0644, 0, 01777,
         "the file belongs to another user (" + nobody + ")" + othersKeep, "(the file belongs to another user)", "", true},
        {"an owner without a login name", "REQUEST:ECHO;orphan", kNoName, 0644, 0, 01777,
         "the file belongs to another user (uid 54321)" + othersKeep, "(the file belongs to another user)", "", true},
        {"a shared folder one cannot search", "RESPONSE:hidden", 0, 0644, kNobody, 0700,
         "Permission denied", "earlier", "Permission denied", true},
        {"a request of one's own in a folder one cannot write", "REQUEST:ECHO;stuck", {}, 0644, kNobody, 0755,
         "the file holds a request still waiting for its response; Read would leave it in place: it cannot be removed (Permission denied)",
         heldRequest, std::string(ControlFile::kCannotRemove) + " (Permission denied)", true},
        {"a reply of one's own in a folder one cannot write", "RESPONSE:kept", {}, 0644, kNobody, 0755,
         "Permission denied", "kept", std::string(ControlFile::kCannotRemove) + " (Permission denied)", true},
    };
    // clang-format on
    fs::permissions(temp.Path(), fs::perms(0755)); // the child process reaches the folder inside
    window->folder = temp / "ticket";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (me != 0 && (c.console != me || (c.owner && *c.owner != me))) continue; // needs root
        const std::string file = window->folder + "/Control.data";
        const auto make = [&] {
            fs::remove_all(window->folder);
            fs::create_directory(window->folder);
            fs::permissions(window->folder, fs::perms(c.folderMode));
            std::ofstream(file, std::ios::binary) << c.bytes;
            const uid_t owner = c.owner.value_or(c.console);
            ASSERT_EQ(chown(file.c_str(), owner, owner), 0);
            ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        };
        const std::string invalid = std::string(ControlFile::kInvalidResponse) + file;
        const std::string shown = c.shown.starts_with("(") ? invalid + " " + c.shown : c.shown;

        make();
        window->RequestMessageEdit()->SetText("ECHO;mine");
        std::vector<std::string> wrote;
        if (!c.wrote.empty()) wrote.push_back("said: " + file + ": " + c.wrote);
        wrote.push_back("shown: earlier");
        EXPECT_EQ(Press(c.console, window->RequestBtn()), wrote) << "Write";
        EXPECT_EQ(TempFolder::Read(file), c.wrote.empty() ? "REQUEST:ECHO;mine" : c.bytes) << "Write";

        make();
        std::vector<std::string> read;
        if (!c.stayed.empty()) read.push_back("said: " + file + ": " + c.stayed);
        read.push_back("shown: " + shown);
        EXPECT_EQ(Press(c.console, window->ResponseBtn()), read) << "Read";
        EXPECT_EQ(TempFolder::Exists(file) ? TempFolder::Read(file) : kGone, c.stays ? c.bytes : kGone)
            << "Read";
        if (c.stays) {
            EXPECT_EQ(Press(c.console, window->ResponseBtn()), read) << "a second Read says it again";
        }
    }
}

} // namespace
