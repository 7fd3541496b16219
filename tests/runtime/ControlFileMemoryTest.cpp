// Memory running out at any point of reading and answering a control-file request: the request
// is answered (its reply, or "FAILED"), or left in its file with a message; it is never lost and
// nothing escapes.
#include "runtime/CarrierFile.h"
#include "runtime/RuntimeLife.h"
#include "tests/grid/AllocationFailure.h"
#include "tests/kit/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace {

bool Says(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST(ControlFileMemory, EveryFailedAllocationEndsInAReplyOrARequestLeftWithAMessage) {
    RuntimeLife::Shared().SetKeepRunning(true); // an answer leaves the run going
    TempFolder folder;
    const std::string path = folder / "Control.data";
    const fw::Text file(path);
    // Bytes that are not UTF-8 are converted too; blanks around the request are trimmed.
    const std::string echoed = "long enough to be copied \xA5 " + std::string(200, 'x');
    const std::string request = "REQUEST: ECHO;" + echoed + " ";
    const std::string reply = "RESPONSE:" + fw::Text(echoed, fw::Encoding::MacRoman).ToUTF8();
    int answered = 0, failed = 0, left = 0;
    for (int64_t n = 0;; ++n) {
        folder.Write("Control.data", request);
        chmod(path.c_str(), 0600);
        kittest::LogCapture log;
        testing::internal::CaptureStderr();
        gridtest::FailAllocationAfter(n);
        EXPECT_NO_THROW({
            if (auto taken = CarrierFile::Take(file); taken && taken->request)
                CarrierFile::Answer(file, std::move(taken->text));
        }) << "allocation "
           << n;
        const bool hit = gridtest::AllocationFailed();
        gridtest::FailAllocationAfter(-1);
        testing::internal::GetCapturedStderr();
        const std::vector<std::string> lines = log.Lines();
        const std::string now = TempFolder::Exists(path) ? TempFolder::Read(path) : "(no file)";
        if (now == reply) {
            ++answered;
        } else if (now == "RESPONSE:FAILED") {
            ++failed;
            EXPECT_TRUE(Says(lines, "std::bad_alloc")) << "allocation " << n << ": a FAILED reply says why";
        } else if (now == request) {
            ++left;
            EXPECT_TRUE(Says(lines, ": the request is left in place: std::bad_alloc")) << "allocation " << n;
        } else {
            ADD_FAILURE() << "allocation " << n << " failing leaves the control file holding " << now;
        }
        if (!hit) break;
        ASSERT_LT(n, 100000) << "the allocations never end";
    }
    EXPECT_GT(left, 0) << "a failure while the request is read leaves it in its file";
    EXPECT_GT(failed, 0) << "a failure once the request was taken answers FAILED";
    EXPECT_GT(answered, 0);
    RuntimeLife::Shared().SetKeepRunning(false);
}

// Waits (at most 20 s) until the file's last change is older than any file system's time
// granularity, so that a look may trust that the file stays as it is.
bool WaitUntilSettled(const std::string& path) {
    const auto limit = std::chrono::system_clock::now() + std::chrono::seconds(20);
    for (;;) {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) return false;
        const auto changed = std::chrono::system_clock::time_point(std::chrono::seconds(st.st_ctim.tv_sec));
        const auto now = std::chrono::system_clock::now();
        if (now - changed > std::chrono::seconds(3)) return true;
        if (now > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Memory running out at any point of reading the local control file leaves its request in
// place, and the next look reads it again however long the file has stayed as it is: a look
// that could not carry a request is not taken for one that did.
TEST(ControlFileMemory, ALocalRequestLeftInPlaceIsReadAgainAtTheNextLook) {
    TempFolder folder;
    // A byte that is not UTF-8, so that taking the text as UTF-8 converts it (and allocates).
    const std::string path = folder.Write("ternvalecontrol.txt", "REQUESTFILE:ECHO;caf\xE9");
    const fw::Text file(path);
    ASSERT_TRUE(WaitUntilSettled(path));
    int left = 0;
    for (int64_t n = 0;; ++n) {
        testing::internal::CaptureStderr();
        gridtest::FailAllocationAfter(n);
        std::optional<fw::Text> looked;
        EXPECT_NO_THROW(looked = CarrierFile::ReadLocal(file)) << "allocation " << n;
        const bool hit = gridtest::AllocationFailed();
        gridtest::FailAllocationAfter(-1);
        testing::internal::GetCapturedStderr();
        if (!looked) ++left;
        const std::optional<fw::Text> again = CarrierFile::ReadLocal(file);
        ASSERT_TRUE(again) << "allocation " << n << ": the request is read again at the next look";
        EXPECT_EQ(again->ToUTF8(), "REQUESTFILE:ECHO;caf\xC3\x88") << "allocation " << n;
        if (!hit) break;
        ASSERT_LT(n, 100000) << "the allocations never end";
    }
    EXPECT_GT(left, 0) << "a failure while the file is read leaves the request unread";
}

} // namespace
