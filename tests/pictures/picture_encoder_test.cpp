// The picture encoder layer: every format and pixel layout decoded again by
// ImageMagick, BMP row padding at odd widths, the limits, and failed writes
// that must leave neither a half-written file under the target name nor a
// temporary beside it.

#include "pictures/PictureEncoder.h"
#include "streamio/ErrorCodes.h"
#include "pictures/PictureFixture.h"
#include "support/ImageTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Pictures;
using namespace picturetest;


// Plants a file with exact bytes, the "old picture" that failed writes must leave in place.
void WriteText(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// Reads the whole file as bytes, so binary picture data compares directly with the "old picture"
// text.
std::string ReadText(const fs::path& p)
{
    const auto bytes = ReadAll(p);
    return {bytes.begin(), bytes.end()};
}

// Gives each written file the extension for its format; the "" after the switch covers values
// outside the three enumerators.
const char* Extension(NPictureFormat format)
{
    switch (format) {
    case NPictureFormat::bmp: return ".bmp";
    case NPictureFormat::png: return ".png";
    case NPictureFormat::jpeg: return ".jpg";
    }
    return "";
}

// Reads a little-endian 32-bit field from a BMP header. The top byte is widened to uint32 first,
// so shifting it by 24 never overflows a signed int.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// ---------------------------------------------------------------------------
// Lossless formats: every pixel comes back, for every layout and for widths
// that need 0 to 3 padding bytes per BMP row.

struct SLosslessCase {
    NPictureFormat format;
    NPixelLayout layout;
    // Widths 1, 2, 3 and 4 give 3, 6, 9 and 12 bytes per BMP row, hence 1, 2, 3 and 0 padding
    // bytes.
    int width;
    int height;
};

// Runs once for each case listed in INSTANTIATE_TEST_SUITE_P below.
class LosslessPicture : public ::testing::TestWithParam<SLosslessCase> {};

TEST_P(LosslessPicture, DecodesToTheSamePixels)
{
    const SLosslessCase c = GetParam();
    const testsupport::TempDir folder;
    const fs::path path = folder.Path() / (std::string("picture") + Extension(c.format));
    const SPicture picture = MakePicture(c.width, c.height, c.layout);

    const SPictureResult result = WritePictureFile(U16(path), picture.view, c.format);
    ASSERT_TRUE(result.Ok()) << static_cast<int>(result.error) << " " << result.fileError;
    // After the write the folder holds only the target, so no temporary file is left beside it.
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{path.filename().string()});

    const std::string magick = c.format == NPictureFormat::png ? "PNG" : "BMP";
    // ImageMagick names a BMP with the 40-byte info header BMP3, and %z is the depth per channel,
    // 8 in both formats.
    EXPECT_EQ(testsupport::Identify(path.string(), "%m %w %h %z"),
              magick.substr(0, 3) + (c.format == NPictureFormat::bmp ? "3" : "") + " " + std::to_string(c.width) + " " +
                  std::to_string(c.height) + " 8");
    const testsupport::SDecodedPicture decoded = testsupport::DecodePicture(path.string());
    ASSERT_EQ(decoded.width, c.width);
    ASSERT_EQ(decoded.height, c.height);
    ASSERT_FALSE(decoded.rgb.empty());
    ExpectPixels(decoded, c.width, c.height, Gradient);
    // ExpectPixels stops at the first wrong pixel with ASSERT, which only leaves the helper. The
    // test therefore checks for a fatal failure itself before reading the file.
    if (::testing::Test::HasFatalFailure()) return;

    const std::vector<std::uint8_t> file = ReadAll(path);
    if (c.format == NPictureFormat::bmp) {
        // 24-bit, uncompressed, bottom-up (a positive height), rows padded to 4 bytes.
        const std::size_t row = (static_cast<std::size_t>(c.width) * 3 + 3) / 4 * 4;
        // 54 is the 14-byte file header plus the 40-byte info header, with no palette.
        EXPECT_EQ(file.size(), 54 + row * static_cast<std::size_t>(c.height));
        // The offsets follow the BMP header: 2 is the file size, 22 the height, 28 the bits per
        // pixel and 30 the compression, where 0 means none.
        EXPECT_EQ(Le32(file, 2), file.size());
        EXPECT_EQ(file[28], 24);
        EXPECT_EQ(Le32(file, 22), static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(Le32(file, 30), 0u);
    } else {
        // Colour type 2 is RGB without alpha, so the X byte of the 32-bit layouts is dropped
        // rather than written as alpha.
        EXPECT_EQ(testsupport::Identify(path.string(), "%[png:IHDR.color-type-orig] %[png:IHDR.bit-depth-orig]"),
                  "2 8");  // 8-bit RGB
    }

    // Encoding into memory gives the same bytes as the file.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    // The vector starts with three bytes that must not survive: the encoder must replace its
    // contents, not append.
    ASSERT_TRUE(EncodePicture(picture.view, c.format, bytes).Ok());
    EXPECT_EQ(bytes, file);
}

// The BMP widths cover padding of 1, 2, 3 and 0 bytes, and each of the three layouts appears with
// both lossless formats.
INSTANTIATE_TEST_SUITE_P(
    Formats, LosslessPicture,
    ::testing::Values(SLosslessCase{NPictureFormat::bmp, NPixelLayout::rgb24, 1, 2},
                      SLosslessCase{NPictureFormat::bmp, NPixelLayout::rgb24, 2, 3},
                      SLosslessCase{NPictureFormat::bmp, NPixelLayout::rgbx32, 3, 4},
                      SLosslessCase{NPictureFormat::bmp, NPixelLayout::bgrx32, 4, 2},
                      SLosslessCase{NPictureFormat::bmp, NPixelLayout::bgrx32, 5, 3},
                      SLosslessCase{NPictureFormat::bmp, NPixelLayout::rgb24, 7, 5},
                      SLosslessCase{NPictureFormat::png, NPixelLayout::rgb24, 7, 5},
                      SLosslessCase{NPictureFormat::png, NPixelLayout::rgbx32, 1, 1},
                      SLosslessCase{NPictureFormat::png, NPixelLayout::bgrx32, 33, 9}));

// ---------------------------------------------------------------------------
// JPEG: quality 90, colours kept where the picture is flat.

void Quarters(int x, int y, std::uint8_t rgb[3])
{
    // Four flat colours meet at x 24 and y 16, splitting the 49 × 33 picture into quadrants.
    static const std::uint8_t colours[4][3] = {{200, 30, 30}, {20, 160, 40}, {30, 40, 210}, {250, 250, 250}};
    const std::uint8_t* c = colours[(x < 24 ? 0 : 1) + (y < 16 ? 0 : 2)];
    rgb[0] = c[0];
    rgb[1] = c[1];
    rgb[2] = c[2];
}

TEST(JpegPicture, KeepsFlatColoursAtQuality90InEveryLayout)
{
    for (const NPixelLayout layout : {NPixelLayout::rgb24, NPixelLayout::rgbx32, NPixelLayout::bgrx32}) {
        SCOPED_TRACE(static_cast<int>(layout));
        const testsupport::TempDir folder;
        const fs::path path = folder.Path() / "picture.jpg";
        const SPicture picture = MakePicture(49, 33, layout, Quarters);
        ASSERT_TRUE(WritePictureFile(U16(path), picture.view, NPictureFormat::jpeg).Ok());

        // %Q reads back the stored quality, 90.
        EXPECT_EQ(testsupport::Identify(path.string(), "%m %w %h %z %Q"), "JPEG 49 33 8 90");
        const testsupport::SDecodedPicture decoded = testsupport::DecodePicture(path.string());
        ASSERT_EQ(decoded.width, 49);
        ASSERT_EQ(decoded.height, 33);
        ASSERT_FALSE(decoded.rgb.empty());
        // Each sample point lies well inside one quadrant, away from the borders where JPEG blocks
        // blend colours. A lossy format only has to come within 8 per channel there.
        for (const auto& [x, y] : {std::pair{6, 5}, std::pair{40, 5}, std::pair{6, 27}, std::pair{40, 27}}) {
            std::uint8_t want[3];
            Quarters(x, y, want);
            const std::uint8_t* got = decoded.At(x, y);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 8) << x << "," << y << " channel " << i;
        }
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(EncodePicture(picture.view, NPictureFormat::jpeg, bytes).Ok());
        // File and memory encoding give identical bytes for JPEG too.
        EXPECT_EQ(bytes, ReadAll(path));
    }
}

