#pragma once
// The builder tools' About box: the maker's name, the tool's name and version, the
// copyright line, a link to the vendor's web site whose colour pulses in shades of blue,
// a "Feedback" button and "OK". The caller sets ViewConst::gAppName and gAppVersion, the
// text of AppNameLabel and the title, then shows the box modally; "OK" hides it.
#include "framework/core/Timer.h"
#include "framework/core/Window.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/PushButton.h"

#include <cstdint>
#include <memory>

class AboutDlg : public fw::Window {
  public:
    // A new box with its controls, pulse timer running (the window's construction steps).
    static std::shared_ptr<AboutDlg> Create();

    void Layout() override;
    void CreateControls() override;

    fw::PushButton* OKBtn() const { return Find<fw::PushButton>("OKBtn"); }
    fw::Label* AppNameLabel() const { return Find<fw::Label>("AppNameLabel"); }
    fw::Label* StaticText1() const { return Find<fw::Label>("StaticText1"); }
    fw::Timer* Timer1() const { return Find<fw::Timer>("Timer1"); }
    fw::Label* URLStatic() const { return Find<fw::Label>("URLStatic"); }
    fw::PushButton* FeedbackBtn() const { return Find<fw::PushButton>("FeedbackBtn"); }
    fw::Label* BrackwellLabel() const { return Find<fw::Label>("BrackwellLabel"); }
    fw::Label* SoftwareDevelopmentToolsLabel() const {
        return Find<fw::Label>("SoftwareDevelopmentToolsLabel");
    }

    void OKBtn_Action(fw::PushButton& button);
    void Timer1_Action(fw::Timer& timer);
    bool URLStatic_MouseDown(fw::RectControl& label, int64_t x, int64_t y);
    void FeedbackBtn_Action(fw::PushButton& button);
    bool Event_MouseDown(int x, int y) override;
    void Event_Moved() override;
    void Event_Open() override;

    // Opens the vendor's feedback page with the tool's name and version in the query.
    void FeedbackBtnClick();
    // The text with every blank replaced by "%20".
    static fw::Text FixSpaces(fw::Text text);

    int64_t fBlue = 0;      // blue component last given to the link's text colour
    int64_t fIncrement = 0; // step of the pulse: 0 before the first tick, then +40 or -40

  private:
    void _CreateControls0();
};
