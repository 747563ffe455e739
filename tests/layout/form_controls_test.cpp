// Form controls on the fixed-metric canvas: each control's box, its painted
// face or value, check boxes, radio groups and labels under the mouse, the
// native controls a host's factory makes (placed over their boxes, moved
// with scrolling, hidden and freed), and a password's value kept out of the
// markup, saved pages, the selection and paged output.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "layout_test_support.h"

#include "graphics/fixed_metric_canvas.h"
#include "graphics/meta_canvas.h"
#include "layout/form_elements.h"
#include "layout/paging.h"

using namespace qb;
using namespace qb::test;

namespace {

// --- Boxes ---

class FormBoxes : public testing::TestWithParam<TBoxCase> {};

TEST_P(FormBoxes, HaveTheirIntrinsicSize)
{
    // Numbers at 5 px a character with 2 px padding on each side: a text field is 150 + 4 = 154,
    // and size=5 gives 50 + 4 = 54. Buttons are text + 16 + 4, so "Go" is 30 and an empty colour
    // button 20. Submit has 3 px padding, giving 30 + 16 + 6 = 52 wide and 12 + 6 = 18 high.
    CheckBox(GetParam());
}

// 10px text: a character is 5 wide; inputs, selects and text areas have
// 2px of padding left and right.
const TBoxCase kBoxCases[] = {
    Case("TextField150Wide", u"<input id=a>", u"a", 0, 0, 154, 12),
    Case("PasswordLikeText", u"<input id=a type=password value=x>", u"a", 0, 0, 154, 12),
    Case("EmailLikeText", u"<input id=a type=email>", u"a", 0, 0, 154, 12),
    Case("DateLikeText", u"<input id=a type=date>", u"a", 0, 0, 154, 12),
    Case("UnknownTypeIsText", u"<input id=a type=bogus>", u"a", 0, 0, 154, 12),
    Case("SizeInEm", u"<input id=a size=5>", u"a", 0, 0, 54, 12),
    Case("CheckBox12By14", u"<input id=a type=checkbox>", u"a", 0, 0, 16, 14),
    Case("CheckAlias", u"<input id=a type=check>", u"a", 0, 0, 16, 14),
    Case("CheckedMakesACheckBox", u"<input id=a checked>", u"a", 0, 0, 16, 14),
    Case("Radio12By14", u"<input id=a type=radio>", u"a", 0, 0, 16, 14),
    // "Submit": 30 wide + 16, and the submit's 3px padding all round
    Case("SubmitShowsSubmit", u"<input id=a type=submit>", u"a", 0, 0, 52, 18),
    Case("ResetShowsReset", u"<input id=a type=reset>", u"a", 0, 0, 45, 12),
    Case("ButtonShowsItsValue", u"<input id=a type=button value=Go>", u"a", 0, 0, 30, 12),
    Case("SubmitWithValue", u"<input id=a type=submit value=Send>", u"a", 0, 0, 42, 18),
    Case("ColorIsAButton", u"<input id=a type=color>", u"a", 0, 0, 20, 12),
    // a drop-down as wide as its widest option, a text line high
    Case("SelectWithoutSize", u"<select id=a><option>a<option>longer</select>", u"a", 0, 0, 34, 14),
    Case("OptionsInGroups", u"<select id=a><optgroup><option>abcdefgh</optgroup></select>", u"a", 0, 0, 44, 14),
    // a list: (10 + 4) a row
    Case("SelectWithSize", u"<select id=a size=3><option>a<option>b</select>", u"a", 0, 0, 9, 44),
    Case("SelectSizeOne", u"<select id=a size=1><option>abc</select>", u"a", 0, 0, 19, 16),
    // half the font size a column, the font size a row, 2 for the frame
    Case("TextAreaFromColsAndRows", u"<textarea id=a cols=10 rows=3></textarea>", u"a", 0, 0, 54, 32),
    Case("TextAreaDefaults", u"<textarea id=a>text</textarea>", u"a", 0, 0, 104, 22),
    Case("TextAreaBadNumbers", u"<textarea id=a cols=x rows=0></textarea>", u"a", 0, 0, 104, 22),
    Case("CssWidthWins", u"<input id=a style='width:40px'>", u"a", 0, 0, 44, 12),
    Case("HiddenTakesNoRoom", u"<input id=a type=hidden><input id=b>", u"b", 0, 0, 154, 12),
};

// A check box sits a tenth of its height below the baseline, inside the
// text's descent: the line is 0.9 x 14 above the baseline and the text's 2
// below it (a box on the baseline would make it 14 + 2).
TEST(FormBoxesInLine, CheckBoxDescendsATenthBelowTheBaseline)
{
    auto doc = LayoutPage(u"<div id=d>a<input type=checkbox>b</div>");
    // 0.9 × 14 = 12.6 above the baseline plus the text's 2 below gives 14.6.
    EXPECT_NEAR(BoxOf(*doc, u"d").Height(), 14.6, 0.01);
}

// The tops of the text records, in order (one font: equal tops, one baseline).
std::vector<std::string> TextTops(const std::string& Records)
{
    // Reads the records one line at a time and splits each line into words.
    std::vector<std::string> tops;
    std::istringstream in(Records);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, left, top;
        // Keeps the third word, the top, of each line whose first word is "text". Lines of other
        // kinds, or with fewer than three words, are skipped.
        if (words >> kind >> left >> top && kind == "text")
            tops.push_back(top);
    }
    // The tops stay strings, so they compare exactly as the records print them.
    return tops;
}

