#include "framework/core/MessageBox.h"
#include "framework/core/DisplayBackend.h"
#include <cstdio>

namespace fw {
namespace {

// Without a display the message goes to standard error, so nothing is lost and nothing blocks.
class DisplayPresenter : public MessagePresenter {
  public:
    void Show(const Text& message) override {
        if (auto* d = Display())
            d->ShowMessage(message);
        else
            std::fprintf(stderr, "%s\n", message.ToUTF8().c_str());
    }
};

DisplayPresenter gDisplayPresenter;
MessagePresenter* gPresenter = &gDisplayPresenter;
} // namespace

void MsgBox(const Text& message) { gPresenter->Show(message); }

MessagePresenter* SetMessagePresenter(MessagePresenter* presenter) {
    MessagePresenter* previous = gPresenter;
    gPresenter = presenter ? presenter : &gDisplayPresenter;
    return previous;
}

MessagePresenter* CurrentMessagePresenter() { return gPresenter; }

} // namespace fw
