#pragma once
// Shared pieces of the stream tests: a fixture that starts and ends the
// stream layer, a scratch folder, and helpers to look at RAM files.

#include "base/Text.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/RamStream.h"
#include "streamio/StreamRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace StreamTest {

/// Runs fn and returns the error code of the CFileException it throws, or 0.
template <typename F>
int ErrorOf(F&& fn)
{
    try {
        fn();
    } catch (const StreamIO::CFileException& e) {
        return e.GetError();
    }
    return 0;
}

/// InitStreams before and CloseAllStreams after every test.
class CStreamLayerTest : public ::testing::Test {
protected:
    void SetUp() override { StreamIO::InitStreams(); }
    void TearDown() override { StreamIO::CloseAllStreams(); }
};

/// A fresh folder under the system's temporary folder, removed afterwards.
class CScratchDir {
public:
    CScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "sonark-streamio-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~CScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    CScratchDir(const CScratchDir&) = delete;
    CScratchDir& operator=(const CScratchDir&) = delete;

    std::filesystem::path Path(const std::string& name) const { return path_ / name; }
    std::u16string Name(const std::string& name) const { return Text::FromUtf8(Path(name).string()); }

private:
    std::filesystem::path path_;
};

/// Everything a RAM file holds, read through a second stream.
inline std::vector<unsigned char> RamContent(const std::u16string& name)
{
    StreamIO::CRamStream s(name, StreamIO::ioRead | StreamIO::ioShareRead | StreamIO::ioShareWrite);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(s.GetLength()));
    if (!bytes.empty()) s.Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

}  // namespace StreamTest
