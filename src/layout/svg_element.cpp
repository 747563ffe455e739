/*
 * Reads SVG attributes into what drawing needs: numbers, lengths and transform lists are parsed
 * here, each element's tag is mapped to a kind once and cached, and presentation attributes become
 * CSS declarations as they arrive. Shapes turn their geometry attributes into a path in user units
 * through BuildOutline. Path and points data are parsed once and kept until `d` or `points`
 * change. The outermost svg element is laid out as an HTML replaced element with an intrinsic
 * size, while nested svgs and all other SVG content skip layout. ViewMatrix and InnerViewport give
 * the painter the user-unit mapping and the size percentages refer to, and OwnerSvg and
 * IsSvgContent tell which elements belong to a drawing.
 */
#include "layout/svg_element.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "core/ascii_text.h"
#include "graphics/canvas_kind.h"
#include "graphics/image.h"
#include "graphics/path.h"
#include "layout/document.h"
#include "layout/svg_style.h"

namespace qb {

namespace {

// Pairs a tag with the kind it draws as; Kind() looks it up without regard to case.
struct TKindName {
    const char16_t* Tag;
    TSvgKind Kind;
};

// Tags with no entry here are skOther. Both `g` and `a` draw as groups, and `symbol` behaves like
// `defs`, drawn only through a use.
constexpr TKindName kKinds[] = {
    {u"g", skGroup}, {u"a", skGroup}, {u"defs", skDefs}, {u"symbol", skDefs}, {u"rect", skRect},
    {u"circle", skCircle}, {u"ellipse", skEllipse}, {u"line", skLine}, {u"path", skPath},
    {u"polyline", skPolyline}, {u"polygon", skPolygon}, {u"text", skText}, {u"tspan", skTSpan},
    {u"image", skImage}, {u"use", skUse}, {u"foreignobject", skForeignObject}, {u"svg", skSvg},
};

// Attributes that become the CSS declaration of the same name.
constexpr const char16_t* kPresentation[] = {u"display", u"fill", u"fill-opacity", u"fill-rule", u"font-size",
    u"font-weight", u"font-style", u"opacity", u"stroke", u"stroke-width", u"stroke-opacity", u"stop-color",
    u"stop-opacity", u"stroke-dasharray", u"stroke-dashoffset", u"stroke-linejoin", u"stroke-linecap",
    u"shape-rendering", u"text-anchor", u"dominant-baseline", u"clip-path", u"visibility", u"color"};

// A number at the start of Text (after blanks and commas); the position
// after it, or npos when there is none.
size_t ReadNumber(UStringView Text, size_t Pos, float& V)
{
    // Skips separators, so in "10, 20" a second read starts at the comma and still finds 20.
    while (Pos < Text.size() && (Text[Pos] == u' ' || Text[Pos] == u',' || Text[Pos] == u'\t' || Text[Pos] == u'\n'
               || Text[Pos] == u'\r'))
        ++Pos;
    // The number is copied as ASCII for strtod; at most 64 characters are taken, so a longer digit
    // string ends the read early.
    std::string s;
    size_t i = Pos;
    bool digits = false, dot = false, exp = false;
    if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+'))
        s += char(Text[i++]);
    for (; i < Text.size() && s.size() < 64; ++i) {
        char16_t c = Text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !dot && !exp) {
            dot = true;
        } else if ((c == u'e' || c == u'E') && digits && !exp && i + 1 < Text.size()
            && ((Text[i + 1] >= u'0' && Text[i + 1] <= u'9') || Text[i + 1] == u'-' || Text[i + 1] == u'+')) {
            // An exponent is taken only after a digit and when a digit or sign follows, so in
            // "2em" the e is left for the unit and SvgLength sees "em".
            exp = true;
            s += 'e';
            // Takes the exponent's first character (digit or sign) here; it is appended below like
            // any other.
            c = Text[++i];
        } else {
            break;
        }
        s += char(c);
    }
    // A lone sign or dot is no number: "-" and "." both give npos.
    if (!digits)
        return UStringView::npos;
    double d = std::strtod(s.c_str(), nullptr);
    // Non-finite or out-of-range values read as 0 instead of failing, so "1e20" gives 0 while the
    // position still moves past it.
    if (!std::isfinite(d) || std::fabs(d) > 1e9)
        d = 0;
    V = float(d);
    // i is the first character not taken: " 1.5e-3,x" ends at the comma after 3.
    return i;
}

} // namespace

