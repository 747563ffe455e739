// The built-in property registrations.

#include "css/css_property.h"

#include <memory>

#include "core/string_dictionary.h"

namespace qb {

namespace {

// Turns each entry of QB_CSS_PROPERTIES into its identifier spelled as a string. CSSPropertyIdName
// indexes this array by TCSSProperty.
#define QB_CSS_PROP_NAME(name) std::string_view(#name),
constexpr std::string_view kPropIdNames[] = {QB_CSS_PROPERTIES(QB_CSS_PROP_NAME)};
#undef QB_CSS_PROP_NAME

class TPropertyTable;
// The table being built: shorthands find their longhands there.
TPropertyTable* gBuilding = nullptr;

// Owns every property record and indexes it twice: by id in FById and by name in FByName. FRecs
// holds the ownership, so the raw pointers in both indexes live as long as the table.
class TPropertyTable {
public:
    TPropertyTable()
        : FByName(511, false, ObjectName<TCSSPropRec, &TCSSPropRec::Name>)
    {
        // gBuilding is set only while Register runs. During that time, Add looks up longhands here
        // instead of calling CSSPropertyByName, which would re-enter Table() before its static is
        // initialised.
        gBuilding = this;
        Register();
        gBuilding = nullptr;
    }

    // A name that is not registered yields the "unknown" record, so callers never get null.
    const TCSSPropRec* Find(UStringView Name) const
    {
        TObject* found;
        return FByName.Find(Name, found) ? static_cast<const TCSSPropRec*>(found) : FById[cspUnknown];
    }
    // Ids without a record also fall back to the "unknown" record.
    const TCSSPropRec* ById(TCSSProperty Id) const { return FById[Id] ? FById[Id] : FById[cspUnknown]; }

private:
    // fInherit sets the record's Inherit field and fRecalc its Recalc field; they may be combined
    // as I | R.
    enum : uint8_t { fInherit = 1, fRecalc = 2 };

    // Creates a record, indexes it by id and name, and keeps ownership in FRecs. It returns a
    // reference so Add and EnumInfo can be chained. Without explicit arguments a record has parent
    // type cpptWidth, no flags and a default number of 0.
    TCSSPropRec& Reg(const char16_t* Name, TCSSProperty Id, TCSSPropertyType Type,
        TCSSPropertyParentType Parent = cpptWidth, uint8_t Flags = 0, float Default = 0)
    {
        auto rec = std::make_unique<TCSSPropRec>();
        rec->Name = Name;
        rec->PropID = Id;
        rec->PropType = Type;
        rec->ParentType = Parent;
        rec->Inherit = Flags & fInherit;
        rec->Recalc = Flags & fRecalc;
        rec->DefaultNumber = Default;
        TCSSPropRec& r = *rec;
        FById[Id] = rec.get();
        FByName.AddObject(rec.get());
        FRecs.push_back(std::move(rec));
        return r;
    }
    // The enum info supplies both the lookup table PrepareEnum uses and the prefix stored with it.
    TCSSPropRec& Enum(const char16_t* Name, TCSSProperty Id, const TCSSEnumInfo& Info, uint8_t Flags = 0)
    {
        return Reg(Name, Id, cptEnum, cpptWidth, Flags).EnumInfo(Info.Prefix, &Info);
    }
    // A shortcut for cptLength records, which always need a parent type.
    TCSSPropRec& Length(const char16_t* Name, TCSSProperty Id, TCSSPropertyParentType Parent, uint8_t Flags = 0)
    {
        return Reg(Name, Id, cptLength, Parent, Flags);
    }

    void Register();

