#include "runtime/RuntimeLife.h"
#include "runtime/CarrierScan.h"

namespace {
// Marks a scan as running for its length, and as over on every way out.
class ScanHold {
  public:
    explicit ScanHold(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScanHold() { flag_ = false; }
    ScanHold(const ScanHold&) = delete;
    ScanHold& operator=(const ScanHold&) = delete;

  private:
    bool& flag_;
};
} // namespace

RuntimeLife& RuntimeLife::Shared() {
    static RuntimeLife life;
    return life;
}

void RuntimeLife::Reset() {
    keepRunning_ = false;
    finishing_ = false;
    polling_ = false;
    pollPath_ = fw::Text();
}

void RuntimeLife::StartPolling(const fw::Text& path) {
    pollPath_ = path;
    polling_ = true;
}

void RuntimeLife::ScanCarriers() {
    if (!scansAllowed_ || scanning_) return;
    ScanHold hold(scanning_);
    CarrierScan().Run();
}
