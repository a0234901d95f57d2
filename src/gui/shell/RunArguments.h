#pragma once
// The desktop program's command line: `--device PATH` (or --device=PATH)
// adds a serial device to the port table for this run, as the command
// line's option does (`make run` points it at the virtual instrument);
// `--help` and `--version` are answered without a window; every other
// argument is a file. A single file is opened as the project, or, when it
// is a curve file, taken into the curve library.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "streamio/PortTable.h"

struct SRunArguments {
    QString device;     // empty: none given
    QStringList files;  // in the order given
    bool help = false;
    bool version = false;
};

/// Reads the program's arguments, the program's own name first.
SRunArguments ParseRunArguments(const QStringList& arguments);

/// The usage or version text when the arguments ask for one (then the
/// program prints it and ends: no window, no settings touched).
std::optional<QString> AnswerWithoutWindow(const QStringList& arguments);

/// A conversion curve file (".zvc", any case) rather than a project.
bool IsCurveFileName(const QString& path);

/// A port table with one more device: `device` under the first port number
/// that `base` has no device for; every other port as `base` has it.
class CPortOverlay : public StreamIO::IPortTable {
public:
    CPortOverlay(std::shared_ptr<const StreamIO::IPortTable> base, std::u16string device);

    std::u16string DevicePath(int port) const override;
    std::vector<StreamIO::SPortEntry> Ports() const override;
    int Port() const { return port_; }

private:
    std::shared_ptr<const StreamIO::IPortTable> base_;
    std::u16string device_;
    int port_ = 1;
};

/// Installs a CPortOverlay over the current port table for its lifetime
/// (nothing when `device` is empty or does not exist) and puts the old
/// table back after.
class CRunDevice {
public:
    explicit CRunDevice(const QString& device);
    ~CRunDevice();
    CRunDevice(const CRunDevice&) = delete;
    CRunDevice& operator=(const CRunDevice&) = delete;

    /// The port number the device got; 0 when none was given or it does not exist.
    int Port() const { return port_; }
    /// The device given that does not exist (the user is told); empty otherwise.
    const QString& Missing() const { return missing_; }

private:
    std::shared_ptr<const StreamIO::IPortTable> previous_;
    int port_ = 0;
    QString missing_;
};
