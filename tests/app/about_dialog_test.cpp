// The About dialog: the program's version set always, the language pack's
// beside it when one supplies the texts, and pictures of both.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "data/ProjectFile.h"
#include "gui/dialogs/settings/AboutDlg.h"
#include "gui/kit/FileVersionInfo.h"
#include "gui/paint/QtText.h"
#include "gui/shell/ActiveLanguage.h"
#include <QLayout>  // Screenshot.h uses it

#include "support/Screenshot.h"

namespace {

// The path of the German language pack used by the second test.
const QString kGerman = QStringLiteral(SONARK_TEST_PACKS "/Sonarklink_DEU.qm");

// Version information read from the running program. It serves as the program side of both
// dialogs.
CFileVersionInfo Program()
{
    CFileVersionInfo info;
    info.ReadProgram();
    return info;
}

// Controls are looked up by the object name "c" plus a numeric id. A missing control yields a
// placeholder text naming the id, so the failed comparison shows which control is absent.
QString LabelText(const QWidget& dialog, int id)
{
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("c%1").arg(id));
    return label ? label->text() : QStringLiteral("<no control %1>").arg(id);
}

// With no pack (null second argument), label 111 shows major.minor and labels 113 and 114 show the
// third and fourth version parts. The group box title and labels 115 and 112 come from the
// program's version texts.
TEST(AboutDialog, ShowsTheProgramsVersionAndNotes)
{
    const CFileVersionInfo program = Program();
    CAboutDlg dialog(program, nullptr);
    const CVersion v = ProgramVersion();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("d100"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Sonarklink"));
    EXPECT_EQ(LabelText(dialog, 111), QStringLiteral("%1.%2").arg(v.GetPart(0)).arg(v.GetPart(1)));
    EXPECT_EQ(LabelText(dialog, 113), QString::number(v.GetPart(2)));
    EXPECT_EQ(LabelText(dialog, 114), QString::number(v.GetPart(3)));
    const auto* group = dialog.findChild<QGroupBox*>(QStringLiteral("c120"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), program.Text(NVersionText::fileDescription));
    EXPECT_EQ(LabelText(dialog, 115), program.Text(NVersionText::comments));
    EXPECT_EQ(LabelText(dialog, 112), program.Text(NVersionText::legalCopyright));
    // Control 121 exists only in the pack's own version set.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("c121")), nullptr) << "no pack, no second set";
    const auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("c1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    dialog.show();
    testsupport::SaveScreenshot(dialog, QStringLiteral("about_dialog"));
}

// With the German pack applied, the title and texts are translated. Labels 121 to 123 show the
// pack's version: the program's major.minor, plus its own third and fourth parts, 7 and 3.
TEST(AboutDialog, ShowsThePacksVersionBesideTheProgramsWhenOneIsUsed)
{
    CActiveLanguage language(Program());
    ASSERT_TRUE(language.Apply(kGerman));
    CAboutDlg dialog(language.Program(), &language.ResourceInfo());
    const CVersion v = ProgramVersion();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Über Sonarklink"));
    EXPECT_EQ(LabelText(dialog, 111), QStringLiteral("%1.%2").arg(v.GetPart(0)).arg(v.GetPart(1)));
    EXPECT_EQ(LabelText(dialog, 124), QStringLiteral("Deutsche Texte für Sonarklink"));
    EXPECT_EQ(LabelText(dialog, 121), QStringLiteral("%1.%2").arg(v.GetPart(0)).arg(v.GetPart(1)));
    EXPECT_EQ(LabelText(dialog, 122), QStringLiteral("7"));
    EXPECT_EQ(LabelText(dialog, 123), QStringLiteral("3"));
    EXPECT_EQ(LabelText(dialog, 115), QStringLiteral("Sprachpaket für Sonarklink"));
    EXPECT_EQ(LabelText(dialog, 112), QStringLiteral("Übersetzung © Zelvar SA"));
    dialog.show();
    testsupport::SaveScreenshot(dialog, QStringLiteral("about_dialog_with_pack"));
}

}  // namespace
