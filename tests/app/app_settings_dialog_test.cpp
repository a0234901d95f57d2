// The settings dialog: the language list (built-in plus each pack of this
// version), the stored choices selected, the example, Reset, the value OK
// returns, the working-folder check, keyboard use, and a picture of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "ShellModal.h"
#include "base/DateTime.h"
#include "gui/dialogs/settings/AppSettingsDlg.h"
#include "gui/paint/QtText.h"
#include "gui/shell/ActiveLanguage.h"
#include <QLayout>  // Screenshot.h uses it

#include "resources/StringIds.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"

namespace {

// A path that need not exist. LanguageChoices uses it as the file of the built-in language entry.
const QString kProgram = QStringLiteral("/opt/sonarklink/bin/sonarklink");
const QString kGerman = QStringLiteral(SONARK_TEST_PACKS "/Sonarklink_DEU.qm");

CFileVersionInfo Program()
{
    CFileVersionInfo info;
    info.ReadProgram();
    return info;
}

// The built-in entry comes first, then the packs found in the test pack folder that match this
// program's version.
std::vector<SLanguageChoice> Choices()
{
    return LanguageChoices(kProgram, FindLanguagePacks(QStringLiteral(SONARK_TEST_PACKS), Program()));
}

// 7 March 2024, 21:45 local time.
std::int64_t Evening()
{
    // The dialog takes Evening as its clock, so every example title below is built from this one
    // moment.
    return DateTime::FromLocalFields({2024, 3, 7, 21, 45, 0, 4});
}

// Each Open makes a fresh dialog and refreshes the control pointers from it. The pointers are
// owned by that dialog and stay valid only while the returned dialog exists.
class AppSettingsDialogTest : public ::testing::Test {
protected:
    std::unique_ptr<CAppSettings> Open(SAppSettingsValues current)
    {
        auto dialog = std::make_unique<CAppSettings>(Choices(), std::move(current), nullptr, Evening);
        language = dialog->findChild<QComboBox*>(QStringLiteral("c125"));
        date = dialog->findChild<QComboBox*>(QStringLiteral("c133"));
        time = dialog->findChild<QComboBox*>(QStringLiteral("c132"));
        example = dialog->findChild<QGroupBox*>(QStringLiteral("c134"));
        folder = dialog->findChild<QLineEdit*>(QStringLiteral("c60215"));
        reset = dialog->findChild<QPushButton*>(QStringLiteral("c131"));
        ok = dialog->findChild<QPushButton*>(QStringLiteral("c1"));
        cancel = dialog->findChild<QPushButton*>(QStringLiteral("c2"));
        EXPECT_TRUE(language && date && time && example && folder && reset && ok && cancel);
        return dialog;
    }

    // A real, existing temporary folder, so the working-folder check on OK passes unless a test
    // points elsewhere.
    testsupport::TempDir dir;
    QString work = QString::fromStdString(dir.Path().string());
    QComboBox* language = nullptr;
    QComboBox* date = nullptr;
    QComboBox* time = nullptr;
    QGroupBox* example = nullptr;
    QLineEdit* folder = nullptr;
    QPushButton* reset = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

TEST_F(AppSettingsDialogTest, TheLanguageListHoldsTheBuiltInLanguageAndEachPackOfThisVersion)
{
    const auto choices = Choices();
    // Two entries: the built-in language and the one German pack of this version.
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].name, QStringLiteral("English (built-in)"));
    EXPECT_EQ(choices[0].file, kProgram);
    EXPECT_EQ(choices[1].name, QStringLiteral("Deutsch"));
    EXPECT_EQ(choices[1].file, kGerman);
    EXPECT_EQ(LanguageChoices(kProgram, {}).size(), 1u) << "without packs only the built-in language";
}

