// Pictures written band by band: decoded again by ImageMagick for several
// sizes and band heights (bands of one row, bands that do not divide the
// height, one band for all), the bytes going out while the rows come in,
// the calls out of order refused, and files that fail or are abandoned
// leaving the old file and no temporary.

#include "pictures/BmpWriter.h"
#include "pictures/JpegWriter.h"
#include "pictures/PictureEncoder.h"
#include "pictures/PictureFileStream.h"
#include "pictures/PngWriter.h"
#include "pictures/PictureFixture.h"
#include "support/ImageTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

// Gives the colour of pixel (x, y) from x and y alone, so the expected pixels can be recomputed
// from this same function after decoding. Red follows the x gradient plus the hash's three low
// bits, green follows y, and blue takes the hash bits from bit 8 up. Each cast keeps only the low
// byte. Example: x = 0, y = 0 gives h = 0, so rgb = {0, 0, 0}.
void Colour(int x, int y, std::uint8_t rgb[3])
{
    // Noise on a gradient: no filter or band boundary hides a wrong row.
    std::uint32_t h = static_cast<std::uint32_t>(x * 7919 + y * 104729);
    // The shifts and the unsigned multiply, which wraps modulo 2^32, mix the bits so that
    // neighbouring pixels get unrelated noise.
    h ^= h >> 13;
    h *= 0x5bd1e995;
    h ^= h >> 15;
    // The cast comes after the noise is added, so red wraps: x = 60 gives 300, which is kept as 44
    // plus the noise.
    rgb[0] = static_cast<std::uint8_t>(x * 5 + (h & 7));
    // Green wraps from y = 86 on: 86 x 3 = 258, which is kept as 2.
    rgb[1] = static_cast<std::uint8_t>(y * 3);
    rgb[2] = static_cast<std::uint8_t>(h >> 8);
}

// Noise on a gradient in every picture of these tests.
SPicture NoisePicture(int width, int height, NPixelLayout layout)
{
    // MakePicture takes the same Colour that the tests later hand to ExpectPixels, so the written
    // and the expected pixels come from one function.
    return MakePicture(width, height, layout, Colour);
}

// Copies the file's bytes into a string one for one, for comparison with the text that
// std::ofstream wrote.
std::string ReadText(const fs::path& p)
{
    const auto bytes = ReadAll(p);
    return {bytes.begin(), bytes.end()};
}


// Reads a little-endian 32-bit field at offset at, and the caller keeps at + 3 inside b. The top
// byte is widened to unsigned before its shift into bit 31. The result is read as signed, so a
// top-down BMP height comes back negative: bytes CE FF FF FF give -50.
std::int32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                     static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Reads a big-endian 32-bit value, the byte order of PNG chunk lengths. The first byte is widened
// before its shift by 24, so it cannot reach the sign bit of an int.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// The chunk types of a PNG file in order, read from their length fields.
std::vector<std::string> PngChunks(const std::vector<std::uint8_t>& file)
{
    std::vector<std::string> types;
    // Starts past the 8-byte signature and stops when fewer than 12 bytes remain, so a short tail
    // is never read. Each chunk takes 12 bytes of length, type and CRC, plus its data. Example: an
    // IHDR of length 13 at offset 8 puts the next chunk at 33.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = Be32(file, at);
        // The four bytes after the length are the chunk type.
        types.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                           file.begin() + static_cast<std::ptrdiff_t>(at) + 8);
        at += 12 + length;
    }
    return types;
}

// Writes the picture into `path` in bands of `band` rows.
SPictureResult WriteInBands(const fs::path& path, const SPicture& picture, NPictureFormat format, int band)
{
    CPictureFileStream file;
    SPictureResult result = file.Open(U16(path), format, picture.view.width, picture.view.height);
    // The loop stops at the first failed call, and the last band is cut to the rows that are left.
    // Example: height 50 in bands of 7 writes six bands of 7 and then one of 1.
    for (int top = 0; result.Ok() && top < picture.view.height; top += band)
        result = file.Write(picture.Band(top, std::min(band, picture.view.height - top)));
    // Commit follows only when every Write succeeded. Otherwise the first error is returned and
    // the stream is destroyed uncommitted, which RefusedOrAbandonedFilesLeaveTheOldFile shows
    // removes the temporary.
    return result.Ok() ? file.Commit() : result;
}

