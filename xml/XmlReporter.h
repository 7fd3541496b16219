#pragma once
// How the XML library reports an error to the user. The built-in reporter shows the message in
// a plain message box; a test installs one of its own (RecordingXmlReporter) so that it never
// waits on a box. Set installs a reporter (null: the message box again) and returns the
// previous one.
#include "framework/core/Replaceable.h"
#include "framework/core/Text.h"

class XmlReporter : public fw::Replaceable<XmlReporter> {
  public:
    virtual ~XmlReporter() = default;
    // Returns once the user has seen the message (at once for a reporter that shows nothing).
    virtual void Report(const fw::Text& message) = 0;

    // The message box reporter.
    static XmlReporter& BuiltIn();
};

namespace xmlbytes {
// Reports the message through the current reporter.
void ReportError(const fw::Text& message);
} // namespace xmlbytes
