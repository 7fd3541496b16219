/*
 * Shows the builder tools' About box modally, titled with the tool's name.
 */
#include "tools/common/ToolAbout.h"

#include "kit/KitModal.h"
#include "tools/common/AboutDlg.h"
#include "tools/common/ToolGlobals.h"

namespace toolhandlers {

bool ShowAbout(const fw::Text& toolName, const fw::Text& version) {
    ViewConst::DialogStart("AboutDlg");
    std::shared_ptr<AboutDlg> box = AboutDlg::Create();
    // The globals keep the name and version after the box closes. The handler always returns true.
    ViewConst::gAppName = toolName;
    ViewConst::gAppVersion = version;
    box->AppNameLabel()->SetText(toolName + " " + version);
    box->SetTitle(fw::Text("About ") + toolName);
    ViewConst::DoShowModal(*box);
    ViewConst::DialogEnd(box.get());
    return true;
}

} // namespace toolhandlers
