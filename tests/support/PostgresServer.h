#pragma once
// The tests' own PostgreSQL server: Debian's postgresql (initdb and pg_ctl,
// found through pg_config) in a fresh folder of the temporary folder,
// listening on 127.0.0.1 only, on a port that was free, with no socket
// file. initdb refuses to run as root, so as root the server runs as the
// user nobody, in a folder that user owns. It offers TLS with a
// certificate for 127.0.0.1 made for it (root.crt is what a client
// trusts); the superuser postgres logs in from 127.0.0.1 without a
// password, the user anna only with hers (SCRAM).
//
// One server per program (a test program, the archive's benchmark),
// started by the first that asks for it and stopped when the program ends.
// A server that cannot be started throws, with initdb's or the server's
// log: the test that asked fails loudly.

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/ArchiveLocation.h"
#include "archive/PostgresDb.h"

namespace testsupport {

class CPostgresServer {
public:
    static constexpr const char* kPasswordUser = "anna";
    static constexpr const char* kPassword = "Pg-S3cret-4nna!";

    /// The running server; started on first use. Throws std::runtime_error
    /// (with the logs) when it cannot be started.
    static CPostgresServer& Shared()
    {
        static std::unique_ptr<CPostgresServer> server;
        if (!server) server.reset(new CPostgresServer());
        return *server;
    }

    ~CPostgresServer()
    {
        // Forked children leave through _exit and never get here.
        if (getpid() != owner_) return;
        Run({bin_ + "/pg_ctl", "stop", "-D", data_, "-m", "immediate", "-w"});
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    int Port() const { return port_; }
    const std::string& Folder() const { return folder_; }
    /// The certificate a client trusts for this server.
    std::string RootCertificate() const { return folder_ + "/root.crt"; }

    /// postgresql://USER@127.0.0.1:PORT/DATABASE.
    std::string Url(const std::string& database, const std::string& user = "postgres") const
    {
        return "postgresql://" + user + "@127.0.0.1:" + std::to_string(port_) + "/" + database;
    }

    /// A fresh database and its location (as the superuser, no password).
    Archive::SArchiveLocation NewDatabase()
    {
        static std::atomic<int> counter{0};
        const std::string name = "archive_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        Sql("CREATE DATABASE " + name);
        std::string error;
        auto location = Archive::ParseArchiveLocation(Url(name), error);
        if (!location) throw std::runtime_error(error);
        return *location;
    }

    /// Runs one statement as the superuser in `database`.
    void Sql(const std::string& statement, const std::string& database = "postgres")
    {
        std::string error;
        const auto location = Archive::ParseArchiveLocation(Url(database), error);
        Archive::CPostgresDb db(*location, std::chrono::seconds(30));
        db.Execute(statement);
    }

private:
    CPostgresServer() : owner_(getpid())
    {
        bin_ = BinFolder();
        char pattern[] = "/tmp/sonark-pg-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder for the server");
        folder_ = pattern;
        data_ = folder_ + "/data";
        asRoot_ = geteuid() == 0;
        if (asRoot_ && chown(folder_.c_str(), kNobody, kNobody) != 0)
            throw std::runtime_error("cannot give " + folder_ + " to nobody");
        if (Run({"/usr/bin/python3", std::string(SONARK_TEST_SUPPORT) + "/test_certificate.py", folder_}, false) != 0)
            throw std::runtime_error("cannot make the server's certificate:\n" + Log());
        for (const char* file : {"server.crt", "server.key"})
            if (asRoot_ && chown((folder_ + "/" + file).c_str(), kNobody, kNobody) != 0)
                throw std::runtime_error("cannot give the certificate to nobody");
        if (Run({bin_ + "/initdb", "-D", data_, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--no-sync",
                 "--locale=C"}) != 0)
            throw std::runtime_error("initdb failed:\n" + Log());
        {
            std::ofstream hba(data_ + "/pg_hba.conf");
            hba << "host all " << kPasswordUser << " 127.0.0.1/32 scram-sha-256\n"
                << "host all all 127.0.0.1/32 trust\n";
        }
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = FreePort();
            const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
                                        " -c unix_socket_directories='' -c fsync=off -c ssl=on -c ssl_cert_file=" +
                                        folder_ + "/server.crt -c ssl_key_file=" + folder_ +
                                        "/server.key -c max_connections=60";
            if (Run({bin_ + "/pg_ctl", "start", "-D", data_, "-w", "-t", "60", "-l", folder_ + "/server.log", "-o",
                     options}) == 0) {
                Sql(std::string("CREATE ROLE ") + kPasswordUser + " LOGIN SUPERUSER PASSWORD '" + kPassword + "'");
                return;
            }
        }
        throw std::runtime_error("the server did not start:\n" + Log() + "\n" + ReadFile(folder_ + "/server.log"));
    }

    static constexpr uid_t kNobody = 65534;

    static std::string BinFolder()
    {
        std::string folder;
        if (FILE* p = popen("pg_config --bindir 2>/dev/null", "r")) {
            char line[512];
            if (fgets(line, sizeof line, p)) folder = line;
            pclose(p);
        }
        while (!folder.empty() && (folder.back() == '\n' || folder.back() == ' ')) folder.pop_back();
        if (folder.empty() || !std::filesystem::exists(folder + "/initdb"))
            throw std::runtime_error("PostgreSQL's initdb was not found (pg_config --bindir: '" + folder +
                                     "'); scripts/install-deps.sh installs postgresql");
        return folder;
    }

    static int FreePort()
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            if (s >= 0) close(s);
            throw std::runtime_error("no free port");
        }
        close(s);
        return ntohs(address.sin_port);
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string Log() const { return ReadFile(folder_ + "/run.log"); }

    // Runs a program to its end, as nobody when this is root (unless
    // `unprivileged` is false), its output into run.log.
    int Run(const std::vector<std::string>& args, bool unprivileged = true) const
    {
        const pid_t pid = fork();
        if (pid < 0) return -1;
        if (pid == 0) {
            const std::string log = folder_ + "/run.log";
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
            if (unprivileged && asRoot_ &&
                (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
                _exit(126);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t owner_;
    bool asRoot_ = false;
    std::string bin_;
    std::string folder_;
    std::string data_;
    int port_ = 0;
};

}  // namespace testsupport
