/*
 * Works out a list item's number and where its marker goes. ListItemNumber counts the list-item
 * siblings before the item and adds the list's parsed start attribute. GetListMarker reads the
 * first line of the item's own flow, which must already be laid out, for its edge, top and ascent.
 * It then sizes either a fixed bullet square or the measured number text, kMarkerGap outside that
 * edge.
 */
#include "layout/list_marker.h"

#include <algorithm>

#include "layout/document.h"
#include "layout/text_element.h"

namespace qb {

namespace {

// The distance between the marker's end and the first line.
constexpr float kMarkerGap = 10;
// The side of each bullet's square.
constexpr float kBulletSize = 5;

// A whole number with an optional sign; Default when the text is none.
int32_t StartAttribute(const UString& Text, int32_t Default)
{
    // Leading spaces and tabs are skipped, then one sign. Digits are read up to the first
    // non-digit, so "12px" gives 12, and text with no digit gives Default.
    size_t i = 0;
    while (i < Text.size() && (Text[i] == u' ' || Text[i] == u'\t'))
        ++i;
    bool negative = i < Text.size() && Text[i] == u'-';
    if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+'))
        ++i;
    if (i >= Text.size() || Text[i] < u'0' || Text[i] > u'9')
        return Default;
    int64_t v = 0;
    for (; i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9'; ++i)
        v = std::min<int64_t>(v * 10 + (Text[i] - u'0'), 1000000000);
    return int32_t(negative ? -v : v);
}

} // namespace

int32_t ListItemNumber(const TElement& Item)
{
    int32_t n = 0;
    // Every earlier sibling displayed as a list item counts, whatever its tag. With start 5 and
    // two items before it, the item is number 7.
    for (const TElement* s = Item.Previous(); s; s = s->Previous())
        if (!s->IsText() && s->Style() && s->Style()->Display() == dsListItem)
            ++n;
    const TElement* list = Item.ElementParent();
    int32_t start = list ? StartAttribute(list->GetAttribute(u"start"), 1) : 1;
    return start + n;
}

bool GetListMarker(const TElement& Item, TListMarker& Marker)
{
    Marker = TListMarker{};
    const TBaseElementStyle* s = Item.Style();
    // Text, unstyled, detached and invisible elements have no marker.
    if (Item.IsText() || !s || s->Display() != dsListItem || !Item.Document || !Item.HasFlag(efVisible))
        return false;
    TListStyleType type = s->ListStyleType();
    if (type == lstNone)
        return false;
    THtFont& font = StyleFont(*Item.Document, *s);
    // The first line: its left edge, top and the ascent of its text.
    float left = 0, right = Item.InnerWidth, top = 0, ascent = 0, lineHeight = font.LineHeight;
    if (Item.SelfFlow && Item.SelfFlow->LineCount() > 0) {
        const TLineInfo& L = Item.SelfFlow->GetLine(0);
        top = L.Y;
        // A first line that is a block keeps the defaults: left 0, the item's inner width and the
        // font's line height.
        if (!L.IsBlock) {
            left = float(L.LeftOffset);
            right = left + float(L.Width);
            ascent = L.Leading;
            lineHeight = L.Height;
        }
    }
    bool rtl = s->CalculatedDirection() == cdRTL;
    float at = rtl ? right + kMarkerGap : left - kMarkerGap;
    if (type == lstCircle || type == lstDisk || type == lstSquare) {
        Marker.Kind = type == lstCircle ? lmkCircle : type == lstSquare ? lmkSquare : lmkDisc;
        // With fonts under 8 high, the bullet is centred in the line. Otherwise it sits 2.5 above
        // 0.7 of the ascent, using the font's ascent when the line has none.
        float y = font.Height() < 8 ? top + (lineHeight - kBulletSize) * 0.5f + 1
                                                           : top + 0.7f * (ascent > 0 ? ascent : font.Ascent) - 2.5f;
        float x = rtl ? at : at - kBulletSize;
        Marker.Rect = TRectF{x, y, x + kBulletSize, y + kBulletSize};
        return true;
    }
    Marker.Kind = lmkText;
    Marker.Text = TStyledHTMLNode::FormatCounter(type, ListItemNumber(Item)) + u".";
    float w = Item.Document->CanvasKind().MeasureString(Marker.Text, font, THtTextStyle{}, Item.Document->CanvasScale);
    // Without a line ascent, the baseline falls at 0.8 of the line height.
    Marker.Baseline = ascent > 0 ? top + ascent : top + 0.8f * lineHeight;
    float x = rtl ? at : at - w;
    // The text's box spans the font's full line box, measured from the baseline.
    Marker.Rect = TRectF{x, Marker.Baseline - font.Ascent, x + w, Marker.Baseline - font.Ascent + font.LineHeight};
    return true;
}

} // namespace qb
