// TSelectElement: a drop-down without a size attribute, a list with one.

#include <algorithm>
#include <cmath>

#include "core/ascii_text.h"
#include "graphics/canvas.h"
#include "graphics/font.h"
#include "layout/document.h"
#include "layout/form_elements.h"
#include "markup/tag_id.h"
#include "markup/tree_walk.h"

namespace qb {

namespace {

// The text of Node's own text children.
UString OwnText(const THtNode& Node)
{
    // Appends the content of each direct child whose tag is empty, so text inside nested elements
    // is left out: for "A<b>B</b>C" the result is "AC".
    UString text;
    for (int32_t i = 0; i < Node.Count(); ++i)
        if (Node.ChildNodes(i)->Tag().empty())
            text += Node.ChildNodes(i)->Content();
    return text;
}

// Options are found inside option groups and inside other options too (an
// option's end tag is implied by the next one, which the tree may nest).
void CollectOptions(const THtNode& Select, std::vector<TSelectElement::TOption>& Out)
{
    // The visitor's result decides whether a node's children are visited: the select itself,
    // options and option groups are entered, and any other element is not, so an option placed
    // inside such an element is not collected.
    WalkTree(const_cast<THtNode*>(&Select), [&](THtNode* n) {
        if (n == &Select)
            return true;
        if (n->TagId() == THtTagId::Option) {
            // The value falls back to the trimmed text only when there is no value attribute;
            // value="" stays empty.
            UString text(TrimBlanks(OwnText(*n)));
            UString value = n->HasAttribute(u"value") ? n->GetAttribute(u"value") : text;
            Out.push_back(TSelectElement::TOption{std::move(value), std::move(text), n});
        }
        return n->TagId() == THtTagId::Option || n->TagId() == THtTagId::OptGroup;
    }, [](THtNode*) {});
}

} // namespace

// Each call walks the tree again, so the methods below take one copy and index into it rather than
// calling this repeatedly.
std::vector<TSelectElement::TOption> TSelectElement::Options() const
{
    std::vector<TOption> list;
    CollectOptions(*this, list);
    return list;
}

int32_t TSelectElement::VisibleRows() const
{
    // The size attribute is read as a leading count capped at 1000; a missing, zero or non-numeric
    // size still gives one row.
    int32_t n = LeadingCount(GetAttribute(u"size"), 1000);
    return std::max(n, 1);
}

int32_t TSelectElement::SelectedIndex() const
{
    std::vector<TOption> options = Options();
    int32_t count = int32_t(options.size());
    // -2 means no choice has been made since the options were last set, so the markup decides; any
    // other stored value is an explicit choice, and one past the current option count reads as -1
    // (nothing selected).
    if (FSelectedIndex != -2)
        return FSelectedIndex < count ? FSelectedIndex : -1;
    // The last option marked selected; a drop-down shows its first otherwise.
    int32_t index = -1;
    // The loop keeps overwriting, so when options 1 and 3 are both marked selected, 3 wins.
    for (int32_t i = 0; i < count; ++i)
        if (options[size_t(i)].Node->HasAttribute(u"selected"))
            index = i;
    // Only a drop-down falls back to its first option; a list with nothing marked reports -1.
    if (index < 0 && IsComboBox() && count > 0)
        index = 0;
    return index;
}

void TSelectElement::SetSelectedIndex(int32_t Index)
{
    int32_t count = int32_t(Options().size());
    // Any out-of-range index, including -2, is stored as -1, so after this call the selected
    // attributes in the markup no longer count.
    FSelectedIndex = Index >= 0 && Index < count ? Index : -1;
    // The control is told only when its index differs.
    if (FControl && FControl->SelectedIndex() != FSelectedIndex)
        FControl->SetSelectedIndex(FSelectedIndex);
    Changed();
}

UString TSelectElement::GetValue() const
{
    std::vector<TOption> options = Options();
    int32_t i = SelectedIndex();
    return i >= 0 && size_t(i) < options.size() ? options[size_t(i)].Value : UString();
}

// The first option with an equal value is chosen; when no value matches, the selection is left
// unchanged.
void TSelectElement::SetValue(UStringView Value)
{
    std::vector<TOption> options = Options();
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i].Value == Value) {
            SetSelectedIndex(int32_t(i));
            return;
        }
}

