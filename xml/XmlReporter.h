#pragma once
// How the XML library reports an error to the user. The default reporter shows the message in
// a plain message box; a test installs one of its own (RecordingXmlReporter) so that it never
// waits on a box.
#include "framework/core/Text.h"

class XmlReporter {
  public:
    virtual ~XmlReporter() = default;
    // Returns once the user has seen the message (at once for a reporter that shows nothing).
    virtual void Report(const fw::Text& message) = 0;

    // Installs a reporter (null: the message box again); returns the previous one.
    static XmlReporter* Set(XmlReporter* reporter);
    static XmlReporter& Current();
};

namespace xmlbytes {
// Reports the message through the current reporter.
void ReportError(const fw::Text& message);
} // namespace xmlbytes
