/*
 * Builds the About box and drives it while it is shown. Create builds the window, with Layout
 * giving its fixed design and CreateControls adding its buttons, labels and timer; Event_Open then
 * changes the two heading fonts. While the box is up, the repeating timer recolours the link on
 * each tick, and the link and the Feedback button open web pages. OK hides the box, stops the
 * timer and leaves the closing to a later turn of the event loop.
 */
#include "tools/common/AboutDlg.h"

#include "framework/core/EventLoop.h"
#include "framework/core/FolderItem.h"
#include "kit/KitText.h"
#include "tools/common/ToolGlobals.h"
#include "tools/common/VendorSettings.h"
#include "tools/common/WindowHooks.h"

std::shared_ptr<AboutDlg> AboutDlg::Create() {
    auto box = std::make_shared<AboutDlg>();
    box->Build();
    return box;
}

void AboutDlg::Layout() {
    ApplyDesign({.width = 326,
                 .height = 332,
                 .title = "About Morvane",
                 .kind = Kind::MovableModal,
                 .closeBox = false,
                 .minimizeBox = false,
                 .maximizeBox = false,
                 .resizable = false});
    AccessibleRole = Role::Dialog;
}

void AboutDlg::CreateControls() {
    _CreateControls0();
}

namespace {

// The box's labels: one line, centred, never in the tab order.
fw::Label::Design CentredLabel(fw::RectControl::Design rect, const fw::Text& text) {
    rect.tabStop = false;
    return {.rect = rect, .text = text, .alignment = fw::RectControl::Align::Center};
}

} // namespace

void AboutDlg::_CreateControls0() {
    // OK is the box's only way out, so Escape presses it as Return does.
    Add<fw::PushButton>("OKBtn", {.rect = {.left = 242, .top = 291, .width = 69, .height = 20, .size = 12},
                                  .caption = "OK",
                                  .isDefault = true,
                                  .isCancel = true})
        .Action = [this](fw::PushButton& b) { OKBtn_Action(b); };
    Add<fw::Label>(
        "AppNameLabel",
        CentredLabel({.left = 10, .top = 100, .width = 306, .height = 20, .size = 16, .bold = true},
                     "Application Name && Version"));
    Add<fw::Label>("StaticText1",
                   CentredLabel({.left = 10, .top = 120, .width = 301, .height = 20, .size = 12},
                                ToolSettings::CopyrightLine()));

    // Ticks every 200 ms until OK turns it off, and each tick runs Timer1_Action.
    Add<fw::Timer>("Timer1", {.period = 200, .mode = fw::Timer::Mode::Multiple}).Action =
        [this](fw::Timer& t) { Timer1_Action(t); };

    // The link is a Tab stop after the buttons: Return and Space open it as a click does.
    fw::Label::Design link = CentredLabel(
        {.left = 14, .top = 255, .width = 297, .height = 21, .tabIndex = 2, .size = 18, .bold = true},
        ToolSettings::HostName(ToolSettings::VendorWebSite()));
    // CentredLabel clears tabStop, so it is set again here to let the link take the focus.
    link.rect.tabStop = true;
    link.link = true;
    auto& url = Add<fw::Label>("URLStatic", link);
    url.MouseDown = [this](fw::RectControl& c, int x, int y) { return URLStatic_MouseDown(c, x, y); };
    // Opening from the keyboard goes through the click handler, which ignores the 0, 0
    // coordinates.
    url.Open = [this](fw::Label& l) { URLStatic_MouseDown(l, 0, 0); };
    Add<fw::PushButton>(
        "FeedbackBtn",
        {.rect = {.left = 14, .top = 291, .width = 80, .height = 20, .tabIndex = 1}, .caption = "Feedback"})
        .Action = [this](fw::PushButton& b) { FeedbackBtn_Action(b); };
    // Both headings are laid out in Impact here; Event_Open later sets them in the System font, 6
    // and 4 points smaller.
    Add<fw::Label>("BrackwellLabel", CentredLabel({.left = 0,
                                                   .top = -9,
                                                   .width = 326,
                                                   .height = 68,
                                                   .font = "Impact",
                                                   .size = 48,
                                                   .textColor = fw::Color::RGB(128, 0, 0)},
                                                  "Brackwell"));
    Add<fw::Label>("SoftwareDevelopmentToolsLabel", CentredLabel({.left = 0,
                                                                  .top = 48,
                                                                  .width = 326,
                                                                  .height = 37,
                                                                  .font = "Impact",
                                                                  .size = 24,
                                                                  .textColor = fw::Color::RGB(0, 0, 255)},
                                                                 "Software Development Tools"));
}