// ---------------------------------------------------------------------------

struct SBandCase {
    NPictureFormat format;
    NPixelLayout layout;
    int width;
    int height;
    // The number of rows handed to each Write; it need not divide the height.
    int band;
};

class BandedPicture : public ::testing::TestWithParam<SBandCase> {};

TEST_P(BandedPicture, DecodesToTheSamePixels)
{
    const SBandCase c = GetParam();
    const testsupport::TempDir folder;
    // The extension follows the format, and every case in the list is PNG or BMP.
    const fs::path path = folder.Path() / (c.format == NPictureFormat::png ? "banded.png" : "banded.bmp");
    const SPicture picture = NoisePicture(c.width, c.height, c.layout);
    const SPictureResult result = WriteInBands(path, picture, c.format, c.band);
    ASSERT_TRUE(result.Ok()) << int(result.error) << " " << result.fileError;
    // Only the finished file is left in the folder: no temporary stays beside it after Commit.
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{path.filename().string()});

    const testsupport::SDecodedPicture decoded = testsupport::DecodePicture(path.string());
    ASSERT_EQ(decoded.width, c.width);
    ASSERT_EQ(decoded.height, c.height);
    // Stops here if decoding produced no pixels, before ExpectPixels reads them.
    ASSERT_FALSE(decoded.rgb.empty());
    ExpectPixels(decoded, c.width, c.height, Colour);
    // A fatal failure inside ExpectPixels returns only from that helper, so the test checks for
    // one here and skips the byte checks.
    if (::testing::Test::HasFatalFailure()) return;

    const std::vector<std::uint8_t> file = ReadAll(path);
    if (c.format == NPictureFormat::bmp) {
        // Top-down: a negative height; 24-bit rows padded to four bytes.
        const std::size_t row = (static_cast<std::size_t>(c.width) * 3 + 3) / 4 * 4;
        // The 54 bytes are the file header and the info header, followed by the rows with no gap.
        // Example: 2 x 9 makes 54 + 8 x 9 = 126 bytes.
        EXPECT_EQ(file.size(), 54 + row * static_cast<std::size_t>(c.height));
        // Offset 2 holds the size recorded in the file header, offset 22 the height and offset 28
        // the bits per pixel.
        EXPECT_EQ(static_cast<std::size_t>(Le32(file, 2)), file.size());
        EXPECT_EQ(Le32(file, 22), -c.height);
        EXPECT_EQ(file[28], 24);
    } else {
        // The same bytes as the whole picture encoded at once.
        std::vector<std::uint8_t> whole;
        // Banding must change neither the compressed data nor where the chunks split, so the file
        // equals a one-shot EncodePicture byte for byte.
        ASSERT_TRUE(EncodePicture(picture.view, NPictureFormat::png, whole).Ok());
        EXPECT_EQ(file, whole);
        const std::vector<std::string> chunks = PngChunks(file);
        // At least three chunks: IHDR first, IEND last, and the data between them.
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.front(), "IHDR");
        EXPECT_EQ(chunks.back(), "IEND");
    }
}

