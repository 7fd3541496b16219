/*
 * Records each modal window the kit shows and answers it at once. ShowModal stores a Shown entry,
 * then takes the next queued answer and applies it according to the window's type. A MessageModal
 * and a TLinuxPasswordDlg each take one answer from the queue; any other window takes none and is
 * only hidden.
 */
#include "kit/RecordingModalPresenter.h"

#include "kit/MessageModal.h"
#include "kit/TLinuxPasswordDlg.h"

namespace {

void Record(RecordingModalPresenter::Shown& s, fw::PushButton& b) {
    // Hidden buttons are left out. When several buttons are default or cancel, the last one in
    // Btn1, Btn2, Btn3 order wins.
    if (!b.Visible()) return;
    s.buttons.push_back(b.Caption());
    if (b.Default) s.defaultButton = b.Caption();
    if (b.Cancel) s.cancelButton = b.Caption();
}

void AnswerMessage(MessageModal& w, const RecordingModalPresenter::Shown& s, fw::Text answer) {
    // With no queued answer the default button is pressed; for MessageModal itself, Push runs the
    // button's action, which sets fBtnName and hides the window.
    if (answer.IsEmpty()) answer = s.defaultButton;
    for (fw::PushButton* b : {&w.Btn1(), &w.Btn2(), &w.Btn3()}) {
        if (b->Visible() && b->Caption() == answer) {
            b->Push();
            return;
        }
    }
    w.Hide(); // no such button: the show ends without an answer
}

void AnswerPassword(TLinuxPasswordDlg& w, const fw::Text& password, const fw::Text& answer) {
    // The password is typed before any button is pressed, so the OK handler can read it; any
    // answer other than Close or Cancel, including none, presses OK.
    w.PswdEdit().SetText(password);
    if (answer == fw::Text("Close"))
        w.Close();
    else if (answer == fw::Text("Cancel"))
        w.CancelBtn().Push();
    else
        w.OkBtn().Push();
}

} // namespace

fw::Text RecordingModalPresenter::NextAnswer() {
    if (answers.empty()) return fw::Text();
    fw::Text answer = answers.front();
    answers.pop_front();
    return answer;
}

void RecordingModalPresenter::ShowModal(fw::Window& window) {
    Shown s;
    s.title = window.Title();
    if (auto* message = dynamic_cast<MessageModal*>(&window)) {
        s.message = message->MessageText().GetText();
        for (fw::PushButton* b : {&message->Btn1(), &message->Btn2(), &message->Btn3()})
            Record(s, *b);
        shown.push_back(s);
        // The entry is stored before the answer is applied, so it records the window as it was
        // before the press.
        AnswerMessage(*message, s, NextAnswer());
    } else if (auto* prompt = dynamic_cast<TLinuxPasswordDlg*>(&window)) {
        shown.push_back(s);
        AnswerPassword(*prompt, password, NextAnswer());
    } else {
        shown.push_back(s);
        window.Hide();
    }
}
