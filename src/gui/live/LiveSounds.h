#pragma once
// CLiveSounds: the two short sounds of data logging, Beep1.wav (the last
// seconds before an event) and Beep2.wav (a reading was captured), played
// from the program's sounds folder through Qt Multimedia. A missing file is
// silent; a sound is loaded at its first use.

#include <QString>

#include <array>
#include <memory>

class QSoundEffect;

class CLiveSounds {
public:
    enum NSound { countdown = 0, captured = 1 };

    /// The installed folder: share/sonarklink/sounds beside the program's folder.
    CLiveSounds();
    ~CLiveSounds();
    CLiveSounds(const CLiveSounds&) = delete;
    CLiveSounds& operator=(const CLiveSounds&) = delete;

    void SetFolder(const QString& folder);
    const QString& Folder() const { return folder_; }
    /// The file of `sound` in the folder.
    QString FilePath(NSound sound) const;
    /// Plays `sound`; false (and silent) when its file is missing.
    bool Play(NSound sound);

private:
    QString folder_;
    std::array<std::unique_ptr<QSoundEffect>, 2> effects_;
};
