/*
 * Checks that MsgBox, with scripted boxes installed, answers from the queue or else with the first
 * button, and records each box shown.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MessageBox, ScriptedAnswersAndRecordedBoxes) {
    ScriptedMessageBoxes boxes;
    setMessageBoxes(&boxes);
    boxes.queueAnswer(vbNo);
    EXPECT_EQ(MsgBox("Deseja sair?", vbYesNo + vbQuestion, "Sair"), vbNo);
    // Unqueued boxes take their first button.
    EXPECT_EQ(MsgBox("Pronto", vbInformation), vbOK);
    EXPECT_EQ(MsgBox("Continuar?", vbYesNo), vbYes);
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[0].text, "Deseja sair?");
    // The style is recorded as the single sum passed in.
    EXPECT_EQ(boxes.shown()[0].style, 36);
    EXPECT_EQ(boxes.shown()[0].title, "Sair");
    EXPECT_EQ(boxes.shown()[1].title, "Quillmar");
    setMessageBoxes(nullptr);
}