struct TBaselineCase {
    std::string Name;
    std::u16string Html; // text, a control showing text, text
    // Compared with the printed top of each of the three text records, for example "1.88".
    std::string Top;     // where all three texts start
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& os, const TBaselineCase& c) { return os << c.Name; }

class FormBaselines : public testing::TestWithParam<TBaselineCase> {};

// The text a field, a drop-down or a list's first row shows stands on the
// line's baseline with the text around it, whatever its border and padding.
TEST_P(FormBaselines, ControlTextSharesTheLineBaseline)
{
    std::string records = PaintedRecords(GetParam().Html);
    // Expects exactly three text records, all at the same top, and prints the records on failure.
    EXPECT_EQ(TextTops(records), std::vector<std::string>(3, GetParam().Top)) << records;
}

const TBaselineCase kBaselineCases[] = {
    // the value 1.88 below the field's top; a box on its bottom would put it 4.12 above the text
    {"TextField", u"a<input value=v>b", "1.88"},
    {"PaddedBorderedField", u"a<input value=v style='border:3px solid;padding:4px 0'>b", "8.88"},
    {"Password", u"a<input type=password value=v>b", "1.88"},
    {"DropDown", u"a<select><option>v</select>b", "1.88"},
    {"PaddedDropDown", u"a<select style='padding-top:6px'><option>v</select>b", "7.88"},
    {"ListFirstRow", u"a<select size=3><option>v</select>b", "2"},
};

// Names each baseline case from its index and its Name.
INSTANTIATE_TEST_SUITE_P(Forms, FormBaselines, testing::ValuesIn(kBaselineCases),
    [](const testing::TestParamInfo<TBaselineCase>& i) { return CaseName(i.index, i.param.Name); });

// The line holds the field (9.88 above the baseline, 2.12 below) and the
// text's 8 and 2: 12 high, not the 14 of a field on the baseline.
TEST(FormBoxesInLine, TextFieldLineIsAsHighAsTheField)
{
    auto doc = LayoutPage(u"<div id=d>a<input>b</div>");
    // The field rises 9.88 above the baseline against the text's 8 and drops 2.12 below it against
    // the text's 2, so the line is 9.88 + 2.12 = 12.
    EXPECT_NEAR(BoxOf(*doc, u"d").Height(), 12, 0.01);
}

// Further numbers: a drop-down is as wide as its widest option plus 4, so "longer" gives 34, and
// 14 high. A list of size 3 is 5 + 4 = 9 wide and 3 × 14 + 2 = 44 high. A text area is cols × 5 +
// 4 wide and rows × 10 + 2 high. Bad numbers fall back to 20 by 2, which gives 104 by 22. A CSS
// width of 40 still adds the padding, giving 44.
INSTANTIATE_TEST_SUITE_P(Forms, FormBoxes, testing::ValuesIn(kBoxCases),
    [](const testing::TestParamInfo<TBoxCase>& i) { return BoxCaseName(i.index, i.param); });

// --- Painting ---

struct TFormPaintCase {
    std::string Name;
    std::u16string Html;
    // The full expected record text, one line per drawing call.
    std::string Records;
};

std::ostream& operator<<(std::ostream& os, const TFormPaintCase& c) { return os << c.Name; }

class FormPainting : public testing::TestWithParam<TFormPaintCase> {};

TEST_P(FormPainting, DrawsTheFaceOrTheValue)
{
    // The whole text must match, so any extra, missing or reordered call fails.
    EXPECT_EQ(PaintedRecords(GetParam().Html), GetParam().Records);
}