bool IsSvgGradientTag(UStringView Tag)
{
    return AsciiSameText(Tag, u"lineargradient") || AsciiSameText(Tag, u"radialgradient");
}

float SvgLength(UStringView Text, float Reference, float Default)
{
    float v;
    size_t end = ReadNumber(Text, 0, v);
    if (end == UStringView::npos)
        return Default;
    // The unit must follow the number directly; only trailing blanks are trimmed, so "10 px" is
    // not a length and gives Default.
    UStringView unit = Text.substr(end);
    while (!unit.empty() && unit.back() == u' ')
        unit.remove_suffix(1);
    // No unit means user units, which count as pixels.
    if (unit.empty() || AsciiSameText(unit, u"px"))
        return v;
    // Example: "50%" with Reference 200 gives 100.
    if (unit == u"%")
        return v * Reference / 100;
    if (AsciiSameText(unit, u"pt"))
        return v * 4 / 3;
    if (AsciiSameText(unit, u"pc"))
        return v * 16;
    // em and rem use a fixed 16 px font and ex half of that; the element's own font size is not
    // consulted.
    if (AsciiSameText(unit, u"em") || AsciiSameText(unit, u"rem"))
        return v * 16;
    if (AsciiSameText(unit, u"ex"))
        return v * 8;
    // Example: "10mm" gives 10 * 96 / 25.4, about 37.8.
    if (AsciiSameText(unit, u"mm"))
        return v * 96 / 25.4f;
    if (AsciiSameText(unit, u"cm"))
        return v * 96 / 2.54f;
    if (AsciiSameText(unit, u"in"))
        return v * 96;
    // An unknown unit such as "vw" gives Default, like a missing number.
    return Default;
}

