// Reading folder listings from the server: MLSD facts, Unix and DOS style
// LIST lines, and damaged or hostile lines that must be skipped without
// reading past the text.
#include "update/FtpListing.h"

#include <gtest/gtest.h>

#include <random>

#include "base/Text.h"

namespace {

using Update::ParseListListing;
using Update::ParseMlsdListing;
using Update::SFtpEntry;

// A size of -1 marks an entry whose size the parser did not take.
struct Expected {
    std::u16string name;
    bool isDirectory;
    std::int64_t size;
};

// Entries are compared in order; the ASSERT on the count stops the loop before it could index past
// either vector, and the streamed index names the entry that failed.
void ExpectEntries(const std::vector<SFtpEntry>& got, const std::vector<Expected>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].name, want[i].name) << i;
        EXPECT_EQ(got[i].isDirectory, want[i].isDirectory) << i;
        EXPECT_EQ(got[i].size, want[i].size) << i;
    }
}

TEST(FtpListing, MlsdFacts)
{
    // Per the expected result, cdir and pdir lines, types other than file or dir, a missing type,
    // a missing blank before the name and an empty name all drop the line. A size that is
    // malformed or too large keeps the entry with size -1.
    const std::string listing =
        "type=cdir;modify=20240101000000; .\r\n"
        "type=pdir;modify=20240101000000; ..\r\n"
        "modify=20240101120000;perm=r;size=20971520;type=file;unique=fe00g1; Sonarklink_V_2_4_5_0.exe\r\n"
        "Type=File;Size=5; name with  two blanks.txt\r\n"   // fact names in any case; the name keeps its blanks
        "type=dir;sizd=4096; older\r\n"
        "type=OS.unix=slink:/x;size=3; link\r\n"              // neither file nor folder
        "size=7; no-type\r\n"
        "type=file;size=12x; bad-size\r\n"
        "type=file;size=99999999999999999999; huge\n"         // LF alone ends a line as well
        "type=file;size=1;no-blank-no-name\r\n"
        "type=file;size=1; \r\n"                               // empty name
        "\r\n";
    // Only five lines survive, in listing order; "sizd" is not read as a size, so "older" has -1.
    ExpectEntries(ParseMlsdListing(listing), {
                                                 {u"Sonarklink_V_2_4_5_0.exe", false, 20971520},
                                                 {u"name with  two blanks.txt", false, 5},
                                                 {u"older", true, -1},
                                                 {u"bad-size", false, -1},
                                                 {u"huge", false, -1},
                                             });
}

TEST(FtpListing, MlsdNamesAreUtf8)
{
    // The name bytes are converted from UTF-8 into the UTF-16 name.
    ExpectEntries(ParseMlsdListing("type=file;size=2; Gr\xC3\xBC\xC3\x9F" "e.lod\r\n"), {{u"Grüße.lod", false, 2}});
}

TEST(FtpListing, UnixListLines)
{
    // The "total" line and the garbage line are skipped. A symlink keeps only the part before " ->
    // " and gets size -1. A device, ".", a line with no name and a line with a non-numeric size
    // are dropped.
    const std::string listing =
        "total 12\r\n"
        "-rw-r--r--   1 root     root     20971520 Dec 13 00:51 Sonarklink_V_2_4_5_0.exe\r\n"
        "drwxr-xr-x   2 ftp      ftp          4096 Jan  1  2023 older\r\n"
        "-rw-r--r--   1 owner           5 Feb 29 10:00 no group.txt\r\n"      // owner only
        "lrwxrwxrwx   1 root     root           11 Mar  1 10:00 latest.exe -> a_V_1_0_0_0.exe\r\n"
        "crw-rw-rw-   1 root     root       1,   3 Mar  1 10:00 null\r\n"       // devices are left out
        "-rw-r--r--   1 root     root            0 Dec 13 00:51 .\r\n"
        "-rw-r--r--   1 root     root           12 Dec 13 00:51\r\n"             // no name
        "-rw-r--r--   1 root     root          big Dec 13 00:51 nosize\r\n"
        "garbage line without meaning\r\n";
    // The folder's 4096 is not kept; folders get -1.
    ExpectEntries(ParseListListing(listing), {
                                                 {u"Sonarklink_V_2_4_5_0.exe", false, 20971520},
                                                 {u"older", true, -1},
                                                 {u"no group.txt", false, 5},
                                                 {u"latest.exe", false, -1},
                                             });
}

TEST(FtpListing, DosListLines)
{
    // A DOS line is a date, a time, then either a size or <DIR>; the slash-dated line and the
    // negative size are rejected.
    const std::string listing =
        "12-13-24  12:51AM             20971520 Sonarklink_V_2_4_5_0.exe\r\n"
        "01-01-23  09:00PM       <DIR>          older\r\n"
        "2024/01/01 10:00         5 a b.txt\r\n"
        "12-13-24  12:51AM                  -12 negative\r\n";
    ExpectEntries(ParseListListing(listing), {
                                                 {u"Sonarklink_V_2_4_5_0.exe", false, 20971520},
                                                 {u"older", true, -1},
                                             });
}

// Every prefix of a valid listing (a reply cut anywhere) and random bytes:
// the parsers must stay inside the text (the sanitizers watch) and never
// make up names longer than the text.
TEST(FtpListing, CutAndRandomRepliesStayInBounds)
{
    const std::string mlsd = "type=file;size=20971520; Sonarklink_V_2_4_5_0.exe\r\ntype=dir; older\r\n";
    const std::string list =
        "-rw-r--r--   1 root     root     20971520 Dec 13 00:51 Sonarklink_V_2_4_5_0.exe\r\n"
        "01-01-23  09:00PM       <DIR>          older\r\n";
    // Each prefix from empty to full length is parsed; a name longer than its input could only
    // come from reading past it.
    for (std::size_t n = 0; n <= mlsd.size(); ++n)
        for (const auto& e : ParseMlsdListing(mlsd.substr(0, n))) EXPECT_LE(e.name.size(), n);
    for (std::size_t n = 0; n <= list.size(); ++n)
        for (const auto& e : ParseListListing(list.substr(0, n))) EXPECT_LE(e.name.size(), n);

    // The fixed seed 7 makes all 2000 rounds repeatable. The alphabet mixes bytes both parsers
    // react to with the high bytes \x80 and \xff, which are not valid UTF-8 on their own.
    std::mt19937 random(7);
    const std::string alphabet = "-drwxl0123456789 ;=:/<>DIRtypesizefileJanDec\r\n\t\x80\xff";
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 199, so empty input is covered too.
        std::string text(random() % 200, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        for (const auto& e : ParseMlsdListing(text)) EXPECT_LE(e.name.size(), text.size());
        for (const auto& e : ParseListListing(text)) EXPECT_LE(e.name.size(), text.size());
    }
}

}  // namespace
