/*
 * Fills CFileVersionInfo either from the program's compiled-in texts or from a language pack's
 * reserved messages. Every read starts with Reset and ends with UpdateFixed, which parses the file
 * and product version texts into the fixed numbers. A pack without FileVersion is emptied again
 * and reported as false. VersionsMatch compares the major and minor parts of two file versions.
 */
#include "gui/kit/FileVersionInfo.h"

#include <QTranslator>

#include "data/ProjectFile.h"
#include "gui/kit/LanguagePackFile.h"
#include "gui/kit/ProgramInfo.h"
#include "gui/paint/QtText.h"

namespace {

// The names follow the order of NVersionText, and Name indexes this array by the enum's value.
constexpr const char* kNames[kVersionTextCount] = {
    "CompanyName",  "FileDescription", "FileVersion",     "InternalName", "LegalCopyright",
    "OriginalFileName", "ProductName", "ProductVersion",  "Comments",     "LegalTrademarks",
    "PrivateBuild", "SpecialBuild",    "RequiredOSVersion",
};

QString VersionText(const CVersion& version)
{
    return ToQString(version.ToString(4));
}

}  // namespace

void CFileVersionInfo::Reset()
{
    fixed_ = {};
    for (QString& text : texts_) text.clear();
}

bool CFileVersionInfo::ReadProgram()
{
    Reset();
    // The one version text serves as both the file and the product version.
    const QString version = VersionText(ProgramVersion());
    SetText(NVersionText::companyName, QString::fromUtf16(ProgramInfo::kCompanyName));
    SetText(NVersionText::fileDescription, QString::fromUtf16(ProgramInfo::kFileDescription));
    SetText(NVersionText::fileVersion, version);
    SetText(NVersionText::internalName, QString::fromUtf16(ProgramInfo::kInternalName));
    SetText(NVersionText::legalCopyright, QString::fromUtf16(ProgramInfo::kLegalCopyright));
    SetText(NVersionText::originalFileName, QString::fromUtf16(ProgramInfo::kOriginalFileName));
    SetText(NVersionText::productName, QString::fromUtf16(ProgramInfo::kProductName));
    SetText(NVersionText::productVersion, version);
    SetText(NVersionText::comments, QString::fromUtf16(ProgramInfo::kComments));
    UpdateFixed();
    return true;
}

bool CFileVersionInfo::Read(const QString& path)
{
    Reset();
    // A damaged pack is no pack: its lookups could end the program.
    const QByteArray bytes = ReadSoundPack(path);
    QTranslator pack;
    // A pack that fails to load leaves everything empty from the Reset above.
    if (!LoadPack(pack, bytes)) return false;
    return ReadTranslator(pack);
}

bool CFileVersionInfo::ReadTranslator(const QTranslator& pack)
{
    Reset();
    for (int i = 0; i < kVersionTextCount; ++i) {
        const auto which = static_cast<NVersionText>(i);
        // An id missing from the pack translates to an empty string, so that text stays empty.
        SetText(which, pack.translate("", ReservedId(which).constData()));
    }
    // Without FileVersion, the other texts are cleared as well, so no partial information remains.
    if (!HasVersion()) {
        Reset();
        return false;
    }
    UpdateFixed();
    return true;
}

const char* CFileVersionInfo::Name(NVersionText which)
{
    return kNames[static_cast<std::size_t>(which)];
}

QByteArray CFileVersionInfo::ReservedId(NVersionText which)
{
    return QByteArray("VersionInfo.") + Name(which);
}

void CFileVersionInfo::SetText(NVersionText which, const QString& text)
{
    texts_[static_cast<std::size_t>(which)] = text;
}

void CFileVersionInfo::UpdateFixed()
{
    // This must run after the texts are set, since the numbers come from them.
    fixed_.fileVersion = CVersion(FromQString(Text(NVersionText::fileVersion)));
    fixed_.productVersion = CVersion(FromQString(Text(NVersionText::productVersion)));
}

bool VersionsMatch(const CFileVersionInfo& pack, const CFileVersionInfo& program)
{
    const CVersion& a = pack.Fixed().fileVersion;
    const CVersion& b = program.Fixed().fileVersion;
    return !a.IsZero() && !b.IsZero() && a.GetPart(0) == b.GetPart(0) && a.GetPart(1) == b.GetPart(1);
}