UString TSelectElement::GetDisplayValue() const
{
    std::vector<TOption> options = Options();
    int32_t i = SelectedIndex();
    return i >= 0 && size_t(i) < options.size() ? options[size_t(i)].Text : UString();
}

float TSelectElement::MaxTextWidth() const
{
    THtFont* font = ElementFont();
    if (!font)
        return 0;
    float w = 0;
    for (const TOption& o : Options())
        w = std::max(w, Document->CanvasKind().MeasureString(o.Text, *font, THtTextStyle{}, 1));
    return std::ceil(w);
}

THtControlRequest TSelectElement::ControlRequest() const
{
    THtControlRequest request = StyledRequest(IsComboBox() ? THtControlKind::ComboBox : THtControlKind::ListBox);
    // Multiple selection is passed on only for a list, never for a drop-down.
    request.Multiple = !IsComboBox() && HasAttribute(u"multiple");
    for (const TOption& o : Options())
        request.Items.push_back(o.Text);
    request.SelectedIndex = SelectedIndex();
    return request;
}

void TSelectElement::ReadControl()
{
    int32_t count = int32_t(Options().size());
    int32_t i = FControl->SelectedIndex();
    // The control's index is clamped the same way as in SetSelectedIndex.
    FSelectedIndex = i >= 0 && i < count ? i : -1;
}

void TSelectElement::SetInnerHTML(UStringView s)
{
    TBaseInputElement::SetInnerHTML(s);
    // The new options need a fresh start: -2 lets their selected attributes apply again, and the
    // control, whose items are now stale, is freed and rebuilt on the next layout.
    FSelectedIndex = -2;
    FreeControl();
    StyleChanged(true);
    if (Document) {
        Document->StylesChanged = true;
        Document->NeedRecalc = true;
    }
}

void TSelectElement::CalcBoxes(TFlow& Flow)
{
    EnsureControl();
    TBaseInputElement::CalcBoxes(Flow);
    // A combo box's value is on the baseline, a list's first row.
    SetBoxBaseline(ValueBaseline() + (IsComboBox() ? 0 : 2 - ValueTextOffset(FontPx())));
}

bool TSelectElement::GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const
{
    KeepRatio = false;
    W = MaxTextWidth();
    float font = FontPx();
    // A list is at least its visible rows high.
    float rows = IsComboBox() ? font + 2 : (font + 4) * float(VisibleRows());
    // With a control, a list keeps at least its row height, while a drop-down takes the control's
    // height alone.
    H = (FControl ? std::max(ControlHeight(rows), IsComboBox() ? 0.f : rows) : rows) + 2;
    return true;
}

void TSelectElement::PaintContent(THtCanvas& Canvas, const TRectF& BorderBox, float Opacity)
{
    // On screen the native control is moved over the content box instead of painting; paged output
    // draws the text itself.
    if (FControl && !Document->Paged) {
        PlaceControl(ContentOf(BorderBox));
        return;
    }
    if (IsComboBox()) {
        PaintValueText(Canvas, BorderBox, GetDisplayValue(), Opacity, true);
        return;
    }
    // A list: its first rows, one a line, the selected one on a grey band.
    PaintValueText(Canvas, BorderBox, u"", Opacity, true);
    THtFont* font = ElementFont();
    if (!font)
        return;
    std::vector<TOption> options = Options();
    TRectF c = ContentOf(BorderBox);
    // The row height matches GetIntrinsicSize; the loop stops at the first row whose top is at or
    // past the bottom, so a box 60 high with 20 px rows draws rows 0, 1 and 2.
    float row = FontPx() + 4;
    int32_t selected = SelectedIndex();
    THtTextStyle ts;
    ts.Color = Style()->TextColor();
    Canvas.SaveState();
    Canvas.IntersectClip(c);
    for (int32_t i = 0; i < int32_t(options.size()) && c.Top + float(i) * row < c.Bottom; ++i) {
        TRectF r{c.Left, c.Top + float(i) * row, c.Right, c.Top + float(i + 1) * row};
        if (i == selected)
            Canvas.FillRectangle(Canvas.GetBrush(0xFFD0D0D0), r);
        float top = r.Top + 2;
        font->SetColor(ts.Color);
        Canvas.DrawString(options[size_t(i)].Text, TRectF{r.Left, top, r.Right, top + font->Height()}, *font, ts);
    }
    Canvas.RestoreState();
}

} // namespace qb
