#include <string>

#include <gtest/gtest.h>

#include "core/base64.h"
#include "core/crc32.h"

using namespace qb;

namespace {

TEST(Base64Test, EncodesTheStandardVectors)
{
    const std::pair<const char*, const char16_t*> vectors[] = {
        {"", u""}, {"f", u"Zg=="}, {"fo", u"Zm8="}, {"foo", u"Zm9v"},
        {"foob", u"Zm9vYg=="}, {"fooba", u"Zm9vYmE="}, {"foobar", u"Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes);
    }
    EXPECT_EQ(Base64EncodeText(u"\u00E9"), u"w6k=");
    EXPECT_EQ(Base64EncodeText(u"user:pa\u00DF"), u"dXNlcjpwYcOf");
}

TEST(Base64Test, BreaksLinesAfter76Characters)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(char(i));
    UString wrapped = Base64Encode(all);
    // 256 bytes are 344 characters: four lines of 76 and one of 40.
    ASSERT_EQ(wrapped.size(), 344u + 4 * 2);
    for (size_t line = 0; line < 4; ++line)
        EXPECT_EQ(wrapped.substr(line * 78 + 76, 2), u"\r\n");
    EXPECT_EQ(wrapped.find(u"\r\n", 4 * 78), UString::npos);
    EXPECT_EQ(Base64Decode(wrapped), all);

    UString unbroken = Base64Encode(all, TBase64Lines::Unbroken);
    EXPECT_EQ(unbroken.size(), 344u);
    EXPECT_EQ(Base64Decode(unbroken), all);
    // Exactly one full line has no break behind it.
    EXPECT_EQ(Base64Encode(std::string(57, 'x')).size(), 76u);
}

TEST(Base64Test, DecodingSkipsForeignCharactersAndStopsAtPadding)
{
    EXPECT_EQ(Base64Decode(u" Zm9v\r\nYmFy "), "foobar");
    EXPECT_EQ(Base64Decode(u"Zm8=Zm9v"), "fo");
    EXPECT_EQ(Base64Decode(u"Zm9vY"), "foo"); // a lone last character carries no byte
    EXPECT_EQ(Base64Decode(u"!!!"), "");
    EXPECT_EQ(Base64Decode(u"\u00E9Zg"), "f");
}

TEST(StringCRC32Test, IsTheCRCWithoutFinalInversion)
{
    EXPECT_EQ(StringCRC32(u""), 0xFFFFFFFFu);
    // The standard check value of "123456789" is CBF43926 after inversion.
    EXPECT_EQ(StringCRC32(u"123456789"), ~0xCBF43926u);
    // Only the low byte of each code unit counts.
    EXPECT_EQ(StringCRC32(u"\u4131\u0132"), StringCRC32(u"12"));
    EXPECT_NE(StringCRC32(u"solid"), StringCRC32(u"dashed"));
}

} // namespace
