#include "kit/ModalPresenter.h"

namespace {

class WindowPresenter : public ModalPresenter {
  public:
    void ShowModal(fw::Window& window) override { window.ShowModal(); }
};

WindowPresenter gWindowPresenter;
ModalPresenter* gPresenter = &gWindowPresenter;

} // namespace

ModalPresenter* ModalPresenter::Set(ModalPresenter* presenter) {
    ModalPresenter* previous = gPresenter;
    gPresenter = presenter ? presenter : &gWindowPresenter;
    return previous;
}

ModalPresenter& ModalPresenter::Current() {
    return *gPresenter;
}
