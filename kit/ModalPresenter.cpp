#include "kit/ModalPresenter.h"

#include "framework/core/Replaceable.h"

namespace {

class WindowPresenter : public ModalPresenter {
  public:
    void ShowModal(fw::Window& window) override { window.ShowModal(); }
};

WindowPresenter gWindowPresenter;
fw::Replaceable<ModalPresenter> gPresenter(gWindowPresenter);

} // namespace

ModalPresenter* ModalPresenter::Set(ModalPresenter* presenter) {
    return gPresenter.Set(presenter);
}

ModalPresenter& ModalPresenter::Current() {
    return gPresenter.Current();
}
