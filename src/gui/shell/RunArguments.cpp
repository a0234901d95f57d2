#include "gui/shell/RunArguments.h"

#include <algorithm>

#include "gui/paint/QtText.h"

namespace {

const QString kDeviceOption = QStringLiteral("--device");

}  // namespace

SRunArguments ParseRunArguments(const QStringList& arguments)
{
    SRunArguments run;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == kDeviceOption && i + 1 < arguments.size()) run.device = arguments[++i];
        else if (a.startsWith(kDeviceOption + QLatin1Char('='))) run.device = a.mid(kDeviceOption.size() + 1);
        else run.files.append(a);
    }
    return run;
}

bool IsCurveFileName(const QString& path)
{
    return path.endsWith(QStringLiteral(".zvc"), Qt::CaseInsensitive);
}

CPortOverlay::CPortOverlay(std::shared_ptr<const StreamIO::IPortTable> base, std::u16string device)
    : base_(std::move(base)), device_(std::move(device))
{
    // The first number without a device, so that no listed port is hidden.
    while (port_ < StreamIO::kMaxPortNumber && !base_->DevicePath(port_).empty()) ++port_;
}

std::u16string CPortOverlay::DevicePath(int port) const
{
    return port == port_ ? device_ : base_->DevicePath(port);
}

std::vector<StreamIO::SPortEntry> CPortOverlay::Ports() const
{
    std::vector<StreamIO::SPortEntry> ports = base_->Ports();
    std::erase_if(ports, [this](const StreamIO::SPortEntry& e) { return e.number == port_; });
    const auto at = std::find_if(ports.begin(), ports.end(), [this](const auto& e) { return e.number > port_; });
    ports.insert(at, StreamIO::SPortEntry{port_, device_});
    return ports;
}

CRunDevice::CRunDevice(const QString& device)
{
    if (device.isEmpty()) return;
    previous_ = StreamIO::GetPortTable();
    auto overlay = std::make_shared<CPortOverlay>(previous_, FromQString(device));
    port_ = overlay->Port();
    StreamIO::SetPortTable(std::move(overlay));
}

CRunDevice::~CRunDevice()
{
    if (port_ > 0) StreamIO::SetPortTable(previous_);
}
