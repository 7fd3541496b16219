/*
 * Installs a keyword's failure report on construction and puts back the one it replaced on
 * destruction, so nested keywords restore each other's reports in turn.
 */
#include "runtime/TransferFailureReport.h"

#include "runtime/ProblemReport.h"
#include "runtime/SecretFields.h"

TransferFailureReport::TransferFailureReport(const fw::Text& keyword) {
    outer_ = KitHttpClient::SetFailureReport([keyword](const fw::Text& url, const fw::Text& reason) {
        ReportProblem(keyword + fw::Text(": ") + SecretFields::MaskUrl(url) + fw::Text(": ") + reason);
    });
}

TransferFailureReport::~TransferFailureReport() {
    KitHttpClient::SetFailureReport(std::move(outer_));
}
