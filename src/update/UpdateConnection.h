#pragma once
// CUpdateConnection: one search on the update server over FTP (libcurl).
// It logs in with the account of the settings (passive mode; explicit TLS
// required when a password is sent, unless the account allows plain FTP,
// else used when the server offers it), enters a folder below "./ZvUpgrade/", lists
// it and reads files from it. Every operation is bounded by time-outs and
// stops early when the abort flag is set. One thread at a time.
//
// The password goes to libcurl as an option, never inside a URL, and is
// cut out of every error text.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "update/FtpListing.h"
#include "update/UpdateAccount.h"

struct curl_slist;

namespace Update {

/// What went wrong in the last operation.
enum class NFailure {
    none,
    session,      // no libcurl session (string 25005)
    connect,      // server not reached or login refused
    directory,    // the server does not tell its current folder (25003)
    folder,       // the server answered, but the folder is not there (25004)
    missingFile,  // the file is not in the folder
    transfer,     // a listing or file transfer failed
    aborted,      // the abort flag stopped it
    insecure,     // the password needs TLS and the server offers none
};

struct SConnectionLimits {
    long connectTimeoutMs = 15000;      // name look-up, connection and login
    long responseTimeoutS = 20;         // one server reply
    long stallTimeoutMs = 30000;        // a request during which nothing arrives
    std::size_t maxListingBytes = 4 << 20;
};

class CUpdateConnection {
public:
    CUpdateConnection(SUpdateAccount account, std::u16string productName);
    ~CUpdateConnection();
    CUpdateConnection(const CUpdateConnection&) = delete;
    CUpdateConnection& operator=(const CUpdateConnection&) = delete;

    /// Logs in and enters "./ZvUpgrade/" + subfolder (the product name when
    /// empty) + "/". Closes an open connection first. False with an error
    /// text (25005; the library's description and "(Error n)"; 25003;
    /// 25004; a server without TLS when the password needs it), shown when
    /// show-errors is on.
    bool OpenFolder(std::u16string_view subfolder = {});
    /// Ends the connection; nothing when none is open.
    void Close();
    bool IsOpen() const;

    const std::u16string& GetError() const { return error_; }
    NFailure GetFailure() const { return failure_; }
    /// The folder of the last OpenFolder, as "./ZvUpgrade/<name>/".
    const std::u16string& GetFolder() const { return folderText_; }

    /// Whether error texts are also shown; on by default.
    void SetShowErrors(bool show) { showErrors_ = show; }
    bool GetShowErrors() const { return showErrors_; }
    /// Shows an error text (a message box with the error icon in the GUI).
    /// Called on the thread that runs the operation.
    void SetErrorDisplay(std::function<void(const std::u16string&)> display) { display_ = std::move(display); }
    /// While *abort is true every operation stops within about a second.
    void SetAbortFlag(const std::atomic<bool>* abort) { abort_ = abort; }
    const std::atomic<bool>* GetAbortFlag() const { return abort_; }
    void SetLimits(const SConnectionLimits& limits) { limits_ = limits; }

    /// The entries of the open folder (MLSD, or LIST when the server has no
    /// MLSD). Entries whose names cannot be used as file names are left out.
    std::optional<std::vector<SFtpEntry>> List();
    /// The size the server reports for a file of the open folder.
    std::optional<std::int64_t> FileSize(std::u16string_view name);
    /// Reads a file of the open folder in binary, handing each piece to
    /// `sink`; a sink that returns false stops the transfer (failure).
    bool ReadFile(std::u16string_view name, const std::function<bool(std::string_view)>& sink);

    /// The library's description of a libcurl result code followed by
    /// "(Error n)", for failures found around a request.
    static std::u16string DescribeCode(int code);

private:
    struct Curl;

    bool Fail(NFailure failure, std::u16string text);
    bool FailFromCode(int code);
    bool OpenSession();
    std::string FolderUrl() const;
    std::optional<std::string> FileUrl(std::u16string_view name) const;
    /// The library's description of `code` (the request's own detail when it
    /// has one) followed by "(Error n)".
    std::u16string Describe(int code, bool fromRequest = true) const;
    std::u16string Scrub(std::u16string text) const;
    bool Aborted() const { return abort_ && abort_->load(); }
    bool BeginRequest();
    /// A request without a transfer on the folder URL (login, the quoted
    /// commands, changing into the folder); libcurl's result code.
    int FolderCommand(curl_slist* quote);
    /// Closes and fails; a request the abort flag stopped fails as aborted.
    bool OpenFailed(int code, NFailure failure, std::u16string text);
    std::optional<std::vector<SFtpEntry>> ListWith(const char* command, bool& refused);

    SUpdateAccount account_;
    std::u16string productName_;
    SConnectionLimits limits_;
    std::unique_ptr<Curl> curl_;
    std::string folderPath_;     // URL path below the login folder, escaped
    std::u16string folderText_;
    bool open_ = false;
    bool noMlsd_ = false;
    bool showErrors_ = true;
    std::function<void(const std::u16string&)> display_;
    const std::atomic<bool>* abort_ = nullptr;
    std::u16string error_;
    NFailure failure_ = NFailure::none;
};

}  // namespace Update
