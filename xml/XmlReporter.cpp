#include "xml/XmlReporter.h"

#include "framework/core/MessageBox.h"
#include "framework/core/Replaceable.h"

namespace {

class MessageBoxReporter : public XmlReporter {
  public:
    void Report(const fw::Text& message) override { fw::MsgBox(message); }
};

MessageBoxReporter gMessageBoxReporter;
fw::Replaceable<XmlReporter> gReporter(gMessageBoxReporter);

} // namespace

XmlReporter* XmlReporter::Set(XmlReporter* reporter) {
    return gReporter.Set(reporter);
}

XmlReporter& XmlReporter::Current() {
    return gReporter.Current();
}

void xmlbytes::ReportError(const fw::Text& message) {
    gReporter.Current().Report(message);
}
