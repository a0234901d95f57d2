#pragma once
// CActiveLanguage: which language the user interface speaks. A language
// pack of the program's version replaces the string table's texts through
// the table's override hook (by id; a text the pack lacks stays English);
// anything else - no pack, a missing, unreadable, damaged (QmFileCheck.h) or
// other-version file - means the built-in English texts, silently.
//
// Qt's own texts (standard buttons, file and print dialogs) follow the pack:
// Qt's translation for the pack's language (qtbase_<lang>.qm in Qt's
// translations folder) is installed beside it when there is one; without it
// they stay English.
//
// One per process (the hook is global), on the user-interface thread. A
// loaded pack stays loaded until this object goes, since other threads may
// be looking a text up in it while the language changes; destroy it only
// after those threads have stopped.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

#include "gui/kit/FileVersionInfo.h"

class QTranslator;

class CActiveLanguage {
public:
    /// Starts with the built-in texts; Qt's own translations are looked for
    /// in `qtTranslations`.
    explicit CActiveLanguage(CFileVersionInfo program, QString qtTranslations = QtTranslationsFolder());
    /// Restores the built-in texts.
    ~CActiveLanguage();
    CActiveLanguage(const CActiveLanguage&) = delete;
    CActiveLanguage& operator=(const CActiveLanguage&) = delete;

    /// Uses the pack `languageFile` when it names one that loads and whose
    /// version matches; otherwise the built-in texts. True when a pack is
    /// now in use.
    bool Apply(const QString& languageFile);

    bool PackActive() const { return active_ != nullptr; }
    /// The version information of what supplies the texts: the pack's, or
    /// the program's.
    const CFileVersionInfo& ResourceInfo() const { return active_ ? packInfo_ : program_; }
    const CFileVersionInfo& Program() const { return program_; }
    /// True when Qt's own texts are translated too.
    bool QtTextsActive() const { return qtTexts_ != nullptr; }

    /// The folder of Qt's own translations (qtbase_<lang>.qm).
    static QString QtTranslationsFolder();

private:
    void UseBuiltIn();
    void UseQtTexts(const QString& language);

    CFileVersionInfo program_;
    CFileVersionInfo packInfo_;
    // A pack's translator reads its bytes: both stay while this object lives.
    struct SLoadedPack {
        std::unique_ptr<QByteArray> bytes;
        std::unique_ptr<QTranslator> translator;
    };
    std::vector<SLoadedPack> loaded_;
    const QTranslator* active_ = nullptr;
    QString qtFolder_;
    std::unique_ptr<QTranslator> qtTexts_;
};
