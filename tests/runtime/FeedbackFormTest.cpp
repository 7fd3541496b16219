// The feedback form in-process: its layout for the field names, the grid it sets up, the
// values it reads back (the one still in the editor included), Cancel, the outcome message
// of a post that finds no receiver, and the requests that show no form.
#include "framework/core/MessageBox.h"
#include "framework/core/System.h"
#include "kit/ModalPresenter.h"
#include "runtime/Commands.h"
#include "runtime/services/TProductFeedback.h"
#include "tests/runtime/TextPrinting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Stands in for the user: each modal show of the form runs `act`, which must end with a
// button press; the form is kept for the checks after the request.
class FormDriver : public ModalPresenter {
  public:
    FormDriver() : previous_(ModalPresenter::Set(this)) {}
    ~FormDriver() override { ModalPresenter::Set(previous_); }
    void ShowModal(fw::Window& window) override {
        auto* form = dynamic_cast<TProductFeedback*>(&window);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->Visible());
        this->form = std::static_pointer_cast<TProductFeedback>(form->shared_from_this());
        if (act) act(*form);
        EXPECT_FALSE(form->Visible()) << "a button hides the form";
    }
    std::function<void(TProductFeedback&)> act;
    std::shared_ptr<TProductFeedback> form;

  private:
    ModalPresenter* previous_;
};

fw::Text Ask(const char* request) {
    return Commands::DoValidation(fw::Text(request));
}

// The form is shown only where a display can be opened.
class FeedbackForm : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fw::DisplayAvailable()) GTEST_SKIP() << "no display";
    }
};

TEST_F(FeedbackForm, LaysOutTheGridTextAndButtonsForTheFieldNames) {
    const struct {
        const char* names;
        int rows, gridHeight, textTop, buttonTop, windowHeight;
    } cases[] = {
        {"", 0, 0, 20, 249, 289},
        {"Topic", 1, 24, 56, 285, 325},
        {"A,B,C", 3, 72, 104, 333, 373},
        {"a,,b,", 4, 96, 128, 357, 397},
    };
    for (const auto& c : cases) {
        FormDriver driver;
        fw::RecordingPresenter messages;
        driver.act = [&](TProductFeedback& f) {
            EXPECT_EQ(f.Title(), fw::Text("Product Feedback"));
            EXPECT_EQ(f.Width(), 600);
            EXPECT_EQ(f.Height(), c.windowHeight);
            EXPECT_EQ(f.MyZuGrid().Top(), 20);
            EXPECT_EQ(f.MyZuGrid().Height(), c.gridHeight);
            EXPECT_EQ(f.FeedbackEdit().Top(), c.textTop);
            EXPECT_EQ(f.FeedbackEdit().Height(), 217);
            EXPECT_EQ(f.CancelBtn().Top(), c.buttonTop);
            EXPECT_EQ(f.OKBtn().Top(), c.buttonTop);
            EXPECT_EQ(f.MyZuGrid().RowCount(), c.rows);
            if (c.rows > 0) {
                EXPECT_EQ(f.MyZuGrid().ColumnCount(), 2);
                EXPECT_EQ(f.MyZuGrid().ColumnWidth(1), 200);
                EXPECT_EQ(f.MyZuGrid().ColumnWidth(2), 360);
                for (int row = 1; row <= c.rows; ++row) {
                    EXPECT_EQ(f.MyZuGrid().CellValue(1, row), fw::Text(c.names).NthField(",", row));
                    EXPECT_EQ(f.MyZuGrid().CellType(1, row), 0) << "names are plain text";
                    EXPECT_EQ(f.MyZuGrid().CellType(2, row), 1) << "values are edit fields";
                }
            }
            f.CancelBtn().Push();
        };
        const std::string request =
            std::string("FEEDBACK;My Title;Report;http://127.0.0.1:1/;;") + c.names + ";";
        EXPECT_EQ(Ask(request.c_str()), fw::Text("SUCCESS")) << c.names;
        ASSERT_TRUE(driver.form) << c.names;
        EXPECT_EQ(driver.form->fBtnName, fw::Text("CancelBtn"));
        EXPECT_TRUE(driver.form->IsClosed()) << "the window goes with the request";
        EXPECT_TRUE(messages.messages.empty()) << "Cancel shows no message";
    }
}

TEST_F(FeedbackForm, OkReadsBackTheRowsWithTheValueStillBeingTyped) {
    FormDriver driver;
    fw::RecordingPresenter messages;
    driver.act = [](TProductFeedback& f) {
        ZuGrid& grid = f.MyZuGrid();
        grid.SetSelectionColumnRow(2, 1);
        ASSERT_TRUE(f.MyEditField().Visible()) << "the grid opens its editor on the value cell";
        f.MyEditField().SetText("Login page");
        EXPECT_TRUE(f.MyEditField_KeyDown(fw::Text("\t"))) << "Tab goes to the grid";
        EXPECT_EQ(grid.SelectedRow(), 2);
        f.MyEditField().SetText("2.1");
        f.OKBtn().Push();
    };
    // Nothing listens on port 1: the post fails and the user is told so.
    EXPECT_EQ(Ask("FEEDBACK;T;Report;http://127.0.0.1:1/feedback;;Topic,Version,;"), fw::Text("SUCCESS"));
    ASSERT_TRUE(driver.form);
    EXPECT_EQ(driver.form->fBtnName, fw::Text("OKBtn"));
    EXPECT_EQ(driver.form->FieldValues(3), fw::Text("Topic!Login page|Version!2.1|!"));
    EXPECT_TRUE(driver.form->IsClosed());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], fw::Text("Feedback Submission Failed"));
}

TEST(FeedbackRequest, WebpageNoneAndWrongFieldCountsShowNoForm) {
    FormDriver driver;
    fw::RecordingPresenter messages;
    const char* requests[] = {
        "FEEDBACK;T;None;http://127.0.0.1:1/;;a,b;",
        "FEEDBACK;T;nOnE;;;;",
        "FEEDBACK;T;Webpage;file:///etc/passwd;;a;",
        "FEEDBACK;T;webpage;;;;",
    };
    for (const char* request : requests)
        EXPECT_EQ(Ask(request), fw::Text("SUCCESS")) << request;
    EXPECT_EQ(Ask("FEEDBACK;T;Report;u;e;a"), fw::Text("InvalidParameterCount"));
    EXPECT_EQ(Ask("FEEDBACK;T;Report;u;e;a;sn;extra"), fw::Text("InvalidParameterCount"));
    EXPECT_FALSE(driver.form) << "no request above shows the form";
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
