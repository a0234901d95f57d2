// Language packs: which files are packs, their version information, the
// version rule (a pack of this major and minor version is used and listed,
// one of 2.3 is not), and the texts a used pack replaces - while other
// threads keep looking texts up.
#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/SettingsStore.h"
#include "data/ProjectFile.h"
#include "gui/dialogs/settings/LanguagePack.h"
#include "gui/kit/FileVersionInfo.h"
#include "gui/paint/QtText.h"
#include "gui/shell/ActiveLanguage.h"
#include "gui/shell/LanguageStart.h"
#include "gui/shell/ProgramPlaces.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/TempDir.h"

#ifndef SONARK_TEST_PACKS
#error "SONARK_TEST_PACKS must name the folder of the test language packs (see tests/CMakeLists.txt)"
#endif

namespace {

namespace fs = std::filesystem;

const QString kPacks = QStringLiteral(SONARK_TEST_PACKS);
const QString kGerman = kPacks + QStringLiteral("/Sonarklink_DEU.qm");
const QString kFrench = kPacks + QStringLiteral("/Sonarklink_FRA.qm");

// The result of ReadProgram is not checked here; the tests below compare the info it fills.
CFileVersionInfo Program()
{
    CFileVersionInfo info;
    info.ReadProgram();
    return info;
}

// Converts through path::string(), the native narrow form, for the Qt calls that take QString.
QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

TEST(LanguagePack, APathNamesAPackWhenItHoldsDotQmAfterItsSecondCharacter)
{
    struct SCase {
        const char* path;
        bool pack;
    };
    // Worked examples: "ab.qm" counts because ".qm" starts at index 2, while "a.qm" and ".qm" do
    // not. The match is case-sensitive, so ".QM" is not a pack.
    const SCase cases[] = {
        {"/usr/share/sonarklink/Sonarklink_DEU.qm", true},
        {"ab.qm", true},
        {"a.qm", false},
        {".qm", false},
        {"/usr/share/sonarklink/Sonarklink_DEU.QM", false},  // case-sensitive: the built-in language
        {"/usr/bin/sonarklink", false},
        {"", false},
    };
    for (const SCase& c : cases) EXPECT_EQ(NamesLanguagePack(QString::fromLatin1(c.path)), c.pack) << c.path;
    // The search glob asks for a "Sonarklink_" prefix, which NamesLanguagePack does not, as
    // "ab.qm" shows.
    EXPECT_EQ(LanguagePackPattern(), QStringLiteral("Sonarklink_*.qm"));
}

// CMake builds shipped packs into <build>/share/sonarklink, beside <build>/bin.
TEST(LanguagePack, TheProgramLooksForPacksWhereTheBuildPutsThem)
{
    // The expected folder is built from SONARK_BINARY_DIR, so this test holds only when run
    // against the build tree.
    EXPECT_EQ(LanguagePackFolder(), QStringLiteral(SONARK_BINARY_DIR "/share/sonarklink"));
}

TEST(FileVersionInfo, TheProgramsOwnIsCompiledIn)
{
    const CFileVersionInfo program = Program();
    EXPECT_EQ(program.Fixed().fileVersion, ProgramVersion());
    EXPECT_EQ(program.Fixed().productVersion, ProgramVersion());
    // The text file version is the program version written with all four parts.
    EXPECT_EQ(program.Text(NVersionText::fileVersion), ToQString(ProgramVersion().ToString(4)));
    EXPECT_EQ(program.Text(NVersionText::productName), QStringLiteral("Sonarklink"));
    EXPECT_EQ(program.Text(NVersionText::companyName), QStringLiteral("Zelvar SA"));
    EXPECT_FALSE(program.Text(NVersionText::fileDescription).isEmpty());
    EXPECT_FALSE(program.Text(NVersionText::legalCopyright).isEmpty());
    EXPECT_FALSE(program.Text(NVersionText::comments).isEmpty());
    EXPECT_TRUE(program.Text(NVersionText::specialBuild).isEmpty());
}

TEST(FileVersionInfo, APackCarriesItsOwnAsReservedMessages)
{
    CFileVersionInfo german;
    ASSERT_TRUE(german.Read(kGerman));
    const CVersion program = ProgramVersion();
    // The pack matches the program in major and minor version but has its own later parts, 7 and
    // 3, so only the first two parts decide whether it is used.
    EXPECT_EQ(german.Fixed().fileVersion, CVersion(program.GetPart(0), program.GetPart(1), 7, 3));
    EXPECT_EQ(german.Fixed().productVersion, german.Fixed().fileVersion);
    EXPECT_EQ(german.Text(NVersionText::internalName), QStringLiteral("Deutsch"));
    EXPECT_EQ(german.Text(NVersionText::comments), QStringLiteral("Sprachpaket für Sonarklink"));
    EXPECT_EQ(german.Text(NVersionText::legalCopyright), QStringLiteral("Übersetzung © Zelvar SA"));
    EXPECT_TRUE(german.Text(NVersionText::privateBuild).isEmpty());
    // Each version text has a fixed message id under which a pack stores it; originalFileName maps
    // to "VersionInfo.OriginalFileName".
    EXPECT_EQ(CFileVersionInfo::ReservedId(NVersionText::originalFileName), QByteArray("VersionInfo.OriginalFileName"));

    CFileVersionInfo french;
    ASSERT_TRUE(french.Read(kFrench));
    EXPECT_EQ(french.Fixed().fileVersion, CVersion(2, 3, 9, 0));
}

TEST(FileVersionInfo, AFileWithoutVersionInformationReadsAsNothing)
{
    testsupport::TempDir dir;
    std::ofstream(dir.Path() / "Sonarklink_XX.qm") << "no translation file";
    CFileVersionInfo info;
    // A good read comes first, so the failed read that follows must clear the earlier info: no
    // version, empty texts, a zero version.
    ASSERT_TRUE(info.Read(kGerman));
    EXPECT_FALSE(info.Read(Q(dir.Path() / "Sonarklink_XX.qm")));
    EXPECT_FALSE(info.HasVersion());
    EXPECT_TRUE(info.Text(NVersionText::internalName).isEmpty());
    EXPECT_TRUE(info.Fixed().fileVersion.IsZero());
    EXPECT_FALSE(info.Read(Q(dir.Path() / "missing.qm")));
}

TEST(LanguagePack, OnlyPacksOfTheProgramsMajorAndMinorVersionAreListed)
{
    // Of the two test packs only the German one is listed; the 2.3 French pack is dropped by the
    // version rule.
    const auto packs = FindLanguagePacks(kPacks, Program());
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].path, kGerman);
    EXPECT_EQ(packs[0].info.Text(NVersionText::internalName), QStringLiteral("Deutsch"));
}

