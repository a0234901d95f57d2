/*
 * Runs the update server's FTP work through one reusable libcurl easy handle held in Curl.
 * OpenFolder creates the handle, logs in, asks PWD and changes into a folder below ZvUpgrade; only
 * then is open_ set. List, FileSize and ReadFile each begin with BeginRequest, which fails while
 * no folder is open. Every request goes through Curl::Prepare, then adds its own options and calls
 * Perform. Each failure goes through Fail, which records the failure kind and a text with the
 * password masked, and may pass that text to the display callback.
 */
#include "update/UpdateConnection.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <utility>

#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "update/UpdateNames.h"

namespace Update {
namespace {

constexpr const char* kRootFolder = "ZvUpgrade";

// curl_global_init must run once per process before any handle exists; call_once runs it a single
// time even when first calls race, and a failed init is remembered, so every later call also
// returns false.
bool GlobalInit()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

// Taking every byte lets requests whose body or headers are not wanted complete; returning less
// than size*count would make libcurl fail the transfer.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// user points at a std::function that must outlive the perform call; returning 0 when the sink
// says false makes libcurl stop with a write error.
size_t ToSink(char* data, size_t size, size_t count, void* user)
{
    const auto& sink = *static_cast<const std::function<bool(std::string_view)>*>(user);
    return sink(std::string_view(data, size * count)) ? size * count : 0;
}

// Watches a request from libcurl's progress calls, which come at least
// once a second: the abort flag, and a transfer that stopped delivering.
// (libcurl's own low-speed limit is not used: with FTP it holds up the end
// of every transfer by a second.)
struct SWatch {
    const std::atomic<bool>* abort = nullptr;
    std::chrono::milliseconds stallLimit{30000};
    std::chrono::steady_clock::time_point lastChange;
    curl_off_t lastReceived = -1;
    bool stalled = false;
};

// A nonzero return aborts the request with CURLE_ABORTED_BY_CALLBACK. The stall clock restarts
// whenever the received count changes, and lastReceived starts at -1, so the first call always
// counts as a change; with the 30000 ms default, a transfer stuck at 4096 bytes for over 30 s is
// marked stalled.
int WatchRequest(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
{
    auto& watch = *static_cast<SWatch*>(user);
    if (watch.abort && watch.abort->load()) return 1;
    const auto now = std::chrono::steady_clock::now();
    if (received != watch.lastReceived) {
        watch.lastReceived = received;
        watch.lastChange = now;
    } else if (now - watch.lastChange > watch.stallLimit) {
        watch.stalled = true;
        return 1;
    }
    return 0;
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Percent-encodes the UTF-8 form of a name so that it stays one path segment of the URL; when
// libcurl cannot encode it the result is empty. libcurl's buffer must be released with curl_free.
std::string Escape(CURL* handle, std::u16string_view name)
{
    const std::string utf8 = Text::ToUtf8(name);
    char* escaped = curl_easy_escape(handle, utf8.data(), static_cast<int>(utf8.size()));
    if (!escaped) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

}  // namespace

// errorBuffer and watch live beside the handle because libcurl keeps pointers to them through
// ERRORBUFFER and XFERINFODATA.
struct CUpdateConnection::Curl {
    CURL* handle = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    SWatch watch;

    ~Curl()
    {
        if (handle) curl_easy_cleanup(handle);
    }

    // Every request starts from the same options, so the connection of
    // the previous request is reused; only the request's own options differ.
    void Prepare(const std::string& url, const SUpdateAccount& account, const SConnectionLimits& limits,
                 const std::atomic<bool>* abort)
    {
        // curl_easy_reset clears every option but keeps open connections, so options one request
        // adds (NOBODY, QUOTE, CUSTOMREQUEST, a write callback) never carry over into the next.
        curl_easy_reset(handle);
        errorBuffer[0] = '\0';
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        // Only FTP is allowed, so a URL cannot lead libcurl into another protocol.
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
        // Without a user name libcurl logs in as "anonymous".
        if (!account.user.empty() || !account.password.empty()) {
            curl_easy_setopt(handle, CURLOPT_USERNAME, account.user.c_str());
            curl_easy_setopt(handle, CURLOPT_PASSWORD, account.password.c_str());
        }
        // A password never travels in plain text unless the user allowed it;
        // an anonymous check takes TLS when the server offers it.
        const long tls = account.RequiresTls() ? CURLUSESSL_ALL : CURLUSESSL_TRY;
        // With CURLUSESSL_ALL a server without TLS makes the request fail with
        // CURLE_USE_SSL_FAILED, which OpenFolder reports as the insecure failure.
        curl_easy_setopt(handle, CURLOPT_USE_SSL, tls);
        if (!account.caFile.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, account.caFile.c_str());
        // Without signals, libcurl's time-outs can be used off the main thread.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, limits.responseTimeoutS);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Discard);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, Discard);
        // Progress calls are off by default; turning them on is what lets WatchRequest see the
        // abort flag and stalls.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        // Each request gets a fresh watch, so its stall window starts now and no earlier request's
        // count is carried over.
        watch = SWatch{abort, std::chrono::milliseconds(limits.stallTimeoutMs), std::chrono::steady_clock::now(), -1, false};
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, WatchRequest);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &watch);
    }

    // A stall aborts through the progress callback. Reporting it as CURLE_OPERATION_TIMEDOUT, with
    // the error buffer cleared, gives libcurl's time-out text and keeps FailFromCode from taking
    // it for a user abort.
    CURLcode Perform()
    {
        const CURLcode code = curl_easy_perform(handle);
        if (code != CURLE_ABORTED_BY_CALLBACK || !watch.stalled) return code;
        errorBuffer[0] = '\0';
        return CURLE_OPERATION_TIMEDOUT;
    }
};

CUpdateConnection::CUpdateConnection(SUpdateAccount account, std::u16string productName)
    : account_(std::move(account)), productName_(std::move(productName))
{
}

CUpdateConnection::~CUpdateConnection() = default;

bool CUpdateConnection::IsOpen() const { return open_; }

// Destroying Curl runs curl_easy_cleanup and so ends the server connection; folderPath_ and
// folderText_ stay as they were.
void CUpdateConnection::Close()
{
    open_ = false;
    curl_.reset();
}

// Each open gets a new handle, so no connection of an earlier login is reused; when curl_easy_init
// fails, curl_ is left null and false is returned.
bool CUpdateConnection::OpenSession()
{
    if (!GlobalInit()) return false;
    curl_ = std::make_unique<Curl>();
    curl_->handle = curl_easy_init();
    if (!curl_->handle) curl_.reset();
    return curl_ != nullptr;
}

std::string CUpdateConnection::FolderUrl() const
{
    return "ftp://" + account_.host + ":" + std::to_string(account_.port) + "/" + folderPath_;
}

// curl_ is non-null here because callers first pass BeginRequest, which needs open_. A name that
// fails IsSafeRemoteName gives nullopt, so "/" or ".." cannot lead out of the folder.
std::optional<std::string> CUpdateConnection::FileUrl(std::u16string_view name) const
{
    if (!IsSafeRemoteName(name)) return std::nullopt;
    return FolderUrl() + Escape(curl_->handle, name);
}

// Every occurrence of the password is replaced by asterisks, so texts from the server or libcurl
// never show it.
std::u16string CUpdateConnection::Scrub(std::u16string text) const
{
    if (account_.password.empty()) return text;
    return Text::ReplaceAll(text, Text::FromUtf8(account_.password), u"********");
}

// The request's own detail in errorBuffer is preferred; with fromRequest false the buffer may hold
// an older request's text, so only the code's description is used.
std::u16string CUpdateConnection::Describe(int code, bool fromRequest) const
{
    if (!fromRequest || !curl_ || curl_->errorBuffer[0] == '\0') return DescribeCode(code);
    return Text::FromUtf8(curl_->errorBuffer) + u" " + Text::Format(Strings::Load(StringId::errorNumber), {code});
}

std::u16string CUpdateConnection::DescribeCode(int code)
{
    return Text::FromUtf8(curl_easy_strerror(static_cast<CURLcode>(code))) + u" " +
           Text::Format(Strings::Load(StringId::errorNumber), {code});
}

// Always returns false so that callers can write "return Fail(...)"; an abort is recorded but
// never displayed.
bool CUpdateConnection::Fail(NFailure failure, std::u16string text)
{
    failure_ = failure;
    error_ = Scrub(std::move(text));
    if (showErrors_ && display_ && failure != NFailure::aborted) display_(error_);
    return false;
}

// A callback abort counts as aborted only when the abort flag is set; a sink that returned false
// ends in a write error and so counts as transfer.
bool CUpdateConnection::FailFromCode(int code)
{
    NFailure failure = NFailure::transfer;
    if (code == CURLE_ABORTED_BY_CALLBACK && Aborted()) failure = NFailure::aborted;
    else if (code == CURLE_REMOTE_FILE_NOT_FOUND) failure = NFailure::missingFile;
    return Fail(failure, Describe(code));
}

// With NOBODY, libcurl connects, logs in and changes into the URL's folder without transferring
// anything; the quoted commands are sent along with that request.
int CUpdateConnection::FolderCommand(curl_slist* quote)
{
    curl_->Prepare(FolderUrl(), account_, limits_, abort_);
    curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
    if (quote) curl_easy_setopt(curl_->handle, CURLOPT_QUOTE, quote);
    return curl_->Perform();
}

// Close comes first, so a failed open never leaves a logged-in handle behind; when the abort flag
// stopped the request, the text is dropped.
bool CUpdateConnection::OpenFailed(int code, NFailure failure, std::u16string text)
{
    Close();
    if (code == CURLE_ABORTED_BY_CALLBACK && Aborted()) return Fail(NFailure::aborted, {});
    return Fail(failure, std::move(text));
}

bool CUpdateConnection::OpenFolder(std::u16string_view subfolder)
{
    // Clears the outcome of any earlier call, so the caller sees only this attempt's failure and
    // text.
    Close();
    failure_ = NFailure::none;
    error_.clear();
    const std::u16string name(subfolder.empty() ? std::u16string_view(productName_) : subfolder);
    // folderText_ is set before any check, so GetFolder and each failure text can name the folder.
    folderText_ = u"./" + Text::FromUtf8(kRootFolder) + u"/" + name + u"/";
    if (!OpenSession()) return Fail(NFailure::session, Strings::Load(StringId::internetSessionFailed));
    // Passing CURLE_OK as the code means these failures are never read as a callback abort.
    if (!account_.HasServer())
        return OpenFailed(CURLE_OK, NFailure::connect, Strings::Load(StringId::ftpConnectFailed));
    if (Aborted()) return OpenFailed(CURLE_OK, NFailure::aborted, {});

    // Log in (the login folder), ask for the current folder, enter the folder.
    folderPath_.clear();
    // With folderPath_ empty the URL names the login folder, so this first request only connects
    // and logs in.
    if (const int code = FolderCommand(nullptr); code != CURLE_OK) {
        // Only a login that needs TLS gets the insecure text; an anonymous login asks for TLS only
        // when offered and does not end here.
        if (code == CURLE_USE_SSL_FAILED && account_.RequiresTls())
            return OpenFailed(code, NFailure::insecure, InsecureServerText(account_));
        return OpenFailed(code, NFailure::connect, Describe(code));
    }
    // The unique_ptr frees the command list on every return below.
    const std::unique_ptr<curl_slist, SlistDeleter> pwd(curl_slist_append(nullptr, "PWD"));
    if (const int code = FolderCommand(pwd.get()); code != CURLE_OK)
        return OpenFailed(code, NFailure::directory, Strings::Load(StringId::ftpConnectFailed));
    const std::u16string folderMessage = Text::Format(Strings::Load(StringId::ftpFolderMissing), {folderText_});
    // An unusable subfolder name is reported as a missing folder before it can reach a URL.
    if (!IsSafeRemoteName(name)) return OpenFailed(CURLE_OK, NFailure::folder, folderMessage);
    folderPath_ = std::string(kRootFolder) + "/" + Escape(curl_->handle, name) + "/";
    // libcurl changes into each level of ZvUpgrade/<name>/; a refusal means the folder is missing
    // or cannot be entered.
    if (const int code = FolderCommand(nullptr); code != CURLE_OK)
        return OpenFailed(code, NFailure::folder, folderMessage);
    open_ = true;
    return true;
}

// The sink refuses once the total would pass maxListingBytes (4 << 20 = 4194304 by default),
// ending the request with a write error. refused is set only for the codes counted as a rejected
// listing command, so List can fall back to LIST. A null command gives libcurl's plain listing of
// the folder URL, which is parsed as LIST output.
std::optional<std::vector<SFtpEntry>> CUpdateConnection::ListWith(const char* command, bool& refused)
{
    std::string listing;
    bool tooLong = false;
    const std::function<bool(std::string_view)> sink = [&](std::string_view piece) {
        tooLong = listing.size() + piece.size() > limits_.maxListingBytes;
        if (!tooLong) listing.append(piece);
        return !tooLong;
    };
    curl_->Prepare(FolderUrl(), account_, limits_, abort_);
    if (command) curl_easy_setopt(curl_->handle, CURLOPT_CUSTOMREQUEST, command);
    curl_easy_setopt(curl_->handle, CURLOPT_WRITEFUNCTION, ToSink);
    curl_easy_setopt(curl_->handle, CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_->Perform();
    if (code != CURLE_OK) {
        refused = code == CURLE_FTP_COULDNT_RETR_FILE || code == CURLE_REMOTE_ACCESS_DENIED ||
                  code == CURLE_WEIRD_SERVER_REPLY;
        FailFromCode(code);
        return std::nullopt;
    }
    return command ? ParseMlsdListing(listing) : ParseListListing(listing);
}

// The short-circuit returns true when a folder is open; otherwise it records a transfer failure.
bool CUpdateConnection::BeginRequest()
{
    failure_ = NFailure::none;
    error_.clear();
    return open_ || Fail(NFailure::transfer, Strings::Load(StringId::ftpConnectFailed));
}

// MLSD is tried first with error display off, so a refused MLSD is never shown. When it failed for
// another reason (abort, time-out, a listing too long), Fail is repeated with the recorded failure
// and text once display is restored, so it is shown once. noMlsd_ remembers a refusal, so later
// calls on this object go straight to LIST.
std::optional<std::vector<SFtpEntry>> CUpdateConnection::List()
{
    if (!BeginRequest()) return std::nullopt;
    std::optional<std::vector<SFtpEntry>> entries;
    if (!noMlsd_) {
        // A server without MLSD refuses the command; it is asked with LIST.
        const bool showErrors = std::exchange(showErrors_, false);
        bool refused = false;
        entries = ListWith("MLSD", refused);
        showErrors_ = showErrors;
        if (!entries && !refused) {
            Fail(failure_, std::u16string(error_));
            return std::nullopt;
        }
        noMlsd_ = !entries;
    }
    if (!entries) {
        bool refused = false;
        entries = ListWith(nullptr, refused);
        if (!entries) return std::nullopt;
    }
    // A refused MLSD left its failure recorded; a successful listing clears it.
    failure_ = NFailure::none;
    error_.clear();
    // Entries with unusable names are dropped, so no caller can turn them into a path on the
    // server or on disk.
    std::erase_if(*entries, [](const SFtpEntry& e) { return !IsSafeRemoteName(e.name); });
    return entries;
}

// With NOBODY on a file URL, libcurl reports the size without reading the file; when the server
// gives no size, the result is -1, which fails as transfer.
std::optional<std::int64_t> CUpdateConnection::FileSize(std::u16string_view name)
{
    if (!BeginRequest()) return std::nullopt;
    const auto url = FileUrl(name);
    if (!url) {
        Fail(NFailure::missingFile, Describe(CURLE_REMOTE_FILE_NOT_FOUND, false));
        return std::nullopt;
    }
    curl_->Prepare(*url, account_, limits_, abort_);
    curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
    if (const CURLcode code = curl_->Perform(); code != CURLE_OK) {
        FailFromCode(code);
        return std::nullopt;
    }
    curl_off_t size = -1;
    if (curl_easy_getinfo(curl_->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK || size < 0) {
        Fail(NFailure::transfer, Describe(CURLE_FTP_COULDNT_RETR_FILE, false));
        return std::nullopt;
    }
    return static_cast<std::int64_t>(size);
}

// Pieces are views into libcurl's buffer, valid only during each sink call. A false from the sink
// ends in a write error, which counts as transfer.
bool CUpdateConnection::ReadFile(std::u16string_view name, const std::function<bool(std::string_view)>& sink)
{
    if (!BeginRequest()) return false;
    const auto url = FileUrl(name);
    if (!url) return Fail(NFailure::missingFile, Describe(CURLE_REMOTE_FILE_NOT_FOUND, false));
    curl_->Prepare(*url, account_, limits_, abort_);
    curl_easy_setopt(curl_->handle, CURLOPT_WRITEFUNCTION, ToSink);
    curl_easy_setopt(curl_->handle, CURLOPT_WRITEDATA, &sink);
    if (const CURLcode code = curl_->Perform(); code != CURLE_OK) return FailFromCode(code);
    return true;
}

}  // namespace Update
