#pragma once
// A Lab driver connected to a running sonark-sim the way the program
// connects: the simulator's terminal is entered in the port table under a
// port number, and the driver's own serial settings open that port.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Text.h"
#include "device/lab/SonarkLabDevice.h"
#include "streamio/PortTable.h"
#include "streamio/Rs232Stream.h"
#include "support/SimProcess.h"

namespace devicetest {

inline constexpr int kSimPort = 200;

class SimLab {
public:
    explicit SimLab(const std::vector<std::string>& options) : sim_(options)
    {
        auto table = std::make_shared<StreamIO::CPortTable>([] { return std::vector<std::u16string>{}; });
        table->SetEntry(kSimPort, Text::FromUtf8(sim_.PtyPath()));
        StreamIO::SetPortTable(table);
        Connect();
    }
    ~SimLab() { StreamIO::SetPortTable(nullptr); }
    SimLab(const SimLab&) = delete;
    SimLab& operator=(const SimLab&) = delete;

    /// A fresh driver on a freshly opened port, as after a new search.
    void Connect()
    {
        lab = std::make_unique<Device::CSonarkLabDevice>();
        std::unique_ptr<StreamIO::CIoStream> port = std::make_unique<StreamIO::CRs232Stream>(
            kSimPort, StreamIO::ioRead | StreamIO::ioWrite, lab->GetSerialSettings());
        if (!lab->Attach(port, Device::portSerial)) throw std::runtime_error("attach failed");
    }

    /// Identify, failing the test when it does not succeed.
    Device::SDeviceInfo Identify()
    {
        Device::SDeviceInfo info;
        EXPECT_TRUE(lab->Identify(info));
        return info;
    }

    std::unique_ptr<Device::CSonarkLabDevice> lab;

private:
    testsupport::SimProcess sim_;
};

}  // namespace devicetest
