#pragma once
// CActiveLanguage: which language the user interface speaks. A language
// pack of the program's version replaces the string table's texts through
// the table's override hook (by id; a text the pack lacks stays English);
// anything else - no pack, a missing, unreadable or other-version file -
// means the built-in English texts, silently.
//
// One per process (the hook is global), on the user-interface thread. A
// loaded pack stays loaded until this object goes, since other threads may
// be looking a text up in it while the language changes; destroy it only
// after those threads have stopped.

#include <QString>

#include <memory>
#include <vector>

#include "app/FileVersionInfo.h"

class QTranslator;

class CActiveLanguage {
public:
    /// Starts with the built-in texts.
    explicit CActiveLanguage(CFileVersionInfo program);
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

private:
    void UseBuiltIn();

    CFileVersionInfo program_;
    CFileVersionInfo packInfo_;
    std::vector<std::unique_ptr<QTranslator>> loaded_;
    const QTranslator* active_ = nullptr;
};
