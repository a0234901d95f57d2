// Runs a fuzz target over stored inputs, so that ordinary test runs replay
// the corpus without libFuzzer: every file named on the command line, and
// every file inside a folder named there (in name order). Fails when there
// is nothing to replay, so that a misplaced corpus does not pass silently.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> Inputs(int argc, char** argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            std::vector<std::filesystem::path> inFolder;
            for (const auto& entry : std::filesystem::directory_iterator(arg)) {
                if (entry.is_regular_file()) inFolder.push_back(entry.path());
            }
            std::sort(inFolder.begin(), inFolder.end());
            files.insert(files.end(), inFolder.begin(), inFolder.end());
        } else if (std::filesystem::is_regular_file(arg)) {
            files.push_back(arg);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
        }
    }
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto files = Inputs(argc, argv);
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s <corpus folder or file>... (found no inputs)\n", argv[0]);
        return 1;
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A copy of exactly the input's size, so that reads past its end are caught.
        std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        std::uint8_t* p = data.empty() ? nullptr : data.data();
        LLVMFuzzerTestOneInput(p, data.size());
    }
    std::printf("replayed %zu inputs\n", files.size());
    return 0;
}