TEST(LanguagePack, UnreadableAndMisnamedFilesAreNotListed)
{
    // Four files go in and one comes out: the ".QM" copy, the "Other_" copy and the garbage file
    // are all dropped. A missing folder yields an empty list.
    testsupport::TempDir dir;
    ASSERT_TRUE(QFile::copy(kGerman, Q(dir.Path() / "Sonarklink_DEU.qm")));
    ASSERT_TRUE(QFile::copy(kGerman, Q(dir.Path() / "Sonarklink_UPPER.QM")));
    ASSERT_TRUE(QFile::copy(kGerman, Q(dir.Path() / "Other_DEU.qm")));
    std::ofstream(dir.Path() / "Sonarklink_BAD.qm") << "garbage";
    const auto packs = FindLanguagePacks(Q(dir.Path()), Program());
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].path, Q(dir.Path() / "Sonarklink_DEU.qm"));
    EXPECT_TRUE(FindLanguagePacks(Q(dir.Path() / "missing"), Program()).empty());
}

TEST(ActiveLanguage, APackOfThisVersionReplacesTheTextsItHas)
{
    CActiveLanguage language(Program());
    // Apply changes what LoadString returns everywhere, not only through this object.
    ASSERT_TRUE(language.Apply(kGerman));
    EXPECT_TRUE(language.PackActive());
    EXPECT_EQ(LoadString(StringId::mainWindowTitle), QStringLiteral("Zelvar Sonarklink (Deutsch)"));
    EXPECT_EQ(LoadString(StringId::datePictureFirst), QStringLiteral("dd.MM.yyyy"));
    // A text the pack lacks falls back to the built-in table.
    EXPECT_EQ(LoadString(StringId::notAProjectFile), ToQString(Strings::LoadBuiltIn(StringId::notAProjectFile)))
        << "a text the pack lacks stays English";
    EXPECT_EQ(language.ResourceInfo().Text(NVersionText::internalName), QStringLiteral("Deutsch"));
    // ResourceInfo now describes the pack, while Program still describes the running program.
    EXPECT_EQ(language.Program().Fixed().fileVersion, ProgramVersion());
}

