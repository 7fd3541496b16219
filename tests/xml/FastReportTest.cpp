// The report string builder.
#include "xml/TFastReport.h"
#include "tests/xml/XmlTestSupport.h"

using namespace xmltest;

namespace {
// Records the text of each piece and ignores its number, so the way WriteStringSTMT splits its
// input can be inspected.
class RecordingReport : public TFastReport {
  public:
    void AddComment(int64_t number, const fw::Text& text) override { pieces.push_back(text.Bytes()); }
    std::vector<std::string> pieces;
};
} // namespace

class FastReport : public XmlTest {};

TEST_F(FastReport, CollectsPiecesAsUtf8) {
    TFastReport report;
    report.Start();
    // Start allocates a block of 20000000 bytes.
    EXPECT_EQ(report.BlockSize(), 20000000u);
    report.AppendString("", false);
    EXPECT_EQ(report.Length(), 0);
    // An empty piece with a line end adds just "\r".
    report.AppendString("", true);
    report.AppendString("caf\xC3\xA9", true);
    // The MacRoman byte 0x8E reaches the result as UTF-8 "é".
    report.AppendString(fw::Text(std::string("\x8E"), fw::Encoding::MacRoman), false);
    const fw::Text text = report.FinishAndGetStr();
    EXPECT_EQ(text.Bytes(), "\rcaf\xC3\xA9\r\xC3\xA9");
    // Handing the text out releases the block, so its size drops to 0.
    EXPECT_EQ(report.BlockSize(), 0u);
    report.Restart();
    EXPECT_TRUE(report.FinishAndGetStr().IsEmpty());
}

// Growth makes the new block the old size plus the needed length plus one: 20000000 bytes need
// 20000001 with room for a line end, giving 40000001; 30000000 bytes plus "\r" give 20000000 +
// 30000001 = 50000001.
TEST_F(FastReport, GrowsWithRoomForALineEnd) {
    TFastReport report;
    report.Start();
    report.AppendString(fw::Text(std::string(19999999, 'x')), false);
    EXPECT_EQ(report.BlockSize(), 20000000u);
    report.Restart();
    report.AppendString(fw::Text(std::string(20000000, 'x')), false);
    EXPECT_EQ(report.BlockSize(), 40000001u);
    report.Start();
    report.AppendString(fw::Text(std::string(30000000, 'y')), true);
    EXPECT_EQ(report.BlockSize(), 50000001u);
    // The length counts the appended "\r".
    EXPECT_EQ(report.Length(), 30000001);
}

TEST_F(FastReport, FinishPublishesTheText) {
    TFastReport report;
    report.Start();
    report.Finish();
    EXPECT_TRUE(ViewConst::gNewText.IsEmpty());
    report.AppendString("abc", false);
    report.Finish();
    // Finish publishes the collected text in the global gNewText.
    EXPECT_EQ(ViewConst::gNewText.Bytes(), "abc");
    EXPECT_EQ(report.FinishAndGetStr().Bytes(), "abc");
    report.Finish();                   // after the block was handed out
    report.AppendString("new", false); // without Restart: starts afresh, nothing stale
    EXPECT_EQ(report.FinishAndGetStr().Bytes(), "new");
}

// Pieces hold at most 225 bytes, so 451 bytes give 225, 225 and 1; none may contain a double
// quote, yet each piece keeps one byte per input byte.
TEST_F(FastReport, StatementPieces) {
    const std::pair<size_t, std::vector<size_t>> cases[] = {
        {0, {}}, {225, {225}}, {226, {225, 1}}, {451, {225, 225, 1}}};
    for (const auto& [length, sizes] : cases) {
        RecordingReport report;
        report.WriteStringSTMT(7, fw::Text(std::string(length, '"')));
        ASSERT_EQ(report.pieces.size(), sizes.size()) << length;
        for (size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(report.pieces[i].size(), sizes[i]);
            EXPECT_EQ(report.pieces[i].find('"'), std::string::npos);
        }
    }
}
