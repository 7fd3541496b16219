#pragma once
// The request as the debug log shows it: secrets replaced by a run of asterisks.
#include "framework/core/Text.h"

namespace Commands {

// Masks, after an optional "DEBUG;" prefix, the scrambled key of a key-carrying request,
// the password (field 5) of "EMAILREAD" and the password (field 3) of the cloud keywords.
// Everything else stays as it came.
fw::Text RequestForLog(const fw::Text& request);
// The reply as the debug log shows it: a mailbox reply keeps only its status word, so that
// mail contents stay out of the log; other replies stay as they are.
fw::Text ResponseForLog(const fw::Text& request, const fw::Text& reply);

} // namespace Commands
