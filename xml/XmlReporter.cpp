/*
 * Routes xmlbytes::ReportError to the reporter Current returns; BuiltIn supplies one that shows
 * each message in a message box.
 */
#include "xml/XmlReporter.h"

#include "framework/core/MessageBox.h"

namespace {

class MessageBoxReporter : public XmlReporter {
  public:
    void Report(const fw::Text& message) override { fw::MsgBox(message); }
};

} // namespace

XmlReporter& XmlReporter::BuiltIn() {
    static MessageBoxReporter reporter;
    return reporter;
}

void xmlbytes::ReportError(const fw::Text& message) {
    XmlReporter::Current().Report(message);
}
