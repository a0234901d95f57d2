/*
 * Reads a language pack into memory whole, keeps it only when QmFileCheck passes it, and loads a
 * translator from those same kept bytes.
 */
#include "gui/kit/LanguagePackFile.h"

#include <QFile>
#include <QTranslator>

#include <span>

#include "gui/kit/QmFileCheck.h"

namespace {

// Far above any pack of the string table; a larger file is no pack.
constexpr qint64 kMaxPackBytes = qint64{64} << 20;

}  // namespace

QByteArray ReadSoundPack(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPackBytes) return {};
    // Reading at most one byte past the limit catches a file that grew after the size check: 64
    // MiB plus one byte is refused.
    QByteArray bytes = file.read(kMaxPackBytes + 1);
    if (bytes.size() > kMaxPackBytes) return {};
    const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
    return QmFileIsSound(view) ? bytes : QByteArray();
}

bool LoadPack(QTranslator& translator, const QByteArray& bytes)
{
    return !bytes.isEmpty() &&
           translator.load(reinterpret_cast<const uchar*>(bytes.constData()), static_cast<int>(bytes.size()));
}