// Hides the box, which ends the caller's modal show. Nothing shows a box twice, so once the
// modal show has returned the box is closed and stops pulsing, and is released with the
// caller's last reference.
void AboutDlg::OKBtn_Action(fw::PushButton&) {
    // Hide comes first so the caller's modal show ends, and the timer is stopped so no tick
    // recolours a hidden box.
    Hide();
    Timer1()->SetMode(fw::Timer::Mode::Off);
    // Close is deferred to the event loop and reached through a weak pointer, so a box already
    // released by then is skipped.
    std::weak_ptr<fw::Window> self = weak_from_this();
    fw::RunSoon([self] {
        if (auto box = self.lock()) box->Close();
    });
}

void AboutDlg::Timer1_Action(fw::Timer&) {
    // The first tick starts the pulse at 80, going up. Traced: 120, 160, 200 (past 180, so it
    // turns), 160, 120, 80, 40 (below 80, so it turns), 80, 120 and on. The blue therefore runs
    // from 40 to 200 in steps of 40, one step every 200 ms.
    if (fIncrement == 0) {
        fBlue = 80;
        fIncrement = 40;
    }
    fBlue += fIncrement;
    if (fBlue > 180)
        fIncrement = -40;
    else if (fBlue < 80)
        fIncrement = 40;
    URLStatic()->SetTextColor(fw::Color::RGB(0, 0, static_cast<int>(fBlue)));
}

bool AboutDlg::URLStatic_MouseDown(fw::RectControl&, int64_t, int64_t) {
    fw::ShowURL(ToolSettings::VendorWebSite());
    return false;
}

void AboutDlg::FeedbackBtn_Action(fw::PushButton&) {
    FeedbackBtnClick();
}

bool AboutDlg::Event_MouseDown(int x, int y) {
    ViewConst::ModalScriptClick(*this, x, y);
    return false;
}

void AboutDlg::Event_Moved() {
    ViewConst::UnderToolbar(*this);
}

void AboutDlg::Event_Open() {
    fw::Label* maker = BrackwellLabel();
    // With the designed sizes, 48 becomes 42 and 24 becomes 20, both bold.
    maker->SetFont("System", maker->TextSize() - 6, true);
    fw::Label* line = SoftwareDevelopmentToolsLabel();
    line->SetFont("System", line->TextSize() - 4, true);
}

// The platform word and the os value are fixed texts that the feedback page expects.
void AboutDlg::FeedbackBtnClick() {
    // Traced with the name "My Tool" and the version "2.1": site +
    // "/feedback.php?product=My%20Tool%20MacOSX&version=2.1&os=Mac%20Intel&user=&company=". Only
    // the name has its blanks escaped; the version goes in as it is, and user and company are sent
    // empty.
    const fw::Text address =
        ToolSettings::VendorWebSite() + "/feedback.php?product=" + FixSpaces(ViewConst::gAppName) + "%20" +
        "MacOSX" + "&version=" + ViewConst::gAppVersion + "&os=" + "Mac%20Intel" + "&user=" + "&company=";
    fw::ShowURL(address);
}

fw::Text AboutDlg::FixSpaces(fw::Text text) {
    // Pos counts from 1 and gives 0 when no blank is left. Each pass replaces the first blank, and
    // "%20" adds none, so the loop ends. Traced on "A B": p is 2, which gives "A" + "%20" + "B".
    for (int64_t p = ViewConst::Pos(" ", text); p > 0; p = ViewConst::Pos(" ", text))
        text = text.Left(p - 1) + "%20" + text.Mid(p + 1);
    return text;
}
