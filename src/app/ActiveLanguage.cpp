/*
 * Switches the string table between the built-in texts and a loaded pack by setting or clearing
 * its global override. A failed Apply falls back to the built-in texts, and each accepted pack is
 * moved into loaded_, so the raw pointer the override captures stays valid.
 */
#include "app/ActiveLanguage.h"

#include <QTranslator>

#include "app/LanguagePack.h"
#include "app/QtText.h"
#include "resources/StringTable.h"

CActiveLanguage::CActiveLanguage(CFileVersionInfo program) : program_(std::move(program))
{
    UseBuiltIn();
}

CActiveLanguage::~CActiveLanguage()
{
    UseBuiltIn();
}

bool CActiveLanguage::Apply(const QString& languageFile)
{
    if (NamesLanguagePack(languageFile)) {
        auto pack = std::make_unique<QTranslator>();
        CFileVersionInfo info;
        if (pack->load(languageFile) && info.ReadTranslator(*pack) && VersionsMatch(info, program_)) {
            const QTranslator* lookup = pack.get();
            // The lookup finds a text by its id written as a decimal key; an empty translation
            // counts as absent, so the table's own text is used.
            Strings::SetOverride([lookup](int id) -> std::optional<std::u16string> {
                const QString text = lookup->translate("", QByteArray::number(id).constData());
                if (text.isEmpty()) return std::nullopt;
                return FromQString(text);
            });
            active_ = lookup;
            packInfo_ = std::move(info);
            loaded_.push_back(std::move(pack));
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
}