bool ParseSvgTransform(UStringView Text, THtMatrixData& M)
{
    // M starts as identity, so a list whose first function is invalid leaves identity and returns
    // false.
    M = THtMatrixData();
    bool any = false;
    size_t pos = 0;
    // Functions apply right to left: each one read goes after those before
    // it, so the matrix is the new one then what was read so far.
    for (int guard = 0; guard < 1000; ++guard) {
        // Functions may be separated by commas, blanks or any control character.
        while (pos < Text.size() && (Text[pos] <= u' ' || Text[pos] == u','))
            ++pos;
        size_t nameStart = pos;
        // The name is letters only; it is compared below without regard to case.
        while (pos < Text.size() && ((Text[pos] >= u'a' && Text[pos] <= u'z') || (Text[pos] >= u'A' && Text[pos] <= u'Z')))
            ++pos;
        UStringView name = Text.substr(nameStart, pos - nameStart);
        while (pos < Text.size() && Text[pos] <= u' ')
            ++pos;
        // A name without "(" ends the list; what was composed so far is kept.
        if (name.empty() || pos >= Text.size() || Text[pos] != u'(')
            break;
        ++pos;
        float a[6] = {};
        int n = 0;
        // At most six numbers are read; a seventh stays unread and makes the ")" check below fail.
        for (; n < 6; ++n) {
            size_t next = ReadNumber(Text, pos, a[n]);
            if (next == UStringView::npos)
                break;
            pos = next;
        }
        while (pos < Text.size() && Text[pos] <= u' ')
            ++pos;
        // A missing ")" ends the list and drops this function.
        if (pos >= Text.size() || Text[pos] != u')')
            break;
        ++pos;
        THtMatrixData f;
        if (AsciiSameText(name, u"translate") && n >= 1) {
            // A missing ty is 0; a missing sy equals sx, so "scale(2)" is uniform.
            f = TranslationMatrix(a[0], n >= 2 ? a[1] : 0);
        } else if (AsciiSameText(name, u"scale") && n >= 1) {
            f = ScalingMatrix(a[0], n >= 2 ? a[1] : a[0]);
        } else if (AsciiSameText(name, u"rotate") && n >= 1) {
            f = RotationMatrix(a[0]);
            // rotate(a, cx, cy) moves the centre to the origin, rotates and moves back; the left
            // factor of MultiplyMatrix applies first.
            if (n >= 3)
                f = MultiplyMatrix(MultiplyMatrix(TranslationMatrix(-a[1], -a[2]), f), TranslationMatrix(a[1], a[2]));
        } else if (AsciiSameText(name, u"skewx") && n >= 1) {
            // Skew angles are degrees: skewX(45) puts tan 45° = 1 in the third slot, so x gains y.
            f = MakeMatrix(1, 0, std::tan(a[0] * float(M_PI) / 180), 1, 0, 0);
        } else if (AsciiSameText(name, u"skewy") && n >= 1) {
            f = MakeMatrix(1, std::tan(a[0] * float(M_PI) / 180), 0, 1, 0, 0);
        } else if (AsciiSameText(name, u"matrix") && n == 6) {
            // matrix() needs all six values; fewer falls to the break below.
            f = MakeMatrix(a[0], a[1], a[2], a[3], a[4], a[5]);
        } else {
            // An unknown name, or one without enough arguments, stops parsing.
            break;
        }
        // Example: "translate(10) scale(2)" maps x to 2x + 10, the scale applying first.
        M = MultiplyMatrix(f, M);
        any = true;
    }
    return any;
}

// --- TSVGBaseElement ---

TSVGBaseElement::~TSVGBaseElement() = default;

THtNodeClass TSVGBaseElement::GetElementClass(UStringView ATag, THtNode* ARoot)
{
    (void)ARoot;
    // An empty tag goes to the ordinary layout class.
    if (ATag.empty())
        return GetLayoutElementClass(ATag);
    // An svg tag in any case becomes TSVGElement; every other tag becomes TSVGBaseElement, so
    // unknown tags still parse attributes and style as SVG.
    if (AsciiSameText(ATag, u"svg"))
        return TSVGElement::Class();
    return TSVGBaseElement::Class();
}

std::unique_ptr<TBaseElementStyle> TSVGBaseElement::CreateStyle()
{
    // Gives SVG elements the style type that holds their presentation values.
    return std::make_unique<TSVGElementStyle>();
}

TSvgKind TSVGBaseElement::Kind() const
{
    // The kind is found on the first call and cached in the mutable fields, so later calls skip
    // the table scan.
    if (!FKindKnown) {
        FKind = skOther;
        for (const TKindName& k : kKinds)
            if (AsciiSameText(Tag(), k.Tag)) {
                FKind = k.Kind;
                break;
            }
        FKindKnown = true;
    }
    return FKind;
}

void TSVGBaseElement::CalcBoxes(TFlow& Flow)
{
    (void)Flow;
    // SVG content takes no part in HTML flow; the owning svg draws it.
    SkipLayout();
}