// Covers a one-pixel picture, one-row bands, bands that leave a short last band (257 rows in bands
// of 64 leave one row, and 9 in bands of 4 leave one), and one band for the whole picture, across
// the three pixel layouts.
INSTANTIATE_TEST_SUITE_P(
    Bands, BandedPicture,
    ::testing::Values(SBandCase{NPictureFormat::png, NPixelLayout::bgrx32, 1, 1, 1},
                      SBandCase{NPictureFormat::png, NPixelLayout::bgrx32, 37, 50, 1},
                      SBandCase{NPictureFormat::png, NPixelLayout::rgb24, 37, 50, 7},     // 7 does not divide 50
                      SBandCase{NPictureFormat::png, NPixelLayout::rgbx32, 300, 257, 64},  // a last band of one row
                      SBandCase{NPictureFormat::png, NPixelLayout::bgrx32, 300, 257, 257},
                      SBandCase{NPictureFormat::bmp, NPixelLayout::bgrx32, 1, 1, 1},
                      SBandCase{NPictureFormat::bmp, NPixelLayout::rgb24, 2, 9, 4},
                      SBandCase{NPictureFormat::bmp, NPixelLayout::rgbx32, 3, 50, 7},
                      SBandCase{NPictureFormat::bmp, NPixelLayout::bgrx32, 33, 65, 64}));

// JPEG is lossy, so the banded file is held to the bytes of the whole picture's encoding rather
// than to pixels.
TEST(BandedPicture, JpegInBandsIsTheJpegOfTheWholePicture)
{
    const testsupport::TempDir folder;
    const fs::path path = folder.Path() / "banded.jpg";
    const SPicture picture = NoisePicture(45, 70, NPixelLayout::bgrx32);
    ASSERT_TRUE(WriteInBands(path, picture, NPictureFormat::jpeg, 9).Ok());
    std::vector<std::uint8_t> whole;
    ASSERT_TRUE(EncodePicture(picture.view, NPictureFormat::jpeg, whole).Ok());
    EXPECT_EQ(ReadAll(path), whole);
    // The escapes ask for format, width, height and quality, so the file must read as a 45 x 70
    // JPEG of quality 90.
    EXPECT_EQ(testsupport::Identify(path.string(), "%m %w %h %Q"), "JPEG 45 70 90");
}

