// A damaged language pack never takes the program down: the shipped German
// pack passes the check, files damaged where Qt would read past them are
// refused, and of the shipped pack with one bit flipped anywhere, whatever
// the check lets through is looked up safely (every text, under the
// address sanitizer), and whatever it refuses is neither used nor listed.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTranslator>

#include <random>
#include <span>
#include <vector>

#include "gui/dialogs/settings/LanguagePack.h"
#include "gui/kit/LanguagePackFile.h"
#include "gui/kit/QmFileCheck.h"
#include "gui/shell/ActiveLanguage.h"
#include "gui/shell/ProgramPlaces.h"
#include "resources/StringTable.h"
#include "support/TempDir.h"

namespace {

QByteArray ShippedPack()
{
    QFile file(QDir(LanguagePackFolder()).filePath(QStringLiteral("Sonarklink_de.qm")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

bool Sound(const QByteArray& bytes)
{
    return QmFileIsSound(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
}

// Where the block with `tag` starts (its data) and how long it is.
std::pair<int, int> Block(const QByteArray& bytes, std::uint8_t tag)
{
    for (int at = 16; at + 5 <= bytes.size();) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + at;
        const int length = static_cast<int>((std::uint32_t{p[1]} << 24) | (p[2] << 16) | (p[3] << 8) | p[4]);
        if (p[0] == tag) return {at + 5, length};
        at += 5 + length;
    }
    return {-1, 0};
}

void Put32(QByteArray& bytes, int at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

std::vector<QByteArray> Ids()
{
    std::vector<QByteArray> ids;
    for (int id = 0; id < 70000; ++id)
        if (Strings::HasBuiltIn(id)) ids.push_back(QByteArray::number(id));
    for (const char* reserved : {"FileVersion", "ProductVersion", "InternalName", "OriginalFileName"})
        ids.push_back(reserved);
    return ids;
}

TEST(DamagedPack, DamageWhereQtWouldReadPastTheFileIsRefused)
{
    const QByteArray good = ShippedPack();
    ASSERT_TRUE(Sound(good));
    const auto [hashes, hashLength] = Block(good, 0x42);
    const auto [messages, messageLength] = Block(good, 0x69);
    ASSERT_GT(hashLength, 8);
    ASSERT_GT(messageLength, 8);

    struct SCase {
        const char* what;
        QByteArray bytes;
    };
    std::vector<SCase> cases = {{"empty", {}}, {"only the mark", good.left(16)}, {"cut short", good.left(good.size() / 2)}};
    QByteArray mark = good;
    mark[3] = static_cast<char>(mark[3] ^ 1);
    cases.push_back({"another mark", mark});
    QByteArray offset = good;
    Put32(offset, hashes + 4, static_cast<std::uint32_t>(messageLength + 100));
    cases.push_back({"a hash pointing past the messages", offset});
    QByteArray length = good;
    Put32(length, messages + 1, 0x7FFFFFF0U);  // the first message's first field is its translation
    cases.push_back({"a text longer than the messages", length});
    QByteArray block = good;
    Put32(block, hashes - 4, static_cast<std::uint32_t>(good.size()));
    cases.push_back({"a block longer than the file", block});
    QByteArray dependency = good;
    dependency.append(QByteArray::fromHex("96000000040000616200"));
    cases.push_back({"a dependency on another file", dependency});
    QByteArray contexts = good;
    contexts.append(QByteArray::fromHex("2f000000020000"));
    cases.push_back({"a context table without buckets", contexts});
    for (const SCase& c : cases) EXPECT_FALSE(Sound(c.bytes)) << c.what;
}

TEST(DamagedPack, OneFlippedBitNeverTakesTheLookupsDown)
{
    const QByteArray good = ShippedPack();
    const std::vector<QByteArray> ids = Ids();
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> position(0, static_cast<int>(good.size()) - 1);
    std::uniform_int_distribution<int> bit(0, 7);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = good;
        const int at = position(random);
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit(random)));
        if (!Sound(bytes)) {
            ++refused;
            continue;
        }
        QTranslator pack;
        if (!LoadPack(pack, bytes)) continue;
        for (const QByteArray& id : ids) static_cast<void>(pack.translate("", id.constData()));
    }
    EXPECT_GT(refused, 0) << "some flips land in offsets and lengths";
}

// The pack in the settings, damaged: the language stays English and the
// pack is not offered.
TEST(DamagedPack, ADamagedPackIsNeitherUsedNorListed)
{
    QByteArray bytes = ShippedPack();
    const auto [hashes, hashLength] = Block(bytes, 0x42);
    Put32(bytes, hashes + 4, 0xFFFFFF00U);
    testsupport::TempDir dir;
    const QString path = QString::fromStdString((dir.Path() / "Sonarklink_de.qm").string());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    CFileVersionInfo program;
    program.ReadProgram();
    CActiveLanguage language(program);
    EXPECT_FALSE(language.Apply(path));
    EXPECT_FALSE(language.PackActive());
    EXPECT_TRUE(FindLanguagePacks(QString::fromStdString(dir.Path().string()), program).empty());
}

}  // namespace