void TSVGBaseElement::ParseAttribute(UStringView Param, UStringView Value)
{
    // The base class handles the attribute first; the SVG meanings below come on top of that.
    TElement::ParseAttribute(Param, Value);
    // Attribute names are matched exactly, case included.
    for (const char16_t* p : kPresentation)
        if (Param == p) {
            // An empty value adds no declaration, yet the attribute is still consumed here.
            if (!Value.empty())
                AddVirtualCSS2(Param, Value);
            return;
        }
    if (Param == u"font-family") {
        // The family is quoted so a name with spaces or commas stays one family name in the CSS
        // value.
        if (!Value.empty())
            AddVirtualCSS2(Param, u"'" + UString(Value) + u"'");
    } else if (Param == u"transform") {
        // A malformed list keeps the functions read before the fault; FHasTransform is false when
        // none was read.
        FHasTransform = ParseSvgTransform(Value, FTransform);
    } else if (Param == u"d" || Param == u"points") {
        // Drops the cached parse so the next BuildOutline parses the new data.
        FBasePath.reset();
    }
}

void TSVGBaseElement::RebuildPath()
{
    // Same effect as a `d` change: the next outline request parses again.
    FBasePath.reset();
}

bool TSVGBaseElement::BuildOutline(THtPath& Path, const TSvgViewport& VP) const
{
    // Each length is read against the viewport's width or height for percentages; an absent one
    // gives 0 unless a default is passed.
    auto len = [&](UStringView Name, float Ref, float Default = 0) { return SvgLength(GetAttribute(Name), Ref, Default); };
    // The percentage reference for a circle's radius: the viewport's normalised diagonal, e.g.
    // sqrt((300² + 150²) / 2) ≈ 237.2 for the default 300 x 150.
    float diag = std::sqrt((VP.Width * VP.Width + VP.Height * VP.Height) / 2);
    switch (Kind()) {
    case skRect: {
        float x = len(u"x", VP.Width), y = len(u"y", VP.Height);
        float w = len(u"width", VP.Width), h = len(u"height", VP.Height);
        // Zero, negative or NaN sizes draw nothing; the negated tests also catch NaN.
        if (!(w > 0) || !(h > 0))
            return false;
        bool hasRx = HasAttribute(u"rx"), hasRy = HasAttribute(u"ry");
        float rx = len(u"rx", VP.Width), ry = len(u"ry", VP.Height);
        // A missing radius takes the other's value; both are capped at half the side.
        if (!hasRy)
            ry = rx;
        if (!hasRx)
            rx = ry;
        // Example: rx="10" alone with width 15 and height 40 gives ry = 10, then rx = 7.5 and ry =
        // 10.
        rx = std::clamp(rx, 0.f, w / 2);
        ry = std::clamp(ry, 0.f, h / 2);
        // Corners are rounded only when both radii are positive; otherwise the plain rectangle is
        // added.
        if (rx > 0 && ry > 0) {
            // Clockwise from the top edge: each side, then the quarter arc of the next corner
            // inside a 2rx x 2ry box at that corner, starting at 270, 0, 90 and 180 degrees.
            Path.MoveTo(x + rx, y);
            Path.LineTo(x + w - rx, y);
            Path.AddArc(x + w - 2 * rx, y, 2 * rx, 2 * ry, 270, 90);
            Path.LineTo(x + w, y + h - ry);
            Path.AddArc(x + w - 2 * rx, y + h - 2 * ry, 2 * rx, 2 * ry, 0, 90);
            Path.LineTo(x + rx, y + h);
            Path.AddArc(x, y + h - 2 * ry, 2 * rx, 2 * ry, 90, 90);
            Path.LineTo(x, y + ry);
            Path.AddArc(x, y, 2 * rx, 2 * ry, 180, 90);
            Path.CloseFigure();
        } else {
            Path.AddRectangle(x, y, w, h);
            Path.CloseFigure();
        }
        return true;
    }
    case skCircle:
    case skEllipse: {
        float cx = len(u"cx", VP.Width), cy = len(u"cy", VP.Height), rx, ry;
        if (Kind() == skCircle) {
            // A circle's r percentage refers to the diagonal above.
            rx = ry = len(u"r", diag);
        } else {
            // -1 marks an absent or unreadable radius so that the other one can be copied.
            rx = len(u"rx", VP.Width, -1);
            ry = len(u"ry", VP.Height, -1);
            if (rx < 0)
                rx = ry;
            if (ry < 0)
                ry = rx;
        }
        if (!(rx > 0) || !(ry > 0))
            return false;
        // The ellipse is given by its bounding box.
        Path.AddEllipse(cx - rx, cy - ry, 2 * rx, 2 * ry);
        return true;
    }
    case skLine:
        // A line has no size check: a zero-length line still returns an outline.
        Path.MoveTo(len(u"x1", VP.Width), len(u"y1", VP.Height));
        Path.LineTo(len(u"x2", VP.Width), len(u"y2", VP.Height));
        return true;
    case skPath:
    case skPolyline:
    case skPolygon: {
        const THtPath* cached = FBasePath.get();
        // The cache is kept only while it has the same dynamic type as Path, so a different canvas
        // backend makes it parse again with its own path class.
        if (!cached || typeid(*cached) != typeid(Path)) {
            // BuildOutline is const but fills the cache, hence the cast.
            auto* self = const_cast<TSVGBaseElement*>(this);
            self->FBasePath = Path.NewEmpty();
            UString data;
            if (Kind() == skPath) {
                data = GetAttribute(u"d");
            } else if (HasAttribute(u"points")) {
                // Points become path data by a leading moveto: "0,0 10,10" reads as "M0,0 10,10",
                // where further pairs are implicit linetos; a polygon closes with z.
                data = u"M" + GetAttribute(u"points");
                if (Kind() == skPolygon)
                    data += u"z";
            }
            // A fault in the data ends the outline there: what was read
            // before it stays and is drawn.
            try {
                self->FBasePath->Parse(data);
            } catch (const std::exception&) {
            }
        }
        // Empty data, or data failing at its first command, gives no outline.
        if (FBasePath->Empty())
            return false;
        // The parsed path is appended, not handed over, so the cache stays for the next call.
        Path.AddPath(*FBasePath);
        return true;
    }
    default:
        return false;
    }
}

