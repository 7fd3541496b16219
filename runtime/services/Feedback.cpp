// The "FEEDBACK" request: the feedback form, the web page or nothing, as the action says.
#include "runtime/services/NetworkServices.h"

#include "runtime/services/TProductFeedback.h"

namespace Commands {
namespace {

// The form's window goes when the request is done, whatever way Load left it: no window
// of a finished request stays behind, shown or hidden.
class CloseWhenDone {
  public:
    explicit CloseWhenDone(TProductFeedback& form) : form_(form) {}
    ~CloseWhenDone() { form_.Close(); }
    CloseWhenDone(const CloseWhenDone&) = delete;
    CloseWhenDone& operator=(const CloseWhenDone&) = delete;

  private:
    TProductFeedback& form_;
};

} // namespace

void DoFeedback(const fw::Text& title, const fw::Text& action, const fw::Text& url, const fw::Text& email,
                const fw::Text& fieldNames, const fw::Text& sn) {
    const fw::Text separator(";");
    const fw::Text settings = action + separator + url + separator + email + separator + fieldNames;
    const std::shared_ptr<TProductFeedback> form = TProductFeedback::Create();
    const CloseWhenDone closer(*form);
    form->SetTitle(title);
    form->Load(settings, sn);
}

} // namespace Commands
