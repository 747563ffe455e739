/*
 * Reads the tokens of a `background` value into TElementBackground. Parse walks the tokens once.
 * It keeps the last horizontal and vertical position tokens it sees, takes the URL as the image,
 * and sets size, origin and attachment from keywords. Gradient functions go to ParseLinearGradient
 * or ParseRadialGradient, and both end in ParseGradientStops. Each of these parsers moves the
 * shared sequence past what it reads, so Parse's loop resumes at the next token. The positions are
 * resolved only after the loop, once both axes are known.
 */
#include "css/css_background.h"

#include <algorithm>

#include "core/url_functions.h"
#include "css/css_color.h"
#include "css/token_sequence.h"

namespace qb {

namespace {

bool IsKeyword(const TCSSToken* t, UStringView lower)
{
    return t && t->IsIdent(lower);
}

// Reached at a function token. If no closing parenthesis comes, it stops at the end of the
// sequence.
void SkipFunction(TCSSTokenSequence& TS)
{
    // At a function token: skips it with its parenthesised arguments. A
    // function token is always followed by its own "(" token, so only the
    // parentheses count.
    int32_t depth = 0;
    TS.Next();
    for (; !TS.Eof; TS.Next()) {
        if (TS.T->CType == ctOpenPar) {
            ++depth;
        } else if (TS.T->CType == ctClosePar) {
            // The function's own "(" raises depth to 1 and its matching ")" brings it back to 0.
            // Parentheses of nested functions such as calc() rise and fall in between.
            if (--depth <= 0) {
                TS.Next();
                return;
            }
        }
    }
}

// Degrees with 0 pointing up and clockwise positive: gsRight gives 90 and gsBottomLeft gives -135.
float DirectionAngle(TGradientDirection d)
{
    switch (d) {
    case gsTop: return 0;
    case gsLeft: return -90;
    case gsRight: return 90;
    case gsBottom: return 180;
    case gsTopLeft: return -45;
    case gsTopRight: return 45;
    case gsBottomLeft: return -135;
    case gsBottomRight: return 135;
    }
    // A value outside the enum falls back to 180, the downward default.
    return 180;
}

// Two side keywords in either order make a corner, so "left top" and "top left" both give
// gsTopLeft. Any other pair, such as "left right", keeps the first keyword.
TGradientDirection Corner(TGradientDirection a, TGradientDirection b)
{
    auto is = [&](TGradientDirection x, TGradientDirection y) { return (a == x && b == y) || (a == y && b == x); };
    if (is(gsTop, gsLeft))
        return gsTopLeft;
    if (is(gsTop, gsRight))
        return gsTopRight;
    if (is(gsBottom, gsLeft))
        return gsBottomLeft;
    if (is(gsBottom, gsRight))
        return gsBottomRight;
    return a;
}

} // namespace

// Copies every declared value but leaves fImage, HI and OldHI alone, so the loaded image of this
// background is kept.
void TElementBackground::Assign(const TElementBackground& B)
{
    Image = B.Image;
    Gradient = B.Gradient;
    Origin = B.Origin;
    Attachment = B.Attachment;
    SizeX = B.SizeX;
    SizeY = B.SizeY;
    PositionX = B.PositionX;
    PositionY = B.PositionY;
    BgRepeat = B.BgRepeat;
    BackgroundSize = B.BackgroundSize;
}

// Afterwards Present() is false. Size, position, origin and the other settings keep their values.
void TElementBackground::Reset()
{
    Image.clear();
    fImage.clear();
    Gradient.Colors.clear();
}

// Colour stops up to the closing parenthesis; false when a token that is no
// colour ends the whole value.
bool TElementBackground::ParseGradientStops(TCSSTokenSequence& TS)
{
    // Stops at the closing parenthesis or at the end of the tokens. A token that is neither a
    // colour nor a length, such as a comma, is stepped over.
    while (!TS.Eof) {
        const TCSSToken& t = *TS.T;
        if (t.CType == ctClosePar) {
            TS.Next();
            break;
        }
        if (t.CType == ctIdent || t.CType == ctHash || t.CType == ctFunction) {
            uint32_t color = 0;
            int32_t before = TS.Index;
            // A failed read ends the whole value unless the token was a hash. An unreadable hash
            // still adds a stop whose colour stays 0.
            if (!ReadColor(TS, color) && t.CType != ctHash)
                return false;
            // ReadColor reports success for any identifier and leaves the colour untouched when
            // the name is unknown, so an unknown name shows up here as a colour still at 0.
            if (t.CType == ctIdent && color == 0 && !t.IsIdent(u"transparent"))
                return false;
            // The new stop has no place yet; a length that follows fills it in.
            Gradient.Colors.push_back(TGradientStop{TMeasure{}, color});
            // Only the function form moves the sequence forward; single-token colours are stepped
            // past here.
            if (TS.Index == before)
                TS.Next();
            continue;
        }
        // A length sets the place of the latest stop. A length before any stop is skipped.
        if ((t.CType == ctPercentage || t.CType == ctDimension || t.CType == ctNumber) && !Gradient.Colors.empty()) {
            TMeasure& pos = Gradient.Colors.back().Pos;
            ReadMeasure(pos, TS);
        }
        TS.Next();
    }
    // The first stop without a place is at 0 %, the last at 100 %; those
    // between spread evenly between the stops around them, here when both
    // are percentages, else when painting (the lengths need the box).
    std::vector<TGradientStop>& stops = Gradient.Colors;
    size_t n = stops.size();
    if (n == 0)
        return true;
    if (!stops.front().Pos.Given())
        stops.front().Pos = MakeMeasure(0, muPercent);
    if (!stops.back().Pos.Given())
        stops.back().Pos = MakeMeasure(100, muPercent);
    // Example: "red, blue, green 80%" gives red 0% and green 80%. Blue lies between a=0 and b=2,
    // so it gets 0 + 80 × 1/2 = 40%.
    for (size_t a = 0; a + 1 < n;) {
        size_t b = a + 1;
        // The last stop got a place above, so this scan ends at index n-1 at the latest.
        while (!stops[b].Pos.Given())
            ++b;
        const TMeasure &from = stops[a].Pos, &to = stops[b].Pos;
        if (b > a + 1 && from.FMUnit == muPercent && to.FMUnit == muPercent && !from.Calc && !to.Calc)
            for (size_t i = a + 1; i < b; ++i)
                stops[i].Pos = MakeMeasure(from.FValue + (to.FValue - from.FValue) * float(i - a) / float(b - a), muPercent);
        // Jumps to the next placed stop, so each run of unplaced stops is handled once.
        a = b;
    }
    return true;
}

void TElementBackground::ParseLinearGradient(TCSSTokenSequence& TS)
{
    // These defaults make "linear-gradient(red, blue)" run from top to bottom.
    Gradient.Radial = false;
    Gradient.Angle = 180;
    Gradient.Direction = gsBottom;
    TS.Next(); // the name
    if (!TS.Eof && TS.T->CType == ctOpenPar)
        TS.Next();
    bool to = false;
    if (IsKeyword(TS.T, u"to")) {
        to = true;
        TS.Next();
    }
    int32_t direction = TS.T && TS.T->CType == ctIdent ? TGradientDirectionInfo.Find(TS.T->Name) : -1;
    if (direction >= 0) {
        auto d = TGradientDirection(direction);
        // Without "to", a leading `top` is read as gsBottom. The other sides keep their value.
        if (d == gsTop && !to)
            d = gsBottom;
        TS.Next();
        int32_t second = TS.T && TS.T->CType == ctIdent ? TGradientDirectionInfo.Find(TS.T->Name) : -1;
        if (second >= 0) {
            d = Corner(d, TGradientDirection(second));
            TS.Next();
        }
        Gradient.Direction = d;
        Gradient.Angle = DirectionAngle(d);
    } else if (TS.T && TS.T->CType == ctDimension && TS.T->MUnit == muDeg) {
        Gradient.Angle = TS.T->AsFloat;
        TS.Next();
    }
    if (!TS.Eof && TS.T->CType == ctComma)
        TS.Next();
    // The result is ignored. On failure the sequence stays at the offending token, and Parse's
    // loop carries on from there.
    ParseGradientStops(TS);
}

void TElementBackground::ParseRadialGradient(TCSSTokenSequence& TS)
{
    Gradient.Radial = true;
    // The centre defaults to the middle of the box unless "at" gives one.
    Gradient.CenterX = MakeMeasure(50, muPercent);
    Gradient.CenterY = MakeMeasure(50, muPercent);
    TS.Next();
    if (!TS.Eof && TS.T->CType == ctOpenPar)
        TS.Next();
    // The shape part, up to the first comma.
    bool hasShape = false;
    // Looks ahead without consuming. The first argument counts as a shape part only when a comma
    // comes before any ")".
    for (int32_t i = 0; TS.Peek(i); ++i) {
        TCSSTokenType type = TS.Peek(i)->CType;
        if (type == ctComma) {
            hasShape = true;
            break;
        }
        if (type == ctClosePar)
            break;
    }
    if (hasShape) {
        while (!TS.Eof && TS.T->CType != ctComma) {
            // "at x y" sets the centre from up to two measures. Every other token of the shape
            // part is passed over.
            if (IsKeyword(TS.T, u"at")) {
                TS.Next();
                if (!TS.Eof && TS.T->CType != ctComma) {
                    ReadMeasure(Gradient.CenterX, TS);
                    TS.Next();
                }
                if (!TS.Eof && TS.T->CType != ctComma) {
                    ReadMeasure(Gradient.CenterY, TS);
                    TS.Next();
                }
                continue;
            }
            TS.Next();
        }
        // Steps over the comma that ends the shape part.
        if (!TS.Eof)
            TS.Next();
    }
    ParseGradientStops(TS);
}

void TElementBackground::Parse(TCSSTokenSequence& TS)
{
    // A value whose first token has a name starting with '-' is ignored whole, and the background
    // keeps its previous state.
    if (TS.Eof || (!TS.T->Name.empty() && TS.T->Name[0] == u'-'))
        return;
    // Only the stops are cleared. A value without a URL keeps the image it had before.
    Gradient.Colors.clear();
    const TCSSToken* horizontal = nullptr;
    const TCSSToken* vertical = nullptr;
    while (!TS.Eof) {
        const TCSSToken& t = *TS.T;
        switch (t.CType) {
        case ctIdent: {
            // "none" ends parsing at once, so positions and keywords already read are not applied.
            if (t.Name == u"none") {
                Image.clear();
                return;
            }
            int32_t v;
            // A later keyword for an axis replaces the earlier one. `center` fills the first axis
            // still empty.
            if (t.IsIdent(u"left") || t.IsIdent(u"right")) {
                horizontal = &t;
            } else if (t.IsIdent(u"top") || t.IsIdent(u"bottom") || t.IsIdent(u"middle")) {
                vertical = &t;
            } else if (t.IsIdent(u"center")) {
                if (!horizontal)
                    horizontal = &t;
                else if (!vertical)
                    vertical = &t;
            } else if ((v = TBackgroundSizeInfo.Find(t.Name)) >= 0) {
                BackgroundSize = TBackgroundSize(v);
            } else if (TBackgroundRepeatInfo.Find(t.Name) >= 0) {
                // The repeat mode comes from background-repeat.
            } else if ((v = TBackgroundOriginInfo.Find(t.Name)) >= 0) {
                Origin = TBackgroundOrigin(v);
            } else if ((v = TBackgroundAttachmentInfo.Find(t.Name)) >= 0) {
                Attachment = TBackgroundAttachment(v);
            } else {
                // Any other identifier is read as a colour and thrown away; the colour is not
                // stored here.
                uint32_t ignored = 0;
                ReadColor(TS, ignored);
            }
            // ReadColor does not move past an identifier, so the step happens here.
            TS.Next();
            break;
        }
        case ctNumber:
        case ctDimension:
        case ctPercentage:
            // Numbers and lengths fill the horizontal axis first, then the vertical one. A third
            // one is ignored.
            if (!horizontal)
                horizontal = &t;
            else if (!vertical)
                vertical = &t;
            TS.Next();
            break;
        case ctURI:
            // Text starting with "data:" is kept as it is; any other URL is decoded.
            Image = t.Name.compare(0, 5, u"data:") == 0 ? t.Name : URLDecode(t.Name);
            TS.Next();
            break;
        case ctFunction:
            // Each branch moves past the whole function, arguments included, so the loop never
            // sees those tokens again. `rgb` also matches `rgba`.
            if (t.NameIs(u"linear-gradient"))
                ParseLinearGradient(TS);
            else if (t.NameIs(u"radial-gradient"))
                ParseRadialGradient(TS);
            else if (t.Name.size() >= 3 && t.Name.compare(0, 3, u"rgb") == 0) {
                uint32_t ignored = 0;
                ReadColor(TS, ignored);
            } else {
                SkipFunction(TS);
            }
            break;
        default:
            TS.Next();
            break;
        }
    }
    // A bare number is taken as pixels, rounded half to even (12.5 gives 12 px) and marked as not
    // auto. Other tokens go through ReadMeasure on a one-token copy.
    auto readPosition = [](TMeasure& m, const TCSSToken* t, bool middleIsCenter) {
        if (!t)
            return;
        if (t->CType == ctNumber) {
            SetMeasurePx(m, float(RoundEven(t->AsFloat)));
            m.Flags |= mfNotAuto;
            return;
        }
        TCSSTokens one{*t};
        // `middle` becomes `center` only on the vertical axis.
        if (middleIsCenter && t->IsIdent(u"middle"))
            one[0].Name = u"center";
        TCSSTokenSequence ts(one);
        ReadMeasure(m, ts);
        // Clearing Calc keeps the position from ever being evaluated as calc().
        m.Calc = nullptr;
    };
    // One place given: the other axis centres.
    TCSSToken center;
    center.CType = ctIdent;
    center.Name = u"center";
    if (horizontal && !vertical)
        vertical = &center;
    else if (vertical && !horizontal)
        horizontal = &center;
    readPosition(PositionX, horizontal, false);
    readPosition(PositionY, vertical, true);
}

} // namespace qb
