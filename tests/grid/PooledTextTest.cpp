/*
 * Checks that a PooledText reads back the fw::Text it was given, compares equal only to one made
 * from an equal text, is empty when default-built and keeps the text's encoding.
 */
#include "grid/engine/PooledText.h"

#include <gtest/gtest.h>

TEST(PooledText, ReadsBackWhatItTookAndSharesEqualTexts) {
    grid::PooledText a = fw::Text("Monaco"), b, c;
    b = fw::Text("Monaco");
    c = fw::Text("Courier");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(static_cast<const fw::Text&>(c), fw::Text("Courier"));
    EXPECT_TRUE(grid::PooledText().IsEmpty());
    grid::PooledText roman = fw::Text("\xe9", fw::Encoding::MacRoman);
    EXPECT_EQ(roman.Text().GetEncoding(), fw::Encoding::MacRoman) << "the encoding is kept";
    // The same byte taken as MacRoman and through FromBytes must compare unequal, so equality
    // counts the encoding as well as the bytes.
    EXPECT_FALSE(roman == grid::PooledText(fw::Text::FromBytes("\xe9")));
}
