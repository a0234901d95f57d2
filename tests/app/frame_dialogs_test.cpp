// The main window's own dialogs: the synchronize dialog with its counts and
// three answers, the message boxes of the document's questions, and the
// progress window's Cancel.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "app/ModalAnswers.h"
#include "gui/dialogs/settings/SyncDialog.h"
#include "gui/kit/ProgressWindow.h"
#include "gui/paint/QtText.h"
#include "gui/shell/FrameDocumentUi.h"
#include "support/Screenshot.h"

namespace {

using apptest::ModalAnswers;

// The text shows how many objects are already downloaded, which is the total minus the new count:
// 12 − 7 = 5. The buttons show the total and the new count.
TEST(SyncDialog, ShowsTheCountsOnItsTextAndButtons)
{
    QWidget parent;
    CSyncDialog dialog(&parent, 12, 7);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("d1134"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Synchronize objects"));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("5 objects of 12 are already downloaded.")));
    EXPECT_TRUE(labels.contains(QStringLiteral("What would you like to do?")));
    {
        // With 12 and 11 only one object is downloaded, and the sentence turns singular.
        CSyncDialog one(&parent, 12, 11);
        QStringList texts;
        for (QLabel* label : one.findChildren<QLabel*>()) texts << label->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("1 object of 12 is already downloaded."))) << texts.join('|').toStdString();
    }
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("c1084"))->text(), QStringLiteral("Add all objects (12)"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("c1090"))->text(),
              QStringLiteral("Add new objects only (7)"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("c2"))->text(), QStringLiteral("Cancel"));
    // The dialog must be shown before its screenshot is taken.
    dialog.show();
    testsupport::SaveScreenshot(dialog, QStringLiteral("sync_dialog"));
}

// A way of closing the synchronize dialog, paired with the code AskSynchronize must return for it.
struct SSyncAnswer {
    const char* name;
    std::function<void(QWidget*)> act;
    int answer;
};

class SyncAnswerTest : public ::testing::TestWithParam<SSyncAnswer> {};

// The queued action runs on the modal dialog once it is up. The dialog's object name must be the
// only one seen.
TEST_P(SyncAnswerTest, AnswersWithItsCode)
{
    QWidget parent;
    ModalAnswers answers;
    answers.Then(GetParam().act);
    CFrameDocumentUi ui(&parent);
    EXPECT_EQ(ui.AskSynchronize(12, 7), GetParam().answer);
    EXPECT_EQ(answers.seen, (std::vector<QString>{"d1134"}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SyncAnswerTest,
    ::testing::Values(
        SSyncAnswer{"AddAll", [](QWidget* d) { ModalAnswers::Click(d, QStringLiteral("c1084")); }, answerAll},
        SSyncAnswer{"NewOnly", [](QWidget* d) { ModalAnswers::Click(d, QStringLiteral("c1090")); }, answerNewOnly},
        SSyncAnswer{"Cancel", [](QWidget* d) { ModalAnswers::Click(d, QStringLiteral("c2")); }, answerCancel},
        SSyncAnswer{"Escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, answerCancel},
        SSyncAnswer{"EnterTakesNewOnly", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Return); }, answerNewOnly},
        SSyncAnswer{"TabThenSpaceIsCancel",
                    [](QWidget* d) {
                        // Tab moves the focus onto Cancel, and Space presses whichever widget has
                        // the focus, so the key goes to focusWidget.
                        QTest::keyClick(d, Qt::Key_Tab);
                        QTest::keyClick(d->focusWidget(), Qt::Key_Space);
                    },
                    answerCancel}),
    [](const auto& info) { return std::string(info.param.name); });

// A button to click in the question box, or none for Escape, paired with the expected answer.
struct SQuestionCase {
    const char* name;
    const char* button;  // null: Escape
    int answer;
};

class QuestionTest : public ::testing::TestWithParam<SQuestionCase> {};

// The box's buttons are listed before it is answered and then sorted, so their order among the
// children does not matter.
TEST_P(QuestionTest, YesNoCancelWithTheTablesButtons)
{
    QWidget parent;
    ModalAnswers answers;
    QStringList buttons;
    const char* button = GetParam().button;
    answers.Then([&buttons, button](QWidget* box) {
        for (auto* b : box->findChildren<QAbstractButton*>()) buttons << b->objectName() + QLatin1Char('=') + b->text();
        if (button) ModalAnswers::Click(box, QString::fromLatin1(button));
        else QTest::keyClick(box, Qt::Key_Escape);
    });
    CFrameDocumentUi ui(&parent);
    EXPECT_EQ(ui.AskYesNoCancel(u"Do you really want to delete all objects on Sonark?"), GetParam().answer);
    EXPECT_EQ(answers.texts, (std::vector<QString>{"Do you really want to delete all objects on Sonark?"}));
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"c2=Cancel", "c6=&Yes", "c7=&No"}));
}

