#pragma once
// A private world for sonarklink-cli: its own data folder (curves), its own
// settings folder (port table), a scratch folder, and ways to look at a
// virtual instrument directly after the program has let go of it.

#include <gtest/gtest.h>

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
        std::filesystem::create_directories(dir.Path() / "config" / "Zelvar");
        std::ofstream ini(dir.Path() / "config" / "Zelvar" / "Sonarklink.conf");
        ini << "[General]\nLanguage=en\n\n[SerialPorts]\n";
        for (const auto& [port, path] : ports) ini << "COM" << port << "=" << path << "\n";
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
};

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
