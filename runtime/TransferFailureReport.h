#pragma once
// While a keyword runs, every web request of it that gets no answer (the connection
// refused, a timeout, a body over its limit, a refused redirect) is reported as one line
// "<keyword>: <address>: <reason>", the address with its passwords masked, on standard
// error and in the debug log. The keyword's reply is not changed by it.
#include "framework/core/Text.h"
#include "kit/KitHttpClient.h"

class TransferFailureReport {
  public:
    explicit TransferFailureReport(const fw::Text& keyword);
    ~TransferFailureReport();
    TransferFailureReport(const TransferFailureReport&) = delete;
    TransferFailureReport& operator=(const TransferFailureReport&) = delete;

  private:
    KitHttpFailureReport outer_; // the report of the keyword that was running, if any
};
