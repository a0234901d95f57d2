#pragma once
// Runs the built sonarklink-cli (SONARK_CLI_PATH) as a user would: with
// arguments, extra environment variables, standard input from /dev/null (no
// terminal), and its standard output and error collected.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef SONARK_CLI_PATH
#error "SONARK_CLI_PATH must name the sonarklink-cli program (see tests/CMakeLists.txt)"
#endif

extern char** environ;

namespace clitest {

struct SCliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// `scratch` receives the two output files. `whileRunning`, when given, is
/// called with the program's process id and its standard error file once it
/// runs (to interrupt it, say); the result is collected after it returns.
inline SCliResult RunCli(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                         const std::filesystem::path& scratch,
                         const std::function<void(pid_t, const std::filesystem::path&)>& whileRunning = {})
{
    const std::string outPath = (scratch / "cli.out").string();
    const std::string errPath = (scratch / "cli.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> all{SONARK_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
    }
    for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, SONARK_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error(std::string("cannot start sonarklink-cli: ") + std::strerror(rc));
    if (whileRunning) whileRunning(pid, errPath);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    SCliResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    return result;
}

}  // namespace clitest
