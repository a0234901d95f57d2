#pragma once
// A start with a language pack is marked in the settings ("LanguageStarting"
// = the pack) until it has settled. A mark found at the next start means
// that start did not finish: that start runs without the pack and says why,
// so that a pack that takes the program down cannot do so at every start.

#include <QString>

class ISettingsStore;

/// Whether the last start with `languageFile` (a pack) did not finish.
bool LanguageStartFailed(const ISettingsStore& settings, const QString& languageFile);
/// Marks a start with `languageFile` (nothing for the built-in language).
void MarkLanguageStart(ISettingsStore& settings, const QString& languageFile);
/// The start has settled: the mark goes.
void ClearLanguageStart(ISettingsStore& settings);
