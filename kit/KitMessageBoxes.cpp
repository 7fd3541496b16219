// The kit's error box and yes/no box, both on MessageModal.
#include "kit/KitGlobals.h"
#include "kit/KitMessages.h"
#include "kit/KitModal.h"
#include "kit/KitText.h"
#include "kit/MessageModal.h"

namespace GlobalsZu {

void PoseConflictDialog() {
    const int64_t code = gConflictType;
    if (code == 0) return;
    // Code 999 takes its text from gErrorString, which is shown even when empty. Any other code is
    // looked up in the table, and a code without text falls back to row -1.
    fw::Text message = code == 999 ? gErrorString : MyGetString(code);
    if (code != 999 && message.IsEmpty()) message = MyGetString(-1);

    // The shared box keeps its settings between uses, so every button's visibility and caption are
    // set anew here.
    std::shared_ptr<MessageModal> box = MessageModal::Shared();
    box->MessageText().SetText(message);
    box->fIsInfoDialog = false;
    // Btn1 and Btn2 may still be visible from an earlier use of the shared box, so both are
    // hidden.
    box->Btn1().SetVisible(false);
    box->Btn2().SetVisible(false);
    box->Btn3().SetCaption(fw::Text("OK"));
    box->Btn3().Default = true;
    box->Btn3().SetVisible(true);
    ViewConst::DoShowModal(*box);
}

} // namespace GlobalsZu

namespace ViewConst {

bool YesNoDialog(int64_t key) {
    fw::Text message = key == 999 ? GlobalsZu::gErrorString : GlobalsZu::MyGetString(key);
    // Unlike in PoseConflictDialog, an empty 999 error text also falls back to the unknown-error
    // row.
    if (message.IsEmpty()) message = GlobalsZu::MyGetString(-1);

    std::shared_ptr<MessageModal> box = MessageModal::Create();
    box->SetTitle(fw::Text("Confirmation"));
    box->MessageText().SetText(LineEndingEncoding(message));
    box->fIsInfoDialog = false;
    box->Btn1().SetVisible(false);
    box->Btn2().SetCaption(fw::Text("Yes"));
    box->Btn2().Default = true;
    box->Btn2().SetVisible(true);
    box->Btn3().SetCaption(fw::Text("No"));
    box->Btn3().Default = false;
    box->Btn3().Cancel = true;
    box->Btn3().SetVisible(true);
    // Every button gets a height of 24 and keeps its position and width.
    for (fw::PushButton* b : {&box->Btn1(), &box->Btn2(), &box->Btn3()})
        b->SetBounds(b->Left(), b->Top(), b->Width(), 24);
    // The start step packs the visible buttons before the show. The end step runs after the box is
    // hidden, so its resizing only affects a window that is then closed.
    MessageModalStartSize(*box, message);
    ModalScriptShow(*box);
    MessageModalEndSize(*box, message);
    // The answer is taken from the pressed button's name, ignoring case; anything other than "Yes"
    // counts as no.
    const bool yes = box->fBtnName.EqualsIgnoreCase(fw::Text("Yes"));
    box->Close(); // each question has a window of its own: it is not needed again
    return yes;
}

} // namespace ViewConst
