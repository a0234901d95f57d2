#pragma once
// What every command may need, built in the order the program starts up:
// streams, the serial-port table (system ports, the user's settings, the
// --device mapping), the device thread, the terminal user interface, the
// project document with the curve library, and the connection. Torn down
// in reverse, so the instrument is disconnected before the thread stops.

#include <memory>
#include <optional>
#include <string>

#include "CliUi.h"
#include "CliWizard.h"
#include "data/SonarkDoc.h"
#include "session/Connection.h"
#include "session/InstrumentFlows.h"

namespace cli {

/// Exit status of the program. exitNoInstrument: ports opened, but no
/// instrument answered; exitPortUnavailable: no port searched could be
/// opened (missing device, no permission, in use).
enum NExit : int { exitOk = 0, exitFailed = 1, exitUsage = 2, exitNoInstrument = 3, exitPortUnavailable = 4 };

struct SGlobalOptions {
    int port = 0;             // --port N; 0 = every port
    std::string device;       // --device PATH
};

class CCliContext {
public:
    explicit CCliContext(const SGlobalOptions& options);
    ~CCliContext();
    CCliContext(const CCliContext&) = delete;
    CCliContext& operator=(const CCliContext&) = delete;

    CCliUi& Ui() { return ui_; }
    CSonarkDoc& Doc() { return *doc_; }
    CSonarkConnection& Connection() { return connection_; }
    CInstrumentFlows& Flows() { return *flows_; }

    /// Connects through the search; on failure says so and returns false.
    bool Connect();
    /// Says that the search found no instrument, or that it could not open
    /// the port.
    void ReportNoInstrument();
    /// The exit status when no instrument was connected: 4 when the search
    /// could not open the port, else 3.
    int NotConnectedExit() const;

    /// The exit status of a flow's outcome.
    int ExitFor(NFlowResult result) const;

private:
    struct SStartUp {
        explicit SStartUp(const SGlobalOptions& options);
        ~SStartUp();
        int port = 0;
    };

    SStartUp startUp_;
    CCliUi ui_;
    CCliWizard wizard_;
    std::unique_ptr<CSonarkDoc> doc_;
    CSonarkConnection connection_;
    std::unique_ptr<CInstrumentFlows> flows_;
};

/// Installs the port table the serial streams use: the system's ports, the
/// user's settings over them, the --device mapping over both. Returns the
/// port to search (0 = every port).
int InstallPortTable(const SGlobalOptions& options);

/// Prints an error text (one line on standard error).
void PrintError(const std::u16string& text);
void PrintError(const std::string& utf8);

}  // namespace cli
