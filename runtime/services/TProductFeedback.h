#pragma once
// The feedback form: a grid of named fields (names in the first column, values typed into
// the second), a free text area and "OK" / "Cancel". Load shows it modally and, after
// "OK", posts the action, the e-mail text, the fields, the free text and the serial text
// to the request's address, then tells the user whether the receiver accepted it. The
// action "Webpage" opens the address in the browser instead, and "None" does nothing.
#include "framework/core/Window.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextArea.h"
#include "framework/core/controls/TextField.h"
#include "grid/control/ZuGrid.h"

#include <cstdint>
#include <memory>

class TProductFeedback : public fw::Window {
  public:
    // A new form with its window settings and controls made.
    static std::shared_ptr<TProductFeedback> Create();

    fw::Text fBtnName;      // "OKBtn" or "CancelBtn": the button that ended the modal show
    int64_t fValueRows = 0; // the grid's rows, one a field

    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    fw::PushButton& OKBtn() const { return Get<fw::PushButton>("OKBtn"); }
    fw::PushButton& CancelBtn() const { return Get<fw::PushButton>("CancelBtn"); }
    ZuGrid& MyZuGrid() const { return Get<ZuGrid>("MyZuGrid"); }
    fw::TextArea& FeedbackEdit() const { return Get<fw::TextArea>("FeedbackEdit"); }
    // The grid's cell editor in use. Each value has an editor of its own, made when the
    // value is first reached, which only ever holds that value: moving to another value gives
    // the keyboard to another control, which a screen reader takes for an arrival and names,
    // and no editor's text or caret changes just before it takes the keyboard (a screen
    // reader would take that change for the arrival, and say no name).
    fw::TextField& MyEditField() const;

    virtual void OKBtn_Action(fw::PushButton& button);
    virtual void CancelBtn_Action(fw::PushButton& button);
    // The grid's cell editor passes its keys to the grid, after the keys that move the
    // keyboard between the values and the rest of the form; true: the key was used.
    virtual bool MyEditField_KeyDown(const fw::Text& key);

    // settings: action, URL, e-mail and field names joined by ";". Returns once the form
    // has been shown and dealt with, or at once for "Webpage" and "None".
    virtual void Load(const fw::Text& settings, const fw::Text& sn);

    // The grid's rows as name!value joined by "|", in row order.
    fw::Text FieldValues(int64_t rows);

  private:
    fw::TextField* fEditor = nullptr; // the grid's editor, the first value's from the start

    // Adds a hidden cell editor, named as it takes the keyboard.
    fw::TextField& AddEditor(const fw::Text& name, int tabIndex);
    // Gives the grid the row's editor (made if need be), the open one stored and closed first.
    void UseEditorOf(int64_t row);
    // A mouse press at a point of the grid: on another value's cell, the grid is given that
    // value's editor first, to open there as Tab would.
    void PressInValues(int64_t x, int64_t y);
    // Tab, Shift+Tab, Down or Up on a value: to the value it leads to, or out of the values.
    void MoveInValues(uint32_t code, int64_t row);
    // Opens the editor over the row's value and gives it the keyboard; false for no such row.
    bool EnterValues(int64_t row);
    // Stores the value being edited and gives the keyboard to the control; the editor stays
    // open over the value, where Tab and Shift+Tab come back to it.
    void LeaveValues(fw::RectControl& to);
    // Names the editor after the field of the row it edits.
    void NameEditor();
    void SetUpGrid(const fw::Text& fieldNames, int64_t rows);
    // Sizes the grid to the rows and stacks the text area, the buttons and the window's
    // bottom edge below it.
    void LayOut(int64_t rows);
    void Post(const fw::Text& url, const fw::Text& action, const fw::Text& email, const fw::Text& sn,
              int64_t rows);
};
