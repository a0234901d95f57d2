// The application object as the frame uses it: date and time formats from
// the stored code, the language file and its pack, the upgrade tool's
// settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "ShellModal.h"
#include "ShellPlaces.h"
#include "base/DateTime.h"
#include "base/Places.h"
#include "gui/paint/QtText.h"
#include "gui/shell/SonarklinkApp.h"
#include "resources/StringIds.h"

namespace {

// SONARK_TEST_PACKS is a string literal for the folder, joined to the file name at compile time.
const QString kGerman = QStringLiteral(SONARK_TEST_PACKS "/Sonarklink_DEU.qm");
const QString kFrench = QStringLiteral(SONARK_TEST_PACKS "/Sonarklink_FRA.qm");

class SonarklinkAppTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the ShellPlaces environment is in place before
    // the app is constructed, and the settings are loaded once the app exists.
    SonarklinkAppTest() { app.LoadSettings(); }

    QVariant Stored(const QString& key) const
    {
        return QSettings(QString::fromStdString(places.SettingsFile().string()), QSettings::IniFormat).value(key);
    }

    shelltest::ShellPlaces places;
    int argc = 1;
    char name[16] = "sonarklink";
    char* argv[2] = {name, nullptr};
    CSonarklinkApp app{argc, argv};
};

TEST_F(SonarklinkAppTest, TheStoredCodeGivesTheFormatsInQtsSyntaxAndTheExactText)
{
    const std::int64_t evening = DateTime::FromLocalFields({2024, 3, 7, 21, 45, 0, 4});
    app.SetDateTimeFormat(0x0302);
    EXPECT_EQ(Stored(QStringLiteral("Settings/DTFormat")).toInt(), 0x0302);
    EXPECT_EQ(app.DateFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(app.TimeFormat(), QStringLiteral("H:mm"));
    // The date pattern, a space, then the time pattern: 7 March 21:45 gives "07.03.2024 21:45".
    EXPECT_EQ(app.FormatDateTime(evening), QStringLiteral("07.03.2024 21:45"));
    app.SetDateTimeFormat(0x0101);
    EXPECT_EQ(app.TimeFormat(), QStringLiteral("h:mmAP"));
    // The 12-hour pattern with the AP marker writes 21:45 as "9:45P", and this code's date pattern
    // uses dashes.
    EXPECT_EQ(app.FormatDateTime(evening), QStringLiteral("07-03-2024 9:45P"));
}

TEST_F(SonarklinkAppTest, TheLanguageFileIsStoredAndApplied)
{
    app.SetLanguageFile(kGerman);
    EXPECT_EQ(Stored(QStringLiteral("Settings/LanguageFile")).toString(), kGerman);
    // With true only the file name comes back, without its folder.
    EXPECT_EQ(app.GetLanguageFile(true), QStringLiteral("Sonarklink_DEU.qm"));
    EXPECT_EQ(LoadString(StringId::mainWindowTitle), QStringLiteral("Zelvar Sonarklink (Deutsch)"));
    // The fixture's stored format code is untouched here, so the new date pattern comes from the
    // pack.
    EXPECT_EQ(app.GetDateFormatText(), QStringLiteral("dd.MM.yyyy")) << "a pack may change the formats";

    app.SetLanguageFile(kFrench);
    EXPECT_EQ(Stored(QStringLiteral("Settings/LanguageFile")).toString(), kFrench);
    // The French path is stored even though that pack is not applied, and the title falls back to
    // the built-in text.
    EXPECT_EQ(LoadString(StringId::mainWindowTitle), QStringLiteral("Zelvar Sonarklink")) << "a 2.3 pack is not used";
}

TEST_F(SonarklinkAppTest, AnEmptyLanguageFileBecomesTheProgramsOwnPath)
{
    app.SetLanguageFile(QString());
    // The empty name is replaced by the executable's path both in memory and in the file.
    EXPECT_EQ(app.GetLanguageFile(false), QCoreApplication::applicationFilePath());
    EXPECT_EQ(Stored(QStringLiteral("Settings/LanguageFile")).toString(), QCoreApplication::applicationFilePath());
}

TEST_F(SonarklinkAppTest, TheUpgradeToolGetsTheWorkingFolder)
{
    app.WriteUpgradeToolSettings();
    EXPECT_EQ(Stored(QStringLiteral("ZvUpgrade/Settings/Pfad")).toString(), app.WorkingFolder());
    EXPECT_EQ(Stored(QStringLiteral("ZvUpgrade/Settings/LanguageFile")).toString(),
              app.WorkingFolder() + QStringLiteral("/ZvUpgrade.exe"));
}

// The settings dialog's fast-link box, toggled and confirmed with OK, is
// stored as "FastLink" (which the frame reads when its next flow starts).
TEST_F(SonarklinkAppTest, TheSettingsDialogStoresTheFastLinkChoice)
{
    // Each pass clicks the box once; the first pass stores 0, so the box starts checked, and the
    // second click turns it back on.
    for (const int expected : {0, 1}) {
        shelltest::AnswerNextModal([](QWidget* dialog) {
            // Both widgets are found by the object names that tests use to find widgets; "c1" is
            // the OK button that confirms the dialog.
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("c60948"));
            ASSERT_TRUE(box);
            // The click lands near the left edge, where the check indicator is drawn.
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
        });
        // The dialog runs modally and blocks here until the answer queued above has clicked OK.
        app.RunSettingsDialog(nullptr);
        EXPECT_EQ(Stored(QStringLiteral("Settings/FastLink")).toInt(), expected);
    }
}

}  // namespace