// A disabled box strokes with another pen. A tick adds two lines and a checked radio adds a filled
// ellipse. With appearance:none a radio paints only its background. An empty required field gets a
// fill behind its frame. Values are clipped to the content box, from 2 to 154. A list fills the
// selected row behind its text, rows are 14 apart, and the cut third row is still drawn inside the
// clip.
const TFormPaintCase kPaintCases[] = {
    {"CheckBoxUnchecked", u"<input type=checkbox>", "stroke rect 3 2 10 10 pen FF000000 1\n"},
    {"CheckBoxChecked", u"<input type=checkbox checked>",
        "stroke rect 3 2 10 10 pen FF000000 1\n"
        "line 6 5 8 8 pen FF000000 2\n"
        "line 8 8 13 4 pen FF000000 2\n"},
    {"DisabledCheckBoxGrey", u"<input type=checkbox disabled>", "stroke rect 3 2 10 10 pen FFAAAAAA 1\n"},
    {"RadioChecked", u"<input type=radio checked>",
        "stroke ellipse 2 1 9 9 pen FF000000 1\n"
        "fill ellipse 5 4 3 3 brush FF000000\n"},
    {"StyledRadioPaintsAsABox", u"<input type=radio style='appearance:none;background:red'>",
        "fill rect 0 0 16 14 brush FFFF0000\n"},
    {"SubmitButtonFaceAndCentredText", u"<input type=submit>",
        "fill roundrect 0 0 52 18 5 5 gradient 0 0 0 18 180 @0 FFEEEEEE @.5 FFEEEEEE @.5 FFDDDDDD @1 FFDDDDDD\n"
        "stroke roundrect 0 0 52 18 5 5 pen FF909090 1\n"
        "text 11 4 41 14 \"Submit\" font Arial 10 FF000000\n"},
    {"BorderedButtonHasNoFace", u"<input type=button value=Go style='border:1px solid red'>",
        "fill rect 0 -1 32 1 brush FFFF0000\n"
        "fill rect 31 0 1 14 brush FFFF0000\n"
        "fill rect 0 14 32 1 brush FFFF0000\n"
        "fill rect 0 0 1 14 brush FFFF0000\n"
        "text 11 2 21 12 \"Go\" font Arial 10 FF000000\n"},
    {"TextValueInAGreyFrame", u"<input value=hello>",
        "stroke rect 0 0 154 12 pen FF808080 1\n"
        "save\n"
        "clip 2 0 152 12\n"
        "text 2 1.88 152 11.88 \"hello\" font Arial 10 FF000000\n"
        "restore\n"},
    {"PasswordPaintedAsBullets", u"<input type=password value=abc>",
        "stroke rect 0 0 154 12 pen FF808080 1\n"
        "save\n"
        "clip 2 0 152 12\n"
        "text 2 1.88 152 11.88 \"\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\" font Arial 10 FF000000\n"
        "restore\n"},
    {"RequiredEmptyFieldIsInvalid", u"<input required>",
        "fill rect 0 0 154 12 brush FFFFE0E0\n"
        "stroke rect 0 0 154 12 pen FF808080 1\n"},
    {"RequiredFilledFieldIsValid", u"<input required value=x>",
        "stroke rect 0 0 154 12 pen FF808080 1\n"
        "save\n"
        "clip 2 0 152 12\n"
        "text 2 1.88 152 11.88 \"x\" font Arial 10 FF000000\n"
        "restore\n"},
    {"SelectShowsTheLastSelectedOption", u"<select><option>a<option selected>bb<option selected value=v>cc</select>",
        "stroke rect 0 0 14 14 pen FF808080 1\n"
        "save\n"
        "clip 2 0 12 14\n"
        "text 2 1.88 12 11.88 \"cc\" font Arial 10 FF000000\n"
        "restore\n"},
    {"ListShowsItsRowsAndTheSelectedOne", u"<select size=2><option>a<option selected>b<option>c</select>",
        "stroke rect 0 0 9 30 pen FF808080 1\n"
        "save\n"
        "clip 2 0 7 30\n"
        "text 2 2 7 12 \"a\" font Arial 10 FF000000\n"
        "fill rect 2 14 5 14 brush FFD0D0D0\n"
        "text 2 16 7 26 \"b\" font Arial 10 FF000000\n"
        // the row the box cuts, clipped
        "text 2 30 7 40 \"c\" font Arial 10 FF000000\n"
        "restore\n"},
    {"TextAreaOneLineARow", u"<textarea cols=4 rows=2>ab\ncd\nef</textarea>",
        "stroke rect 0 0 24 22 pen FF808080 1\n"
        "save\n"
        "clip 2 0 22 22\n"
        "text 2 1 22 11 \"ab\" font Arial 10 FF000000\n"
        "text 2 11 22 21 \"cd\" font Arial 10 FF000000\n"
        "text 2 21 22 31 \"ef\" font Arial 10 FF000000\n"
        "restore\n"},
    {"FieldSetBorderBrokenByTheLegend",
        u"<fieldset style='margin:0;padding:20px;border:1px solid red;border-radius:0'>"
        u"<legend style='transform:none;top:-5px;padding:0'>L</legend></fieldset>",
        "save\n"
        // the legend's box: 20px right of the padding edge, 5px above the border to 6 below it
        "clip path M-100 -100 L21 -100 L21 6 L26 6 L26 -100 L300 -100 L300 142 L-100 142 Z\n"
        "fill rect 0 0 200 1 brush FFFF0000\n"
        "fill rect 199 1 1 40 brush FFFF0000\n"
        "fill rect 0 41 200 1 brush FFFF0000\n"
        "fill rect 0 1 1 40 brush FFFF0000\n"
        "restore\n"
        "text 21 -4 26 6 \"L\" font Arial 10 FF000000\n"},
    {"CommentsPaintNothing", u"<!-- hidden --><input type=checkbox>", "stroke rect 3 2 10 10 pen FF000000 1\n"},
};

