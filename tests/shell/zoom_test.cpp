/*
 * Checks, from a table of cases, the text of the scale factor that results from a zoom percentage
 * and the factor already set.
 */
#include "shell/zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(Zoom, TheScaleFactorMultipliesWhatTheDesktopAlreadyAsks) {
    // An existing factor that is junk, negative or infinite counts as 1. A product of 1 gives
    // empty text, as with 200 on 0.5, and so does 175.
    const struct {
        int percent;
        QByteArray existing;
        QByteArray expected;
    } cases[] = {
        {100, "", ""},          {150, "", "1.5"},        {125, "", "1.25"},     {200, "", "2"},
        {150, "2", "3"},        {100, "1.5", "1.5"},     {200, "0.5", ""},      {150, "junk", "1.5"},
        {150, "-1", "1.5"},     {150, "inf", "1.5"},     {175, "", ""},         {200, " 1.25 ", "2.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " on '" << c.existing.constData() << "'");
        EXPECT_EQ(zoomedScaleFactor(c.percent, c.existing), c.expected);
    }
}

} // namespace
