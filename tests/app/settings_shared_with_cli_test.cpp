// One settings file for the desktop program and sonarklink-cli: what the
// program writes, the command line reads (and uses the password in it,
// since the program made the file private), and a file written by hand is
// read alike by both. The command line never writes it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ShellPlaces.h"
#include "base/SettingsStore.h"
#include "cli/CliProcess.h"
#include "gui/shell/SonarklinkApp.h"
#include "streamio/PortSettings.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Env(const shelltest::ShellPlaces& places)
{
    return {{"XDG_CONFIG_HOME", places.ConfigHome().string()}, {"XDG_DATA_HOME", places.DataHome().string()}};
}

// A local port nobody listens on: bound once, then released.
int ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::string Text(const fs::path& file)
{
    return clitest::ReadAll(file);
}

struct SAppArgs {
    int argc = 1;
    char name[16] = "sonarklink";
    char* argv[2] = {name, nullptr};
};

TEST(SettingsSharedWithCli, WhatTheProgramWritesTheCommandLineReads)
{
    shelltest::ShellPlaces places;
    SAppArgs args;
    CSonarklinkApp app(args.argc, args.argv);
    app.LoadSettings();
    const std::string server = "127.0.0.1:" + std::to_string(ClosedPort());
    app.Settings().WriteString("UpdateServer", Text::FromUtf8(server));
    app.Settings().WriteString("UpdateUser", u"field");
    app.Settings().WriteString("UpdatePassword", u"s3cret");
    const std::string written = Text(places.SettingsFile());

    const auto r = clitest::RunCli({"check-updates"}, Env(places), places.Root());
    EXPECT_EQ(r.exitCode, 1) << r.err;  // it tried the configured server, which did not answer
    EXPECT_EQ(r.err.find("no update server"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("is not used"), std::string::npos) << "the program made the file private:\n" << r.err;
    EXPECT_EQ(r.err.find("s3cret"), std::string::npos);
    EXPECT_EQ(Text(places.SettingsFile()), written) << "the command line never writes the file";

    // Readable by others, the password stays unused, and the user is told.
    fs::permissions(places.SettingsFile(), fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    const auto exposed = clitest::RunCli({"check-updates"}, Env(places), places.Root());
    EXPECT_NE(exposed.err.find("is not used"), std::string::npos) << exposed.err;
}

TEST(SettingsSharedWithCli, AHandWrittenFileIsReadAlikeByBoth)
{
    shelltest::ShellPlaces places;
    const fs::path work = places.Root() / "work";
    fs::create_directories(work);
    fs::create_directories(places.SettingsFile().parent_path());
    std::ofstream(places.SettingsFile()) << "[Settings]\nDTFormat=771\nLanguageFile=/opt/s/bin/sonarklink\nPfad="
                                         << work.string() << "\nDataFolder=\n\n[SerialPorts]\nCOM3=/dev/ttyUSB7\n"
                                         << "COM12=/dev/ttyACM0\n";
    SAppArgs args;
    CSonarklinkApp app(args.argc, args.argv);
    app.LoadSettings();
    EXPECT_EQ(app.GetDateFormatText(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(app.GetTimeFormatText(), QStringLiteral("HH:mm"));
    EXPECT_EQ(app.WorkingFolder(), QString::fromStdString(work.string()));
    const auto ports = StreamIO::ReadPortSettings(app.Settings());
    EXPECT_EQ(ports, (std::vector<StreamIO::SPortEntry>{{3, u"/dev/ttyUSB7"}, {12, u"/dev/ttyACM0"}}));

    const auto r = clitest::RunCli({"ports"}, Env(places), places.Root());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("COM3\t/dev/ttyUSB7\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("COM12\t/dev/ttyACM0\n"), std::string::npos) << r.out;
}

}  // namespace
