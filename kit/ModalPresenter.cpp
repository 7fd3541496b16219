/*
 * Supplies the real presenter: one function-local WindowPresenter whose ShowModal runs the
 * window's own modal show.
 */
#include "kit/ModalPresenter.h"

namespace {

class WindowPresenter : public ModalPresenter {
  public:
    void ShowModal(fw::Window& window) override { window.ShowModal(); }
};

} // namespace

ModalPresenter& ModalPresenter::BuiltIn() {
    static WindowPresenter presenter;
    return presenter;
}