// The file grows while the rows come in: nothing waits for the whole picture.
TEST(RowEncoder, WritesWhileTheRowsComeIn)
{
    // At 600 x 800 in rgb24 the picture is 1 440 000 bytes of pixels, enough for many buffer
    // flushes.
    const SPicture picture = NoisePicture(600, 800, NPixelLayout::rgb24);
    struct SCase {
        const char* what;
        // A plain function pointer: the captureless lambdas below convert to it.
        std::unique_ptr<IRowEncoder> (*make)(int, int, IPictureSink&);
    };
    const SCase cases[] = {
        {"BMP", [](int w, int h, IPictureSink& s) { return MakeBmpRowEncoder(w, h, s); }},
        {"PNG", [](int w, int h, IPictureSink& s) { return MakePngRowEncoder(w, h, s); }},
        {"JPEG", [](int w, int h, IPictureSink& s) { return MakeJpegRowEncoder(w, h, s, 90); }},
    };
    for (const SCase& c : cases) {
        std::vector<std::uint8_t> bytes;
        CMemorySink sink(bytes);
        const std::unique_ptr<IRowEncoder> encoder = c.make(600, 800, sink);
        ASSERT_EQ(encoder->Begin(), NPictureError::none) << c.what;
        ASSERT_EQ(encoder->Rows(picture.Band(0, 400)), NPictureError::none) << c.what;
        // The number of bytes the sink holds after the first 400 of the 800 rows, before the rest
        // come in.
        const std::size_t half = bytes.size();
        ASSERT_EQ(encoder->Rows(picture.Band(400, 400)), NPictureError::none) << c.what;
        ASSERT_EQ(encoder->End(), NPictureError::none) << c.what;
        // Noise compresses about evenly: after half the rows about half the
        // file is out, less what the encoder's buffers hold (64 KiB at most).
        EXPECT_GT(bytes.size(), 200'000u) << c.what;
        // Example: a file of 1 000 000 bytes needs at least 500 000 - 65 536 = 434 464 bytes out
        // after the first half of the rows.
        EXPECT_GE(half + 64 * 1024, bytes.size() / 2) << c.what;
        if (std::string(c.what) == "PNG") {
            const std::vector<std::string> chunks = PngChunks(bytes);
            // More than ten IDAT chunks show that PNG writes a chunk each time its buffer fills
            // rather than once at End.
            EXPECT_GT(std::count(chunks.begin(), chunks.end(), "IDAT"), 10) << "IDAT chunks as the buffer fills";
        }
    }
}

TEST(RowEncoder, RefusesCallsOutOfOrderAndStaysRefused)
{
    // narrow is one column short of the 8-wide encoders.
    const SPicture picture = NoisePicture(8, 6, NPixelLayout::rgb24);
    const SPicture narrow = NoisePicture(7, 6, NPixelLayout::rgb24);
    using FSteps = std::function<NPictureError(IRowEncoder&)>;
    struct SCase {
        const char* what;
        FSteps steps;
    };
    // Each case makes calls in a wrong order or with a wrong size. Only the last call's result is
    // checked; the results of earlier calls are ignored.
    const SCase cases[] = {
        {"rows before the header", [&](IRowEncoder& e) { return e.Rows(picture.Band(0, 1)); }},
        {"the end before every row",
         [&](IRowEncoder& e) {
             e.Begin();
             // Five of the six rows, so End comes one row early.
             e.Rows(picture.Band(0, 5));
             return e.End();
         }},
        {"rows past the height",
         [&](IRowEncoder& e) {
             e.Begin();
             e.Rows(picture.Band(0, 4));
             // Four rows and then three make seven, one past the height of 6.
             return e.Rows(picture.Band(0, 3));
         }},
        {"a narrower band",
         [&](IRowEncoder& e) {
             e.Begin();
             return e.Rows(narrow.Band(0, 2));
         }},
        {"two headers",
         [&](IRowEncoder& e) {
             e.Begin();
             // A second Begin after a successful one.
             return e.Begin();
         }},
    };
    for (const SCase& c : cases) {
        // Every case runs against all three encoders, each with a fresh sink.
        for (const NPictureFormat format : {NPictureFormat::bmp, NPictureFormat::png, NPictureFormat::jpeg}) {
            std::vector<std::uint8_t> bytes;
            CMemorySink sink(bytes);
            const std::unique_ptr<IRowEncoder> encoder =
                format == NPictureFormat::bmp   ? MakeBmpRowEncoder(8, 6, sink)
                : format == NPictureFormat::png ? MakePngRowEncoder(8, 6, sink)
                                                : MakeJpegRowEncoder(8, 6, sink, 90);
            // The step sequence must end refused with badPicture.
            EXPECT_EQ(c.steps(*encoder), NPictureError::badPicture) << c.what << " " << int(format);
            // A refused encoder writes nothing more, whatever it is handed.
            const std::size_t size = bytes.size();
            EXPECT_EQ(encoder->Rows(picture.Band(0, 1)), NPictureError::badPicture) << c.what;
            EXPECT_EQ(encoder->End(), NPictureError::badPicture) << c.what;
            // size was taken after the refusal, so any byte that the later calls wrote would show
            // up here.
            EXPECT_EQ(bytes.size(), size) << c.what;
        }
    }
}

// ---------------------------------------------------------------------------

TEST(PictureFileStream, RefusedOrAbandonedFilesLeaveTheOldFile)
{
    const testsupport::TempDir folder;
    const fs::path path = folder.Path() / "old.png";
    // The old file holds a short text, not a picture, so any overwrite or rename would change what
    // ReadText finds at the end.
    std::ofstream(path, std::ios::binary) << "old picture";
    const SPicture picture = NoisePicture(10, 10, NPixelLayout::rgb24);

    struct SCase {
        const char* what;
        NPictureFormat format;
        int width;
        int height;
        NPictureError expected;
    };
    // A 30 000 x 30 000 BMP has 90 000-byte rows, making 54 + 2 700 000 000 bytes, past 2^31 - 1.
    // A JPEG side of 65 501 is one past 65 500.
    const SCase refused[] = {
        {"empty", NPictureFormat::png, 0, 10, NPictureError::badPicture},
        {"JPEG too tall", NPictureFormat::jpeg, 10, 65501, NPictureError::tooLarge},
        {"BMP past 2 GiB", NPictureFormat::bmp, 30000, 30000, NPictureError::tooLarge},
    };
    for (const SCase& c : refused) {
        CPictureFileStream file;
        EXPECT_EQ(file.Open(U16(path), c.format, c.width, c.height).error, c.expected) << c.what;
        // After a refused Open, the stream refuses Write and Commit with badPicture, whatever
        // error Open gave.
        EXPECT_EQ(file.Write(picture.view).error, NPictureError::badPicture) << c.what;
        EXPECT_EQ(file.Commit().error, NPictureError::badPicture) << c.what;
    }
    {
        // Half the rows, then given up: the temporary goes.
        CPictureFileStream file;
        ASSERT_TRUE(file.Open(U16(path), NPictureFormat::png, 10, 10).Ok());
        ASSERT_TRUE(file.Write(picture.Band(0, 5)).Ok());
        // While writing, the folder holds old.png and one temporary. Leaving the block destroys
        // the stream uncommitted, and the final check finds the temporary gone.
        EXPECT_EQ(Names(folder.Path()).size(), 2u);
    }
    {
        // The end before the last rows: refused, nothing renamed.
        CPictureFileStream file;
        ASSERT_TRUE(file.Open(U16(path), NPictureFormat::bmp, 10, 10).Ok());
        // Nine of the ten rows.
        ASSERT_TRUE(file.Write(picture.Band(0, 9)).Ok());
        EXPECT_EQ(file.Commit().error, NPictureError::badPicture);
    }
    CPictureFileStream missing;
    // Open fails when the folder does not exist, and reports a file error with the system's
    // nonzero error code in fileError.
    const SPictureResult noFolder = missing.Open(U16(folder.Path() / "missing" / "p.png"), NPictureFormat::png, 1, 1);
    EXPECT_EQ(noFolder.error, NPictureError::file);
    EXPECT_NE(noFolder.fileError, 0);
    // None of the refused, abandoned or failed streams left a file beside old.png.
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"old.png"});
    EXPECT_EQ(ReadText(path), "old picture");
}