// Names each paint case from its index and its Name.
INSTANTIATE_TEST_SUITE_P(Forms, FormPainting, testing::ValuesIn(kPaintCases),
    [](const testing::TestParamInfo<TFormPaintCase>& i) { return CaseName(i.index, i.param.Name); });

// --- Mouse: check boxes, radio groups, labels ---

TElement* Press(THtDocument& Doc, UStringView Id)
{
    TElement* e = ById(Doc, Id);
    TRectF r = BoxOf(Doc, Id);
    // Uses the centre of the element's box, so the hit test lands on the element itself.
    float x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    // Calls OnMouseDown twice at the same point, first with true and then with false, as one full
    // click.
    Doc.OnMouseDown(x, y, true, ssLeft);
    Doc.OnMouseDown(x, y, false, ssLeft);
    return e;
}

bool Checked(THtDocument& Doc, UStringView Id)
{
    // Casts without a check, so only ids of input elements may be passed.
    return static_cast<TInputElement*>(ById(Doc, Id))->GetChecked();
}

TEST(FormMouse, CheckBoxTogglesAndKeepsItsAttribute)
{
    auto doc = LayoutPage(u"<input id=c type=checkbox>");
    Press(*doc, u"c");
    EXPECT_TRUE(Checked(*doc, u"c"));
    // Checking sets the attribute to "true", and GetValue reports the same. A second press removes
    // the attribute.
    EXPECT_EQ(ById(*doc, u"c")->GetAttribute(u"checked"), u"true");
    EXPECT_EQ(static_cast<TInputElement*>(ById(*doc, u"c"))->GetValue(), u"true");
    Press(*doc, u"c");
    EXPECT_FALSE(Checked(*doc, u"c"));
    EXPECT_FALSE(ById(*doc, u"c")->HasAttribute(u"checked"));
}

// An input made a check box by its checked attribute stays one unchecked.
TEST(FormMouse, CheckBoxByAttributeStaysACheckBox)
{
    auto doc = LayoutPage(u"<input id=c checked>");
    auto* box = static_cast<TInputElement*>(ById(*doc, u"c"));
    Press(*doc, u"c");
    EXPECT_EQ(box->InputType(), itCheck);
    // A press unchecks the box and GetValue reads "false", yet InputType is still itCheck, so the
    // next press checks it again.
    EXPECT_EQ(box->GetValue(), u"false");
    Press(*doc, u"c");
    EXPECT_EQ(box->GetValue(), u"true");
}

TEST(FormMouse, DisabledAndReadOnlyCheckBoxesStay)
{
    auto doc = LayoutPage(u"<input id=d type=checkbox disabled><input id=r type=checkbox readonly>");
    // Neither the disabled box nor the read-only box changes when pressed.
    Press(*doc, u"d");
    Press(*doc, u"r");
    EXPECT_FALSE(Checked(*doc, u"d"));
    EXPECT_FALSE(Checked(*doc, u"r"));
}

