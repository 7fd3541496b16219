// Reports of a control whose drawing failed.
#include "framework/core/Control.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Guard.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Window.h"
#include "view/ViewHelpers.h"

namespace ViewConst {

namespace {

// True from the moment a deferred report is scheduled until its box is dismissed.
bool gExceptionReportPending = false;

fw::Text ExceptionMessage(const fw::Control& control, const fw::Window& window) {
    return fw::Text("Exception in control ") + control.Name() + fw::Text(" in window ") + window.Title();
}

} // namespace

void ShowException(const fw::Control* control) {
    if (!control || !control->ParentWindow()) throw fw::NilObjectException();
    fw::MsgBox(ExceptionMessage(*control, *control->ParentWindow()));
}

void ShowExceptionLater(const fw::Control* control) {
    if (gExceptionReportPending || !control || !control->ParentWindow()) return;
    gExceptionReportPending = true;
    fw::Text message = ExceptionMessage(*control, *control->ParentWindow());
    fw::RunSoon([message] {
        struct ClearPending {
            ~ClearPending() { gExceptionReportPending = false; }
        } clear;
        fw::MsgBox(message);
    });
}

} // namespace ViewConst