// ---------------------------------------------------------------------------
// What the encoder refuses before it reads a pixel.

TEST(CheckPicture, RefusesBadViewsAndSizesBeyondTheFormat)
{
    // Four zero bytes hold one pixel in any layout; the oversized views point here too.
    static const std::uint8_t pixel[4] = {};
    struct SCase {
        const char* what;
        SPictureView view;
        NPictureFormat format;
        NPictureError expected;
    };
    // The large views point at one pixel: only the check may look at them.
    const SCase cases[] = {
        {"no pixels", {nullptr, 1, 1, 3, NPixelLayout::rgb24}, NPictureFormat::png, NPictureError::badPicture},
        {"no width", {pixel, 0, 1, 3, NPixelLayout::rgb24}, NPictureFormat::bmp, NPictureError::badPicture},
        {"no height", {pixel, 1, 0, 3, NPixelLayout::rgb24}, NPictureFormat::jpeg, NPictureError::badPicture},
        {"negative width", {pixel, -1, 1, 3, NPixelLayout::rgb24}, NPictureFormat::png, NPictureError::badPicture},
        {"stride below a row", {pixel, 2, 1, 7, NPixelLayout::rgbx32}, NPictureFormat::png, NPictureError::badPicture},
        {"one pixel", {pixel, 1, 1, 4, NPixelLayout::bgrx32}, NPictureFormat::bmp, NPictureError::none},
        {"BMP past 2 GiB", {pixel, 30000, 30000, 90000, NPixelLayout::rgb24}, NPictureFormat::bmp, NPictureError::tooLarge},
        {"BMP just below 2 GiB", {pixel, 20000, 35000, 60000, NPixelLayout::rgb24}, NPictureFormat::bmp, NPictureError::none},
        {"JPEG too wide", {pixel, 65501, 1, 196503, NPixelLayout::rgb24}, NPictureFormat::jpeg, NPictureError::tooLarge},
        {"JPEG too tall", {pixel, 1, 65501, 3, NPixelLayout::rgb24}, NPictureFormat::jpeg, NPictureError::tooLarge},
        {"JPEG at its limit", {pixel, 65500, 65500, 196500, NPixelLayout::rgb24}, NPictureFormat::jpeg, NPictureError::none},
        {"PNG past libpng's default cap", {pixel, 1, 2000000, 3, NPixelLayout::rgb24}, NPictureFormat::png, NPictureError::none},
    };
    // A 30000 × 30000 BMP needs rows of 90000 bytes, 2.7 × 10^9 bytes in all, past 2^31 =
    // 2147483648. A 20000 × 35000 BMP needs 60000 × 35000 = 2.1 × 10^9 and passes. JPEG stops at
    // 65500 per side, and a stride of 7 is below the 8 bytes of two 32-bit pixels.
    for (const SCase& c : cases) EXPECT_EQ(CheckPicture(c.view, c.format), c.expected) << c.what;

    // Refused pictures create nothing and leave an existing file alone.
    const testsupport::TempDir folder;
    const fs::path path = folder.Path() / "old.bmp";
    WriteText(path, "old picture");
    // Only refused cases are written, because the accepted large views would make a writer read
    // far past the single pixel.
    for (const SCase& c : cases) {
        if (c.expected == NPictureError::none) continue;
        EXPECT_EQ(WritePictureFile(U16(path), c.view, c.format).error, c.expected) << c.what;
        std::vector<std::uint8_t> bytes{1};
        EXPECT_EQ(EncodePicture(c.view, c.format, bytes).error, c.expected) << c.what;
        // A refused encode leaves the output vector empty instead of holding the earlier 1.
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
    // No refused call made a file, and old.bmp keeps its text.
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"old.bmp"});
    EXPECT_EQ(ReadText(path), "old picture");
}

