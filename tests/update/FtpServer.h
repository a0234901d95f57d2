#pragma once
// A real FTP server on 127.0.0.1 for a test: tests/update/ftp_server.py
// (pyftpdlib, run by Debian's /usr/bin/python3) serving a fresh temporary
// folder to a generated account on a free port.
//
//   updatetest::FtpServer server;
//   server.AddFile("ZvUpgrade/Sonarklink/Sonarklink_V_2_4_5_0.exe", "...");
//   Update::CUpdateConnection connection(server.Account(), u"Sonarklink");
//   // the destructor stops the server (SIGTERM, SIGKILL after 5 s)
//
// The constructor throws std::runtime_error when the server does not start
// or prints no port within 10 s. The server reads the folder at every
// request, so files may be added while it runs.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "update/UpdateAccount.h"

extern char** environ;

namespace updatetest {

inline const char* kFtpServerScript = SONARK_TEST_DATA "/../update/ftp_server.py";

/// Random letters and digits, so that a secret is easy to search for in texts.
inline std::string RandomToken(std::size_t length)
{
    static constexpr char kChars[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device device;
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out.push_back(kChars[device() % (sizeof(kChars) - 1)]);
    return out;
}

/// Keeps libcurl away from any proxy of the machine: the tests talk to loopback only.
inline void ClearProxyEnvironment()
{
    for (const char* name : {"ftp_proxy", "FTP_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
}

struct FtpServerOptions {
    std::string tlsCertificate;  // PEM with key: offer AUTH TLS
    bool tlsRequired = false;    // refuse logins without TLS
    bool anonymous = false;      // also let "anonymous" in, read-only
    std::string commandLog;      // file that gets the name of every command received
    bool noMlsd = false;         // a server that only knows LIST
    bool noListing = false;      // a server that refuses every listing
    long truncateAfter = -1;     // end every file transfer after so many bytes
    long stallAfter = -1;        // hang every file transfer after so many bytes
};

class FtpServer {
public:
    explicit FtpServer(const FtpServerOptions& options = {})
        : user_("u" + RandomToken(7)), password_("Pw" + RandomToken(18)), offersTls_(!options.tlsCertificate.empty())
    {
        ClearProxyEnvironment();
        std::vector<std::string> args{"/usr/bin/python3", kFtpServerScript, root_.Path().string(), user_, password_};
        if (!options.tlsCertificate.empty()) args.insert(args.end(), {"--tls", options.tlsCertificate});
        if (options.tlsRequired) args.push_back("--tls-required");
        if (options.anonymous) args.push_back("--anonymous");
        if (!options.commandLog.empty()) args.insert(args.end(), {"--command-log", options.commandLog});
        if (options.noMlsd) args.push_back("--no-mlsd");
        if (options.noListing) args.push_back("--no-listing");
        if (options.truncateAfter >= 0) args.insert(args.end(), {"--truncate-after", std::to_string(options.truncateAfter)});
        if (options.stallAfter >= 0) args.insert(args.end(), {"--stall-after", std::to_string(options.stallAfter)});
        Spawn(args);
        const std::string line = ReadFirstLine(10000);
        if (line.rfind("PORT ", 0) != 0) {
            Stop();
            throw std::runtime_error("FtpServer: ftp_server.py printed no port (is python3-pyftpdlib installed?)");
        }
        port_ = std::stoi(line.substr(5));
    }
    ~FtpServer() { Stop(); }
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    int Port() const { return port_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    const std::filesystem::path& Root() const { return root_.Path(); }

    /// The generated account. A server without TLS gets an account that
    /// allows plain FTP (as UpdateTls=try does), so that tests of other
    /// things can use it; the tests of the TLS rule set plainAllowed themselves.
    Update::SUpdateAccount Account() const
    {
        Update::SUpdateAccount account = AnonymousAccount();
        account.user = user_;
        account.password = password_;
        account.plainAllowed = !offersTls_;
        return account;
    }
    /// No user and no password (the server must be started with `anonymous`).
    Update::SUpdateAccount AnonymousAccount() const
    {
        Update::SUpdateAccount account;
        account.host = "127.0.0.1";
        account.port = port_;
        return account;
    }
    /// "host:port" as the UpdateServer setting takes it.
    std::string ServerText() const { return "127.0.0.1:" + std::to_string(port_); }

    /// Writes a file below the served folder, creating its folders.
    std::filesystem::path AddFile(const std::string& relative, const std::string& content = "x") const
    {
        const auto path = root_.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    void AddFolder(const std::string& relative) const { std::filesystem::create_directories(root_.Path() / relative); }

    /// Stops the server; later calls do nothing.
    void Stop()
    {
        if (pid_ > 0) {
            testsupport::StopChild(pid_);
            pid_ = -1;
        }
        if (stdout_ >= 0) {
            ::close(stdout_);
            stdout_ = -1;
        }
    }

private:
    void Spawn(std::vector<std::string> args)
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("FtpServer: pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        stdout_ = out[0];
        if (rc != 0) {
            pid_ = -1;
            throw std::runtime_error(std::string("FtpServer: cannot start /usr/bin/python3: ") + std::strerror(rc));
        }
    }

    std::string ReadFirstLine(int timeoutMs)
    {
        std::string line;
        for (;;) {
            pollfd p{stdout_, POLLIN, 0};
            const int r = ::poll(&p, 1, timeoutMs);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return {};
            char c;
            if (::read(stdout_, &c, 1) != 1) return {};
            if (c == '\n') return line;
            line += c;
        }
    }

    testsupport::TempDir root_;
    std::string user_;
    std::string password_;
    bool offersTls_ = false;
    pid_t pid_ = -1;
    int stdout_ = -1;
    int port_ = 0;
};

/// A loopback port on which nothing listens: the socket is bound but never
/// listens, so connections are refused for as long as the object lives.
class ClosedPort {
public:
    ClosedPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("ClosedPort: cannot bind a loopback port");
        port_ = ntohs(address.sin_port);
    }
    ~ClosedPort() { ::close(fd_); }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int Port() const { return port_; }

    Update::SUpdateAccount Account() const
    {
        Update::SUpdateAccount account;
        account.host = "127.0.0.1";
        account.port = port_;
        account.user = "nobody";
        account.password = "Closed" + RandomToken(12);
        return account;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace updatetest