    THtObjectDictionary FByName;
    const TCSSPropRec* FById[kCSSPropertyCount] = {};
    std::vector<std::unique_ptr<TCSSPropRec>> FRecs;
};

// The "unknown" record comes first, so every failed lookup has something to return. Each shorthand
// is registered after its longhands, because Add resolves names in the table as it stands; a
// longhand registered later would resolve to "unknown". At the end, HasApplier is set on the
// listed records through const_cast, which is allowed because the records themselves are owned
// non-const in FRecs.
void TPropertyTable::Register()
{
    // Short aliases keep each registration on one line.
    constexpr auto I = fInherit;
    constexpr auto R = fRecalc;
    constexpr auto w = cpptWidth, h = cpptHeight, f = cpptFontSize, cw = cpptContainerWidth,
                   ch = cpptContainerHeight;
    Reg(u"unknown", cspUnknown, cptNumber);
    Enum(u"display", cspDisplay, TDisplayStyleInfo, R);
    Enum(u"float", cspFloat, TFloatInfo);
    Reg(u"page", cspPage, cptNumber);
    Enum(u"pointer-events", cspPointerEvents, TCSSPointerEventsInfo, I);
    Reg(u"size", cspSize, cptComplex);
    Enum(u"position", cspPosition, TElementPositionInfo, R);
    Reg(u"column-rule", cspColumnRule, cptComplex, w, R);
    Length(u"column-gap", cspColumnGap, w, R);
    Length(u"column-width", cspColumnWidth, w, R);
    Reg(u"column-count", cspColumnCount, cptNumber, w, R);
    Reg(u"transition", cspTransition, cptComplex);
    Reg(u"transition-delay", cspTransitionDelay, cptNumber);
    // contenteditable is an enum without enum info, so PrepareEnum stores 0 for it.
    Reg(u"contenteditable", cspContentEditable, cptEnum, w, I);
    Enum(u"appearance", cspAppearance, TCSSAppearanceInfo, R);
    Length(u"min-width", cspMinWidth, cw, R);
    Length(u"max-width", cspMaxWidth, cw, R);
    Length(u"min-height", cspMinHeight, ch, R);
    Length(u"max-height", cspMaxHeight, ch, R);
    Length(u"line-height", cspLineHeight, f, I | R);
    Reg(u"font-family", cspFontFamily, cptString, w, I | R);
    Length(u"text-indent", cspTextIndent, w, I | R);
    Length(u"letter-spacing", cspLetterSpacing, w, R);
    Length(u"border-spacing", cspBorderSpacing, w, R);
    Length(u"left", cspLeft, cw, R);
    Length(u"top", cspTop, ch, R);
    Length(u"right", cspRight, cw, R);
    Length(u"bottom", cspBottom, ch, R);
    Length(u"margin-left", cspMarginLeft, cw, R);
    Length(u"margin-top", cspMarginTop, cw, R);
    Length(u"margin-right", cspMarginRight, cw, R);
    Length(u"margin-bottom", cspMarginBottom, cw, R);
    // ChildProps keeps the order in which Add is called: top, right, bottom, left here.
    Length(u"margin", cspMargin, cw, R).Add(u"margin-top").Add(u"margin-right").Add(u"margin-bottom").Add(u"margin-left");
    Length(u"padding-left", cspPaddingLeft, cw, R);
    Length(u"padding-top", cspPaddingTop, cw, R);
    Length(u"padding-right", cspPaddingRight, cw, R);
    Length(u"padding-bottom", cspPaddingBottom, cw, R);
    Length(u"padding", cspPadding, cw, R)
        .Add(u"padding-top").Add(u"padding-right").Add(u"padding-bottom").Add(u"padding-left");
    Length(u"width", cspWidth, cw, R);
    Length(u"height", cspHeight, ch, R);
    Enum(u"table-layout", cspTableLayout, TCSSTableLayoutInfo, R);
    Enum(u"text-overflow", cspTextOverflow, TCSSTextOverflowInfo);
    Enum(u"draggable", cspDraggable, TCSSDraggableInfo);
    Reg(u"color", cspColor, cptColor, w, I);
    Reg(u"text-decoration-color", cspTextDecorationColor, cptColor);
    Enum(u"text-decoration-style", cspTextDecorationStyle, TCSSTextDecorationStyleInfo);
    Enum(u"text-decoration-line", cspTextDecorationLine, TCSSTextDecorationLineInfo);
    Reg(u"text-decoration", cspTextDecoration, cptComplex)
        .Add(u"text-decoration-line").Add(u"text-decoration-color").Add(u"text-decoration-style");
    Enum(u"page-break-before", cspPageBreakBefore, TCSSPageBreakInfo);
    Enum(u"page-break-after", cspPageBreakAfter, TCSSPageBreakInfo);
    Enum(u"page-break-inside", cspPageBreakInside, TCSSPageBreakInfo, I);
    Enum(u"resize", cspResize, TElementResizeInfo);
    Reg(u"box-reflect", cspBoxReflect, cptComplex);
    Length(u"border-top-left-radius", cspBorderTopLeftradius, w);
    Length(u"border-top-right-radius", cspBorderTopRightRadius, w);
    Length(u"border-bottom-left-radius", cspBorderBottomLeftRadius, w);
    Length(u"border-bottom-right-radius", cspBorderBottomRightRadius, w);
    // The corners are added clockwise from top-left, which differs from the order of the lines
    // above.
    Length(u"border-radius", cspBorderRadius, w)
        .Add(u"border-top-left-radius").Add(u"border-top-right-radius")
        .Add(u"border-bottom-right-radius").Add(u"border-bottom-left-radius");
    Reg(u"border-top-color", cspBorderTopColor, cptColor);
    Reg(u"border-right-color", cspBorderRightColor, cptColor);
    Reg(u"border-bottom-color", cspBorderBottomColor, cptColor);
    Reg(u"border-left-color", cspBorderLeftColor, cptColor);
    Reg(u"border-color", cspBorderColor, cptColor)
        .Add(u"border-top-color").Add(u"border-right-color").Add(u"border-bottom-color").Add(u"border-left-color");
    Length(u"border-top-width", cspBorderTopWidth, w, R);
    Length(u"border-right-width", cspBorderRightWidth, w, R);
    Length(u"border-bottom-width", cspBorderBottomWidth, w, R);
    Length(u"border-left-width", cspBorderLeftWidth, w, R);
    Length(u"border-width", cspBorderWidth, w, R)
        .Add(u"border-top-width").Add(u"border-right-width").Add(u"border-bottom-width").Add(u"border-left-width");
    Enum(u"border-top-style", cspBorderTopStyle, TLineStyleInfo, R);
    Enum(u"border-right-style", cspBorderRightStyle, TLineStyleInfo, R);
    Enum(u"border-bottom-style", cspBorderBottomStyle, TLineStyleInfo, R);
    Enum(u"border-left-style", cspBorderLeftStyle, TLineStyleInfo, R);
    Enum(u"border-style", cspBorderStyle, TLineStyleInfo, R)
        .Add(u"border-top-style").Add(u"border-right-style").Add(u"border-bottom-style").Add(u"border-left-style");
    // The children of border are the three grouped shorthands, not the four sides.
    Reg(u"border", cspBorder, cptComplex, w, R).Add(u"border-color").Add(u"border-style").Add(u"border-width");
    Reg(u"border-top", cspBorderTop, cptComplex);
    Reg(u"border-right", cspBorderRight, cptComplex);
    Reg(u"border-bottom", cspBorderBottom, cptComplex);
    Reg(u"border-left", cspBorderLeft, cptComplex, w, R);
    Reg(u"box-shadow", cspBoxShadow, cptComplex);
    Reg(u"text-shadow", cspTextShadow, cptComplex, w, I);
    Enum(u"flex-direction", cspFlexDirection, TCSSFlexDirectionInfo, R);
    Enum(u"justify-content", cspJustifyContent, TCSSJustifyContentInfo, R);
    Enum(u"align-items", cspAlignItems, TCSSAlignItemsInfo, R);
    Enum(u"align-self", cspAlignSelf, TCSSAlignItemsInfo, R);
    Length(u"flex-basis", cspFlexBasis, w, R);
    Reg(u"flex-grow", cspFlexGrow, cptNumber, w, R);
    Reg(u"flex-shrink", cspFlexShrink, cptNumber, w, R);
    Enum(u"flex-wrap", cspFlexWrap, TCSSFlexWrapInfo, R);
    Enum(u"align-content", cspAlignContent, TCSSAlignContentInfo, R);
    Reg(u"flex", cspFlex, cptComplex, w, R).Add(u"flex-grow").Add(u"flex-shrink").Add(u"flex-basis");
    Enum(u"text-transform", cspTextTransform, TCSSTextTransformInfo, I | R);
    Enum(u"cursor", cspCursor, TCSSCursorInfo, I);
    Enum(u"border-collapse", cspBorderCollapse, TBorderCollapseInfo, I);
    Enum(u"text-align", cspTextAlign, THAlignInfo, I | R);
    Length(u"font-size", cspFontSize, f, I | R);
    Enum(u"font-style", cspFontStyle, TCSSFontStyleInfo, I | R);
    Enum(u"font-weight", cspFontWeight, TCSSFontWeightInfo, I | R);
    Reg(u"font", cspFont, cptComplex, f, R)
        .Add(u"font-style").Add(u"font-weight").Add(u"font-size").Add(u"font-family");
    // Flags is passed as 0 only so the default of 1 can be given.
    Reg(u"opacity", cspOpacity, cptNumber, w, 0, 1.0f);
    Enum(u"list-style-type", cspListStyleType, TListStyleTypeInfo, I | R);
    Enum(u"box-sizing", cspBoxSizing, TBoxSizingInfo);
    Enum(u"vertical-align", cspVerticalAlign, TVAlignInfo, R);
    Enum(u"overflow-x", cspOverflowX, TElementOverflowInfo, R);
    Enum(u"overflow-y", cspOverflowY, TElementOverflowInfo, R);
    // overflow is an enum without enum info, unlike its two longhands, so PrepareEnum stores 0 for
    // it.
    Reg(u"overflow", cspOverflow, cptEnum, w, R).Add(u"overflow-x").Add(u"overflow-y");
    Reg(u"background", cspBackground, cptComplex);
    Reg(u"background-color", cspBackgroundColor, cptColor);
    Reg(u"background-image", cspBackgroundImage, cptComplex);
    Length(u"background-position-x", cspBackgroundPositionX, w);
    Length(u"background-position-y", cspbackgroundPositionY, h);
    Length(u"background-position", cspBackgroundPosition, w).Add(u"background-position-x").Add(u"background-position-y");
    Enum(u"background-repeat", cspBackgroundRepeat, TBackgroundRepeatInfo);
    Enum(u"background-attachment", cspBackgroundAttachment, TBackgroundAttachmentInfo);
    Enum(u"background-origin", cspBackgroundOrigin, TBackgroundOriginInfo);
    Reg(u"background-size", cspBackgroundSize, cptComplex);
    Enum(u"writing-mode", cspWritingMode, TCSSWritingModeInfo, I);
    Reg(u"content", cspContent, cptString);
    Reg(u"transform", cspTransform, cptComplex);
    Length(u"transform-origin", cspTransformOrigin, w);
    Enum(u"visibility", cspVisibility, TCSSVisibilityInfo);
    Reg(u"z-index", cspZIndex, cptNumber);
    Enum(u"direction", cspDirection, TCSSDirectionInfo, I | R);
    Enum(u"word-wrap", cspWordWrap, TCSSWordWrapInfo, I | R);
    Enum(u"word-break", cspWordBreak, TCSSWordBreakInfo, I | R);
    Enum(u"break-after", cspBreakAfter, TCSSBreakAfterInfo);
    Enum(u"white-space", cspWhiteSpace, TWhiteSpaceInfo, I | R);
    Reg(u"zoom", cspZoom, cptNumber, w, R, 1.0f);
    Reg(u"filter", cspFilter, cptComplex);
    Enum(u"hyphens", cspHyphens, TCSSHyphensInfo, I);
    Reg(u"tab-stops", cspTabStops, cptComplex);
    Length(u"tab-interval", cspTabInterval, w);
    Reg(u"animation", cspAnimation, cptComplex);
    Reg(u"animation-name", cspAnimationName, cptString);
    Reg(u"animation-duration", cspAnimationDuration, cptNumber);
    Enum(u"animation-timing-function", cspAnimationTimingFunction, TCSSTimingInfo);
    Reg(u"clear", cspClear, cptString);
    Reg(u"counter-reset", cspCounterReset, cptComplex);
    Reg(u"counter-increment", cspCounterIncrement, cptString);
    Reg(u"transition-duration", cspTransitionDuration, cptNumber);
    Length(u"word-spacing", cspWordSpacing, f, R);

    // The properties of inline pictures.
    Reg(u"clip-path", cspClipPath, cptComplex);
    // These picture enums are registered without enum info, so PrepareEnum stores 0 for each of
    // them.
    Reg(u"dominant-baseline", cspDominantBaseline, cptEnum);
    Reg(u"fill", cspFill, cptComplex);
    // Inherited, with a default of 1.
    Reg(u"fill-opacity", cspFillOpacity, cptNumber, w, I, 1.0f);
    Reg(u"fill-rule", cspFillRule, cptEnum);
    Reg(u"stroke", cspStroke, cptComplex);
    Length(u"stroke-width", cspStrokeWidth, w);
    Reg(u"stroke-opacity", cspStrokeOpacity, cptNumber, w, I, 1.0f);
    Reg(u"stop-color", cspStopColor, cptColor);
    Reg(u"stop-opacity", cspStopOpacity, cptNumber, w, 0, 1.0f);
    Reg(u"stroke-dasharray", cspStrokeDasharray, cptComplex);
    Length(u"stroke-dashoffset", cspStrokeDashoffset, w);
    Reg(u"stroke-linejoin", cspStrokeLinejoin, cptEnum);
    Reg(u"stroke-linecap", cspStrokeLinecap, cptEnum);
    Reg(u"shape-rendering", cspShapeRendering, cptEnum);
    Reg(u"text-anchor", cspTextAnchor, cptEnum);

    // The declarations that the style's generic applier handles.
    for (TCSSProperty id : {cspPosition, cspTransition, cspTransitionDuration, cspTextDecorationLine,
             cspTextDecoration, cspFontStyle, cspBackgroundColor, cspBackgroundImage, cspBackgroundPositionX,
             cspbackgroundPositionY, cspBackgroundPosition, cspBackgroundAttachment, cspBackgroundSize,
             cspVisibility, cspZIndex, cspDirection, cspWordWrap, cspWordBreak, cspHyphens, cspZoom, cspAnimation,
             cspAnimationName, cspAnimationDuration, cspAnimationTimingFunction, cspClear, cspCounterReset,
             cspCounterIncrement, cspClipPath, cspDominantBaseline, cspFill, cspFillRule, cspStroke,
             cspStrokeWidth, cspStopColor, cspStopOpacity, cspStrokeDasharray, cspStrokeDashoffset,
             cspStrokeLinejoin, cspStrokeLinecap, cspShapeRendering, cspTextAnchor})
        const_cast<TCSSPropRec*>(FById[id])->HasApplier = true;
}

const TPropertyTable& Table()
{
    // Built once, on the first call. C++ runs a function-local static's initialisation only once,
    // even when the first calls overlap.
    static const TPropertyTable table;
    return table;
}

} // namespace

TCSSPropRec& TCSSPropRec::Add(UStringView ChildPropName)
{
    // During construction the name is resolved in the table being built; afterwards it goes
    // through the public lookup. An unknown name appends the "unknown" record, not null.
    ChildProps.push_back(gBuilding ? gBuilding->Find(ChildPropName) : CSSPropertyByName(ChildPropName));
    return *this;
}

// Only stores the prefix and the info and returns the record, so calls can be chained after Reg.
TCSSPropRec& TCSSPropRec::EnumInfo(std::string_view APrefix, const TCSSEnumInfo* AEnumTypeInfo)
{
    EnumPrefix = APrefix;
    EnumTypeInfo = AEnumTypeInfo;
    return *this;
}

// Never returns null: unknown names give the "unknown" record.
const TCSSPropRec* CSSPropertyByName(UStringView Name)
{
    return Table().Find(Name);
}

const TCSSPropRec* CSSProperty(TCSSProperty PropID)
{
    return Table().ById(PropID);
}

std::string_view CSSPropertyIdName(TCSSProperty PropID)
{
    // Ids at or past kCSSPropertyCount give an empty view.
    return PropID < kCSSPropertyCount ? kPropIdNames[PropID] : std::string_view();
}

} // namespace qb
