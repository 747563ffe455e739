/*
 * Turns CSS declarations on SVG elements into the paint fields of TSVGElementStyle. ApplyProperty
 * lets the base style apply each value first, then reads the first token through TokenLength or
 * ReadPaint for the SVG properties. Inherit copies the paint group from an SVG parent's style, and
 * both Reset and Inherit clear the two cached opacities. FillOpacity and StrokeOpacity then read
 * those opacities on first use through GetNumberProp. SameAs adds a comparison of some SVG fields
 * to the base comparison, and SvgStyle casts an element's style.
 */
#include "layout/svg_style.h"

#include <algorithm>
#include <cmath>

#include "core/ascii_text.h"
#include "css/css_value.h"
#include "css/token_sequence.h"
#include "layout/element.h"

namespace qb {

namespace {

// The most dash entries kept: a longer list is a page's mistake, not a pattern.
constexpr size_t kMaxDashes = 64;

// A length in user units; false when the token is none.
bool TokenLength(const TCSSToken& T, float& V, bool& Percent)
{
    // Plain numbers are user units and percentages come back unscaled with Percent set. Dimensions
    // are converted at 96 per inch: 12pt gives 16, 2em gives 32 (a fixed 16 per em, whatever the
    // font), and 1in gives 96. Other units keep their number as it is, and a non-finite result
    // gives false.
    Percent = false;
    switch (T.CType) {
    case ctNumber:
        V = T.AsFloat;
        return std::isfinite(V);
    case ctPercentage:
        V = T.AsFloat;
        Percent = true;
        return std::isfinite(V);
    case ctDimension:
        V = T.AsFloat;
        switch (T.MUnit) {
        case muPt: V *= 4.f / 3; break;
        case muEM: V *= 16; break;
        case muMM: V *= 96 / 25.4f; break;
        case muCM: V *= 96 / 2.54f; break;
        case muIN: V *= 96; break;
        default: break;
        }
        return std::isfinite(V);
    default:
        return false;
    }
}

// A paint: none, a colour, currentColor or a url(#id) (which only fill keeps).
void ReadPaint(TCSSTokenSequence& TS, uint32_t& Color, UString* Url, uint32_t CurrentColor)
{
    // Only the token at TS.T is read. A url keeps the text from '#' on, with trailing ')', blanks
    // and quotes trimmed, so url(a.svg#g) gives "#g". A url without '#' gives an empty Url, and in
    // both url cases Color is left unchanged.
    const TCSSToken& t = *TS.T;
    if (t.CType == ctURI) {
        if (Url) {
            UStringView u = t.Name;
            size_t hash = u.find(u'#');
            *Url = hash == UStringView::npos ? UString() : UString(u.substr(hash));
            while (!Url->empty() && (Url->back() == u')' || Url->back() == u' ' || Url->back() == u'"' || Url->back() == u'\''))
                Url->pop_back();
        }
        return;
    }
    // A colour paint drops any url an earlier declaration left, so url(#g) followed by red paints
    // red.
    if (Url)
        Url->clear();
    if (t.IsIdent(u"none") || t.IsIdent(u"transparent")) {
        Color = kSvgNone;
        return;
    }
    if (t.IsIdent(u"currentcolor")) {
        // The text colour is made opaque by setting the top byte.
        Color = CurrentColor | 0xFF000000u;
        return;
    }
    uint32_t c = 0;
    // When ReadColor fails, Color keeps its earlier value. A result of 0 becomes kSvgNone, because
    // 0 is reserved for "not given".
    if (ReadColor(TS, c))
        Color = c == 0 ? kSvgNone : c;
}

} // namespace

// These defaults leave fill as 0 (not given, which paints black), no stroke, an opaque black stop
// colour and a width of 1. The opacity caches are set to -1, which marks them as unread.
void TSVGElementStyle::ResetSvg()
{
    Fill = 0;
    Stroke = kSvgNone;
    StopColor = 0xFF000000;
    FillUrl.clear();
    StrokeUrl.clear();
    ClipPathId.clear();
    StopOpacity = 1;
    StrokeWidthValue = 1;
    StrokeWidthPercent = false;
    StrokeDashOffset = 0;
    StrokeDashArray.clear();
    TextAnchor = taStart;
    FillRule = frNonZero;
    DominantBaseline = dbAuto;
    StrokeLineJoin = ljMiter;
    StrokeLineCap = lcFlat;
    ShapeRendering = srDefault;
    FFillOpacity = FStrokeOpacity = -1;
}

void TSVGElementStyle::Reset()
{
    TElementStyle::Reset();
    ResetSvg();
}

void TSVGElementStyle::ApplyProperty(const TCSSValue& Value, TCSSTokenSequence& TS)
{
    // The base style always applies first. The SVG part stops when there is no token, or when the
    // value is inherit, so an inherited value keeps whatever Inherit copied.
    TElementStyle::ApplyProperty(Value, TS);
    const TCSSToken* first = TS.T;
    if (!first || Value.Inherit)
        return;
    switch (Value.Id()) {
    case cspFill:
        ReadPaint(TS, Fill, &FillUrl, TextColor());
        break;
    case cspStroke:
        ReadPaint(TS, Stroke, &StrokeUrl, TextColor());
        break;
    case cspStopColor: {
        uint32_t c = StopColor;
        ReadPaint(TS, c, nullptr, TextColor());
        // For stop colours, none becomes 0 rather than kSvgNone.
        StopColor = c == kSvgNone ? 0 : c;
        break;
    }
    case cspStopOpacity:
        // 50% gives 0.5 and values are clamped to [0, 1]. Any other token type leaves the previous
        // value in place.
        if (first->CType == ctNumber || first->CType == ctPercentage)
            StopOpacity = std::clamp(first->CType == ctPercentage ? first->AsFloat / 100 : first->AsFloat, 0.f, 1.f);
        break;
    case cspStrokeWidth: {
        float v;
        bool percent;
        // A negative or unreadable width keeps the previous value.
        if (TokenLength(*first, v, percent) && v >= 0) {
            StrokeWidthValue = v;
            StrokeWidthPercent = percent;
        }
        break;
    }
    case cspStrokeDashoffset: {
        float v;
        bool percent;
        if (TokenLength(*first, v, percent))
            StrokeDashOffset = v;
        break;
    }
    case cspStrokeDasharray: {
        StrokeDashArray.clear();
        if (first->IsIdent(u"none"))
            break;
        // Every token of the value is walked, and tokens that are not lengths (such as commas) are
        // skipped. Negative entries become 0, and entries past kMaxDashes are dropped.
        for (const TCSSToken& t : Value.Value) {
            float v;
            bool percent;
            if (TokenLength(t, v, percent) && StrokeDashArray.size() < kMaxDashes)
                StrokeDashArray.push_back(std::max(0.f, v));
        }
        // An odd list repeats; all zeros draw a solid line.
        if (StrokeDashArray.size() % 2 == 1) {
            // The list is doubled, so [5, 2, 3] becomes [5, 2, 3, 5, 2, 3].
            size_t n = StrokeDashArray.size();
            for (size_t i = 0; i < n; ++i)
                StrokeDashArray.push_back(StrokeDashArray[i]);
        }
        if (std::all_of(StrokeDashArray.begin(), StrokeDashArray.end(), [](float d) { return d <= 0; }))
            StrokeDashArray.clear();
        break;
    }
    case cspStrokeLinejoin:
        // Unknown keywords fall back to miter here, and to flat and nonzero below; text-anchor and
        // dominant-baseline keep their previous value instead.
        StrokeLineJoin = first->IsIdent(u"bevel") ? ljBevel : first->IsIdent(u"round") ? ljRound : ljMiter;
        break;
    case cspStrokeLinecap:
        StrokeLineCap = first->IsIdent(u"square") ? lcSquare : first->IsIdent(u"round") ? lcRound : lcFlat;
        break;
    case cspFillRule:
        FillRule = first->IsIdent(u"evenodd") ? frEvenOdd : frNonZero;
        break;
    case cspShapeRendering:
        ShapeRendering = first->IsIdent(u"crispedges") ? srCrispEdges : srDefault;
        break;
    case cspTextAnchor:
        if (first->IsIdent(u"end"))
            TextAnchor = taEnd;
        else if (first->IsIdent(u"middle"))
            TextAnchor = taMiddle;
        else if (first->IsIdent(u"start"))
            TextAnchor = taStart;
        break;
    case cspDominantBaseline:
        if (first->IsIdent(u"alphabetic"))
            DominantBaseline = dbAlphabetic;
        else if (first->IsIdent(u"central"))
            DominantBaseline = dbCentral;
        else if (first->IsIdent(u"middle"))
            DominantBaseline = dbMiddle;
        else if (first->IsIdent(u"auto"))
            DominantBaseline = dbAuto;
        break;
    case cspClipPath:
        if (first->CType == ctURI) {
            UString url;
            uint32_t unused = 0;
            // This reuses ReadPaint's url extraction, then drops the '#', so url(#c1) gives "c1".
            // Any non-url value clears the clip.
            ReadPaint(TS, unused, &url, 0);
            ClipPathId = url.empty() ? UString() : url.substr(1);
        } else {
            ClipPathId.clear();
        }
        break;
    default:
        break;
    }
}

void TSVGElementStyle::Inherit(const TBaseElementStyle* s)
{
    TElementStyle::Inherit(s);
    // The opacity caches are cleared even for a parent that is not SVG.
    FFillOpacity = FStrokeOpacity = -1;
    auto* p = dynamic_cast<const TSVGElementStyle*>(s);
    // With a parent whose style is not SVG, the SVG fields keep their current values.
    if (!p)
        return;
    // The paint properties pass down the tree; clip paths, stops and
    // opacity belong to the element.
    Fill = p->Fill;
    FillUrl = p->FillUrl;
    StrokeUrl = p->StrokeUrl;
    FillRule = p->FillRule;
    Stroke = p->Stroke;
    StrokeWidthValue = p->StrokeWidthValue;
    StrokeWidthPercent = p->StrokeWidthPercent;
    StrokeLineJoin = p->StrokeLineJoin;
    StrokeLineCap = p->StrokeLineCap;
    TextAnchor = p->TextAnchor;
    DominantBaseline = p->DominantBaseline;
    StrokeDashOffset = p->StrokeDashOffset;
    StrokeDashArray = p->StrokeDashArray;
    ShapeRendering = p->ShapeRendering;
}

bool TSVGElementStyle::SameAs(const TBaseElementStyle& Style, bool Force) const
{
    if (!TElementStyle::SameAs(Style, Force))
        return false;
    auto* o = dynamic_cast<const TSVGElementStyle*>(&Style);
    // When Force is set, or the other style is not SVG, the base comparison alone decides.
    if (!o || Force)
        return true;
    // Only fill, stroke, their urls, the stroke width value and the opacities are compared.
    // Comparing the opacities may also fill both styles' caches.
    return Fill == o->Fill && Stroke == o->Stroke && FillUrl == o->FillUrl
        && StrokeUrl == o->StrokeUrl && StrokeWidthValue == o->StrokeWidthValue
        && FillOpacity() == o->FillOpacity() && StrokeOpacity() == o->StrokeOpacity();
}

namespace {

float ReadOpacity(const TBaseElementStyle& S, TCSSProperty Prop)
{
    float v = 1;
    // A failed read and a non-finite value both give 1; anything else is clamped to [0, 1].
    if (!S.GetNumberProp(Prop, v, true, false))
        v = 1;
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1;
}

} // namespace

float TSVGElementStyle::FillOpacity() const
{
    // A negative value means unread. Since ReadOpacity returns a value in [0, 1], the property is
    // read once until Reset or Inherit clears the cache.
    if (FFillOpacity < 0)
        FFillOpacity = ReadOpacity(*this, cspFillOpacity);
    return FFillOpacity;
}

float TSVGElementStyle::StrokeOpacity() const
{
    if (FStrokeOpacity < 0)
        FStrokeOpacity = ReadOpacity(*this, cspStrokeOpacity);
    return FStrokeOpacity;
}

float TSVGElementStyle::StrokeWidth(float Reference) const
{
    // 10% with a Reference of 200 gives 20. With the default Reference of 100, a percentage reads
    // as its own number.
    return StrokeWidthPercent ? StrokeWidthValue * Reference / 100 : StrokeWidthValue;
}

const TSVGElementStyle* SvgStyle(const TElement& E)
{
    // Gives null when the element has no style or its style is not an SVG style.
    return dynamic_cast<const TSVGElementStyle*>(E.Style());
}

} // namespace qb