TEST_F(AppSettingsDialogTest, TheStoredChoicesAreSelectedAndTheExampleFollowsTheLists)
{
    // 0x0302 is 3*256 + 2, meaning date entry 3 (dd.MM.yyyy) and time entry 2 (H:mm). The example
    // title then follows each list change.
    auto dialog = Open({kGerman, 0x0302, work});
    EXPECT_EQ(dialog->objectName(), QStringLiteral("d130"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Application Settings"));
    EXPECT_EQ(language->currentIndex(), 1);
    EXPECT_EQ(date->currentText(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(time->currentText(), QStringLiteral("H:mm"));
    EXPECT_EQ(folder->text(), work);
    EXPECT_EQ(example->title(), QStringLiteral("Date/Time format:  07.03.2024 21:45"));
    // Time entry 0 is the 12-hour form with AM/PM, and date entry 1 uses dashes.
    time->setCurrentIndex(0);
    EXPECT_EQ(example->title(), QStringLiteral("Date/Time format:  07.03.2024 9:45 PM"));
    date->setCurrentIndex(1);
    EXPECT_EQ(example->title(), QStringLiteral("Date/Time format:  07-03-2024 9:45 PM"));
}

TEST_F(AppSettingsDialogTest, AnUnknownLanguageFileOrCodeSelectsTheFirstEntries)
{
    // Neither the moved pack path nor the format code 0x0407 matches a choice, and all three lists
    // are expected to fall back to entry 0.
    auto dialog = Open({QStringLiteral("/old/place/Sonarklink_DEU.qm"), 0x0407, work});
    EXPECT_EQ(language->currentIndex(), 0);
    EXPECT_EQ(date->currentIndex(), 0);
    EXPECT_EQ(time->currentIndex(), 0);
}

TEST_F(AppSettingsDialogTest, OkReturnsDateTimesTwoHundredFiftySixPlusTime)
{
    auto dialog = Open({kProgram, 0, work});
    // Date entry 3 and time entry 3 give 3*256 + 3 = 771.
    date->setCurrentIndex(3);
    time->setCurrentIndex(3);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Chosen().dateTimeFormat, 771);
    EXPECT_TRUE(dialog->FormatChanged());
    EXPECT_FALSE(dialog->LanguageChanged());
    EXPECT_FALSE(dialog->FolderChanged());
}

TEST_F(AppSettingsDialogTest, ResetThenOkWithTheBuiltInLanguageChangesOnlyTheFormat)
{
    // Starting from 771, Reset returns both lists to entry 0. The format becomes 0 and counts as
    // changed, while the built-in language stays chosen.
    auto dialog = Open({kProgram, 771, work});
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ(example->title(), QStringLiteral("Date/Time format:  03/07/2024 9:45 PM"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog->Chosen().dateTimeFormat, 0);
    EXPECT_TRUE(dialog->FormatChanged());
    EXPECT_FALSE(dialog->LanguageChanged());
    EXPECT_EQ(dialog->Chosen().languageFile, kProgram);
}

TEST_F(AppSettingsDialogTest, ChoosingAnotherLanguageReturnsItsFile)
{
    struct SCase {
        QString current;
        int choose;
        QString chosen;
    };
    // Both directions are covered: built-in to pack, and pack back to built-in.
    const SCase cases[] = {{kProgram, 1, kGerman}, {kGerman, 0, kProgram}};
    for (const SCase& c : cases) {
        auto dialog = Open({c.current, 0, work});
        language->setCurrentIndex(c.choose);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(dialog->LanguageChanged());
        EXPECT_FALSE(dialog->FormatChanged());
        EXPECT_EQ(dialog->Chosen().languageFile, c.chosen);
    }
}

TEST_F(AppSettingsDialogTest, CancelReturnsNothing)
{
    auto dialog = Open({kProgram, 0, work});
    date->setCurrentIndex(2);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Only the Rejected result is checked after Cancel. The changed date list is not looked at.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(AppSettingsDialogTest, AWorkingFolderThatCannotBeUsedKeepsTheDialogOpen)
{
    auto dialog = Open({kProgram, 0, work});
    dialog->show();
    folder->setText(work + QStringLiteral("/missing"));
    QString told;
    // The answer is armed before the click because the error box runs its own event loop inside
    // the click handler and would otherwise block the test.
    shelltest::AnswerNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) told = box->windowTitle() + u'|' + box->text();
        modal->close();
    });
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(told, LoadString(StringId::programErrorCaption) + u'|' + LoadString(StringId::workingFolderWrong));
    EXPECT_TRUE(dialog->isVisible());
    // Result 0 is neither Accepted nor Rejected, because the dialog stayed open.
    EXPECT_EQ(dialog->result(), 0);

    const QString other = work + QStringLiteral("/other");
    // The folder must exist before OK for the check to pass and the dialog to accept.
    QDir().mkpath(other);
    folder->setText(other);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->FolderChanged());
    EXPECT_EQ(dialog->Chosen().workingFolder, other);
}

// The two on/off settings with a check box of their own: shown, toggled,
// kept, or switched on again by Reset; each box explains itself.
TEST_F(AppSettingsDialogTest, OnOffCheckBoxesShowAndReturnTheirSetting)
{
    // Each box is described by member pointers so one loop covers both settings. value picks the
    // field in the stored and chosen values, changed picks the dialog's matching query, and
    // explained checks the box's own wording.
    struct SBox {
        const char* name;
        bool SAppSettingsValues::*value;
        bool (CAppSettings::*changed)() const;
        std::function<bool(const QCheckBox&)> explained;
    };
    const SBox boxes[] = {
        {"c60973", &SAppSettingsValues::suggestFirstArrival, &CAppSettings::SuggestChanged,
         [](const QCheckBox& b) { return b.text() == QStringLiteral("Suggest a first arrival (AIC) in the waveform"); }},
        // the tool tip says why one would switch it off
        {"c60948", &SAppSettingsValues::fastLink, &CAppSettings::FastLinkChanged,
         [](const QCheckBox& b) { return b.toolTip().contains(QStringLiteral("cable")); }},
    };
    struct SCase {
        const char* name;
        bool stored;
        bool click;  // toggle the box
        bool reset;  // then Reset
        bool chosen;
    };
    // In both Reset rows, Reset is expected to switch the box on, whatever was stored or clicked.
    const SCase cases[] = {
        {"on, kept", true, false, false, true},
        {"on, switched off", true, true, false, false},
        {"off, kept", false, false, false, false},
        {"off, switched on", false, true, false, true},
        {"off, Reset switches it on", false, false, true, true},
        {"switched off, Reset switches it on again", true, true, true, true},
    };
    for (const SBox& b : boxes) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(b.name) + ": " + c.name);
            SAppSettingsValues current{kProgram, 0, work};
            // Only the field of the box under test is set for each case.
            current.*b.value = c.stored;
            auto dialog = Open(current);
            auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(b.name));
            ASSERT_TRUE(box);
            EXPECT_TRUE(b.explained(*box));
            EXPECT_EQ(box->isChecked(), c.stored);
            // The box is clicked five pixels from its left edge at half height, inside the box's
            // own area.
            if (c.click) QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
            if (c.reset) QTest::mouseClick(reset, Qt::LeftButton);
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_EQ(dialog->Chosen().*b.value, c.chosen);
            // The changed query must be true exactly when the chosen value differs from the stored
            // one. In the last case, stored on and chosen on, it is false.
            EXPECT_EQ(((*dialog).*b.changed)(), c.chosen != c.stored);
        }
    }
}

