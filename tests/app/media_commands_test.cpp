// The gif and fetch subcommands, end to end: files written, lines printed,
// exit codes.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include "../net/local_server.h"
#include "temp_dir.h"
#include "tool_run.h"
#include "graphics/gif_image.h"

using namespace qb;
using namespace qb::app;
using testing::HasSubstr;

namespace {

// Test GIFs are looked up in the graphics folder under QB_TEST_DATA_DIR.
std::string GifFile(const char* name)
{
    return std::string(QB_TEST_DATA_DIR) + "/graphics/" + name;
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps the bytes exactly as written; a file that cannot be opened yields an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The PNG's pixels as 0xAARRGGBB.
std::vector<uint32_t> ReadPng(const std::string& path, int& width, int& height)
{
    // libpng's simplified API needs a zeroed png_image with only its version set before reading
    // begins.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // On failure the result is an empty vector, and width and height keep their old values.
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // BGRA is a byte order in memory; on a little-endian host each pixel reads back as a uint32_t
    // in the form 0xAARRGGBB.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    // A row stride of 0 means the rows are packed, each exactly width pixels long.
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    width = int(image.width);
    height = int(image.height);
    return pixels;
}

TEST(GifCommandTest, WritesEachComposedFrameAndListsDelays)
{
    TempDir dir;
    std::string frames = dir.Path() + "/frames";
    // --frames names the directory that receives one PNG per frame, numbered with three digits
    // from 000.
    TToolRun run = RunTool({"gif", GifFile("animation.gif"), "--frames", frames});
    ASSERT_EQ(run.Code, 0) << run.Err;
    // Each frame gets a line with its delay and its file, and the output ends with the loop count.
    EXPECT_THAT(run.Out, HasSubstr("frame 2: delay 250 ms -> " + frames + "/frame-002.png\n"));
    EXPECT_THAT(run.Out, testing::EndsWith("frame 4: delay 500 ms -> " + frames + "/frame-004.png\nloop count: 4\n"));

    THtGifImage image;
    image.LoadfromFile(GifFile("animation.gif"));
    // Five frames are expected; each written PNG must match the decoder's own picture of the same
    // frame index, both at 40 x 30.
    for (int32_t k = 0; k < 5; ++k) {
        image.SetFrameIndex(k);
        int width = 0, height = 0;
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%03d.png", int(k));
        std::vector<uint32_t> written = ReadPng(frames + name, width, height);
        EXPECT_EQ(width, 40);
        EXPECT_EQ(height, 30);
        // Fully transparent pixels may lose their colour in a PNG; compare
        // the visible ones exactly.
        std::vector<uint32_t> expected = image.Bitmap()->ToArgbPixels().Pixels;
        ASSERT_EQ(written.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // Only pixels whose alpha byte is 0xFF are compared.
            if (expected[i] >> 24 == 0xFF) {
                ASSERT_EQ(written[i], expected[i]) << "frame " << k << " pixel " << i;
            }
        }
    }
}

TEST(GifCommandTest, FramesReplaceAnEarlierRunWhole)
{
    TempDir dir;
    std::string frames = dir.Path() + "/frames";
    std::filesystem::create_directories(frames);
    // frame-1234.png is treated as an old frame and is removed later, while frame-x.png and
    // notes.txt do not follow the frame pattern and are kept.
    for (const char* name : {"frame-000.png", "frame-007.png", "frame-1234.png", "notes.txt", "frame-x.png"})
        std::ofstream(frames + "/" + name) << "old";
    // A GIF that fails to load writes nothing and removes nothing.
    std::string bad = dir.Path() + "/bad.gif";
    std::ofstream(bad) << "GIF89a";
    // A GIF header with no data behind it fails to load, giving exit 1 with the directory left
    // exactly as it was.
    EXPECT_EQ(RunTool({"gif", bad, "--frames", frames}).Code, 1);
    EXPECT_EQ(FileText(frames + "/frame-000.png"), "old");
    EXPECT_TRUE(std::filesystem::exists(frames + "/frame-007.png"));

    TToolRun run = RunTool({"gif", GifFile("animation.gif"), "--frames", frames});
    ASSERT_EQ(run.Code, 0) << run.Err;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(frames))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Frames 000 to 004 are rewritten, and frames 007 and 1234 are removed.
    EXPECT_THAT(names, testing::ElementsAre("frame-000.png", "frame-001.png", "frame-002.png", "frame-003.png",
        "frame-004.png", "frame-x.png", "notes.txt"))
        << "the older frames beyond the new ones go, other files stay";
    EXPECT_NE(FileText(frames + "/frame-000.png"), "old");
}

TEST(GifCommandTest, ErrorsAndUsage)
{
    // Exit 2 marks usage errors: no file at all, or --frames with nothing after it.
    EXPECT_EQ(RunTool({"gif"}).Code, 2);
    EXPECT_EQ(RunTool({"gif", "a.gif", "--frames"}).Code, 2);
    TToolRun missing = RunTool({"gif", "/nonexistent.gif"});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_THAT(missing.Err, HasSubstr("Cannot open file"));
    TempDir dir;
    std::string bad = dir.Path() + "/bad.gif";
    std::ofstream(bad) << "GIF89a";
    // Standard error carries the decoder's message alone, followed by a newline.
    EXPECT_EQ(RunTool({"gif", bad}).Err, "Premature end of data\n");
}

TEST(FetchCommandTest, TextBytesAndFailures)
{
    test::TLocalServer server;
    // The local server's /text answers with the body bytes given in hex and the content type
    // given; those bytes are the UTF-8 form of the expected output.
    TToolRun text = RunTool({"fetch", server.Url("http", "/text?hex=c3a9&ct=text/plain%3Bcharset%3Dutf-8")});
    EXPECT_EQ(text.Code, 0);
    EXPECT_EQ(text.Out, "\u00E9");
    // Status and content type go to standard error, so standard output carries only the body.
    EXPECT_EQ(text.Err, "HTTP 200, text/plain;charset=utf-8\n");

    TempDir dir;
    std::string file = dir.Path() + "/bytes.bin";
    // -o writes the body to a file, and --ca-file makes the HTTPS fetch accept the test server's
    // certificate.
    TToolRun bytes = RunTool({"fetch", server.Url("https", "/bytes?n=300"), "-o", file, "--ca-file", server.CAFile()});
    EXPECT_EQ(bytes.Code, 0) << bytes.Err;
    EXPECT_EQ(std::filesystem::file_size(file), 300u);

    // Without --ca-file the same HTTPS server is refused: exit 1, with an error that mentions the
    // certificate.
    TToolRun untrusted = RunTool({"fetch", server.Url("https", "/echo")});
    EXPECT_EQ(untrusted.Code, 1);
    EXPECT_THAT(untrusted.Err, HasSubstr("certificate"));
    // An option the command does not take is a usage error.
    EXPECT_EQ(RunTool({"fetch", "-x", "http://127.0.0.1/"}).Code, 2);
}

TEST(FetchCommandTest, FailuresWriteNothingAndExitOne)
{
    test::TLocalServer server;
    TempDir dir;
    std::string file = dir.Path() + "/page.html";
    std::ofstream(file) << "the good copy";
    // Each error status gives exit 1 and a fixed message; the error page's body goes neither to
    // the -o file nor to standard output.
    for (const char* code : {"404", "500", "403"}) {
        TToolRun run = RunTool({"fetch", server.Url("http", std::string("/status?code=") + code + "&body=error+page"),
            "-o", file});
        EXPECT_EQ(run.Code, 1) << code;
        EXPECT_EQ(run.Err, std::string("HTTP ") + code + ": nothing written\n");
        EXPECT_EQ(FileText(file), "the good copy") << code;
        TToolRun printed = RunTool({"fetch", server.Url("http", std::string("/status?code=") + code + "&body=error+page")});
        EXPECT_EQ(printed.Code, 1) << code;
        EXPECT_EQ(printed.Out, "") << code;
    }
    // 4100 padding characters push the URL past the 4096 limit, so it is refused before any write.
    std::string longUrl = server.Url("http", "/echo?pad=") + std::string(4100, 'p');
    TToolRun tooLong = RunTool({"fetch", longUrl, "-o", file});
    EXPECT_EQ(tooLong.Code, 1);
    EXPECT_THAT(tooLong.Err, HasSubstr("URL longer than 4096 characters"));
    EXPECT_EQ(FileText(file), "the good copy");
    TToolRun fine = RunTool({"fetch", server.Url("http", "/status?code=200&body=new"), "-o", file});
    EXPECT_EQ(fine.Code, 0) << fine.Err;
    EXPECT_EQ(FileText(file), "new");
    // Only page.html is left in the directory, so the successful write left no temporary file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary left";
}

} // namespace
