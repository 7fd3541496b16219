#include "tools/common/ToolMessage.h"

#include "framework/core/Application.h"
#include "kit/KitModal.h"
#include "kit/MessageModal.h"
#include "tools/common/MessageFit.h"

namespace ViewConst {

void ToolMessage(const fw::Text& text) {
    std::shared_ptr<MessageModal> box = MessageModal::Create();
    if (fw::Application* app = fw::Application::Current()) box->SetTitle(app->Name);
    box->MessageText().SetText(text);
    box->Btn1().SetVisible(false);
    box->Btn2().SetVisible(false);
    box->Btn3().SetCaption(fw::Text("OK"));
    box->Btn3().Default = true;
    box->Btn3().SetVisible(true);
    MessageModalStartSize(*box, text);
    FitMessageToText(*box, text);
    DoShowModal(*box);
    box->Close();
}

} // namespace ViewConst
