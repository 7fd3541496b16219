#include "tools/common/ToolMessage.h"

#include "framework/core/Application.h"
#include "kit/KitModal.h"
#include "kit/MessageModal.h"
#include "tools/common/MessageFit.h"

#include <memory>

namespace ViewConst {
namespace {

// A three-way choice lists what it is about: its text may take this many pixels' height.
constexpr int kChoiceHeight = 480;

// Shows the text with the buttons Btn1 and Btn2 (each when its caption is not empty) and
// Btn3, Btn3 the default; the caption of the button pressed. The text may take up to
// mostHeight pixels' height when that is more than the design's.
fw::Text ShowToolBox(const fw::Text& text, const fw::Text& first, const fw::Text& second,
                     const fw::Text& last, int mostHeight = 0) {
    std::shared_ptr<MessageModal> box = MessageModal::Create();
    if (fw::Application* app = fw::Application::Current()) box->SetTitle(app->Name);
    box->MessageText().SetText(text);
    box->Btn1().SetCaption(first);
    box->Btn1().SetVisible(!first.IsEmpty());
    box->Btn2().SetCaption(second);
    box->Btn2().SetVisible(!second.IsEmpty());
    box->Btn3().SetCaption(last);
    box->Btn3().Default = true;
    box->Btn3().Cancel = !second.IsEmpty();
    box->Btn3().SetVisible(true);
    MessageModalStartSize(*box, text);
    FitMessageToText(*box, text, mostHeight);
    DoShowModal(*box);
    box->Close();
    return box->fBtnName;
}

} // namespace

void ToolMessage(const fw::Text& text) {
    ShowToolBox(text, fw::Text(), fw::Text(), fw::Text("OK"));
}

bool ToolQuestion(const fw::Text& text, const fw::Text& choice, const fw::Text& cancel) {
    return ShowToolBox(text, fw::Text(), choice, cancel) == choice;
}

fw::Text ToolChoice(const fw::Text& text, const fw::Text& first, const fw::Text& second,
                    const fw::Text& cancel) {
    return ShowToolBox(text, first, second, cancel, kChoiceHeight);
}

} // namespace ViewConst