TEST(CheckPicture, PngLargerThanLibpngsDefaultCapIsWritten)
{
    // libpng refuses more than a million rows unless told otherwise.
    std::vector<std::uint8_t> column(1000001 * 3, 0x40);
    // A single 3-byte column of 1000001 rows, filled with 0x40.
    const SPictureView view{column.data(), 1, 1000001, 3, NPixelLayout::rgb24};
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodePicture(view, NPictureFormat::png, bytes).Ok());
    const testsupport::TempDir folder;
    const fs::path path = folder.Path() / "tall.png";
    // The PNG is written to disk by hand from memory, so only EncodePicture handles this size.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    testsupport::WriteLoosePolicy(folder.Path().string());
    EXPECT_EQ(testsupport::Identify(path.string(), "%m %w %h", testsupport::LoosePolicyEnv(folder.Path().string())),
              "PNG 1 1000001");
}

// ---------------------------------------------------------------------------
// Files: a write that fails keeps the old file and leaves no temporary.

TEST(WritePictureFile, FailsWithoutLeavingAFileWhereTheTargetCannotBeMade)
{
    // A 3 × 2 picture is written to each bad target below.
    const SPicture picture = MakePicture(3, 2, NPixelLayout::rgb24);
    const testsupport::TempDir folder;
    WriteText(folder.Path() / "plain-file", "x");
    fs::create_directory(folder.Path() / "a-folder");
    WriteText(folder.Path() / "a-folder" / "inside", "y");
    struct SCase {
        const char* what;
        fs::path target;
    };
    // Each target fails for a different reason: no parent folder, a parent that is a file, a
    // target that is a folder, and an empty path.
    const SCase cases[] = {
        {"missing folder", folder.Path() / "missing" / "p.png"},
        {"folder is a file", folder.Path() / "plain-file" / "p.png"},
        {"target is a folder", folder.Path() / "a-folder"},
        {"no name at all", fs::path()},
    };
    for (const SCase& c : cases) {
        for (const NPictureFormat format : {NPictureFormat::bmp, NPictureFormat::png, NPictureFormat::jpeg}) {
            const SPictureResult result = WritePictureFile(U16(c.target), picture.view, format);
            // Every failure is reported as a file error with a non-zero system code, for each of
            // the three formats.
            EXPECT_EQ(result.error, NPictureError::file) << c.what;
            EXPECT_NE(result.fileError, 0) << c.what;
        }
    }
    // After twelve failed writes the folder holds just what it had before, with no temporary file,
    // and both existing files are untouched.
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"a-folder", "plain-file"}));
    EXPECT_EQ(ReadText(folder.Path() / "a-folder" / "inside"), "y");
    EXPECT_EQ(ReadText(folder.Path() / "plain-file"), "x");
}