INSTANTIATE_TEST_SUITE_P(Answers, QuestionTest,
                         ::testing::Values(SQuestionCase{"Yes", "c6", ynYes}, SQuestionCase{"No", "c7", ynNo},
                                           SQuestionCase{"Cancel", "c2", ynCancel},
                                           SQuestionCase{"Escape", nullptr, ynCancel}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failure that trying again may mend: Retry (also Enter) or Cancel.
TEST(DocumentUi, ARetryOfferHasRetryAndCancel)
{
    // In the retry offer, Enter acts as Retry and Escape as Cancel.
    QWidget parent;
    CFrameDocumentUi ui(&parent);
    const struct {
        const char* what;
        std::function<void(QWidget*)> answer;
        bool again;
    } cases[] = {
        {"Retry", [](QWidget* box) { ModalAnswers::Click(box, QStringLiteral("c4")); }, true},
        {"Enter", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }, true},
        {"Cancel", [](QWidget* box) { ModalAnswers::Click(box, QStringLiteral("c2")); }, false},
        {"Escape", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
    };
    for (const auto& c : cases) {
        // Each case queues its own answer, so only one box is expected per call.
        ModalAnswers answers;
        QStringList buttons;
        answers.Then([&](QWidget* box) {
            for (auto* b : box->findChildren<QAbstractButton*>()) buttons << b->objectName() + QLatin1Char('=') + b->text();
            c.answer(box);
        });
        EXPECT_EQ(ui.OfferRetry(u"The instrument stopped answering."), c.again) << c.what;
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"c2=Cancel", "c4=&Retry"})) << c.what;
    }
}

// Clicking the c1 button closes the information box; its caption must be the program's name.
TEST(DocumentUi, MessagesHaveAnOkButtonAndTheProgramsCaption)
{
    QWidget parent;
    ModalAnswers answers;
    QString caption;
    answers.Then([&caption](QWidget* box) {
        caption = box->windowTitle();
        ModalAnswers::Click(box, QStringLiteral("c1"));
    });
    CFrameDocumentUi ui(&parent);
    ui.ShowMessage(u"Delete all data on Sonark succeeded.", NMessageKind::Information);
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(caption, QStringLiteral("Sonarklink"));
}

// Busy is counted. Two true calls need two false calls before it ends, and the extra false neither
// goes below zero nor tells again. busyChanged fires only at the first true and at the false that
// ends it.
TEST(DocumentUi, BusyIsCountedAndToldAtItsEdges)
{
    QWidget parent;
    CFrameDocumentUi ui(&parent);
    std::vector<bool> told;
    ui.busyChanged = [&told](bool busy) { told.push_back(busy); };
    ui.SetBusy(true);
    ui.SetBusy(true);
    ui.SetBusy(false);
    EXPECT_TRUE(ui.IsBusy());
    ui.SetBusy(false);
    ui.SetBusy(false);
    EXPECT_FALSE(ui.IsBusy());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST(ProgressWindow, ShowsTheTransferAndAsksToStopOnce)
{
    // The progress window is placed over a visible parent of a known size.
    QWidget frame;
    frame.resize(800, 500);
    frame.show();
    CProgressWindow progress(&frame);
    QSignalSpy cancel(&progress, &CProgressWindow::cancelRequested);
    EXPECT_FALSE(progress.isVisible());
    progress.ShowProgress(true);
    progress.SetProgress(420);
    ASSERT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.objectName(), QStringLiteral("d1060"));
    EXPECT_EQ(progress.findChild<QProgressBar*>(QStringLiteral("c1063"))->maximum(), 1000);
    EXPECT_EQ(progress.Position(), 420);
    EXPECT_EQ(progress.findChild<QLabel*>(QStringLiteral("c1075"))->text(),
              QStringLiteral("Please wait while downloading..."));
    auto* count = progress.findChild<QLabel*>(QStringLiteral("objectCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->text().isEmpty());
    // The count line keeps its space while empty, so filling it must not change the window's size.
    const QSize before = progress.size();
    progress.SetObjectsArrived(12, 40);
    EXPECT_EQ(count->text(), QStringLiteral("Object 12 of 40"));
    EXPECT_EQ(progress.size(), before) << "the count's line is kept while empty";
    testsupport::SaveScreenshot(progress, QStringLiteral("progress_window"));

    auto* button = progress.findChild<QPushButton*>(QStringLiteral("c2"));
    QTest::mouseClick(button, Qt::LeftButton);
    // Escape after the Cancel click asks nothing more, so only one cancel request is sent.
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(progress.isVisible()) << "it stays until the flow has stopped";

    // Hiding and showing again resets the transfer: Cancel works again, the position is 0 and the
    // count is empty.
    progress.ShowProgress(false);
    EXPECT_FALSE(progress.isVisible());
    progress.ShowProgress(true);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(progress.Position(), 0);
    EXPECT_TRUE(count->text().isEmpty()) << "a new transfer counts anew";
}

}  // namespace
