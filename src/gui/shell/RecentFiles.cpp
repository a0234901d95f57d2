/*
 * Keeps the recent-project list in memory and mirrors every change into the settings under
 * numbered values, rewriting all of them each time.
 */
#include "gui/shell/RecentFiles.h"

#include <string>

#include "base/SettingsStore.h"
#include "gui/kit/CommandTable.h"
#include "gui/paint/QtText.h"

namespace {

// Longer paths lose their middle in the menu.
constexpr qsizetype kLabelChars = 64;

std::string ValueName(int index)
{
    // Index 0 gives "RecentFile1", so the stored names are 1-based.
    return "RecentFile" + std::to_string(index + 1);
}

}  // namespace

QStringList AddRecentFile(QStringList list, const QString& path)
{
    // An equal path is removed before prepending, so it moves instead of repeating: [a,b,c] plus b
    // gives [b,a,c]. Paths match only as exact, case-sensitive strings.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kMaxRecentFiles) list.removeLast();
    return list;
}

QString RecentFileLabel(int index, const QString& path)
{
    QString shown = path;
    if (shown.size() > kLabelChars) {
        // With 64 characters: keep is 30, so the label is 30 leading characters, "..." and the
        // last 31, exactly 64 in all.
        const qsizetype keep = (kLabelChars - 3) / 2;
        shown = shown.left(keep) + QStringLiteral("...") + shown.right(kLabelChars - 3 - keep);
    }
    // A single ampersand would mark a mnemonic in the menu, so each one is doubled to show as
    // itself.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

CRecentFiles::CRecentFiles(ISettingsStore& settings) : settings_(settings)
{
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        const std::optional<std::u16string> value = settings_.ReadString(ValueName(i));
        // Empty and repeated values are skipped, so gaps in the stored numbering close up when the
        // list is next written.
        if (value && !value->empty() && !files_.contains(ToQString(*value))) files_.append(ToQString(*value));
    }
}

void CRecentFiles::Add(const QString& path)
{
    files_ = AddRecentFile(files_, path);
    Write();
}

void CRecentFiles::Remove(const QString& path)
{
    files_.removeAll(path);
    Write();
}

void CRecentFiles::Write() const
{
    // The store cannot remove a value: unused places are written empty.
    for (int i = 0; i < kMaxRecentFiles; ++i)
        settings_.WriteString(ValueName(i), i < files_.size() ? FromQString(files_[i]) : std::u16string());
}