TEST(FormMouse, CheckingARadioUnchecksOthersOfItsNameOnly)
{
    auto doc = LayoutPage(u"<input id=a type=radio name=g checked><input id=b type=radio name=g>"
                          u"<input id=o type=radio name=other checked><input id=n type=radio checked>"
                          u"<input id=m type=radio>");
    // Pressing b unchecks a and removes its attribute, but o keeps its check because it is in
    // group "other".
    Press(*doc, u"b");
    EXPECT_FALSE(Checked(*doc, u"a"));
    EXPECT_FALSE(ById(*doc, u"a")->HasAttribute(u"checked"));
    EXPECT_TRUE(Checked(*doc, u"b"));
    EXPECT_TRUE(Checked(*doc, u"o"));
    // Radio buttons without a name are in no group.
    Press(*doc, u"m");
    EXPECT_TRUE(Checked(*doc, u"n"));
    EXPECT_TRUE(Checked(*doc, u"m"));
    // Pressing a checked radio button leaves it checked.
    Press(*doc, u"b");
    EXPECT_TRUE(Checked(*doc, u"b"));
}

TEST(FormMouse, ChangeEventsFireOnToggle)
{
    // Counts how often the handler runs.
    struct TCount : IHtEventHandler {
        int N = 0;
        void RunFunction(TElement*, UStringView) override { ++N; }
    };
    auto doc = LayoutPage(u"<input id=c type=checkbox>");
    auto count = std::make_shared<TCount>();
    ById(*doc, u"c")->AddEventListener(u"change", count);
    Press(*doc, u"c");
    // A single toggle fires exactly one change event.
    EXPECT_EQ(count->N, 1);
}

TEST(FormMouse, LabelsPassThePressToTheirControl)
{
    auto doc = LayoutPage(u"<label id=l1 for=c>for</label><input id=c type=checkbox><br>"
                          u"<label id=l2><b id=in>inside</b><input id=d type=checkbox></label><br>"
                          u"<label id=l3>nothing</label><br>"
                          u"<label id=l4 for=r>radio</label><input id=r type=radio name=g>");
    // l1 reaches c through for, and a press on the b inside l2 reaches d.
    Press(*doc, u"l1");
    EXPECT_TRUE(Checked(*doc, u"c"));
    Press(*doc, u"in");
    EXPECT_TRUE(Checked(*doc, u"d"));
    // A press on the control inside a label toggles it once.
    Press(*doc, u"d");
    EXPECT_FALSE(Checked(*doc, u"d"));
    // l3 has no control, so the press does nothing, and l4 checks radio r through for.
    Press(*doc, u"l3");
    Press(*doc, u"l4");
    EXPECT_TRUE(Checked(*doc, u"r"));
}

// --- Native controls through a factory ---

struct TFakeControl;

struct TFakeFactory : IHtControlFactory {
    // Live holds each control from its constructor until its destructor, so its size counts the
    // controls not yet freed.
    std::vector<TFakeControl*> Live;
    // A copy of each request passed to CreateControl, in the order the requests came.
    std::vector<THtControlRequest> Made;
    std::unique_ptr<IHtNativeControl> CreateControl(const THtControlRequest& Request, IHtControlOwner& Owner) override;
};

// Stores what the document sets so tests can read it back. Value and Selected start from the
// request's Text and SelectedIndex. It holds references, so the factory must outlive it.
struct TFakeControl : IHtNativeControl {
    TFakeFactory& Factory;
    IHtControlOwner& Owner;
    THtControlRequest Request;
    TRectF Bounds{};
    bool Shown = false, Focused = false;
    UString Value;
    int32_t Selected = -1;
    TFakeControl(TFakeFactory& F, IHtControlOwner& O, const THtControlRequest& S)
        : Factory(F), Owner(O), Request(S), Value(S.Text), Selected(S.SelectedIndex)
    {
        Factory.Live.push_back(this);
    }
    // Takes itself out of Live when the document frees it.
    ~TFakeControl() override { std::erase(Factory.Live, this); }
    void SetBounds(const TRectF& R) override { Bounds = R; }
    void SetVisible(bool V) override { Shown = V; }
    bool IsVisible() const override { return Shown; }
    UString Text() const override { return Value; }
    void SetText(UStringView T) override { Value = UString(T); }
    int32_t SelectedIndex() const override { return Selected; }
    void SetSelectedIndex(int32_t I) override { Selected = I; }
    void SetFocus() override { Focused = true; }
    void SetEnabled(bool) override {}
    // The document sizes fields from this, which is why the hosted field is 20 high.
    float PreferredHeight() const override { return 20; }
    // The user types (or chooses) and the host reports it.
    void Type(UStringView T)
    {
        Value = UString(T);
        // Tells the owning element that the control changed, so the element reads the control
        // back.
        Owner.ControlChanged();
    }
};

