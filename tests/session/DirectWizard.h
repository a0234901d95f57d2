#pragma once
// A scripted device selection: connects the Lab driver on one port of the
// port table at once, as a wizard that the user finished would; port 0
// plays a user who cancels.

#include <memory>
#include <optional>

#include "device/lab/SonarkLabDevice.h"
#include "session/ConnectWizard.h"
#include "streamio/FileException.h"
#include "streamio/Rs232Stream.h"

namespace devicetest {

class DirectWizard : public IConnectWizard {
public:
    std::optional<SWizardResult> Run(const std::u16string& settingsKey, const std::u16string& caption,
                                     int deviceType) override
    {
        ++runs;
        lastKey = settingsKey;
        lastCaption = caption;
        lastType = deviceType;
        if (port <= 0) return std::nullopt;
        auto lab = std::make_unique<Device::CSonarkLabDevice>();
        std::unique_ptr<StreamIO::CIoStream> stream;
        try {
            stream = std::make_unique<StreamIO::CRs232Stream>(port, StreamIO::ioRead | StreamIO::ioWrite,
                                                              lab->GetSerialSettings());
        } catch (const StreamIO::CFileException&) {
            return std::nullopt;
        }
        Device::SDeviceInfo info;
        if (!lab->Attach(stream, Device::portSerial) || !lab->Identify(info)) return std::nullopt;
        return SWizardResult{std::move(lab), port};
    }

    int port = 0;
    int runs = 0;
    std::u16string lastKey;
    std::u16string lastCaption;
    int lastType = 0;
};

}  // namespace devicetest