TEST_F(AppSettingsDialogTest, KeyboardReachesEveryControl)
{
    auto dialog = Open({kProgram, 0, work});
    dialog->show();
    // Keys are sent only once the dialog's window is active. Alt plus a letter then moves focus to
    // the control with that mnemonic.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), time);
    QTest::keyClick(dialog.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), date);
    QTest::keyClick(dialog.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), language);
    QTest::keyClick(dialog.get(), Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), folder);
    // Tab walks on from the folder: its button, the two lists, the check box,
    // the fast link, the archive (location, its button, downloads), the
    // grading (switch, bands, add, remove, default), Reset, OK, Cancel.
    const char* order[] = {"c60216", "c133", "c132", "c60973", "c60948", "c61368", "c61378", "c61370", "c60931", "c61061", "c60932", "c60935", "c60936", "c60937", "c131", "c1", "c2"};
    // Each Tab goes to whichever widget has focus now, so the order array must list the dialog's
    // whole tab chain after the folder field. Adding or moving a control means updating it.
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
    // Escape on the last control closes the dialog as rejected.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(AppSettingsDialogTest, Pictures)
{
    {
        // This dialog is scoped so it is destroyed before the German pack is applied. Format
        // 0x0101 selects date entry 1 and time entry 1.
        auto dialog = Open({kProgram, 0x0101, QStringLiteral("/home/engineer/.local/share/Sonarklink")});
        dialog->show();
        testsupport::SaveScreenshot(*dialog, QStringLiteral("app_settings_dialog"));
    }
    CActiveLanguage language(Program());
    ASSERT_TRUE(language.Apply(kGerman));
    // The second picture uses the pack as both the applied language and the stored choice, with
    // format 0x0303.
    auto dialog = Open({kGerman, 0x0303, QStringLiteral("/home/engineer/.local/share/Sonarklink")});
    dialog->show();
    testsupport::SaveScreenshot(*dialog, QStringLiteral("app_settings_dialog_german_pack"));
}

}  // namespace
