// The published checksum beside an installer: accepted forms, and texts
// that must never pass as a checksum.
#include "update/ChecksumFile.h"

#include <gtest/gtest.h>

namespace {

// Sixty-four lowercase hex digits; every accepted form must parse back to exactly this text, so an
// uppercase digest comes back lowercased.
const std::string kDigest = "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318";
const std::u16string kName = u"Sonarklink_V_2_4_5_0.exe";

TEST(ChecksumFile, AcceptedForms)
{
    std::string upper = kDigest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Forms covered: the bare digest, a trailing newline, a two-space or star separator before the
    // name, CRLF endings, a leading byte prefix, leading spaces and an uppercase digest.
    for (const std::string& content : {kDigest, kDigest + "\n", kDigest + "  Sonarklink_V_2_4_5_0.exe\n",
                                       kDigest + " *Sonarklink_V_2_4_5_0.exe\r\n", "\xEF\xBB\xBF" + kDigest + "\r\n",
                                       "  " + kDigest, upper + "  Sonarklink_V_2_4_5_0.exe"})
        EXPECT_EQ(Update::ParseChecksumFile(content, kName), kDigest) << content;
}

TEST(ChecksumFile, RejectedTexts)
{
    // Each must fail: empty, 63 or 65 digits, a non-hex first character, another installer's name,
    // a name with a path, a label before the digest, and 5000 trailing spaces.
    for (const std::string& content :
         {std::string(), kDigest.substr(0, 63), kDigest + "0", std::string("g").append(kDigest, 1),
          kDigest + "  Sonarklink_V_2_4_6_0.exe", kDigest + "  ../Sonarklink_V_2_4_5_0.exe",
          "sha256: " + kDigest, std::string(kDigest).append(5000, ' ')})
        EXPECT_FALSE(Update::ParseChecksumFile(content, kName)) << content;
    // The checksum file is named after the installer with .sha256 appended.
    EXPECT_EQ(Update::ChecksumFileName(kName), u"Sonarklink_V_2_4_5_0.exe.sha256");
}

}  // namespace