std::unique_ptr<IHtNativeControl> TFakeFactory::CreateControl(const THtControlRequest& Request, IHtControlOwner& Owner)
{
    // Records the request before building the control that registers itself in Live.
    Made.push_back(Request);
    return std::make_unique<TFakeControl>(*this, Owner, Request);
}

// A page on the recording kind (so that Draw paints without a device) with
// the factory installed.
std::unique_ptr<THtDocument> HostedPage(UStringView Html, std::shared_ptr<TFakeFactory> Factory)
{
    auto doc = std::make_unique<THtDocument>(&FixedMetricRecordingKind());
    // The factory is installed before the page is loaded, and the controls exist once Layout has
    // run.
    doc->NativeControls.SetFactory(Factory);
    doc->LoadHTML(UString(u"<!DOCTYPE html>") + UString(kBaseStyle) + UString(Html));
    doc->Layout(200, 600);
    return doc;
}

TFakeControl& ControlOf(THtDocument& Doc, UStringView Id)
{
    // Throws when the element is not an input element or has no control, so a test fails instead
    // of dereferencing null.
    auto* e = dynamic_cast<TBaseInputElement*>(ById(Doc, Id));
    if (!e || !e->Control())
        throw std::runtime_error("no control for " + ToUTF8(Id));
    return static_cast<TFakeControl&>(*e->Control());
}

// Paints the view of 200 x 100 device pixels with the page scrolled down by ScrollY.
void DrawPage(THtDocument& Doc, float ScrollY = 0)
{
    // The source and target are the same 200 by 100 view, and ScrollY is passed negated as the
    // vertical offset.
    Doc.Draw(nullptr, TRect{0, 0, 200, 100}, TRect{0, 0, 200, 100}, 0, -ScrollY);
}

TEST(NativeControls, MadeForTextDateSelectAndTextAreaOnly)
{
    auto factory = std::make_shared<TFakeFactory>();
    auto doc = HostedPage(u"<input id=t value=v placeholder=p maxlength=5 style='text-align:right'>"
                          u"<input id=d type=date value=2024-02-03><input type=checkbox><input type=submit>"
                          u"<select id=s><option>a<option selected>b</select>"
                          u"<select id=l size=2 multiple><option>a</select><textarea id=m>memo</textarea>",
        factory);
    // Only the text field, the date field, the drop-down, the list and the text area get controls.
    // The check box and the submit button do not.
    ASSERT_EQ(factory->Live.size(), 5u);
    EXPECT_EQ(ControlOf(*doc, u"t").Request.Kind, THtControlKind::Edit);
    EXPECT_EQ(ControlOf(*doc, u"t").Request.Text, u"v");
    EXPECT_EQ(ControlOf(*doc, u"t").Request.Placeholder, u"p");
    EXPECT_EQ(ControlOf(*doc, u"t").Request.MaxLength, 5);
    EXPECT_EQ(ControlOf(*doc, u"t").Request.Alignment, 2);
    EXPECT_EQ(ControlOf(*doc, u"d").Request.Kind, THtControlKind::DateEdit);
    EXPECT_EQ(ControlOf(*doc, u"d").Request.Text, u"2024-02-03");
    EXPECT_EQ(ControlOf(*doc, u"s").Request.Kind, THtControlKind::ComboBox);
    EXPECT_EQ(ControlOf(*doc, u"s").Request.Items, (std::vector<UString>{u"a", u"b"}));
    EXPECT_EQ(ControlOf(*doc, u"s").Request.SelectedIndex, 1);
    EXPECT_EQ(ControlOf(*doc, u"l").Request.Kind, THtControlKind::ListBox);
    EXPECT_TRUE(ControlOf(*doc, u"l").Request.Multiple);
    EXPECT_EQ(ControlOf(*doc, u"m").Request.Kind, THtControlKind::Memo);
    EXPECT_EQ(ControlOf(*doc, u"m").Request.Text, u"memo");
    // Created hidden; the control's height sizes the field.
    EXPECT_FALSE(ControlOf(*doc, u"t").Shown);
    // A control starts hidden until drawn, and its preferred height of 20 replaces the field's 12.
    EXPECT_NEAR(BoxOf(*doc, u"t").Height(), 20, 0.01);
}

