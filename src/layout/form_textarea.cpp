// TTextAreaElement: a memo sized from its cols and rows.

#include <algorithm>

#include "graphics/canvas.h"
#include "graphics/font.h"
#include "layout/document.h"
#include "layout/form_elements.h"

namespace qb {

namespace {

// A positive count attribute; Default when absent, zero or not a number.
int32_t CountAttribute(const THtNode& E, UStringView Name, int32_t Default)
{
    // The count is capped at 10000, and a zero or negative result also falls back to Default.
    int32_t n = LeadingCount(E.GetAttribute(Name), 10000);
    return n > 0 ? n : Default;
}

} // namespace

int32_t TTextAreaElement::TextCols() const
{
    return CountAttribute(*this, u"cols", 20);
}

int32_t TTextAreaElement::TextRows() const
{
    return CountAttribute(*this, u"rows", 2);
}

UString TTextAreaElement::GetValue() const
{
    // A live control is read first, then a value set by script or read back from the control, and
    // only then the element's text content.
    if (FControl)
        return FControl->Text();
    if (FValueSet)
        return FValue;
    return TextContent();
}

void TTextAreaElement::SetValue(UStringView Value)
{
    // The value is kept even when a control exists, so it survives the control being freed and
    // rebuilt.
    FValue = UString(Value);
    FValueSet = true;
    if (FControl && FControl->Text() != Value)
        FControl->SetText(Value);
    Changed();
}

void TTextAreaElement::ReadControl()
{
    FValue = FControl->Text();
    FValueSet = true;
}

THtControlRequest TTextAreaElement::ControlRequest() const
{
    THtControlRequest request = StyledRequest(THtControlKind::Memo);
    request.Text = GetValue();
    if (const TBaseElementStyle* s = Style())
        request.ScrollBars = s->OverflowY() != eoHidden;
    return request;
}

void TTextAreaElement::CalcBoxes(TFlow& Flow)
{
    EnsureControl();
    TBaseInputElement::CalcBoxes(Flow);
}

bool TTextAreaElement::GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const
{
    KeepRatio = false;
    // Half the font size a column, the font size a row, and the memo's frame.
    float font = FontPx();
    // With a 16 px font, the defaults of 20 cols and 2 rows give W = 160 and H = 34.
    W = font * float(TextCols()) * 0.5f;
    H = font * float(TextRows()) + 2;
    return true;
}

void TTextAreaElement::PaintContent(THtCanvas& Canvas, const TRectF& BorderBox, float Opacity)
{
    if (FControl && !Document->Paged) {
        PlaceControl(ContentOf(BorderBox));
        return;
    }
    PaintValueText(Canvas, BorderBox, u"", Opacity, true);
    THtFont* font = ElementFont();
    if (!font)
        return;
    // One line of text a row, cut at the box.
    TRectF c = ContentOf(BorderBox);
    THtTextStyle ts;
    ts.Color = Style()->TextColor();
    UString value = GetValue();
    Canvas.SaveState();
    Canvas.IntersectClip(c);
    float top = c.Top + 1;
    size_t start = 0;
    // The test uses start <= size so that an empty line after a final newline still counts. Blank
    // lines draw nothing but still move top down, and "a\r\nb" draws "a" and "b".
    while (start <= value.size() && top < c.Bottom) {
        size_t end = value.find(u'\n', start);
        if (end == UString::npos)
            end = value.size();
        UStringView line = UStringView(value).substr(start, end - start);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        if (!line.empty()) {
            font->SetColor(ts.Color);
            Canvas.DrawString(line, TRectF{c.Left, top, c.Right, top + font->Height()}, *font, ts);
        }
        top += font->Height();
        // Once end is the string's size, start goes past it and the loop ends.
        start = end + 1;
    }
    Canvas.RestoreState();
}

} // namespace qb
