/*
 * Tests @keyframes handling: reading a frame selector's percentage, collecting an animation's
 * steps and per-step declarations from a parsed sheet, finding the frame for a percentage in a key
 * frame list, and sharing lists between sheets through Assign. Steps gives the distinct
 * percentages of an animation in rising order, and Declarations gives the declarations of one
 * step, chosen by its index in that list and not by its percentage.
 */
#include <gtest/gtest.h>

#include "css/css_style_sheet.h"
#include "css_test_helpers.h"

using namespace qb;
using namespace qb::test;

namespace {

struct PercentCase {
    const char16_t* text;
    float percent;
};

class KeyFramePercentTest : public testing::TestWithParam<PercentCase> {};

TEST_P(KeyFramePercentTest, ReadsSelectorText)
{
    EXPECT_FLOAT_EQ(KeyFramePercent(GetParam().text), GetParam().percent);
}

// Selectors other than from, to or a single number followed by % give -1.
INSTANTIATE_TEST_SUITE_P(Selectors, KeyFramePercentTest,
    testing::Values(PercentCase{u"from", 0}, PercentCase{u"to", 100}, PercentCase{u"50%", 50},
        PercentCase{u"12.5%", 12.5f}, PercentCase{u"150%", 150}, PercentCase{u"-5%", -5}, PercentCase{u"x%", -1},
        PercentCase{u"%", -1}, PercentCase{u"50", -1}, PercentCase{u"1.2.3%", -1}),
    [](const testing::TestParamInfo<PercentCase>& info) {
        // Test names may hold only letters, digits and underscores, so other characters become _,
        // and the index prefix keeps names distinct even when two texts map to the same one.
        std::string name;
        for (char c : U8(info.param.text))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return "case" + std::to_string(info.index) + "_" + name;
    });

std::vector<int32_t> Steps(const TCSSStyleSheet& sheet, UStringView name)
{
    TCSSAnimationSteps steps;
    sheet.GetAnimationSteps(name, steps);
    return steps;
}

std::string Declarations(const TCSSStyleSheet& sheet, UStringView name, int32_t frame)
{
    TCSSWeightList wl;
    sheet.GetAnimationSelectors(name, frame, wl);
    std::string out;
    for (int32_t i = 0; i < wl.Count(); ++i) {
        // Every declaration taken from a key frame carries the weight 0xFF000000.
        EXPECT_EQ(wl.GetWeight(i), 0xFF000000u);
        out += (out.empty() ? "" : "; ") + U8(wl.GetValue(i)->Name) + ": " + U8(wl.GetValue(i)->ValueText());
    }
    return out;
}

} // namespace