TEST(ActiveLanguage, AnythingButAMatchingPackMeansTheBuiltInTexts)
{
    testsupport::TempDir dir;
    const QString upper = Q(dir.Path() / "Sonarklink_DEU.QM");
    ASSERT_TRUE(QFile::copy(kGerman, upper));
    const QString candidates[] = {kFrench, upper, Q(dir.Path() / "Sonarklink_GONE.qm"), QStringLiteral("/usr/bin/sonarklink"),
                                  QString()};
    CActiveLanguage language(Program());
    for (const QString& file : candidates) {
        // German is applied again before each candidate, so every failed Apply must actively
        // return to the built-in texts. The candidates cover a wrong version, a capitalised name,
        // a missing file, the program itself and an empty path.
        ASSERT_TRUE(language.Apply(kGerman));
        EXPECT_FALSE(language.Apply(file)) << file.toStdString();
        EXPECT_FALSE(language.PackActive());
        EXPECT_EQ(LoadString(StringId::mainWindowTitle), QStringLiteral("Zelvar Sonarklink"));
        // With no pack active, ResourceInfo reports the program's own version.
        EXPECT_EQ(language.ResourceInfo().Fixed().fileVersion, ProgramVersion());
    }
}

TEST(ActiveLanguage, TheBuiltInTextsReturnWhenItGoes)
{
    {
        CActiveLanguage language(Program());
        ASSERT_TRUE(language.Apply(kGerman));
    }
    // Destroying the active language restores the built-in texts.
    EXPECT_EQ(LoadString(StringId::mainWindowTitle), QStringLiteral("Zelvar Sonarklink"));
}

// The device thread makes its status texts while the user changes the language.
TEST(ActiveLanguage, OtherThreadsMayLookTextsUpWhileTheLanguageChanges)
{
    CActiveLanguage language(Program());
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!stop) {
            const std::u16string text = Strings::Load(StringId::mainWindowTitle);
            // Any text other than the two whole titles, such as an empty or torn one, counts as
            // wrong.
            if (text != u"Zelvar Sonarklink" && text != u"Zelvar Sonarklink (Deutsch)") ++wrong;
        }
    });
    // The calls alternate between German, which is accepted, and French, which is refused and so
    // brings back the built-in texts; the title therefore changes on every call.
    for (int i = 0; i < 50; ++i) language.Apply(i % 2 ? kFrench : kGerman);
    // The reader loops until stop is set, so stop must come before join or the join would never
    // return.
    stop = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
}

// A start with a pack leaves its mark until it settles; a mark that is
// still there at the next start says that start did not finish.
TEST(LanguageStart, AMarkLeftByAStartThatDidNotFinish)
{
    CMemorySettingsStore settings;
    // Marking with the program file itself stands for the built-in language and records nothing.
    MarkLanguageStart(settings, ProgramFile());
    EXPECT_FALSE(LanguageStartFailed(settings, ProgramFile())) << "the built-in language leaves no mark";

    MarkLanguageStart(settings, kGerman);
    // The mark answers only for the file it names; Clear removes it for every file.
    EXPECT_TRUE(LanguageStartFailed(settings, kGerman)) << "the program ended before the start settled";
    EXPECT_FALSE(LanguageStartFailed(settings, kFrench)) << "another pack was chosen since";
    ClearLanguageStart(settings);
    EXPECT_FALSE(LanguageStartFailed(settings, kGerman));
}

}  // namespace
