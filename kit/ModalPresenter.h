#pragma once
// How the kit shows a window modally. The real presenter runs the window's modal show; a
// test installs one of its own (RecordingModalPresenter) so that it never waits on a box.
// Set installs a presenter (null: the real one again) and returns the previous one.
#include "framework/core/Replaceable.h"
#include "framework/core/Window.h"

class ModalPresenter : public fw::Replaceable<ModalPresenter> {
  public:
    virtual ~ModalPresenter() = default;
    // Returns once the window has been hidden or closed.
    virtual void ShowModal(fw::Window& window) = 0;

    // The real presenter.
    static ModalPresenter& BuiltIn();
};
