/*
 * Tests the file helpers. SaveBytesFile and ReadFileBytes move raw bytes, SaveTextFileUTF16 writes
 * text as UTF-16 with a byte-order mark, and ReadTextFile picks the encoding from the first two
 * bytes. The fixture gives each test its own temporary folder, creates it in SetUp and removes it
 * with its contents in TearDown. Its helpers turn file names into UString paths inside that
 * folder. Failures must raise the matching error type.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/text_files.h"

using namespace qb;

namespace {

class TextFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep separate runs and separate tests from sharing files.
        Dir = std::filesystem::temp_directory_path() /
            ("qb_text_files_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    // Joins the name to the folder and converts the path from UTF-8, since the helpers take
    // UString names.
    UString PathOf(const char* name) const { return FromUTF8((Dir / name).string()); }
    UString Write(const char* name, const std::string& bytes) const
    {
        UString path = PathOf(name);
        SaveBytesFile(bytes, path);
        return path;
    }

    std::filesystem::path Dir;
};

TEST_F(TextFilesTest, BytesGoThroughUnchanged)
{
    std::string bytes;
    // Because 7 is odd, char(i * 7) runs through all 256 byte values, zero included, across the
    // 200000 bytes.
    for (int i = 0; i < 200000; ++i)
        bytes.push_back(char(i * 7));
    UString path = Write("blob.bin", bytes);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    // Saving again replaces the contents.
    SaveBytesFile("x", path);
    EXPECT_EQ(ReadFileBytes(path), "x");
    // An empty file reads back as an empty string.
    EXPECT_EQ(ReadFileBytes(Write("empty", "")), "");
}

TEST_F(TextFilesTest, SavesUTF16WithMarkAndReadsItBack)
{
    const UString text = u"Caf\u00E9 \u20AC \U0001F600\r\n";
    UString path = PathOf("text.txt");
    SaveTextFileUTF16(text, path);
    std::string bytes = ReadFileBytes(path);
    // Two bytes of mark plus two per UTF-16 unit; the emoji takes two units as a surrogate pair.
    ASSERT_EQ(bytes.size(), 2 + text.size() * 2);
    // The file starts with the little-endian mark FF FE, then C and a with the low byte first.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFE" "C\0a\0", 6));
    EXPECT_EQ(ReadTextFile(path), text);
}

TEST_F(TextFilesTest, TellsEncodingsByTheFirstTwoBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
        UString text;
    };
    // Unmarked bytes such as H\0i\0 read as little-endian UTF-16, and other unmarked text reads as
    // ANSI, where 0x80, 0x93 and 0x94 give the euro sign and curly quotes. After a mark, a final
    // odd byte becomes U+FFFD.
    const Case cases[] = {
        {"le-mark", std::string("\xFF\xFE" "A\0\xAC\x20", 6), u"A\u20AC"},
        // A big-endian mark means big-endian units.
        {"be-mark", std::string("\xFE\xFF\0A\x20\xAC\xD8\x3D\xDE\x00", 10), u"A\u20AC\U0001F600"},
        {"le-no-mark", std::string("H\0i\0", 4), u"Hi"},
        {"ansi", "caf\xE9 \x80 \x93q\x94", u"caf\u00E9 \u20AC \u201Cq\u201D"},
        // A UTF-8 mark is not recognised: the bytes read as ANSI.
        {"utf8-mark", "\xEF\xBB\xBFok", u"\u00EF\u00BB\u00BFok"},
        {"one-byte", "A", u"A"},
        {"empty", "", u""},
        {"mark-only", "\xFF\xFE", u""},
        // A dangling half unit is not dropped silently.
        {"odd", std::string("\xFF\xFE" "A\0B", 5), u"A\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTextFile(Write(c.name, c.bytes)), c.text) << c.name;
}

TEST_F(TextFilesTest, RaisesWithTheFileName)
{
    try {
        // The message must name the file that could not be opened.
        ReadFileBytes(PathOf("missing.txt"));
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
    }
    EXPECT_THROW(ReadTextFile(PathOf("missing.txt")), EFOpenError);
    EXPECT_THROW(SaveBytesFile("x", PathOf("no/such/dir.txt")), EFCreateError);
    EXPECT_THROW(SaveTextFileUTF16(u"x", PathOf("no/such/dir.txt")), EFCreateError);
    // A folder raises EReadError, not EFOpenError.
    EXPECT_THROW(ReadFileBytes(FromUTF8(Dir.string())), EReadError); // a folder
    // A NUL must not cut the name short to another, existing file.
    UString existing = Write("real", "data");
    EXPECT_THROW(ReadFileBytes(existing + u'\0' + u"tail"), EFOpenError);
    EXPECT_THROW(SaveBytesFile("x", existing + u'\0' + u"tail"), EFCreateError);
    // The real file still holds its contents after the refused write.
    EXPECT_EQ(ReadFileBytes(existing), "data");
}

} // namespace
