// Fuzz target for the XML writers against the reader: the input's bytes are the choices of the
// model test's generator (tests/xml/RoundTripModel.h), which builds a tree through the public
// node operations; every writer writes it in every line-end mode, with deflated names off and
// on, and the writer's own reader reads it back. A tree written without the write error flag
// that reads back other than the model says is a finding.
#include "tests/fuzz/FuzzSilence.h"
#include "tests/xml/RoundTripModel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceMessages();
    InputChoices choices(data, size);
    const std::vector<xmlroundtrip::Step> steps = xmlroundtrip::Generate(choices);
    const std::string problem = xmlroundtrip::Check(steps);
    if (problem.empty()) return 0;
    std::fprintf(stderr, "%s\nas a table case:\n%s\n", problem.c_str(),
                 xmlroundtrip::AsTestCase(steps).c_str());
    std::abort();
}
