#pragma once
// The shared data folder that holds the channel's "Control.data": "/var/ticket" by
// default (created on demand with administrator rights), or the folder named in
// "SharedTicketPath.data" beside the runtime.
#include "framework/core/Text.h"

namespace TicketModule {

// The shared data folder's path without a trailing "/", or empty when there is none.
// May ask for the administrator password (and show "Invalid Password") when "/var"
// exists and "/var/ticket" does not. Nothing is cached.
fw::Text DefaultTicketPath();
// Always "/var".
fw::Text DefaultTicketPathExpected();
// The override path from "SharedTicketPath.data" (a trailing line end dropped), or
// "FAILED" when the file does not exist.
fw::Text SharedTicketPathGet();
// Creates "/var/ticket" with administrator rights and opens it to all users.
// "SUCCESS", "FAILED", or empty when no password was given (the runtime then quits).
// An empty password asks for it in the password prompt ("FAILED" without a display).
fw::Text InitLinuxFolders(const fw::Text& password);

} // namespace TicketModule