TEST(NativeControls, NoneHeadlessNorInPagedOutput)
{
    auto factory = std::make_shared<TFakeFactory>();
    auto doc = std::make_unique<THtDocument>(&FixedMetricRecordingKind());
    doc->NativeControls.SetFactory(factory);
    doc->LoadHTML(UString(kBaseStyle) + u"<input value=paged>");
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    canvas->BeginScene(THtCanvasScene{});
    // Paging with the factory installed makes no control and paints the value as text on the page.
    GeneratePagesForPrint(*doc, *canvas);
    canvas->EndScene();
    EXPECT_TRUE(factory->Live.empty());
    std::string page = ToUTF8(static_cast<THtMetaCanvas&>(*canvas).MetaPage(0)->Meta.AsText());
    EXPECT_NE(page.find("\"paged\""), std::string::npos) << page;
    // Headless: no factory, no control.
    auto headless = LayoutPage(u"<input id=a><select id=s><option>x</select>");
    // LayoutPage installs no factory, so the elements have no control.
    EXPECT_EQ(static_cast<TBaseInputElement*>(ById(*headless, u"a"))->Control(), nullptr);
    EXPECT_EQ(static_cast<TBaseInputElement*>(ById(*headless, u"s"))->Control(), nullptr);
}

TEST(NativeControls, PlacedOverTheContentBoxAndMovedWithScrolling)
{
    auto factory = std::make_shared<TFakeFactory>();
    auto doc = HostedPage(u"<div style='height:30px'></div><input id=t>", factory);
    TFakeControl& c = ControlOf(*doc, u"t");
    DrawPage(*doc);
    EXPECT_TRUE(c.Shown);
    // The control covers the content box: 2 in from the padding, below the 30 px div, 150 wide,
    // and 20 high from the control's preferred height.
    EXPECT_EQ(PrintRect(c.Bounds), PrintRect(TRectF{2, 30, 152, 50}));
    // The page scrolled 10 down: the control moves up; zoomed, it scales.
    DrawPage(*doc, 10);
    EXPECT_EQ(PrintRect(c.Bounds), PrintRect(TRectF{2, 20, 152, 40}));
    doc->Zoom = 2;
    DrawPage(*doc, 10);
    // Zoom scales the scrolled position, so (30 - 10) × 2 = 40 and 152 × 2 = 304.
    EXPECT_EQ(PrintRect(c.Bounds), PrintRect(TRectF{4, 40, 304, 80}));
    // Scrolled out of view: not painted, so hidden; back in view, shown.
    doc->Zoom = 1;
    // A scroll of 200 moves the field, at 30 to 50, out of the 100 px view.
    DrawPage(*doc, 200);
    EXPECT_FALSE(c.Shown);
    DrawPage(*doc);
    EXPECT_TRUE(c.Shown);
}

TEST(NativeControls, FollowRelayoutHideWithTheElementAndAreFreedWithIt)
{
    auto factory = std::make_shared<TFakeFactory>();
    auto doc = HostedPage(u"<div id=top style='height:10px'></div><input id=t><textarea id=m></textarea>", factory);
    DrawPage(*doc);
    EXPECT_NEAR(ControlOf(*doc, u"t").Bounds.Top, 10, 0.01);
    ById(*doc, u"top")->SetSelfStyle(u"height:40px");
    // StylesChanged makes the next draw lay out again, so the control follows the field down from
    // 10 to 40.
    doc->StylesChanged = true;
    DrawPage(*doc);
    EXPECT_NEAR(ControlOf(*doc, u"t").Bounds.Top, 40, 0.01);
    ById(*doc, u"t")->SetSelfStyle(u"display:none");
    doc->StylesChanged = true;
    DrawPage(*doc);
    EXPECT_FALSE(ControlOf(*doc, u"t").Shown);
    // display:none hides the control but keeps it alive. Deleting the text area frees its control,
    // and resetting the document frees the rest.
    EXPECT_EQ(factory->Live.size(), 2u);
    TElement* memo = ById(*doc, u"m");
    memo->Parent()->DeleteChild(memo);
    EXPECT_EQ(factory->Live.size(), 1u);
    doc.reset();
    EXPECT_TRUE(factory->Live.empty());
}

