/*
 * Decides whether a path already ends in ".pdf" (in any letter case), adds that suffix when it is
 * missing, and proposes a report path next to the project file, named after it.
 */
#include "export/ReportPath.h"

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr std::u16string_view kSuffix = u".pdf";

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

bool IsReportPath(std::u16string_view path)
{
    // A path must have something before ".pdf" to count, so ".pdf" alone does not.
    if (path.size() <= kSuffix.size()) return false;
    const std::u16string_view tail = path.substr(path.size() - kSuffix.size());
    for (std::size_t k = 0; k < kSuffix.size(); ++k)
        if (Lower(tail[k]) != kSuffix[k]) return false;
    const char16_t before = path[path.size() - kSuffix.size() - 1];
    // A path ending in "/.pdf" is a bare suffix after a folder, not a name. Only '/' is checked as
    // a separator here.
    return before != u'/';
}

std::u16string ReportPathWithSuffix(std::u16string path)
{
    // An empty path stays empty and gets no suffix.
    if (path.empty() || IsReportPath(path)) return path;
    return path + std::u16string(kSuffix);
}

std::u16string DefaultReportPath(const CSonarkDoc& doc)
{
    const std::u16string& project = doc.GetPath();
    if (project.empty()) return Strings::Load(StringId::reportUnnamed) + std::u16string(kSuffix);
    const auto slash = project.find_last_of(u'/');
    const std::u16string folder = slash == std::u16string::npos ? std::u16string() : project.substr(0, slash + 1);
    std::u16string name = slash == std::u16string::npos ? project : project.substr(slash + 1);
    const auto dot = name.rfind(u'.');
    // Only the last extension is cut, and a name that starts with its only dot is kept whole. For
    // example, "/a/b/site.son" gives folder "/a/b/" and name "site".
    if (dot != std::u16string::npos && dot > 0) name.resize(dot);
    return folder + Text::Format(Strings::Load(StringId::reportNamed), {name}) + std::u16string(kSuffix);
}
