// Fonts from memory: used by the name the page asks for, shared between
// holders of the same bytes, refused when too large or not a font, and gone
// when the collection that registered them is freed.

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

#include "graphics/qt/qt_canvas_kind.h"
#include "graphics/qt/qt_convert.h"
#include "graphics/qt/qt_custom_fonts.h"
#include "graphics/qt/qt_font.h"
#include "qt_test_support.h"

using namespace qb;
using namespace qb::test;

namespace {

// Liberation Mono renamed "Quillboard Mono", a family no machine has: the
// names in its name table are rewritten in place (same length).
TBytes RenamedMonoFont()
{
    std::string data = ReadSystemFile("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf");
    EXPECT_FALSE(data.empty()) << "Liberation Mono is not installed (fonts-liberation2)";
    auto replaceAll = [&data](const std::string& from, const std::string& to) {
        for (size_t at = data.find(from); at != std::string::npos; at = data.find(from, at + to.size()))
            data.replace(at, from.size(), to);
    };
    replaceAll("Liberation", "Quillboard");
    std::string wideFrom, wideTo;
    for (char c : std::string("Liberation"))
        wideFrom += std::string{'\0', c};
    for (char c : std::string("Quillboard"))
        wideTo += std::string{'\0', c};
    replaceAll(wideFrom, wideTo);
    return TBytes(data.begin(), data.end());
}

bool QtHasFamily(const char* family)
{
    return QFontDatabase::families().contains(QString::fromLatin1(family));
}

float Width(THtFont& font, UStringView s)
{
    return QtCanvasKind().MeasureString(s, font, THtTextStyle(), 1);
}

TEST(QtCustomFonts, RequestedNameReachesTheFaceUntilTheCollectionGoes)
{
    TBytes data = RenamedMonoFont();
    int before = RegisteredAppFontCount();
    ASSERT_FALSE(QtHasFamily("Quillboard Mono"));
    {
        std::unique_ptr<THtFontCollection> fonts = QtCanvasKind().CreateFontCollection();
        // A font asked for before its data arrives falls back, and is made again after.
        THtFont& early = fonts->GetFont(u"Page Mono", 16, {});
        EXPECT_EQ(early.RealName, u"Arial");
        EXPECT_FALSE(early.Custom);
        fonts->RegisterCustomFontData(u"Page Mono", data);
        EXPECT_EQ(RegisteredAppFontCount(), before + 1);
        EXPECT_TRUE(QtHasFamily("Quillboard Mono"));

        THtFont& font = fonts->GetFont(u"page mono", 16, {});
        EXPECT_EQ(&font, &early);
        EXPECT_TRUE(font.Custom);
        EXPECT_EQ(font.RealName, u"Page Mono");
        EXPECT_EQ(FromQString(QFontInfo(static_cast<THtFontQt&>(font).Font()).family()), u"Quillboard Mono");
        EXPECT_TRUE(font.Fixed);
        EXPECT_FLOAT_EQ(Width(font, u"iiii"), Width(font, u"MMMM"));
        // The name belongs to this collection only.
        EXPECT_EQ(QtCanvasKind().SharedFontCollection().GetFont(u"Page Mono", 16, {}).RealName, u"Arial");
    }
    EXPECT_EQ(RegisteredAppFontCount(), before);
    EXPECT_FALSE(QtHasFamily("Quillboard Mono"));
}

TEST(QtCustomFonts, IdenticalBytesAreRegisteredOnce)
{
    TBytes data = RenamedMonoFont();
    int before = RegisteredAppFontCount();
    std::unique_ptr<THtFontCollection> first = QtCanvasKind().CreateFontCollection();
    std::unique_ptr<THtFontCollection> second = QtCanvasKind().CreateFontCollection();
    first->RegisterCustomFontData(u"One", data);
    first->RegisterCustomFontData(u"Two", data);
    second->RegisterCustomFontData(u"Three", data);
    EXPECT_EQ(RegisteredAppFontCount(), before + 1);
    EXPECT_TRUE(second->GetFont(u"Three", 12, {}).Custom);
    first.reset();
    EXPECT_EQ(RegisteredAppFontCount(), before + 1);
    EXPECT_TRUE(QtHasFamily("Quillboard Mono"));
    second.reset();
    EXPECT_EQ(RegisteredAppFontCount(), before);
    EXPECT_FALSE(QtHasFamily("Quillboard Mono"));
}

TEST(QtCustomFonts, OversizedOrDamagedDataIsRefused)
{
    int before = RegisteredAppFontCount();
    std::unique_ptr<THtFontCollection> holder = QtCanvasKind().CreateFontCollection();
    auto& fonts = static_cast<THtQtFontCollection&>(*holder);
    TBytes big = RenamedMonoFont();
    big.resize(kMaxCustomFontBytes + 1); // a font with trailing bytes, over the limit
    fonts.RegisterCustomFontData(u"Big", big);
    fonts.RegisterCustomFontData(u"Garbage", TBytes(1000, 0x41));
    fonts.RegisterCustomFontData(u"Empty", TBytes());
    EXPECT_EQ(fonts.CustomFontCount(), 0);
    EXPECT_EQ(RegisteredAppFontCount(), before);
    EXPECT_EQ(fonts.GetFont(u"Big", 12, {}).RealName, u"Arial");
    // Just under the limit is taken.
    big.resize(kMaxCustomFontBytes);
    fonts.RegisterCustomFontData(u"Big", big);
    EXPECT_EQ(fonts.CustomFontCount(), 1);
}

} // namespace
