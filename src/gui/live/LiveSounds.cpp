/*
 * Plays the two logging sounds from a folder, creating one QSoundEffect per sound on first play
 * and caching it until the folder changes.
 */
#include "gui/live/LiveSounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

CLiveSounds::CLiveSounds()
    : folder_(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/sonarklink/sounds")))
{
}

CLiveSounds::~CLiveSounds() = default;

void CLiveSounds::SetFolder(const QString& folder)
{
    folder_ = folder;
    // Dropping the cached effects makes the next Play load from the new folder.
    for (auto& effect : effects_) effect.reset();
}

QString CLiveSounds::FilePath(NSound sound) const
{
    return folder_ + (sound == countdown ? QStringLiteral("/Beep1.wav") : QStringLiteral("/Beep2.wav"));
}

bool CLiveSounds::Play(NSound sound)
{
    const QString path = FilePath(sound);
    // Checked on every call, so a file removed after its first play makes Play return false
    // without playing.
    if (!QFileInfo(path).isFile()) return false;
    auto& effect = effects_[sound];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
    return true;
}
