/*
 * Places a line's boxes horizontally in two ways: tab positions, and reordering for mixed writing
 * directions. NextTabStop works from the style alone. ReorderBidi classifies the line's in-flow
 * boxes by direction, resolves neutral boxes, gives each an embedding level, reverses runs level
 * by level, and then rewrites each box's Left from the first box's position. Nothing changes when
 * the line has no right-to-left box and the paragraph is left-to-right.
 */
#include "layout/line_order.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "css/css_value.h"

namespace qb {

float NextTabStop(const TBaseElementStyle& S, float X, float Following, float SpaceWidth)
{
    // The epsilon keeps a pen already at a stop from staying there. X = 100 with a stop at 100
    // moves on to the next stop.
    constexpr float kEpsilon = 0.01f;
    if (const TCSSValue* v = S.TabStops()) {
        const TCSSTokens& t = v->Value;
        for (size_t i = 0; i < t.size(); ++i) {
            // Only lengths and bare numbers are stops; a bare number is taken as pixels. A
            // following right or center keyword shifts the stop. For example, a right stop at 200
            // with 30 of following text puts the text at 170.
            if (t[i].CType != ctDimension && t[i].CType != ctNumber)
                continue;
            TMeasure m = MakeMeasure(t[i].AsFloat, t[i].CType == ctNumber ? muPX : t[i].MUnit);
            m.Style = &S;
            float stop = MeasureToPx(m);
            bool right = i + 1 < t.size() && t[i + 1].IsIdent(u"right");
            bool center = i + 1 < t.size() && t[i + 1].IsIdent(u"center");
            float at = right ? stop - Following : center ? stop - Following / 2 : stop;
            if (stop > X + kEpsilon)
                return std::max(X, at);
        }
    }
    float interval = 0;
    if (S.HasProp(cspTabInterval)) {
        TMeasure m = S.TabInterval();
        if (m.Given())
            interval = MeasureToPx(m);
    }
    // An interval of 1 or less cannot advance the pen, so eight spaces are used. If that is also 1
    // or less, the pen stays put.
    if (interval <= 1)
        interval = 8 * SpaceWidth;
    if (interval <= 1)
        return X;
    // The next multiple strictly past X: X = 30 with interval 16 gives floor(1.885) + 1 = 2, so
    // 32, and X = 32 gives 48.
    return (std::floor(X / interval + kEpsilon) + 1) * interval;
}

void ReorderBidi(THtLineBlock* First, THtLineBlock* Last, bool RTLParagraph)
{
    std::vector<THtLineBlock*> boxes;
    // Last is inclusive, and the scan also stops at the end of the chain.
    for (THtLineBlock* b = First;; b = b->NextBlock) {
        if (b->InFlow())
            boxes.push_back(b);
        if (b == Last || !b->NextBlock)
            break;
    }
    size_t n = boxes.size();
    if (n == 0)
        return;
    // Strong directions: 0 left-to-right, 1 right-to-left, -1 none; a
    // number takes the direction of the strong text before it.
    const int8_t para = RTLParagraph ? 1 : 0;
    std::vector<int8_t> dir(n, -1);
    bool anyRTL = RTLParagraph;
    int8_t before = para;
    for (size_t i = 0; i < n; ++i) {
        THtTextRunBidi c = boxes[i]->Bidi;
        // Only text boxes carry a left-to-right or number direction; a right-to-left mark counts
        // on any box. A number never becomes the "before" direction for later numbers.
        if (c == bdLTR && boxes[i]->IsText())
            dir[i] = 0;
        else if (c == bdRTL)
            dir[i] = 1;
        else if (c == bdWeakLRT && boxes[i]->IsText())
            dir[i] = before;
        if (dir[i] >= 0 && c != bdWeakLRT)
            before = dir[i];
        anyRTL = anyRTL || c == bdRTL;
    }
    if (!anyRTL)
        return;
    // Neutrals between two boxes of one direction take it, others the paragraph's.
    for (size_t i = 0; i < n;) {
        if (dir[i] >= 0) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && dir[j] < 0)
            ++j;
        int8_t left = i > 0 ? dir[i - 1] : para;
        int8_t right = j < n ? dir[j] : para;
        int8_t d = left == right ? left : para;
        for (size_t k = i; k < j; ++k)
            dir[k] = d;
        i = j;
    }
    // Embedding levels: right-to-left text is odd; left-to-right text and
    // numbers inside a right-to-left paragraph, and numbers after
    // right-to-left text in a left-to-right one, are even above it.
    std::vector<int8_t> level(n);
    for (size_t i = 0; i < n; ++i) {
        bool number = boxes[i]->Bidi == bdWeakLRT && boxes[i]->IsText();
        if (para == 0)
            level[i] = dir[i] == 1 ? (number ? 2 : 1) : 0;
        else
            level[i] = dir[i] == 1 && !number ? 1 : 2;
    }
    // Trailing blanks take the paragraph's level.
    for (size_t i = n; i-- > 0;) {
        if (!(boxes[i]->Has(trfCollapsible) || boxes[i]->Has(trfSpace) || boxes[i]->Has(trfHidden)))
            break;
        level[i] = para;
    }
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    int8_t top = *std::max_element(level.begin(), level.end());
    // From the highest level down to 1, each maximal run at that level or above is reversed. For a
    // right-to-left word followed by two numbers, at levels 1, 2, 2, the steps give 0, 2, 1 and
    // then 1, 2, 0, so the numbers keep their own order.
    for (int8_t l = top; l >= 1; --l) {
        for (size_t i = 0; i < n;) {
            if (level[order[i]] < l) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < n && level[order[j]] >= l)
                ++j;
            std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j));
            i = j;
        }
    }
    float x = boxes[0]->Left;
    for (size_t i : order) {
        THtLineBlock* b = boxes[i];
        b->Left = x;
        // Hidden boxes take a position but no width.
        if (!b->Has(trfHidden))
            x += b->LogicalWidth;
    }
}

} // namespace qb
