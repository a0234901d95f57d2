// The box for unexpected errors: caption, icon, buttons and the appended
// request per kind, every text from the string table (a language pack's
// when one is used), and the button the user pressed as the result.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "ShellModal.h"
#include "ShellPlaces.h"
#include "gui/kit/ErrorReport.h"
#include "gui/paint/QtText.h"
#include "gui/shell/ActiveLanguage.h"
#include "gui/shell/SonarklinkApp.h"
#include <QLayout>  // Screenshot.h uses it

#include "resources/StringIds.h"
#include "support/Screenshot.h"

namespace {

// Loaded once when the test program starts. Error and fatal boxes expect this text appended
// directly after the message.
const QString kRequest = LoadString(StringId::sendLogFileRequest);

TEST(ReportError, EachKindHasItsCaptionIconAndButtons)
{
    using B = QMessageBox;
    struct SCase {
        NReportKind kind;
        const char* caption;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        bool request;
    };
    // Only error and fatal carry the request. Fatal offers only Ok. A value outside the named
    // kinds falls back to an Error caption, the critical icon, a single Ok and no request.
    const SCase cases[] = {
        {NReportKind::information, "Information", B::Information, B::Ok | B::Cancel, false},
        {NReportKind::warning, "Warning", B::Warning, B::Ok | B::Cancel, false},
        {NReportKind::error, "Error", B::Critical, B::Ok | B::Cancel, true},
        {NReportKind::fatal, "Fatal Error", B::Critical, B::Ok, true},
        {static_cast<NReportKind>(7), "Error", B::Critical, B::Ok, false},
    };
    for (const SCase& c : cases) {
        const SReportBox box = ReportBoxFor(c.kind, QStringLiteral("It broke."));
        const int kind = static_cast<int>(c.kind);
        EXPECT_EQ(box.caption, QString::fromLatin1(c.caption)) << kind;
        EXPECT_EQ(box.icon, c.icon) << kind;
        EXPECT_EQ(box.buttons, c.buttons) << kind;
        // The request is concatenated with no separator added, so any spacing has to come from the
        // table text.
        EXPECT_EQ(box.text, QStringLiteral("It broke.") + (c.request ? kRequest : QString())) << kind;
    }
}

TEST(ReportError, TheBoxShowsTableTextsAndBreaksLinesWithoutCarriageReturns)
{
    auto box = MakeMessageBox(ReportBoxFor(NReportKind::error, QStringLiteral("Unhandled exception in Device Thread.")),
                              nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
    // The message box breaks lines with LF only, so a table text with CR LF must be converted
    // before display. The request starts on a new paragraph after the message.
    EXPECT_FALSE(box->text().contains(QLatin1Char('\r')));
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Unhandled exception in Device Thread.\n\nPlease send the log file")));
    ASSERT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), LoadString(StringId::shellOk));
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), LoadString(StringId::shellCancel));
    testsupport::SaveScreenshot(*box, QStringLiteral("report_error_kind2"));
}

TEST(ReportError, APackTranslatesTheCaption)
{
    CFileVersionInfo program;
    program.ReadProgram();
    CActiveLanguage language(program);
    // After the pack is applied, ReportBoxFor reads the caption from the pack instead of the
    // built-in table.
    ASSERT_TRUE(language.Apply(QStringLiteral(SONARK_TEST_PACKS "/Sonarklink_DEU.qm")));
    EXPECT_EQ(ReportBoxFor(NReportKind::information, QStringLiteral("x")).caption, QStringLiteral("Hinweis"));
}

TEST(ReportError, ReturnsTheButtonThePersonPressed)
{
    shelltest::ShellPlaces places;
    int argc = 1;
    char name[] = "sonarklink";
    char* argv[] = {name, nullptr};
    CSonarklinkApp app(argc, argv);
    for (const QMessageBox::StandardButton press : {QMessageBox::Cancel, QMessageBox::Ok}) {
        QString caption;
        // Answers the next modal window from inside its event loop, pressing the chosen button. A
        // non-message box is closed so ReportError can still return.
        shelltest::AnswerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                ADD_FAILURE() << "the modal window is no message box";
                modal->close();
                return;
            }
            caption = box->windowTitle();
            box->button(press)->click();
        });
        // Both Cancel and Ok are tried, so the result must come from the press, not from a fixed
        // value.
        EXPECT_EQ(app.ReportError(NReportKind::warning, QStringLiteral("Careful.")), press);
        EXPECT_EQ(caption, QStringLiteral("Warning"));
    }
}

}  // namespace
