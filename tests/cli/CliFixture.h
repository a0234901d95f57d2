#pragma once
// A private world for sonarklink-cli: its own data folder (curves), its own
// settings folder (port table), a scratch folder, and ways to look at a
// virtual instrument directly after the program has let go of it.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "base/Text.h"
#include "device/lab/SonarkLabDevice.h"
#include "device/PortScope.h"
#include "streamio/Rs232Stream.h"
#include "streamio/StreamRegistry.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

namespace clitest {

class CliTest : public ::testing::Test {
protected:
    CliTest() { StreamIO::InitStreams(); }

    SCliResult Cli(const std::vector<std::string>& args,
                   const std::function<void(pid_t, const std::filesystem::path&)>& whileRunning = {})
    {
        return RunCli(args,
                      {{"SONARKLINK_DATA_DIR", (dir.Path() / "data").string()},
                       {"XDG_CONFIG_HOME", (dir.Path() / "config").string()},
                       {"XDG_DATA_HOME", (dir.Path() / "xdg").string()}},
                      dir.Path(), whileRunning);
    }

    /// The [SerialPorts] group of the settings file.
    void SetPorts(const std::map<int, std::string>& ports)
    {
        ports_ = ports;
        WriteSettingsFile();
    }

    /// The [Settings] group of the settings file: "Name=value" lines.
    void SetSettings(const std::string& lines)
    {
        settings_ = lines;
        WriteSettingsFile();
    }

    /// A project downloaded by the command line from a virtual instrument
    /// started with `simOptions`.
    std::string Download(const std::vector<std::string>& simOptions, const std::string& name)
    {
        testsupport::SimProcess sim(simOptions);
        const std::string project = File(name);
        const auto r = Cli({"--device", sim.PtyPath(), "download", "-o", project});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return project;
    }

    std::string File(const std::string& name) const { return (dir.Path() / name).string(); }
    std::filesystem::path CurveFolder() const { return dir.Path() / "data" / "ConvCurves"; }

    /// A driver on the instrument's terminal, for checking what a command did.
    std::unique_ptr<Device::CSonarkLabDevice> Direct(const testsupport::SimProcess& sim)
    {
        devicetest::PortScope ports({{kDirectPort, sim.PtyPath()}});
        auto lab = std::make_unique<Device::CSonarkLabDevice>();
        std::unique_ptr<StreamIO::CIoStream> stream = std::make_unique<StreamIO::CRs232Stream>(
            kDirectPort, StreamIO::ioRead | StreamIO::ioWrite, lab->GetSerialSettings());
        Device::SDeviceInfo info;
        EXPECT_TRUE(lab->Attach(stream, Device::portSerial));
        EXPECT_TRUE(lab->Identify(info));
        return lab;
    }

    int InstrumentObjects(const testsupport::SimProcess& sim)
    {
        std::vector<TSonarkObject> objects;
        EXPECT_TRUE(Direct(sim)->DownloadAllObjects(objects));
        return static_cast<int>(objects.size());
    }

    std::uint32_t InstrumentCounter(const testsupport::SimProcess& sim)
    {
        TSonarkSettings record;
        EXPECT_TRUE(Direct(sim)->ReadSettings(record));
        return record.ObjectCounter();
    }

    static constexpr int kDirectPort = 250;
    testsupport::TempDir dir;

private:
    void WriteSettingsFile()
    {
        std::filesystem::create_directories(dir.Path() / "config" / "Zelvar");
        std::ofstream ini(dir.Path() / "config" / "Zelvar" / "Sonarklink.conf");
        ini << "[General]\nLanguage=en\n\n[Settings]\n" << settings_ << "\n[SerialPorts]\n";
        for (const auto& [port, path] : ports_) ini << "COM" << port << "=" << path << "\n";
    }

    std::map<int, std::string> ports_;
    std::string settings_;
};

/// The command's standard output as JSON; a test failure (and null) when it
/// is not one JSON document.
inline nlohmann::ordered_json Json(const SCliResult& r)
{
    try {
        return nlohmann::ordered_json::parse(r.out);
    } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << "not JSON (" << e.what() << "):\n" << r.out << "\nstderr:\n" << r.err;
        return nullptr;
    }
}

/// The member names of a JSON object, in order.
inline std::vector<std::string> Keys(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    if (object.is_object())
        for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

/// True when `text` contains `part`.
inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

inline std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

}  // namespace clitest
