#pragma once
// What every command may need, built in the order the program starts up:
// the runtime (streams, the serial-port table from the system ports, the
// user's settings and the --device mapping, the device thread), the
// terminal user interface, the project document with the curve library,
// the session (the instrument and its flows), whose jobs run on the
// instrument's worker while this thread runs the event loop. Torn down in reverse, so the instrument
// is disconnected before the device thread stops.
//
// Ctrl+C while a flow runs (or while a CInterruptScope is held) stops its
// instrument job (the command then ends with status 130); a second Ctrl+C,
// or one outside both, ends the program at once. An instrument stopped at a
// fast link is set back to 115200 by a background process (CliRestoreLink).

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "CliTrace.h"
#include "CliUi.h"
#include "CliWizard.h"
#include "data/SonarkDoc.h"
#include "session/EventLoop.h"
#include "session/Runtime.h"
#include "session/Session.h"

namespace StreamIO {
class CPortTable;
}

namespace cli {

/// Exit status of the program. exitNoInstrument: ports opened, but no
/// instrument answered; exitPortUnavailable: no port searched could be
/// opened (missing device, no permission, in use).
enum NExit : int {
    exitOk = 0,
    exitFailed = 1,
    exitUsage = 2,
    exitNoInstrument = 3,
    exitPortUnavailable = 4,
    exitIncomplete = 5,     // download: an object could not be read; the others were saved
    exitEmpty = 6,          // download: the instrument holds no objects (the link worked)
    exitInterrupted = 130,  // stopped by Ctrl+C (128 + SIGINT)
};

struct SGlobalOptions {
    int port = 0;             // --port N; 0 = every port
    std::string device;       // --device PATH
    std::optional<int> linkSpeed;  // --link-speed; nothing: the FastLink setting
    std::optional<std::string> archive;  // --archive; nothing: the ArchiveUrl setting
};

class CCliContext {
public:
    explicit CCliContext(const SGlobalOptions& options);
    ~CCliContext();
    CCliContext(const CCliContext&) = delete;
    CCliContext& operator=(const CCliContext&) = delete;

    CCliUi& Ui() { return ui_; }
    CSonarkDoc& Doc() { return *doc_; }
    CInstrument& Instrument() { return session_->Instrument(); }
    CInstrumentFlows& Flows() { return session_->Flows(); }
    /// The port to search (--port, or the one --device was given); 0 = every port.
    int SearchPort() const { return port_; }

    /// While it exists, Ctrl+C is noted (Interrupted) instead of ending the
    /// program; a second Ctrl+C still ends it. Scopes nest.
    class CInterruptScope {
    public:
        CInterruptScope();
        ~CInterruptScope();
        CInterruptScope(const CInterruptScope&) = delete;
        CInterruptScope& operator=(const CInterruptScope&) = delete;
    };

    /// Runs a flow to its end on this thread; Ctrl+C stops its instrument work.
    template <class T>
    T Run(CTask<T> flow)
    {
        CInterruptScope interrupts;
        return loop_.Run(std::move(flow), [this] { StopOnInterrupt(); });
    }

    /// Runs what other threads hand over until `until` (steady clock) or
    /// until Ctrl+C (hold a CInterruptScope); false after Ctrl+C.
    bool WaitUntil(std::chrono::steady_clock::time_point until);

    /// Connects through the search; on failure says so and returns false.
    bool Connect();
    /// Says (as the command's failure) that the search found no instrument,
    /// or that it could not open the port, and why.
    void ReportNoInstrument();
    /// The exit status when no instrument was connected: 4 when the search
    /// could not open the port, else 3.
    int NotConnectedExit() const;

    /// The exit status of a flow's outcome; for no instrument and Ctrl+C it
    /// also says so (the flows' own messages were shown as they came).
    int ExitFor(NFlowResult result);

private:
    // The port and rate of a link restore handed to a process of its own.
    struct SPendingRestore {
        std::string device;
        int rate = 0;
    };

    void StopOnInterrupt();
    std::optional<SPendingRestore> PendingRestore();
    /// Starts the background restore, or says that the instrument stays at
    /// the fast link until the next connection finds it.
    void HandOverRestore(const std::optional<SPendingRestore>& restore);

    int port_ = 0;
    // Before the runtime: it prints what the device thread's search sends.
    std::unique_ptr<CTracePrinter> trace_;
    CRuntime runtime_;
    CEventLoop loop_;
    CCliUi ui_;
    CCliWizard wizard_;
    std::unique_ptr<CSonarkDoc> doc_;
    std::unique_ptr<CSession> session_;
};

/// The port table the serial streams use: the system's ports, the user's
/// settings over them, the --device mapping over both. `port` receives the
/// port to search (0 = every port).
std::shared_ptr<StreamIO::CPortTable> PortTable(const SGlobalOptions& options, int& port);

/// Ctrl+C was pressed since the program started (any thread).
bool Interrupted();

/// "COM3 (/dev/ttyUSB0)": a port number with the device the port table
/// maps it to (the number alone when it maps to none). Needs the installed
/// port table.
std::u16string PortLabel(int port);

}  // namespace cli
