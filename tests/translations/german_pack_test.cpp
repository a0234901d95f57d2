// The German pack as the program finds it in the build tree: listed under
// its language's name, of the program's own version (generated from the
// project's, so a version bump keeps it usable), speaking every text of its
// source exactly (line breaks, tabs and carriage returns included), with
// German date and time pictures, and with Qt's own texts in German when Qt's
// translation is installed - and nothing lost when it is not.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include "PackCheck.h"
#include "data/ProjectFile.h"
#include "gui/dialogs/settings/LanguagePack.h"
#include "gui/kit/DateTimeFormats.h"
#include "gui/paint/QtText.h"
#include "gui/shell/ActiveLanguage.h"
#include "gui/shell/ProgramPlaces.h"
#include "resources/StringIds.h"
#include "support/TempDir.h"

namespace {

// The .ts source the shipped German pack is built from; the exactness test compares every numbered
// message in it with what the loaded pack returns.
const QString kSource = QStringLiteral(SONARK_TRANSLATIONS_DIR "/Sonarklink_de.ts");

// Read fresh on each call, so each test and each CActiveLanguage gets its own copy of the running
// program's version info.
CFileVersionInfo Program()
{
    CFileVersionInfo info;
    info.ReadProgram();
    return info;
}

// The exact path the listing test looks for among the packs FindLanguagePacks returns, and the
// path every test applies.
QString Pack()
{
    return QDir(LanguagePackFolder()).filePath(QStringLiteral("Sonarklink_de.qm"));
}

TEST(GermanPack, IsListedWithTheProgramsVersion)
{
    // Packs are judged against the program's version info, so this pack is listed only when its
    // versions match the running program's.
    const auto packs = FindLanguagePacks(LanguagePackFolder(), Program());
    const auto it = std::find_if(packs.begin(), packs.end(), [](const SLanguagePack& p) { return p.path == Pack(); });
    // ASSERT rather than EXPECT: the checks below dereference `it`, which is only valid when the
    // pack was found.
    ASSERT_NE(it, packs.end()) << Pack().toStdString() << " is not listed";
    const CFileVersionInfo& info = it->info;
    EXPECT_EQ(info.Fixed().fileVersion, ProgramVersion());
    EXPECT_EQ(info.Fixed().productVersion, ProgramVersion());
    EXPECT_EQ(info.Text(NVersionText::internalName), QStringLiteral("Deutsch"));
    EXPECT_EQ(info.Text(NVersionText::originalFileName), QStringLiteral("Sonarklink_de.qm"));
    EXPECT_EQ(info.Text(NVersionText::productName), Program().Text(NVersionText::productName));
    EXPECT_EQ(info.Text(NVersionText::companyName), Program().Text(NVersionText::companyName));
    EXPECT_FALSE(info.Text(NVersionText::fileDescription).isEmpty());
    EXPECT_FALSE(info.Text(NVersionText::legalCopyright).isEmpty());
}

TEST(GermanPack, SpeaksEveryTextOfItsSourceExactly)
{
    const packcheck::STsFile source = packcheck::ReadTs(kSource);
    ASSERT_TRUE(source.error.isEmpty()) << source.error.toStdString();
    CActiveLanguage language(Program());
    // Apply must succeed before LoadString returns German at all; otherwise every comparison below
    // would fail on the English.
    ASSERT_TRUE(language.Apply(Pack()));
    for (const packcheck::STsMessage& m : source.messages) {
        bool number = false;
        const int id = m.id.toInt(&number);
        // Ids that are not numbers, such as the VersionInfo.* entries, hold version fields rather
        // than string table texts and are skipped.
        if (!number) continue;
        // Compared exactly, so a lost tab, line break or carriage return in the built pack fails
        // here under its id.
        EXPECT_EQ(LoadString(id), m.translation) << "string " << id;
    }
    // A direct check that does not rest on reading the .ts file: the menu text keeps its
    // accelerator.
    EXPECT_EQ(LoadString(StringId::menuFile), QStringLiteral("&Datei"));
}

TEST(GermanPack, DatesAndTimesTakeGermanForms)
{
    CActiveLanguage language(Program());
    ASSERT_TRUE(language.Apply(Pack()));
    struct SCase {
        int code;
        const char* shown;
    };
    // 7 March 2024 21:05:09 local time.
    const QDateTime when(QDate(2024, 3, 7), QTime(21, 5, 9));
    // Each code carries a date picture index and a time picture index that the loop splits back
    // out; for example (1, 1) gives day and month without leading zeros and drops the seconds,
    // "7.3.2024 21:05".
    const SCase cases[] = {
        {DateTimeFormatCode(0, 0), "07.03.2024 21:05:09"},
        {DateTimeFormatCode(1, 1), "7.3.2024 21:05"},
        {DateTimeFormatCode(2, 2), "2024-03-07 21:05:09"},
        {DateTimeFormatCode(3, 3), "07.03.24 21:05"},
    };
    for (const SCase& c : cases) {
        const QString shown = FormatWithPictures(when.toSecsSinceEpoch(), DatePicture(DateFormatIndex(c.code)),
                                                 TimePicture(TimeFormatIndex(c.code)));
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.code;
    }
}

TEST(GermanPack, QtsOwnTextsFollowWhenQtsTranslationIsThere)
{
    const QString cancel = QStringLiteral("Cancel");
    auto qtCancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    // An empty folder given as the place for Qt's translations: qtbase_de.qm cannot be found
    // there, so the pack applies while Qt's own texts stay English.
    testsupport::TempDir empty;
    {
        // The inner scope ends this first CActiveLanguage before the second one below is made.
        CActiveLanguage language(Program(), QString::fromStdString(empty.Path().string()));
        ASSERT_TRUE(language.Apply(Pack()));
        EXPECT_FALSE(language.QtTextsActive());
        EXPECT_EQ(qtCancel(), cancel);
        EXPECT_EQ(LoadString(StringId::shellCancel), QStringLiteral("Abbrechen"));
    }
    const QString folder = CActiveLanguage::QtTranslationsFolder();
    // Without Qt's German file in the default folder, the rest is skipped rather than failed.
    if (!QFile::exists(folder + QStringLiteral("/qtbase_de.qm")))
        GTEST_SKIP() << "Qt's German translation is not installed (package qt6-translations-l10n)";
    CActiveLanguage language(Program());
    ASSERT_TRUE(language.Apply(Pack()));
    EXPECT_TRUE(language.QtTextsActive());
    EXPECT_EQ(qtCancel(), QStringLiteral("Abbrechen"));
    // An empty path goes back to English, and Qt's texts must go back with it.
    language.Apply(QString());
    EXPECT_FALSE(language.QtTextsActive());
    EXPECT_EQ(qtCancel(), cancel);
}

}  // namespace
