// sonarklink-cli archive: adding projects (again, and edited), finding with
// each filter, extracting as a project, the CSV of the results, info, an
// add that fails leaving the archive as it was, several adding at once, and
// a password that never appears in what the program prints.

#include <sys/stat.h>

#include <algorithm>

#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "base/Text.h"
#include "data/ProjectFile.h"
#include "streamio/ZVArchive.h"
#include "support/ArchiveObjects.h"
#include "support/PostgresServer.h"
#include "support/TimeZoneScope.h"

namespace {

using clitest::CliTest;
using clitest::Contains;
using clitest::Json;
using Doc = nlohmann::ordered_json;

constexpr std::int64_t kDay = 1717200000;  // 2024-06-01 00:00 UTC

class CliArchiveTest : public CliTest {
protected:
    CliArchiveTest() { archive_ = File("lab.sqlite"); }

    // A project file of `list`, as the program saves one: with the curve its objects use.
    std::string Project(const std::string& name, const CSonarkData& list)
    {
        const std::string path = File(name);
        StreamIO::CZVArchive ar(Text::FromUtf8(path), StreamIO::CZVArchive::modeStore);
        const std::vector<TConvCurve> curves = {archivetest::MakeObject({.strength = 1})->curve};
        WriteProject(ar, {&list, &list, true, &curves, nullptr, nullptr});
        ar.Close();
        return path;
    }

    std::string DayProject()
    {
        CSonarkData day;
        archivetest::Fill(day, archivetest::LabDay());
        return Project("day.zvl", day);
    }

    clitest::SCliResult Archive(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--archive", archive_, "archive"});
        return Cli(args);
    }

