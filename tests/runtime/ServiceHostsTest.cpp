// The largest cloud download from the settings: a plain decimal byte count, or the default
// with a word on standard error.
#include "runtime/services/ServiceHosts.h"
#include "framework/core/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int64_t kDefault = int64_t(1) << 30;

TEST(ServiceHosts, CloudDownloadMaxBytesTakesOnlyAPlainDecimalByteCount) {
    const struct {
        std::string value;
        int64_t bytes;
        bool reported;
    } cases[] = {
        {"", kDefault, false},
        {"1048576", 1048576, false},
        {" 1048576 ", 1048576, false},
        {"0", 0, false},
        {std::string(22, '0') + "1048576", 1048576, false}, // leading zeros do not change the count
        {"9223372036854775807", INT64_MAX, false},
        {"1048576abc", kDefault, true},
        {"-1", kDefault, true},
        {"+5", kDefault, true},
        {"abc", kDefault, true},
        {"1e6", kDefault, true},
        {"1 048 576", kDefault, true},
        {"9223372036854775808", kDefault, true}, // beyond 64 bits
    };
    fw::Settings& settings = fw::Settings::Program();
    const fw::Text before = settings.Get("CloudDownloadMaxBytes", fw::Text());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        settings.Set("CloudDownloadMaxBytes", fw::Text(c.value));
        testing::internal::CaptureStderr();
        EXPECT_EQ(ServiceHosts::CloudDownloadMaxBytes(), c.bytes);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string trimmed = fw::Text(c.value).Trim().ToUTF8();
        EXPECT_EQ(err, c.reported ? "TernvaleRT: CloudDownloadMaxBytes: \"" + trimmed +
                                        "\" is not a plain decimal byte count; the default of 1073741824 "
                                        "bytes is used\n"
                                  : std::string());
    }
    settings.Set("CloudDownloadMaxBytes", before);
}

} // namespace