// --- TSVGElement ---

bool TSVGElement::IsNested() const
{
    // Nested when the parent is any SVG element, not only another svg.
    return dynamic_cast<const TSVGBaseElement*>(ElementParent()) != nullptr;
}

void TSVGElement::ParseAttribute(UStringView Param, UStringView Value)
{
    // viewBox takes four numbers separated by blanks or commas.
    if (Param == u"viewbox") {
        float v[4];
        size_t pos = 0;
        int n = 0;
        for (; n < 4; ++n) {
            size_t next = ReadNumber(Value, pos, v[n]);
            if (next == UStringView::npos)
                break;
            pos = next;
        }
        // A viewBox with a negative size is an error: none is used.
        HasViewBox = n == 4 && v[2] >= 0 && v[3] >= 0;
        // Stored as edges: "10 20 100 50" gives left 10, top 20, right 110, bottom 70.
        if (HasViewBox)
            ViewBox = TRectF{v[0], v[1], v[0] + v[2], v[1] + v[3]};
        // Flags the style as changed, since the viewBox feeds GetIntrinsicSize and ViewMatrix.
        StyleChanged(true);
        return;
    }
    if (Param == u"preserveaspectratio") {
        // Matched by substring without regard to case: "xMaxYMin slice" sets AlignX 2, AlignY 0
        // and Slice; an axis with no keyword stays mid.
        UString s = AsciiLower(Value);
        AlignX = AlignY = 1;
        Slice = s.find(u"slice") != UString::npos;
        if (s.find(u"none") != UString::npos) {
            // none overrides any alignment keyword and stretches each axis on its own.
            AlignX = AlignY = -1;
        } else {
            if (s.find(u"xmin") != UString::npos)
                AlignX = 0;
            else if (s.find(u"xmax") != UString::npos)
                AlignX = 2;
            if (s.find(u"ymin") != UString::npos)
                AlignY = 0;
            else if (s.find(u"ymax") != UString::npos)
                AlignY = 2;
        }
        return;
    }
    // The outermost svg lays out as an HTML element: its transform is CSS's.
    if (Param == u"transform" && !IsNested()) {
        if (!Value.empty())
            AddVirtualCSS2(u"transform", Value);
        return;
    }
    TSVGBaseElement::ParseAttribute(Param, Value);
}

