// The German pack end to end, as a user meets it: the settings dialog
// offers it (and not a pack of another version), choosing it turns the
// menus German once the frame has rebuilt them, and the grid shows dates
// and times in the pack's German forms. Pictures of the main window and
// the settings dialog in German land in build/test/screenshots/.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>

#include "ShellModal.h"
#include "ShellPlaces.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/CommandIds.h"
#include "gui/pages/GridColumns.h"
#include "gui/pages/TabGrid.h"
#include "gui/paint/QtText.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/ProgramPlaces.h"
#include "gui/shell/SonarklinkApp.h"
#include "resources/StringIds.h"
#include "session/Runtime.h"
#include "support/Screenshot.h"

namespace {

/// A pack of another minor version placed beside the shipped ones for the
/// lifetime of the object.
class CForeignPack {
public:
    CForeignPack() : path_(QDir(LanguagePackFolder()).filePath(QStringLiteral("Sonarklink_FRA.qm")))
    {
        QFile::remove(path_);
        copied_ = QFile::copy(QStringLiteral(SONARK_TEST_PACKS "/Sonarklink_FRA.qm"), path_);
    }
    ~CForeignPack() { QFile::remove(path_); }
    CForeignPack(const CForeignPack&) = delete;
    CForeignPack& operator=(const CForeignPack&) = delete;
    bool Copied() const { return copied_; }

private:
    QString path_;
    bool copied_ = false;
};

QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

QStringList MenuTitles(const QMenuBar& bar)
{
    QStringList titles;
    for (const QAction* action : bar.actions())
        if (action->menu()) titles << action->text();
    return titles;
}

class GermanLanguageTest : public ::testing::Test {
protected:
    GermanLanguageTest()
    {
        app.LoadSettings();
        frame = std::make_unique<CMainFrame>(app, QStringList{QStringLiteral("sonarklink")});
        frame->resize(1100, 680);
        frame->show();
    }
    ~GermanLanguageTest() override { frame.reset(); }

    /// Opens the settings dialog from the menu; `answer` works it and closes it.
    void RunSettings(std::function<void(QWidget*)> answer)
    {
        shelltest::AnswerNextModal(std::move(answer));
        QAction* settings = frame->findChild<QAction*>(QStringLiteral("cmd%1").arg(cmdSettings));
        ASSERT_NE(settings, nullptr);
        settings->trigger();
    }

    QString DateCell() const { return frame->ObjectPage().Grid().ItemText(1, colDateTime); }

    shelltest::ShellPlaces places;
    int argc = 1;
    char name[16] = "sonarklink";
    char* argv[2] = {name, nullptr};
    CSonarklinkApp app{argc, argv};
    CRuntime runtime{CRuntime::SOptions{}};
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(GermanLanguageTest, ChosenInTheSettingsItTurnsMenusAndDatesGerman)
{
    ASSERT_TRUE(frame->OpenProject(QStringLiteral(SONARK_TEST_DATA "/golden/basic.zvl")));
    EXPECT_EQ(MenuTitles(*frame->menuBar()).value(0), QStringLiteral("&File"));
    const QString englishDate = DateCell();
    ASSERT_FALSE(englishDate.isEmpty());

    CForeignPack foreign;
    ASSERT_TRUE(foreign.Copied());
    const QString builtIn = LoadString(StringId::englishBuiltIn);
    QStringList offered;
    RunSettings([&](QWidget* dialog) {
        auto* language = dialog->findChild<QComboBox*>(QStringLiteral("c125"));
        auto* date = dialog->findChild<QComboBox*>(QStringLiteral("c133"));
        auto* time = dialog->findChild<QComboBox*>(QStringLiteral("c132"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("c1"));
        if (!language || !date || !time || !ok) {
            dialog->close();
            return;
        }
        offered = Items(*language);
        language->setCurrentIndex(static_cast<int>(offered.indexOf(QStringLiteral("Deutsch"))));
        date->setCurrentIndex(0);
        time->setCurrentIndex(0);
        ok->click();
    });
    EXPECT_EQ(offered.join(u'|'), builtIn + QStringLiteral("|Deutsch"))
        << "the built-in language and the German pack; the 2.3 pack is not offered";

    EXPECT_EQ(app.GetLanguageFile(true), QStringLiteral("Sonarklink_de.qm"));
    EXPECT_EQ(MenuTitles(*frame->menuBar()).join(u'|'), QStringLiteral("&Datei|&Bearbeiten|&Sonark|&Hilfe"));
    const QString germanDate = DateCell();
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d$)")).match(germanDate).hasMatch())
        << germanDate.toStdString() << " (was " << englishDate.toStdString() << ")";

    frame->ObjectPage().ExpandAll(true);
    testsupport::SaveScreenshot(*frame, QStringLiteral("main_window_german"));

    // The dialog itself now speaks German, its German lists too.
    QString title;
    QStringList dates;
    QStringList times;
    RunSettings([&](QWidget* dialog) {
        title = dialog->windowTitle();
        if (auto* date = dialog->findChild<QComboBox*>(QStringLiteral("c133"))) dates = Items(*date);
        if (auto* time = dialog->findChild<QComboBox*>(QStringLiteral("c132"))) times = Items(*time);
        testsupport::SaveScreenshot(*dialog, QStringLiteral("app_settings_dialog_german"));
        dialog->close();
    });
    EXPECT_EQ(title, QStringLiteral("Anwendungseinstellungen"));
    EXPECT_EQ(dates.value(0), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(times.value(0), QStringLiteral("HH:mm:ss"));

    // Back to English the same way: the built-in texts return.
    RunSettings([&](QWidget* dialog) {
        if (auto* language = dialog->findChild<QComboBox*>(QStringLiteral("c125"))) language->setCurrentIndex(0);
        if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("c1"))) ok->click();
        else dialog->close();
    });
    EXPECT_EQ(MenuTitles(*frame->menuBar()).value(0), QStringLiteral("&File"));
    EXPECT_EQ(DateCell(), englishDate);
}

}  // namespace
