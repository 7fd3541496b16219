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
}

void AboutDlg::CreateControls() {
    _CreateControls0();
}

fw::Label& AboutDlg::AddLabel(const char* name, int left, int top, int width, int height,
                              const fw::Text& text) {
    fw::Label& label = Add(name, std::make_shared<fw::Label>());
    label.SetBounds(left, top, width, height);
    label.SetText(text);
    label.SetAlignment(fw::RectControl::Align::Center);
    label.Multiline = false;
    label.Selectable = false;
    label.TabStop = false;
    return label;
}

void AboutDlg::_CreateControls0() {
    fw::PushButton& ok = Add("OKBtn", std::make_shared<fw::PushButton>());
    ok.SetBounds(242, 291, 69, 20);
    ok.SetCaption("OK");
    ok.SetFont("System", 12);
    ok.Default = true;
    ok.TabIndex = 0;
    ok.Action = [this](fw::PushButton& b) { OKBtn_Action(b); };

    fw::Label& appName = AddLabel("AppNameLabel", 10, 100, 306, 20, "Application Name && Version");
    appName.SetFont("System", 16, true);
    appName.SetTextColor(fw::Color::RGB(0, 0, 0));

    fw::Label& copyright = AddLabel("StaticText1", 10, 120, 301, 20, ToolSettings::CopyrightLine());
    copyright.SetFont("System", 12);
    copyright.SetTextColor(fw::Color::RGB(0, 0, 0));

    fw::Timer& timer = Add("Timer1", std::make_shared<fw::Timer>());
    timer.SetPeriod(200);
    timer.Action = [this](fw::Timer& t) { Timer1_Action(t); };
    timer.SetMode(fw::Timer::Mode::Multiple);

    fw::Label& link =
        AddLabel("URLStatic", 14, 255, 297, 21, ToolSettings::HostName(ToolSettings::VendorWebSite()));
    link.SetFont("System", 18, true);
    link.SetTextColor(fw::Color::RGB(0, 0, 0));
    link.MouseDown = [this](fw::RectControl& c, int x, int y) { return URLStatic_MouseDown(c, x, y); };

    fw::PushButton& feedback = Add("FeedbackBtn", std::make_shared<fw::PushButton>());
    feedback.SetBounds(14, 291, 80, 20);
    feedback.SetCaption("Feedback");
    feedback.SetFont("System", 0);
    feedback.TabIndex = 1;
    feedback.Action = [this](fw::PushButton& b) { FeedbackBtn_Action(b); };

    fw::Label& maker = AddLabel("BrackwellLabel", 0, -9, 326, 68, "Brackwell");
    maker.SetFont("Impact", 48);
    maker.SetTextColor(fw::Color::RGB(128, 0, 0));

    fw::Label& line = AddLabel("SoftwareDevelopmentToolsLabel", 0, 48, 326, 37, "Software Development Tools");
    line.SetFont("Impact", 24);
    line.SetTextColor(fw::Color::RGB(0, 0, 255));
}

// Hides the box, which ends the caller's modal show. Nothing shows a box twice, so once the
// modal show has returned the box is closed and stops pulsing, and is released with the
// caller's last reference.
void AboutDlg::OKBtn_Action(fw::PushButton&) {
    Hide();
    Timer1()->SetMode(fw::Timer::Mode::Off);
    std::weak_ptr<fw::Window> self = weak_from_this();
    fw::RunSoon([self] {
        if (auto box = self.lock()) box->Close();
    });
}

void AboutDlg::Timer1_Action(fw::Timer&) {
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
    maker->SetFont("System", maker->TextSize() - 6, true);
    fw::Label* line = SoftwareDevelopmentToolsLabel();
    line->SetFont("System", line->TextSize() - 4, true);
}

// The platform word and the os value are fixed texts that the feedback page expects.
void AboutDlg::FeedbackBtnClick() {
    const fw::Text address =
        ToolSettings::VendorWebSite() + "/feedback.php?product=" + FixSpaces(ViewConst::gAppName) + "%20" +
        "MacOSX" + "&version=" + ViewConst::gAppVersion + "&os=" + "Mac%20Intel" + "&user=" + "&company=";
    fw::ShowURL(address);
}

fw::Text AboutDlg::FixSpaces(fw::Text text) {
    for (int64_t p = ViewConst::Pos(" ", text); p > 0; p = ViewConst::Pos(" ", text))
        text = text.Left(p - 1) + "%20" + text.Mid(p + 1);
    return text;
}