TEST(NativeControls, TypingSetsTheValueTheAttributeAndFiresChange)
{
    struct TCount : IHtEventHandler {
        std::vector<UString> Values;
        // Records the element's value each time a change event runs.
        void RunFunction(TElement* E, UStringView) override
        {
            Values.push_back(static_cast<TBaseInputElement*>(E)->GetValue());
        }
    };
    auto factory = std::make_shared<TFakeFactory>();
    auto doc = HostedPage(u"<input id=t required><select id=s><option value=1>a<option value=2>b</select>"
                          u"<textarea id=m></textarea>",
        factory);
    auto changes = std::make_shared<TCount>();
    ById(*doc, u"t")->AddEventListener(u"change", changes);
    ById(*doc, u"s")->AddEventListener(u"change", changes);
    auto* field = static_cast<TInputElement*>(ById(*doc, u"t"));
    // A required field with no value is invalid until the user types.
    EXPECT_FALSE(field->IsValid());
    ControlOf(*doc, u"t").Type(u"typed");
    EXPECT_EQ(field->GetValue(), u"typed");
    EXPECT_EQ(field->GetAttribute(u"value"), u"typed");
    EXPECT_TRUE(field->IsValid());
    EXPECT_NE(doc->OuterHTML().find(u"value=\"typed\""), UString::npos);
    TFakeControl& select = ControlOf(*doc, u"s");
    // Sets the chosen row directly and then notifies the owner, as a host would. The change
    // reports the second option's value, "2".
    select.Selected = 1;
    select.Owner.ControlChanged();
    EXPECT_EQ(changes->Values, (std::vector<UString>{u"typed", u"2"}));
    ControlOf(*doc, u"m").Type(u"memo text");
    EXPECT_EQ(static_cast<TBaseInputElement*>(ById(*doc, u"m"))->GetValue(), u"memo text");
    // Setting the value from the page updates the control.
    field->SetValue(u"set");
    EXPECT_EQ(ControlOf(*doc, u"t").Value, u"set");
}

TEST(NativeControls, NewOptionsGiveANewList)
{
    auto factory = std::make_shared<TFakeFactory>();
    auto doc = HostedPage(u"<select id=s><option>a</select>", factory);
    // Replacing the options frees the old control at once. A new one with the new items and
    // selection is made at the next draw.
    ById(*doc, u"s")->SetInnerHTML(u"<option>x<option selected>y");
    EXPECT_TRUE(factory->Live.empty());
    DrawPage(*doc);
    ASSERT_EQ(factory->Live.size(), 1u);
    EXPECT_EQ(ControlOf(*doc, u"s").Request.Items, (std::vector<UString>{u"x", u"y"}));
    EXPECT_EQ(ControlOf(*doc, u"s").Request.SelectedIndex, 1);
}

TEST(NativeControls, LabelFocusesItsTextField)
{
    auto factory = std::make_shared<TFakeFactory>();
    auto doc = HostedPage(u"<label id=l for=t>name</label><input id=t>", factory);
    // Drawn once before the press, then a press on the label focuses the text field's control.
    DrawPage(*doc);
    Press(*doc, u"l");
    EXPECT_TRUE(ControlOf(*doc, u"t").Focused);
}

// --- Passwords ---

TEST(Passwords, ATypedPasswordNeverReachesMarkupSavedPagesSelectionOrPagedOutput)
{
    const UString secret = u"hunter2";
    auto factory = std::make_shared<TFakeFactory>();
    auto doc = HostedPage(u"<p>before</p><input id=p type=password><p>after</p>", factory);
    auto* field = static_cast<TInputElement*>(ById(*doc, u"p"));
    // The request marks the control as a password field.
    EXPECT_TRUE(ControlOf(*doc, u"p").Request.Password);
    ControlOf(*doc, u"p").Type(secret);
    EXPECT_EQ(field->GetValue(), secret);
    // Unlike a text field, the typed value is not written to a value attribute, so it stays out of
    // the markup.
    EXPECT_FALSE(field->HasAttribute(u"value"));
    EXPECT_EQ(doc->OuterHTML().find(secret), UString::npos);
    // A saved UTF-8 page leaves the typed value out as well.
    std::string saved = doc->SavetoStream(heUTF8);
    EXPECT_EQ(saved.find("hunter2"), std::string::npos) << saved;
    // Even with the whole page selected, neither the selected text nor the selected HTML holds the
    // value.
    doc->Selection().SelectAll();
    EXPECT_EQ(doc->GetSelectedText().find(secret), UString::npos);
    EXPECT_EQ(doc->GetSelectedHTML().find(secret), UString::npos);
    // Set from the page, the same.
    field->SetValue(u"other-secret");
    EXPECT_EQ(doc->OuterHTML().find(u"other-secret"), UString::npos);
    // Paged output paints bullets.
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    canvas->BeginScene(THtCanvasScene{});
    GeneratePagesForPrint(*doc, *canvas);
    canvas->EndScene();
    std::string page = ToUTF8(static_cast<THtMetaCanvas&>(*canvas).MetaPage(0)->Meta.AsText());
    EXPECT_EQ(page.find("other-secret"), std::string::npos) << page;
    std::string bullets;
    // One bullet for each of the 12 characters of "other-secret", the value painted in paged
    // output.
    for (int i = 0; i < 12; ++i)
        bullets += "\xE2\x80\xA2";
    EXPECT_NE(page.find("\"" + bullets + "\""), std::string::npos) << page;
}

} // namespace