TEST(KeyFrames, StepsAndFramesOfASheet)
{
    TCSSStyleSheet sheet;
    sheet.Parse(u"@keyframes k { to { left: 10px } from { left: 0 } 50% { left: 5px } 150% { left: 9px } }"
                u"@keyframes pulse { 0%, 100% { opacity: 1 } 50% { opacity: 0.5; margin: 1px 2px } }"
                u"@keyframes k2 { 30% { top: 1px } 30% { top: 2px; left: 3px } }"
                u"p { color: red }");
    // Steps come out in rising order whatever the order of the rules, and a percentage above 100
    // is dropped.
    EXPECT_EQ(Steps(sheet, u"k"), (std::vector<int32_t>{0, 50, 100})); // 150% is ignored
    EXPECT_EQ(Steps(sheet, u"pulse"), (std::vector<int32_t>{0, 50, 100}));
    EXPECT_TRUE(Steps(sheet, u"missing").empty());
    // The rules of the sheet are not mixed with the key frames.
    EXPECT_EQ(sheet.SectionCount(), 1);

    // The frame is an index into the steps {0, 50, 100} of k: 0 is from, 2 is to, and 3 lies past
    // the end and gives nothing.
    EXPECT_EQ(Declarations(sheet, u"k", 0), "left: 0");
    EXPECT_EQ(Declarations(sheet, u"k", 2), "left: 10px");
    EXPECT_EQ(Declarations(sheet, u"k", 3), "");
    // A rule under two percentages serves both; shorthands come expanded.
    EXPECT_EQ(Declarations(sheet, u"pulse", 2), "opacity: 1");
    EXPECT_EQ(Declarations(sheet, u"pulse", 1),
        "opacity: 0.5; margin-top: 1px; margin-right: 2px; margin-bottom: 1px; margin-left: 2px");
    // Frames of one percentage form one step; the later rule comes later (and wins).
    EXPECT_EQ(Steps(sheet, u"k2"), (std::vector<int32_t>{30}));
    EXPECT_EQ(Declarations(sheet, u"k2", 0), "top: 1px; top: 2px; left: 3px");

    const TCSSKeyFrameList* pulse = sheet.KeyFrames.GetKeyFrameList(u"pulse");
    ASSERT_NE(pulse, nullptr);
    // Count is the number of frames, three for 0%, 50% and 100%, while Sections holds the two
    // rules they come from.
    EXPECT_EQ(pulse->Count(), 3);
    EXPECT_EQ(pulse->Sections().size(), 2u); // owned once each
}

TEST(KeyFrames, FindSection)
{
    TCSSKeyFrameList list(u"k");
    for (auto& section : ParseSections("from { left: 0 } 40% { left: 4px } to { left: 10px }"))
        list.AddSection(std::move(section));
    // Reads the first declaration of the frame found for a percentage; the frames sit at 0, 40 and
    // 100, so -3 finds from, 40.4 rounds to 40, and 41 or more finds to.
    auto left = [&](float percent) { return U8(list.FindSection(percent)->Values[0].ValueText()); };
    EXPECT_EQ(left(-3), "0");
    EXPECT_EQ(left(0), "4px"); // the search starts at the second frame
    EXPECT_EQ(left(40), "4px");
    EXPECT_EQ(left(40.4f), "4px"); // rounded
    EXPECT_EQ(left(41), "10px");
    EXPECT_EQ(left(250), "10px");
    TCSSKeyFrameList empty(u"e");
    EXPECT_EQ(empty.FindSection(10), nullptr);
    // A rule with no usable percentage is dropped.
    for (auto& section : ParseSections("110% { left: 1px } nope { left: 2px }"))
        empty.AddSection(std::move(section));
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_TRUE(empty.Sections().empty());
}

TEST(KeyFrames, AssignSharesListsAndOwnBlocksReplaceThem)
{
    // Held by a unique_ptr so the source can be destroyed before the sheet that took its lists is
    // read.
    auto source = std::make_unique<TCSSStyleSheet>();
    source->Parse(u"@keyframes a { from { top: 0 } to { top: 5px } } @keyframes b { from { top: 1px } to { top: 2px } }");
    TCSSStyleSheet sheet;
    sheet.Assign(*source);
    EXPECT_EQ(Steps(sheet, u"a"), (std::vector<int32_t>{0, 100}));
    // A block of the sheet's own under an assigned name replaces the
    // assigned list and leaves the source untouched.
    sheet.Parse(u"@keyframes b { 50% { top: 3px } }");
    EXPECT_EQ(Steps(sheet, u"b"), (std::vector<int32_t>{50}));
    EXPECT_EQ(Steps(*source, u"b"), (std::vector<int32_t>{0, 100}));
    // The lists outlive the sheet they came from.
    source.reset();
    EXPECT_EQ(Declarations(sheet, u"a", 1), "top: 5px");
    // The minified text holds the assigned list a and the sheet's own b, which replaced the
    // assigned one.
    EXPECT_EQ(U8(sheet.Minify()),
        "@keyframes a{from{top:0}to{top:5px}}@keyframes b{50%{top:3px}}");
}