TEST(WritePictureFile, ReplacesAnOldFileAndFollowsALink)
{
    const testsupport::TempDir folder;
    const fs::path real = folder.Path() / "real.png";
    const fs::path link = folder.Path() / "link.png";
    WriteText(real, "old picture");
    // link.png points at real.png.
    fs::create_symlink(real, link);
    const SPicture picture = MakePicture(4, 4, NPixelLayout::bgrx32);
    ASSERT_TRUE(WritePictureFile(U16(link), picture.view, NPictureFormat::png).Ok());
    // The link is still a link after the write, the new PNG is found in real.png, and no third
    // file is left.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(testsupport::Identify(real.string(), "%m %w %h"), "PNG 4 4");
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"link.png", "real.png"}));
}

// A file size limit makes the disk refuse the write half-way, as a full disk
// does. In a child process, so that the limit stays there.
TEST(WritePictureFile, AWriteThatFailsHalfWayKeepsTheOldFile)
{
    // For each format, a 300 × 300 RGB picture holds 270000 raw bytes, far above the 16384-byte
    // limit set below.
    for (const NPictureFormat format : {NPictureFormat::bmp, NPictureFormat::png, NPictureFormat::jpeg}) {
        SCOPED_TRACE(Extension(format));
        const testsupport::TempDir folder;
        const fs::path path = folder.Path() / (std::string("old") + Extension(format));
        WriteText(path, "old picture");
        // Noise, so that no format squeezes it below the limit.
        const SPicture picture = MakePicture(300, 300, NPixelLayout::rgb24, [](int x, int y, std::uint8_t rgb[3]) {
            // x and y are mixed into h with shifts and a multiply, and each channel takes a
            // different byte of the result.
            std::uint32_t h = static_cast<std::uint32_t>(x * 7919 + y * 104729);
            h ^= h >> 13;
            h *= 0x5bd1e995;
            h ^= h >> 15;
            rgb[0] = static_cast<std::uint8_t>(h);
            rgb[1] = static_cast<std::uint8_t>(h >> 8);
            rgb[2] = static_cast<std::uint8_t>(h >> 16);
        });

        // Only the child gets the file size limit, so later writes in this process are not capped.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing
            // the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16384, 16384};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // The child reports through its exit status, 0 only when the write failed as a file
            // error with a non-zero system code. _exit skips the test framework's exit handlers in
            // the child.
            const SPictureResult result = WritePictureFile(U16(path), picture.view, format);
            ::_exit(result.error == NPictureError::file && result.fileError != 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child killed by a signal fails here instead of counting as a pass.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported as a file error";
        // Only the old file remains, with its old text, so the half-written data never replaced
        // it.
        EXPECT_EQ(Names(folder.Path()), std::set<std::string>{path.filename().string()});
        EXPECT_EQ(ReadText(path), "old picture");
    }
}

// The cases accept .png, .bmp and .jpg in any case. They refuse ".jpeg", ".gif", a ".png" that is
// not at the end, "picturepng" with no dot, and the short names "x.png" and ".png", while "ab.jpg"
// is taken.
TEST(PictureFormatFromPath, TakesTheLastFourCharactersInAnyCase)
{
    struct SCase {
        std::u16string_view path;
        std::optional<NPictureFormat> format;
    };
    const SCase cases[] = {
        {u"/out/grid.png", NPictureFormat::png}, {u"/out/grid.PNG", NPictureFormat::png},
        {u"a/b.Bmp", NPictureFormat::bmp},       {u"shot.jpg", NPictureFormat::jpeg},
        {u"ab.jpg", NPictureFormat::jpeg},       {u"x.png", std::nullopt},
        {u".png", std::nullopt},                 {u"picture.jpeg", std::nullopt},
        {u"picture.gif", std::nullopt},          {u"picture.png.txt", std::nullopt},
        {u"picturepng", std::nullopt},
    };
    // The path is narrowed one char at a time for the message, which suits these ASCII paths.
    for (const SCase& c : cases) EXPECT_EQ(PictureFormatFromPath(c.path), c.format) << std::string(c.path.begin(), c.path.end());
}

}  // namespace
