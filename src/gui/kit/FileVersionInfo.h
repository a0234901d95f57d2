#pragma once
// CFileVersionInfo: the version information of the program or of a
// language pack: the fixed version numbers and the thirteen standard texts.
//
// The program's own is compiled in (the CMake project version and the texts
// set beside the sonark_gui target). A language pack (Sonarklink_<lang>.qm)
// carries its own as reserved messages of its id-based translation file,
// under ids that never collide with string-table ids (those are numbers):
//
//   VersionInfo.CompanyName       VersionInfo.ProductName
//   VersionInfo.FileDescription   VersionInfo.ProductVersion
//   VersionInfo.FileVersion       VersionInfo.Comments
//   VersionInfo.InternalName      VersionInfo.LegalTrademarks
//   VersionInfo.LegalCopyright    VersionInfo.PrivateBuild
//   VersionInfo.OriginalFileName  VersionInfo.SpecialBuild
//                                 VersionInfo.RequiredOSVersion
//
// "FileVersion" and "ProductVersion" are version texts ("2.4.1.0") and give
// the fixed numbers; a pack without "FileVersion" has no version
// information. A pack's "InternalName" is the name of its language as the
// language list shows it ("Deutsch").

#include <QByteArray>
#include <QString>

#include <array>

#include "base/Version.h"

class QTranslator;

/// The thirteen standard texts, in their fixed order.
enum class NVersionText {
    companyName,
    fileDescription,
    fileVersion,
    internalName,
    legalCopyright,
    originalFileName,
    productName,
    productVersion,
    comments,
    legalTrademarks,
    privateBuild,
    specialBuild,
    requiredOSVersion,
};
inline constexpr int kVersionTextCount = 13;

/// The fixed numbers (all zero when there is no version information).
struct SFixedVersion {
    CVersion fileVersion;
    CVersion productVersion;
};

class CFileVersionInfo {
public:
    /// Empties the fixed numbers and every text.
    void Reset();

    /// The program's own information (compiled in); always true.
    bool ReadProgram();
    /// A language pack's information from the .qm file at `path`; false (and
    /// everything empty) when the file cannot be loaded or holds none.
    bool Read(const QString& path);
    /// The same from a pack already loaded.
    bool ReadTranslator(const QTranslator& pack);

    const SFixedVersion& Fixed() const { return fixed_; }
    const QString& Text(NVersionText which) const { return texts_[static_cast<std::size_t>(which)]; }
    /// True when there is version information ("FileVersion" not empty).
    bool HasVersion() const { return !Text(NVersionText::fileVersion).isEmpty(); }

    /// The standard name of a text ("CompanyName", ...).
    static const char* Name(NVersionText which);
    /// The message id under which a language pack carries a text.
    static QByteArray ReservedId(NVersionText which);

private:
    void SetText(NVersionText which, const QString& text);
    void UpdateFixed();

    SFixedVersion fixed_;
    std::array<QString, kVersionTextCount> texts_;
};

/// True when the major and minor parts of both file versions agree (and
/// both exist): the rule a language pack must meet to be used and listed.
bool VersionsMatch(const CFileVersionInfo& pack, const CFileVersionInfo& program);