    // The serial number and object id of each record found, in order.
    std::vector<std::string> Found(const std::vector<std::string>& filter)
    {
        std::vector<std::string> args = {"find", "--json"};
        args.insert(args.end(), filter.begin(), filter.end());
        const auto r = Archive(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> keys;
        const Doc found = Json(r);
        for (const auto& record : found["records"])
            keys.push_back(record["serialNumber"].get<std::string>() + "/" + std::to_string(record["objectId"].get<int>()));
        return keys;
    }

    void AddAtOnceTo(const std::string& archive);

    std::string archive_;
    testsupport::TimeZoneScope utc_{"UTC"};
};

TEST_F(CliArchiveTest, AddingAProjectTwiceKeepsEachObjectOnce)
{
    const std::string project = DayProject();
    const auto first = Archive({"add", project, "--json"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const Doc added = Json(first);
    EXPECT_EQ(added["archive"], archive_);
    EXPECT_EQ(added["engine"], "sqlite");
    EXPECT_EQ(added["objects"], 5);
    EXPECT_EQ(added["added"], 5);

    const auto again = Archive({"add", project});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(Contains(again.out, "5 objects to the archive " + archive_ + ": 0 new, 0 as new revisions, 5 archived already"))
        << again.out;

    const auto info = Json(Archive({"info", "--json"}));
    EXPECT_EQ(info["measurements"], 5);
    EXPECT_EQ(info["records"], 5);
    EXPECT_EQ(info["instruments"], 2);
    EXPECT_EQ(info["firstMeasured"], "2024-06-01T01:00:00+00:00");
    EXPECT_EQ(info["schemaVersion"], 1);
}

TEST_F(CliArchiveTest, AnEditedProjectAddsRevisions)
{
    CSonarkData day;
    archivetest::Fill(day, archivetest::LabDay());
    ASSERT_EQ(Archive({"add", Project("day.zvl", day)}).exitCode, 0);
    day.SetTime1(0, day.At(0).time1 + 40);
    day.SetComment(4, u"re-measured");
    const auto edited = Json(Archive({"add", Project("edited.zvl", day), "--json"}));
    EXPECT_EQ(edited["revised"], 2);
    EXPECT_EQ(edited["unchanged"], 3);

    const auto both = Json(Archive({"find", "--serial", "SL-00421", "--to", "2024-06-01T01:00", "--json"}));
    ASSERT_EQ(both["count"], 2);
    EXPECT_EQ(both["records"][0]["revision"], 1);
    EXPECT_EQ(both["records"][1]["revision"], 2);
    EXPECT_EQ(both["records"][0]["projectFile"], File("day.zvl"));
    EXPECT_EQ(both["records"][1]["projectFile"], File("edited.zvl"));
    EXPECT_EQ(both["records"][0]["velocity"], 4700.0);
    EXPECT_LT(both["records"][1]["velocity"].get<double>(), 4700.0);
    EXPECT_EQ(Found({"--serial", "SL-00421", "--to", "2024-06-01T01:00", "--latest"}),
              std::vector<std::string>{"SL-00421/1"});
}

TEST_F(CliArchiveTest, EachFilterOfTheCommandLine)
{
    ASSERT_EQ(Archive({"add", DayProject()}).exitCode, 0);
    const struct {
        std::vector<std::string> filter;
        std::vector<std::string> found;
    } cases[] = {
        {{}, {"SL-00421/1", "SL-07777/1", "SL-00421/2", "SL-00421/3", "SL-07777/2"}},
        {{"--serial", "SL-07777"}, {"SL-07777/1", "SL-07777/2"}},
        {{"--from", "2024-06-02"}, {"SL-00421/3", "SL-07777/2"}},
        {{"--to", "2024-06-01T02:00"}, {"SL-00421/1", "SL-07777/1", "SL-00421/2"}},
        {{"--from", "2024-06-01T03:00+02:00", "--to", "2024-06-01T01:30Z"}, {"SL-00421/1", "SL-07777/1"}},
        {{"--text", "öffnung"}, {"SL-00421/1"}},
        {{"--velocity", "3000:4200"}, {"SL-00421/2", "SL-00421/3"}},
        {{"--velocity", "4500:"}, {"SL-00421/1"}},
        {{"--velocity", ":3000"}, {"SL-07777/1"}},
        {{"--strength", "40:50"}, {"SL-00421/1"}},
        {{"--grade", "GOOD"}, {"SL-00421/2"}},
        {{"--serial", "SL-00421", "--velocity", "4000:", "--limit", "1"}, {"SL-00421/1"}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& a : c.filter) shown += a + " ";
        EXPECT_EQ(Found(c.filter), c.found) << shown;
    }

    const auto table = Archive({"find", "--serial", "SL-07777"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_TRUE(Contains(table.out, "Record  Serial number  Object ID  Measured")) << table.out;
    EXPECT_TRUE(Contains(table.out, "SL-07777  ")) << table.out;
    const auto none = Archive({"find", "--serial", "nobody"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_TRUE(Contains(none.err, "No archived record matches.")) << none.err;
}

TEST_F(CliArchiveTest, ExtractWritesTheObjectsAsTheyWereArchived)
{
    CSonarkData day;
    archivetest::Fill(day, archivetest::LabDay());
    ASSERT_EQ(Archive({"add", Project("day.zvl", day)}).exitCode, 0);
    const auto r = Archive({"extract", "--serial", "SL-00421", "--velocity", "4000:", "-o", File("pier.zvl"), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Json(r)["objects"], 2);
    EXPECT_EQ(Json(r)["curves"], Doc::array({"Std"}));

    StreamIO::CZVArchive ar(Text::FromUtf8(File("pier.zvl")), StreamIO::CZVArchive::modeLoad);
    SProjectImage image;
    const CSonarkData none;
    ReadProject(ar, none, none, image);
    ASSERT_EQ(image.objects.GetCount(), 2);
    EXPECT_EQ(image.kind, pkExtended);
    // The strength as the program showed it when it was archived (from the project's curve).
    const Doc records = Json(Archive({"find", "--serial", "SL-00421", "--velocity", "4000:", "--json"}));
    for (int i = 0; i < 2; ++i) {
        const TObject& back = image.objects.At(i);
        const TObject& was = day.At(day.FindByGuid(back.guid, false));
        EXPECT_EQ(back.name, was.name);
        EXPECT_EQ(back.time1, was.time1);
        EXPECT_EQ(records["records"][i]["guid"], clitest::Utf8(back.guid.ToString()));
        EXPECT_DOUBLE_EQ(back.compressiveStrength / 10.0, records["records"][i]["strength"].get<double>());
        EXPECT_TRUE(std::equal(back.waveform.begin(), back.waveform.end(), was.waveform.begin(), was.waveform.end()));
    }

    // A file is never replaced unasked; nothing that matches writes nothing.
    const auto taken = Archive({"extract", "--serial", "SL-00421", "-o", File("pier.zvl")});
    EXPECT_EQ(taken.exitCode, 2);
    EXPECT_TRUE(Contains(taken.err, "--overwrite")) << taken.err;
    const auto empty = Archive({"extract", "--serial", "nobody", "-o", File("none.zvl")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(Contains(empty.err, "No archived record matches.")) << empty.err;
    EXPECT_FALSE(std::filesystem::exists(File("none.zvl")));
}

TEST_F(CliArchiveTest, TheResultsAsCsv)
{
    ASSERT_EQ(Archive({"add", DayProject()}).exitCode, 0);
    const auto text = Archive({"find", "--serial", "SL-07777", "--csv", "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.rfind("Record\tSerial number\t", 0), 0u) << text.out;
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 3);
    EXPECT_TRUE(Contains(text.out, "\tWall\tCRACK near joint\t")) << text.out;

    const auto file = Archive({"find", "--csv", File("all.csv"), "--json"});
    ASSERT_EQ(file.exitCode, 0) << file.err;
    EXPECT_EQ(Json(file)["count"], 5);
    const std::string bytes = clitest::ReadAll(File("all.csv"));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");  // UTF-16LE with its byte order mark
}

TEST_F(CliArchiveTest, WrongUsageIsRefusedBeforeTheArchiveIsTouched)
{
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "add, find, extract or info is needed"},
        {{"frobnicate"}, "unknown subcommand 'frobnicate'"},
        {{"add"}, "add needs one or more project files"},
        {{"find", "--velocity", "fast"}, "--velocity needs MIN:MAX"},
        {{"find", "--velocity", ":"}, "--velocity needs MIN:MAX"},
        {{"find", "--strength", "30"}, "--strength needs MIN:MAX"},
        {{"find", "--from", "yesterday"}, "--from: 'yesterday' is no date"},
        {{"find", "--limit", "0"}, "--limit needs a number"},
        {{"find", "--csv", "-", "--json"}, "--csv - puts the text on standard output"},
        {{"extract"}, "the new project file is missing"},
    };
    for (const auto& c : cases) {
        const auto r = Archive(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_TRUE(Contains(r.err + r.out, c.says)) << c.says << ": " << r.err << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(archive_));
}

TEST_F(CliArchiveTest, AnAddWithADamagedProjectAddsNothing)
{
    const std::string good = DayProject();
    const std::string damaged = File("damaged.zvl");
    std::ofstream(damaged) << "Zelvar? no";
    const auto r = Archive({"add", good, damaged});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, damaged)) << r.err;
    const auto info = Json(Archive({"info", "--json"}));
    EXPECT_EQ(info["records"], 0);
}

TEST_F(CliArchiveTest, TheDefaultArchiveIsInTheDataFolderOrWhereTheSettingsSay)
{
    ASSERT_EQ(Cli({"archive", "add", DayProject()}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "archive.sqlite"));
    SetSettings("ArchiveUrl=" + File("set.sqlite") + "\n");
    const auto info = Json(Cli({"archive", "info", "--json"}));
    EXPECT_EQ(info["archive"], File("set.sqlite"));
    EXPECT_EQ(info["records"], 0);
}

// Several programs at once, on a file and on a server.
TEST_F(CliArchiveTest, SeveralProgramsAddingAtOnceLoseNothing)
{
    AddAtOnceTo(archive_);
    AddAtOnceTo(testsupport::CPostgresServer::Shared().NewDatabase().url);
}

void CliArchiveTest::AddAtOnceTo(const std::string& archive)
{
    constexpr int kPrograms = 4;
    std::vector<std::string> projects;
    for (int p = 0; p < kPrograms; ++p) {
        CSonarkData list;
        for (std::uint32_t i = 1; i <= 25; ++i)
            list.Append(archivetest::MakeObject(
                {.id = i, .serial = Text::FromUtf8("SL-P" + std::to_string(p)), .when = kDay + i}));
        projects.push_back(Project("p" + std::to_string(p) + ".zvl", list));
    }
    std::vector<std::future<clitest::SCliResult>> running;
    for (int p = 0; p < kPrograms; ++p) {
        const auto scratch = dir.Path() / ("run" + std::to_string(p));
        std::filesystem::create_directories(scratch);
        running.push_back(std::async(std::launch::async, [&, p, scratch] {
            return clitest::RunCli({"--archive", archive, "archive", "add", projects[static_cast<std::size_t>(p)]},
                                   {{"SONARKLINK_DATA_DIR", (dir.Path() / "data").string()},
                                    {"XDG_CONFIG_HOME", (dir.Path() / "config").string()}},
                                   scratch);
        }));
    }
    for (auto& r : running) {
        const auto result = r.get();
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
    const auto info = Json(Cli({"--archive", archive, "archive", "info", "--json"}));
    EXPECT_EQ(info["measurements"], kPrograms * 25);
    EXPECT_EQ(info["records"], kPrograms * 25);
    EXPECT_EQ(info["instruments"], kPrograms);
}

// --- secrets ----------------------------------------------------------------------------------

// Nothing the program prints holds the password.
void ExpectNoSecret(const clitest::SCliResult& r, const std::string& secret)
{
    EXPECT_FALSE(Contains(r.out, secret)) << r.out;
    EXPECT_FALSE(Contains(r.err, secret)) << r.err;
}

TEST_F(CliArchiveTest, APasswordInTheUrlIsNeverPrinted)
{
    // No server listens on port 1: the connection fails, and says where.
    const std::string url = "postgresql://anna:Sup3rS3cret@127.0.0.1:1/lab";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--archive", url, "archive", "info"},
          std::vector<std::string>{"--archive", url, "archive", "info", "--json"},
          std::vector<std::string>{"--archive", url, "archive", "add", DayProject()},
          std::vector<std::string>{"--archive", "postgresql://anna:Sup3rS3cret@[::1", "archive", "info"},
          std::vector<std::string>{"--archive", url + "?sslmode=bogus", "archive", "find"}}) {
        const auto r = Cli(args);
        EXPECT_NE(r.exitCode, 0);
        ExpectNoSecret(r, "Sup3rS3cret");
        EXPECT_TRUE(Contains(r.out + r.err, "postgresql://anna@")) << r.out << r.err;
    }
}

TEST_F(CliArchiveTest, APasswordInSettingsOthersCanReadIsNotUsed)
{
    SetSettings("ArchiveUrl=postgresql://anna:Sup3rS3cret@127.0.0.1:1/lab\n");
    const auto settings = dir.Path() / "config" / "Zelvar" / "Sonarklink.conf";
    chmod(settings.c_str(), 0644);
    const auto shared = Cli({"archive", "info"});
    EXPECT_EQ(shared.exitCode, 1);
    ExpectNoSecret(shared, "Sup3rS3cret");
    EXPECT_TRUE(Contains(shared.err, "The password in ArchiveUrl of " + settings.string() + " is not used"))
        << shared.err;

    chmod(settings.c_str(), 0600);
    const auto own = Cli({"archive", "info", "--json"});
    EXPECT_EQ(own.exitCode, 1);
    ExpectNoSecret(own, "Sup3rS3cret");
    EXPECT_FALSE(Contains(own.out, "is not used")) << own.out;
}

TEST_F(CliArchiveTest, APasswordThatOpensTheServerIsNeverPrintedEither)
{
    testsupport::CPostgresServer& server = testsupport::CPostgresServer::Shared();
    const std::string database = server.NewDatabase().url;
    const std::string name = database.substr(database.rfind('/') + 1);
    const std::string secret = testsupport::CPostgresServer::kPassword;
    const std::string url = "postgresql://anna:" + secret + "@127.0.0.1:" + std::to_string(server.Port()) + "/" +
                            name + "?sslrootcert=" + server.RootCertificate();
    const std::string shown = "postgresql://anna@127.0.0.1:" + std::to_string(server.Port()) + "/" + name +
                              "?sslrootcert=" + server.RootCertificate();
    const std::string project = DayProject();
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } runs[] = {
        {{"archive", "add", project}, 0},
        {{"archive", "add", project, "--json"}, 0},
        {{"archive", "find", "--serial", "SL-07777"}, 0},
        {{"archive", "find", "--json"}, 0},
        {{"archive", "info"}, 0},
        {{"archive", "info", "--json"}, 0},
        {{"archive", "extract", "-o", File("x.zvl"), "--overwrite", "--json"}, 0},
        {{"-v", "archive", "find", "--velocity", "x:"}, 2},
    };
    for (const auto& run : runs) {
        std::vector<std::string> line = {"--archive", url};
        line.insert(line.end(), run.args.begin(), run.args.end());
        const auto r = Cli(line);
        EXPECT_EQ(r.exitCode, run.exitCode) << r.err << r.out;
        ExpectNoSecret(r, secret);
    }
    const auto info = Json(Cli({"--archive", url, "archive", "info", "--json"}));
    EXPECT_EQ(info["archive"], shown);
    EXPECT_EQ(info["engine"], "postgresql");
    EXPECT_EQ(info["measurements"], 5);
    // A wrong password is a secret too.
    const std::string wrong = "Wr0ng-" + secret;
    std::string wrongUrl = url;
    wrongUrl.replace(wrongUrl.find(secret), secret.size(), wrong);
    const auto refused = Cli({"--archive", wrongUrl, "archive", "info"});
    EXPECT_EQ(refused.exitCode, 1);
    ExpectNoSecret(refused, wrong);
    EXPECT_TRUE(Contains(refused.err, "password authentication failed")) << refused.err;
}

}  // namespace
