// Placeholders for the runtime's network services until they are built: every service
// answers "FAILED", the internet time is never obtained, and the feedback form is not
// available (the dispatcher answers its request "FAILED").
#include "runtime/services/NetworkServices.h"

#include "framework/core/Date.h"

#include <cmath>
#include <stdexcept>

namespace Commands {
namespace {

const fw::Text kFailed("FAILED");

} // namespace

fw::Text DoPublicIP(int64_t) {
    return kFailed;
}

fw::Text DoEmailRead(const fw::Text&, const fw::Text&, const fw::Text&, const fw::Text&, const fw::Text&,
                     const fw::Text&, const fw::Text&, const fw::Text&) {
    return kFailed;
}

void DoFeedback(const fw::Text&, const fw::Text&, const fw::Text&, const fw::Text&, const fw::Text&,
                const fw::Text&) {
    throw std::runtime_error("the feedback form is not available");
}

fw::Text DoSettingsFields(const fw::Text&) {
    return kFailed;
}

fw::Text DoCloudSharing(const fw::Text&, const fw::Text&) {
    return kFailed;
}

fw::Text DoCloudDownload(const fw::Text&, const fw::Text&, const fw::Text&) {
    return kFailed;
}

fw::Text DoCloudUpload(const fw::Text&, const fw::Text&, const fw::Text&) {
    return kFailed;
}

fw::Text DoCloudDelete(const fw::Text&, const fw::Text&, const fw::Text&) {
    return kFailed;
}

} // namespace Commands

namespace TicketModule {

int64_t GetInternetTime(int64_t) {
    return 0;
}

int64_t GMTtoLocalRawSeconds(int64_t seconds) {
    return seconds + static_cast<int64_t>(std::llround(fw::Date::GMTOffset() * 3600));
}

} // namespace TicketModule
