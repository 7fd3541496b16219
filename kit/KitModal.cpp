/*
 * Shows windows modally through the current ModalPresenter and handles the layout steps around a
 * MessageModal show. The start step runs before the show and only shifts buttons within their row.
 * The end step scales the window and its message by the text's length, then returns the buttons to
 * their fixed slots.
 */
#include "kit/KitModal.h"

#include "kit/MessageModal.h"
#include "kit/ModalPresenter.h"

namespace ViewConst {
namespace {

void MoveLeft(fw::RectControl& c, int left) {
    c.SetBounds(left, c.Top(), c.Width(), c.Height());
}

void Grow(fw::RectControl& c, int dw, int dh) {
    c.SetBounds(c.Left(), c.Top(), c.Width() + dw, c.Height() + dh);
}

void Lower(fw::RectControl& c, int dy) {
    c.SetBounds(c.Left(), c.Top() + dy, c.Width(), c.Height());
}

struct SizeStep {
    int dw, dh;
};

// The change for a text of this many characters.
SizeStep StepFor(int64_t length) {
    // Short texts get a larger window and long texts a smaller one. For example, 30 characters
    // adds 250 by 150, 300 keeps the size, and 500 takes 100 off the height.
    if (length < 40) return {250, 150};
    if (length < 200) return {60, 50};
    if (length <= 400) return {0, 0};
    if (length <= 600) return {0, -100};
    return {0, -200};
}

} // namespace

void DoShowModal(fw::Window& window) {
    ModalPresenter::Current().ShowModal(window);
}

void ModalScriptShow(fw::Window& window) {
    ModalPresenter::Current().ShowModal(window);
}

void MessageModalStartSize(MessageModal& window, const fw::Text&) {
    // With Btn3 hidden, Btn2 takes Btn3's place and Btn1 takes Btn2's old place, so the visible
    // buttons stay flush right.
    if (!window.Btn3().Visible()) {
        const int btn2Left = window.Btn2().Left();
        MoveLeft(window.Btn2(), window.Btn3().Left());
        MoveLeft(window.Btn1(), btn2Left);
    }
    // Btn2's left is read after any move above, so Btn1 lands where Btn2 now is.
    if (!window.Btn2().Visible()) MoveLeft(window.Btn1(), window.Btn2().Left());
}

void MessageModalEndSize(MessageModal& window, const fw::Text& text) {
    const SizeStep step = StepFor(text.Length());
    window.SetSize(window.Width() + step.dw, window.Height() + step.dh);
    Grow(window.MessageText(), step.dw, step.dh);
    for (fw::PushButton* b : {&window.Btn1(), &window.Btn2(), &window.Btn3()})
        Lower(*b, step.dh);
    // The fixed slots undo the packing from the start step.
    MoveLeft(window.Btn1(), MessageModal::kSlot1);
    MoveLeft(window.Btn2(), MessageModal::kSlot2);
    MoveLeft(window.Btn3(), MessageModal::kSlot3);
}

void DialogStart(const fw::Text&) {}

void DialogEnd(fw::Window*) {}

} // namespace ViewConst
