#pragma once
// The runtime's network services, as the channel keywords call them.
#include "framework/core/Text.h"
#include <cstdint>

namespace Commands {

// The caller's public IP address from the vendor's web service; "FAILED" when none came.
fw::Text DoPublicIP(int64_t timeoutSeconds);
// Reads a mailbox through the vendor's web service; six parts joined by the separator.
fw::Text DoEmailRead(const fw::Text& host, const fw::Text& port, const fw::Text& user,
                     const fw::Text& password, const fw::Text& type, const fw::Text& ssl,
                     const fw::Text& format, const fw::Text& separator);
// Shows the feedback form modally (or opens the URL, or nothing, as the action says).
void DoFeedback(const fw::Text& title, const fw::Text& action, const fw::Text& url, const fw::Text& email,
                const fw::Text& fieldNames, const fw::Text& sn);
// The values of the wanted names (separated by ";") from "Settings.data" in the folder of
// the document path; the empty text when there is no document path.
fw::Text DoSettingsFields(const fw::Text& documentPath, const fw::Text& names);
// Cloud file sharing.
fw::Text DoCloudSharing(const fw::Text& cloudID, const fw::Text& password);
fw::Text DoCloudDownload(const fw::Text& cloudID, const fw::Text& password, const fw::Text& localPath);
fw::Text DoCloudUpload(const fw::Text& cloudID, const fw::Text& password, const fw::Text& localPath);
fw::Text DoCloudDelete(const fw::Text& cloudID, const fw::Text& password, const fw::Text& cloudFileName);
// Sends the bytes in data to the folder under the name (in parts when large) and gives the
// answer; data then holds their hexadecimal form.
fw::Text DoCloudUploadFile(const fw::Text& cloudID, const fw::Text& password, const fw::Text& name,
                           fw::Text& data);

} // namespace Commands

namespace TicketModule {

// The current GMT time as seconds since 1904-01-01 00:00:00, from the vendor's time
// service; 0 when none was obtained.
int64_t GetInternetTime(int64_t timeoutSeconds);
// The seconds plus the local time zone's current offset from GMT (truncated toward zero).
int64_t GMTtoLocalRawSeconds(int64_t seconds);
// The seconds less that offset.
int64_t LocalToGMTRawSeconds(int64_t seconds);

} // namespace TicketModule
