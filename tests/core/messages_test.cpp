/*
 * Checks that message recorders nest: showMessage goes to the innermost living recorder, which
 * stores the call and returns its preset answer, and the end of its scope hands calls back to the
 * recorder before it.
 */
#include <gtest/gtest.h>

#include "message_recorder.h"

TEST(Messages, RecorderReadsAndAnswersEveryMessageThenRestoresThePreviousHandler) {
    {
        MessageRecorder outer(MessageAnswer::Cancel);
        {
            MessageRecorder inner(MessageAnswer::Discard);
            EXPECT_EQ(showMessage("Save changes?", "Quor", MessageIcon::Question, MessageButtons::SaveDiscardCancel),
                      MessageAnswer::Discard);
            ASSERT_EQ(inner.messages.size(), 1u);
            EXPECT_EQ(inner.messages[0].text, "Save changes?");
            EXPECT_EQ(inner.messages[0].buttons, MessageButtons::SaveDiscardCancel);
        }
        // The inner recorder is gone here, so the outer one answers; called without an icon, the
        // message is recorded as an error.
        EXPECT_EQ(showMessage("Disk read error", "ZVIMG32 Error"), MessageAnswer::Cancel);
        ASSERT_EQ(outer.messages.size(), 1u);
        EXPECT_EQ(outer.messages[0].caption, "ZVIMG32 Error");
        EXPECT_EQ(outer.messages[0].icon, MessageIcon::Error);
    }
    // No handler and no QApplication: reported on standard error, first button.
    EXPECT_EQ(showMessage("x", "y", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::Yes);
}