// A file size limit makes the disk refuse the write half-way, as a full disk
// does. In a child process, so that the limit stays there.
TEST(PictureFileStream, AWriteThatFailsHalfWayKeepsTheOldFile)
{
    for (const NPictureFormat format : {NPictureFormat::bmp, NPictureFormat::png, NPictureFormat::jpeg}) {
        SCOPED_TRACE(int(format));
        const testsupport::TempDir folder;
        const fs::path path = folder.Path() / "old.pic";
        std::ofstream(path, std::ios::binary) << "old picture";
        const SPicture picture = NoisePicture(400, 400, NPixelLayout::bgrx32);
        // After fork the child has its own limits, so the parent goes on with none.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing
            // the child, so the stream sees an ordinary failed write.
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit is 64 KiB, while a 400 x 400 BMP alone is 54 + 1200 x 400 = 480 054 bytes.
            const rlimit limit{65536, 65536};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // The failure lands in some Write or in Commit, and WriteInBands returns the first
            // error either way. The _exit that follows skips the child's destructors and exit
            // handlers, so only its status reports back.
            const SPictureResult result = WriteInBands(path, picture, format, 16);
            ::_exit(result.error == NPictureError::file && result.fileError != 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child killed by a signal fails here instead of reporting a status.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported as a file error";
        // The child left no temporary, and old.pic still holds its text.
        EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"old.pic"});
        EXPECT_EQ(ReadText(path), "old picture");
    }
}

}  // namespace
