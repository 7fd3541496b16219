// Fuzz target for the XML writers against the reader: the input's first choice picks the case,
// and its bytes are the choices of the model test's generators (tests/xml/RoundTripModel.h,
// tests/xml/DocumentModel.h):
//   a tree built through the public node operations,
//   a generated document read from its text, which must read as the model says,
//   the rest of the input itself read as a document.
// Every writer writes what was built or read in every line-end mode, with deflated names off
// and on, and the writer's own reader reads it back. A tree written without the write error flag
// that reads back other than the model says, or a refused write that the model says must
// succeed, is a finding.
#include "tests/fuzz/FuzzSilence.h"
#include "tests/fuzz/FuzzTables.h"
#include "tests/xml/DocumentModel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Takes the choices from the input, one or more bytes each; 0 once the input is used up.
class InputChoices : public xmlroundtrip::Choices {
  public:
    InputChoices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t Below(uint64_t bound) override {
        if (bound <= 1) return 0;
        uint64_t value = 0;
        for (uint64_t span = 1; span < bound && at_ < size_; span <<= 8)
            value = (value << 8) | data_[at_++];
        return value % bound;
    }
    // The bytes not taken yet.
    std::string Rest() const { return std::string(reinterpret_cast<const char*>(data_) + at_, size_ - at_); }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

[[noreturn]] void Finding(const std::string& problem, const std::string& asCase) {
    std::fprintf(stderr, "%s\nas a table case:\n%s\n", problem.c_str(), asCase.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceMessages();
    InputChoices choices(data, size);
    switch (choices.Below(3)) {
    case 0: {
        const std::vector<xmlroundtrip::Step> steps = xmlroundtrip::Generate(choices);
        const std::string problem = xmlroundtrip::Check(steps);
        if (!problem.empty()) Finding(problem, xmlroundtrip::AsTestCase(steps));
        break;
    }
    case 1: {
        const xmlroundtrip::Document doc = xmlroundtrip::GenerateDocument(choices);
        const std::string problem = xmlroundtrip::CheckDocument(doc);
        if (!problem.empty()) Finding(problem, xmlroundtrip::Quoted(xmlroundtrip::Render(doc)));
        break;
    }
    default: {
        const std::string text = choices.Rest();
        const std::string problem = xmlroundtrip::CheckText(text);
        if (!problem.empty()) Finding(problem, xmlroundtrip::Quoted(text));
        break;
    }
    }
    fuzzsupport::ReleaseNameTable();
    return 0;
}
