// Placeholder for the feedback form until it is built: the form is not available, so the
// dispatcher answers its request "FAILED".
#include "runtime/services/NetworkServices.h"

#include <stdexcept>

namespace Commands {

void DoFeedback(const fw::Text&, const fw::Text&, const fw::Text&, const fw::Text&, const fw::Text&,
                const fw::Text&) {
    throw std::runtime_error("the feedback form is not available");
}

} // namespace Commands
