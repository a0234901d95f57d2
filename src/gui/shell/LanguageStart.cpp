/*
 * Keeps a settings mark that names the language pack being started.
 */
#include "gui/shell/LanguageStart.h"

#include "base/SettingsStore.h"
#include "gui/dialogs/settings/LanguagePack.h"
#include "gui/paint/QtText.h"

namespace {

constexpr std::string_view kMark = "LanguageStarting";

}  // namespace

bool LanguageStartFailed(const ISettingsStore& settings, const QString& languageFile)
{
    const auto mark = settings.ReadString(kMark);
    // True only for a non-empty mark that equals languageFile exactly and names a pack.
    return mark && !mark->empty() && NamesLanguagePack(languageFile) && ToQString(*mark) == languageFile;
}

void MarkLanguageStart(ISettingsStore& settings, const QString& languageFile)
{
    // The built-in language writes no mark.
    if (NamesLanguagePack(languageFile)) settings.WriteString(kMark, FromQString(languageFile));
}

void ClearLanguageStart(ISettingsStore& settings)
{
    // The write is skipped when the mark is already absent or empty.
    if (settings.ReadString(kMark).value_or(u"").empty()) return;
    settings.WriteString(kMark, u"");
}
