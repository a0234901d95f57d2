#pragma once
// Pictures decoded by a tool that shares no code with ours: ImageMagick's
// identify and convert, run without a shell.

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct SToolRun {
    int exitCode = -1;
    std::string out;  // what the tool wrote to its standard output
};

/// Runs argv[0] with the arguments and these environment variables added,
/// standard error to /dev/null; waits.
inline SToolRun RunTool(const std::vector<std::string>& argv,
                        const std::vector<std::pair<std::string, std::string>>& env = {})
{
    SToolRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 2);
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[65536];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        run.out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

/// The system's ImageMagick policy refuses pictures taller or wider than
/// 16384 pixels. This writes a policy.xml into `folder` that allows the
/// program's large pictures; pass LoosePolicyEnv(folder) to RunTool.
inline void WriteLoosePolicy(const std::string& folder)
{
    std::ofstream(folder + "/policy.xml") << "<policymap>\n"
                                             "  <policy domain=\"resource\" name=\"width\" value=\"2MP\"/>\n"
                                             "  <policy domain=\"resource\" name=\"height\" value=\"2MP\"/>\n"
                                             "  <policy domain=\"resource\" name=\"area\" value=\"1GP\"/>\n"
                                             "  <policy domain=\"resource\" name=\"memory\" value=\"2GiB\"/>\n"
                                             "  <policy domain=\"resource\" name=\"map\" value=\"4GiB\"/>\n"
                                             "</policymap>\n";
}

inline std::vector<std::pair<std::string, std::string>> LoosePolicyEnv(const std::string& folder)
{
    return {{"MAGICK_CONFIGURE_PATH", folder}};
}

/// `identify -format FORMAT path`: the properties ImageMagick reads from the file.
inline std::string Identify(const std::string& path, const std::string& format,
                            const std::vector<std::pair<std::string, std::string>>& env = {})
{
    return RunTool({"/usr/bin/identify", "-format", format, path}, env).out;
}

struct SDecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, top row first; empty when decoding failed

    const std::uint8_t* At(int x, int y) const
    {
        return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    }
};

/// The picture's pixels as ImageMagick decodes them (through an 8-bit PPM).
inline SDecodedPicture DecodePicture(const std::string& path,
                                     const std::vector<std::pair<std::string, std::string>>& env = {})
{
    SDecodedPicture picture;
    const SToolRun run = RunTool({"/usr/bin/convert", path, "-depth", "8", "ppm:-"}, env);
    if (run.exitCode != 0) return picture;
    std::istringstream in(run.out);
    std::string magic;
    int maxValue = 0;
    in >> magic >> picture.width >> picture.height >> maxValue;
    in.get();  // the single blank after the header
    const std::size_t size = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3;
    if (magic != "P6" || maxValue != 255 || !in) return picture;
    const std::size_t at = static_cast<std::size_t>(in.tellg());
    if (run.out.size() - at != size) return picture;
    picture.rgb.assign(run.out.begin() + static_cast<std::ptrdiff_t>(at), run.out.end());
    return picture;
}

}  // namespace testsupport
