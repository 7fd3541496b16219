#pragma once
// An XML reporter for tests: keeps the messages instead of showing them. Installs itself while
// it lives.
#include "xml/XmlReporter.h"

#include <vector>

class RecordingXmlReporter : public XmlReporter {
  public:
    RecordingXmlReporter() : previous_(XmlReporter::Set(this)) {}
    ~RecordingXmlReporter() override { XmlReporter::Set(previous_); }
    RecordingXmlReporter(const RecordingXmlReporter&) = delete;
    RecordingXmlReporter& operator=(const RecordingXmlReporter&) = delete;

    void Report(const fw::Text& message) override { messages.push_back(message); }

    std::vector<fw::Text> messages;

  private:
    XmlReporter* previous_;
};
