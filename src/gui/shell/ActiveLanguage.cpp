/*
 * Switches the user-interface texts between the built-in string table and a language pack. The
 * pack's QTranslator answers through the string table's global override hook. Apply checks the
 * file, loads it and compares its version. On success it installs the hook and loads Qt's own
 * translation for the pack's language. Every pack ever loaded stays in loaded_, so the raw pointer
 * a hook captured stays valid while this object lives. Any failure, and also construction and
 * destruction, fall back to the built-in texts.
 */
#include "gui/shell/ActiveLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "gui/dialogs/settings/LanguagePack.h"
#include "gui/kit/LanguagePackFile.h"
#include "gui/paint/QtText.h"
#include "resources/StringTable.h"

CActiveLanguage::CActiveLanguage(CFileVersionInfo program, QString qtTranslations)
    : program_(std::move(program)), qtFolder_(std::move(qtTranslations))
{
    UseBuiltIn();
}

CActiveLanguage::~CActiveLanguage()
{
    // The destructor body runs before loaded_ is destroyed, so the hook that points into a pack is
    // cleared before that pack goes.
    UseBuiltIn();
}

bool CActiveLanguage::Apply(const QString& languageFile)
{
    // A file that does not name a pack goes straight to the built-in texts.
    if (NamesLanguagePack(languageFile)) {
        // Checked before use, and used from the checked bytes.
        auto bytes = std::make_unique<QByteArray>(ReadSoundPack(languageFile));
        auto pack = std::make_unique<QTranslator>();
        CFileVersionInfo info;
        // The pack is used only if all three succeed: it loads, its version info can be read, and
        // that version matches the program's. Otherwise the code drops to UseBuiltIn, which also
        // cancels a pack that was active before.
        if (LoadPack(*pack, *bytes) && info.ReadTranslator(*pack) && VersionsMatch(info, program_)) {
            const QTranslator* lookup = pack.get();
            // The lambda captures a raw pointer, which loaded_ keeps valid. Each id is looked up
            // as its decimal text with an empty context, so id 1234 is looked up as "1234".
            Strings::SetOverride([lookup](int id) -> std::optional<std::u16string> {
                const QString text = lookup->translate("", QByteArray::number(id).constData());
                // An empty translation means the pack lacks that id, so the table's own text is
                // used.
                if (text.isEmpty()) return std::nullopt;
                return FromQString(text);
            });
            active_ = lookup;
            packInfo_ = std::move(info);
            UseQtTexts(pack->language());
            // Packs are only ever appended here and never removed, so a lookup still running in an
            // older pack keeps its translator and bytes.
            loaded_.push_back({std::move(bytes), std::move(pack)});
            return true;
        }
    }
    UseBuiltIn();
    return false;
}

void CActiveLanguage::UseBuiltIn()
{
    Strings::SetOverride({});
    active_ = nullptr;
    packInfo_.Reset();
    UseQtTexts({});
}

QString CActiveLanguage::QtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// `language` is the pack's ("de_DE"); Qt's file may be for the language
// alone (qtbase_de.qm), which QTranslator::load finds from the locale.
void CActiveLanguage::UseQtTexts(const QString& language)
{
    if (qtTexts_) {
        QCoreApplication::removeTranslator(qtTexts_.get());
        qtTexts_.reset();
    }
    // An empty language, or no application object, leaves Qt's texts untranslated.
    if (language.isEmpty() || !QCoreApplication::instance()) return;
    auto qt = std::make_unique<QTranslator>();
    if (!qt->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder_)) return;
    // The translator is kept only when installing it succeeds, so QtTextsActive reports what is
    // really in use.
    if (QCoreApplication::installTranslator(qt.get())) qtTexts_ = std::move(qt);
}
