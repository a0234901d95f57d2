/*
 * Turns the desktop program's argument list into an SRunArguments and answers --help and --version
 * before any window exists. It also lets one extra serial device join the port table for a run.
 * CPortOverlay wraps the current table and adds the device under the first free port number.
 * CRunDevice installs such an overlay in its constructor and puts the saved table back in its
 * destructor, so its lifetime bounds the change.
 */
#include "gui/shell/RunArguments.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/ProjectFile.h"
#include "gui/paint/QtText.h"

namespace {

const QString kDeviceOption = QStringLiteral("--device");

const char kUsage[] =
    "Usage: sonarklink [--device PATH] [FILE]\n"
    "Downloads, shows and exports the measurements of the Sonark Lab and Lab+\n"
    "ultrasonic pulse-velocity instruments.\n"
    "\n"
    "  FILE           a project (.zvl) to open, or a curve file (.zvc) to take\n"
    "                 into the curve library\n"
    "  --device PATH  also search the serial device PATH for an instrument\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "sonarklink-cli does the same from scripts; see sonarklink-cli --help.\n";

}  // namespace

SRunArguments ParseRunArguments(const QStringList& arguments)
{
    SRunArguments run;
    // Index 0 is the program's own name and is skipped. A later --device replaces an earlier one.
    // A lone "--device" as the last argument has no value to take, so it lands in files, as does
    // any unknown option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == kDeviceOption && i + 1 < arguments.size()) run.device = arguments[++i];
        else if (a.startsWith(kDeviceOption + QLatin1Char('='))) run.device = a.mid(kDeviceOption.size() + 1);
        else if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) run.help = true;
        else if (a == QStringLiteral("--version") || a == QStringLiteral("-V")) run.version = true;
        else run.files.append(a);
    }
    return run;
}

std::optional<QString> AnswerWithoutWindow(const QStringList& arguments)
{
    const SRunArguments run = ParseRunArguments(arguments);
    // Help is checked before version, so "-h -V" prints the usage only.
    if (run.help) return QString::fromUtf8(kUsage);
    if (run.version) return QStringLiteral("sonarklink ") + ToQString(ProgramVersion().ToString(4)) + QLatin1Char('\n');
    return std::nullopt;
}

bool IsCurveFileName(const QString& path)
{
    return path.endsWith(QStringLiteral(".zvc"), Qt::CaseInsensitive);
}

// With devices at ports 1 and 2 in the base table, the loop stops at 3. port_ starts at 1, so the
// overlay's port is never 0.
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
    // Any base entry under the chosen number is dropped, so the number appears only once. The new
    // entry goes before the first larger number, which keeps an ascending list ascending.
    std::erase_if(ports, [this](const StreamIO::SPortEntry& e) { return e.number == port_; });
    const auto at = std::find_if(ports.begin(), ports.end(), [this](const auto& e) { return e.number > port_; });
    ports.insert(at, StreamIO::SPortEntry{port_, device_});
    return ports;
}

CRunDevice::CRunDevice(const QString& device)
{
    if (device.isEmpty()) return;
    std::error_code error;
    // exists with an error_code does not throw, and when the check itself fails it answers false,
    // so such a path is reported as missing too.
    if (!std::filesystem::exists(device.toStdString(), error)) {
        missing_ = device;
        return;
    }
    previous_ = StreamIO::GetPortTable();
    auto overlay = std::make_shared<CPortOverlay>(previous_, FromQString(device));
    port_ = overlay->Port();
    StreamIO::SetPortTable(std::move(overlay));
}

CRunDevice::~CRunDevice()
{
    if (port_ > 0) StreamIO::SetPortTable(previous_);
}