void TSVGElement::CalcBoxes(TFlow& Flow)
{
    // Only the outermost svg takes part in HTML layout; a nested one is placed by the drawing.
    if (IsNested())
        TSVGBaseElement::CalcBoxes(Flow);
    else
        TElement::CalcBoxes(Flow);
}

bool TSVGElement::GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const
{
    float vw = ViewBox.Width(), vh = ViewBox.Height();
    // A viewBox with zero width or height counts as none here, even though HasViewBox may be true.
    KeepRatio = HasViewBox && vw > 0 && vh > 0;
    if (!KeepRatio) {
        // 300 x 150 is the size used without a usable ratio.
        W = 300;
        H = 150;
        return true;
    }
    // Only a viewBox: as wide as the container, as high as the ratio asks.
    const TElement* c = LayoutContainer();
    // Example: viewBox "0 0 100 50" in a container 640 wide gives 640 x 320; without a usable
    // container the width is 300.
    W = c && c != this && c->InnerWidth > 0 ? c->InnerWidth : 300;
    H = W * vh / vw;
    return true;
}

THtMatrixData TSVGElement::ViewMatrix(float W, float H) const
{
    float vw = ViewBox.Width(), vh = ViewBox.Height();
    if (!HasViewBox || !(vw > 0) || !(vh > 0))
        return THtMatrixData();
    float sx = W / vw, sy = H / vh;
    float ox = 0, oy = 0;
    if (AlignX >= 0) {
        // meet takes the smaller scale so everything fits, slice the larger so everything is
        // covered. Example: viewBox 100 x 50 in 200 x 200 with xMidYMid meet gives s = 2, ox = 0,
        // oy = (200 - 100) * 1 / 2 = 50.
        float s = Slice ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = s;
        ox = (W - vw * s) * float(AlignX) / 2;
        oy = (H - vh * s) * float(AlignY) / 2;
    }
    // User units are moved so the viewBox's top-left sits at 0, 0, then scaled, then offset for
    // alignment.
    THtMatrixData m = TranslationMatrix(-ViewBox.Left, -ViewBox.Top);
    m = MultiplyMatrix(m, ScalingMatrix(sx, sy));
    return MultiplyMatrix(m, TranslationMatrix(ox, oy));
}

TSvgViewport TSVGElement::InnerViewport(float W, float H) const
{
    // Percentages inside refer to the viewBox when there is a usable one, else to the viewport
    // itself.
    if (HasViewBox && ViewBox.Width() > 0 && ViewBox.Height() > 0)
        return TSvgViewport{ViewBox.Width(), ViewBox.Height()};
    return TSvgViewport{W, H};
}

TSVGElement* OwnerSvg(const TElement& E)
{
    // Climbs through SVG elements and text nodes; each svg met overwrites found, so the last one
    // is the outermost. The first other element ends the climb.
    TSVGElement* found = nullptr;
    for (const TElement* e = &E; e; e = e->ElementParent()) {
        if (auto* svg = dynamic_cast<const TSVGElement*>(e))
            found = const_cast<TSVGElement*>(svg);
        else if (!dynamic_cast<const TSVGBaseElement*>(e) && !e->IsText())
            break;
    }
    return found;
}

bool IsSvgContent(const TElement& E)
{
    // An svg element counts as content only when nested; any other element counts when it has an
    // owner svg.
    return !dynamic_cast<const TSVGElement*>(&E) ? OwnerSvg(E) != nullptr
                                                   : static_cast<const TSVGElement&>(E).IsNested();
}

} // namespace qb
