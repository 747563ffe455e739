// Applying the matched rules to a style, and the common readers.

#include "css/element_style.h"

#include <cmath>

#include "core/fast_string_list.h"
#include "css/css_animation.h"
#include "css/css_color.h"
#include "css/css_weight_list.h"
#include "css/running_animations.h"
#include "css/styled_node.h"
#include "css/token_sequence.h"

namespace qb {

namespace {

// Margins are exempt from ApplyWeightList's rule that a winning auto length counts as unset.
bool IsMarginProperty(TCSSProperty id)
{
    return id == cspMarginLeft || id == cspMarginTop || id == cspMarginRight || id == cspMarginBottom || id == cspMargin;
}

// A keyword its enumeration does not know: such a declaration never wins,
// so the value it would have replaced stays.
bool IsUnknownKeyword(const TCSSValue* v)
{
    // Only enumerated properties are checked. kUnknownKeyword sits in the first token's slot.
    return v->PropID->PropType == cptEnum && v->Slot() == kUnknownKeyword;
}

bool ValidOrdinal(const TCSSValue& v, const TCSSEnumInfo& info)
{
    // The slot must index the enumeration's names before it is cast to the enum. kUnknownKeyword
    // and kInheritValue fail this test for any enumeration with fewer than 888 names, so the
    // current value stays.
    uint32_t slot = v.Slot();
    return slot < info.Names.size();
}

} // namespace

TBaseElementStyle::~TBaseElementStyle()
{
    // The animation thread must stop writing into the transitions first.
    if (FRunningList)
        FRunningList->RemoveStyle(this);
}

const TBaseElementStyle* TBaseElementStyle::ParentStyle() const
{
    // Ancestors without a style are skipped. The result is null when there is no element or no
    // styled ancestor has a style.
    const TStyledHTMLNode* parent = FElement ? FElement->StyledParent() : nullptr;
    while (parent && !parent->Style())
        parent = parent->StyledParent();
    return parent ? parent->Style() : nullptr;
}

TElementBackground& TBaseElementStyle::GetBackground()
{
    // The background is created on first use. Its four measures point back to this style and, when
    // there is an element, take the element's inner width or height as their percentage base.
    if (!FBackground) {
        FBackground = std::make_unique<TElementBackground>();
        for (TMeasure* m : {&FBackground->SizeX, &FBackground->SizeY, &FBackground->PositionX, &FBackground->PositionY})
            m->Style = this;
        if (FElement) {
            FBackground->SizeX.Parent = FBackground->PositionX.Parent = &FElement->InnerWidth;
            FBackground->SizeY.Parent = FBackground->PositionY.Parent = &FElement->InnerHeight;
        }
    }
    return *FBackground;
}

void TBaseElementStyle::Reset()
{
    // Only the computed fields are reset; FProps and FPropertySet stay until the next
    // ApplyWeightList or ClearProps.
    if (FBackground)
        FBackground->Reset();
    fDisplay = dsInline;
    fPosition = epStatic;
    FZIndex = 0;
    FClear = 0;
    FCalculatedTextStyle = 0;
    FWhiteSpace = wsNormal;
    FCalculatedWordBreak = wbNormal;
    FCalculatedDirection = cdLTR;
    // Effective opacity multiplies down the tree: 1, not 0, is the value
    // that changes nothing until the cascade computes it.
    FCalculatedOpacity = 1;
    FVisibility = cvVisible;
    FZoom = 1;
    // The declarations of the next cascade mark it present again.
    if (FAnimation)
        FAnimation->SetPresent(false);
}

void TBaseElementStyle::Inherit(const TBaseElementStyle* s)
{
    if (!s)
        return;
    // z-index, zoom and direction are copied before the quirks-mode table check, so a table still
    // receives them.
    FZIndex = s->FZIndex;
    // A parent zoom of 1 leaves this style's own zoom as it was.
    if (s->FZoom != 1)
        FZoom = s->FZoom;
    FCalculatedDirection = s->FCalculatedDirection;
    bool quirksTable = FElement && FElement->TagId() == THtTagId::Table && FElement->QuirksMode();
    if (quirksTable)
        return; // font styles, white space and word breaking do not pass into tables
    FWhiteSpace = s->FWhiteSpace;
    FCalculatedWordBreak = s->FCalculatedWordBreak;
    FCalculatedTextStyle = s->FCalculatedTextStyle;
}

void TBaseElementStyle::ClearProps()
{
    FPropertySet.Clear();
    FProps.clear();
}

bool TBaseElementStyle::SameAs(const TBaseElementStyle& Style, bool Force) const
{
    if (Force)
        return true;
    // Compares this style's current declaration count with its last saved count, then the
    // backgrounds of both styles. Two missing backgrounds count as equal; one missing counts as
    // different.
    if (FProps.size() != FLastProps.size())
        return false;
    const TElementBackground* a = FBackground.get();
    const TElementBackground* b = Style.FBackground.get();
    if (!a || !b)
        return a == b;
    // Backgrounds match when the image and every gradient colour, in order, are equal.
    if (a->Image != b->Image || a->Gradient.Colors.size() != b->Gradient.Colors.size())
        return false;
    for (size_t i = 0; i < a->Gradient.Colors.size(); ++i)
        if (a->Gradient.Colors[i].Color != b->Gradient.Colors[i].Color)
            return false;
    return true;
}

UString TBaseElementStyle::FontFamily() const
{
    // Walks up to the nearest style whose font-family is declared and is not inherit.
    for (const TBaseElementStyle* s = this; s; s = s->ParentStyle()) {
        if (!s->FPropertySet.Has(cspFontFamily))
            continue;
        const TCSSValue* v = s->OwnProp(cspFontFamily);
        if (v->Inherit)
            continue;
        // Only the first family counts. Blanks were dropped from Value, so its tokens are joined
        // with one blank: "My Font Name, serif" gives "My Font Name".
        UString name;
        for (const TCSSToken& t : v->Value) {
            if (t.CType == ctComma)
                break;
            if (!name.empty())
                name += u' ';
            name += t.Name;
        }
        while (!name.empty() && name.back() == u' ')
            name.pop_back();
        return name;
    }
    // With no declaration anywhere, the element's default family is used, or Arial when there is
    // no element.
    return FElement ? FElement->DefaultFontFamily() : UString(u"Arial");
}

void TBaseElementStyle::ApplyWeightList(const TCSSWeightList& WL, bool Merge)
{
    int32_t count = WL.Count();
    if (!Merge) {
        FProps.clear();
        FPropertySet.Clear();
        if (count == 0) {
            // An empty list still recomputes the summary bits, which clears those left by earlier
            // declarations.
            UpdateGeneralProps();
            return;
        }
        FProps.reserve(size_t(count));
        // The heaviest declaration of each property wins.
        for (int32_t i = count - 1; i >= 0; --i) {
            const TCSSValue* v = WL.GetValue(i);
            TCSSProperty id = v->Id();
            // Walking from the end gives the heaviest entry first. Later entries of the same
            // property are skipped, as are unknown properties and unknown keywords.
            if (id == cspUnknown || FPropertySet.Has(id) || IsUnknownKeyword(v))
                continue;
            FProps.push_back(v);
            FPropertySet.Include(id);
        }
    } else {
        // Merging puts every new declaration, heaviest first, ahead of the existing ones without
        // removing duplicates. OwnProp returns the first match, so the new declarations shadow the
        // old ones.
        std::vector<const TCSSValue*> merged;
        merged.reserve(FProps.size() + size_t(count));
        for (int32_t i = count - 1; i >= 0; --i) {
            const TCSSValue* v = WL.GetValue(i);
            if (v->Id() == cspUnknown || IsUnknownKeyword(v))
                continue;
            merged.push_back(v);
            FPropertySet.Include(v->Id());
        }
        merged.insert(merged.end(), FProps.begin(), FProps.end());
        FProps = std::move(merged);
    }
    // Lightest first: a length whose heaviest declaration is auto counts as
    // not set, and every applier runs, the heaviest last.
    for (int32_t i = 0; i < count; ++i) {
        const TCSSValue* v = WL.GetValue(i);
        TCSSProperty id = v->Id();
        if (id == cspUnknown || IsUnknownKeyword(v))
            continue;
        // For lengths other than margins, the set bit follows the heaviest declaration. Example:
        // width: 10px under a heavier width: auto ends excluded, because the auto entry is handled
        // last.
        if (v->PropID->PropType == cptLength && !IsMarginProperty(id)) {
            if (v->M.IsAuto() && !v->Inherit)
                FPropertySet.Exclude(id);
            else
                FPropertySet.Include(id);
        }
        // Appliers run for every surviving entry, not only the winner. Running lightest first lets
        // the heaviest overwrite the others, and the counter properties check for the winner
        // themselves.
        if (v->Proc != capNone)
            RunApplier(*v, WL.ColorConversion);
    }
    UpdateGeneralProps();
}

void TBaseElementStyle::RunApplier(const TCSSValue& V, THtColorConversionProc Conversion)
{
    switch (V.Proc) {
    case capDisplay:
        if (ValidOrdinal(V, TDisplayStyleInfo))
            fDisplay = TDisplayStyle(V.Slot());
        return;
    case capWhiteSpace:
        if (ValidOrdinal(V, TWhiteSpaceInfo))
            FWhiteSpace = TWhiteSpace(V.Slot());
        return;
    case capFontWeight: {
        if (V.Inherit)
            return;
        // Value must hold at least one token, and the first one decides.
        const TCSSToken& t = V.Value[0];
        const THtFontStyles bold = FontStyleBit(hfsBold);
        if (t.CType == ctNumber) {
            float w = t.AsFloat;
            // A fractional weight such as 450.5 is ignored.
            if (w != std::floor(w))
                return;
            // 700 sets bold. 250 clears bold and sets ultra-light, and 350 clears bold and sets
            // light. Weights from 400 to 600 only clear bold and leave any light bit set.
            if (w > 600) {
                FCalculatedTextStyle |= bold;
            } else if (w < 300) {
                FCalculatedTextStyle = THtFontStyles((FCalculatedTextStyle & ~bold) | FontStyleBit(hfsUltraLight));
            } else if (w < 400) {
                FCalculatedTextStyle = THtFontStyles((FCalculatedTextStyle & ~bold) | FontStyleBit(hfsLight));
            } else {
                FCalculatedTextStyle &= THtFontStyles(~bold);
            }
        } else if (t.IsIdent(u"bold") || t.IsIdent(u"bolder")) {
            FCalculatedTextStyle |= bold;
        } else if (t.IsIdent(u"lighter")) {
            FCalculatedTextStyle = THtFontStyles((FCalculatedTextStyle & ~bold) | FontStyleBit(hfsLight));
        } else if (t.CType == ctIdent) {
            FCalculatedTextStyle &= THtFontStyles(~bold);
        }
        return;
    }
    case capBackground: {
        // The value's tokens are walked as a sequence that converts colours with the weight list's
        // procedure.
        TCSSTokenSequence ts(V.Value, Conversion);
        GetBackground().Parse(ts);
        return;
    }
    case capGeneric: {
        TCSSTokenSequence ts(V.Value, Conversion);
        ApplyProperty(V, ts);
        return;
    }
    case capNone:
        return;
    }
}

void TBaseElementStyle::ApplyProperty(const TCSSValue& Value, TCSSTokenSequence& TS)
{
    const TCSSToken* first = TS.T;
    if (!first)
        return;
    const THtFontStyles lines = FontStyleBit(hfsUnderline) | FontStyleBit(hfsStrikeOut);
    switch (Value.Id()) {
    case cspPosition:
        if (ValidOrdinal(Value, TElementPositionInfo))
            fPosition = TElementPosition(Value.Slot());
        break;
    case cspTextDecorationLine:
    case cspTextDecoration: {
        // inherit copies all of the parent's text style bits, not only the line bits.
        if (Value.Inherit) {
            const TBaseElementStyle* parent = ParentStyle();
            if (parent)
                FCalculatedTextStyle = parent->FCalculatedTextStyle;
            break;
        }
        THtFontStyles add = 0;
        bool known = false;
        for (const TCSSToken& t : Value.Value) {
            if (t.IsIdent(u"underline")) {
                add |= FontStyleBit(hfsUnderline);
                known = true;
            } else if (t.IsIdent(u"line-through")) {
                add |= FontStyleBit(hfsStrikeOut);
                known = true;
            } else if (t.IsIdent(u"none") || t.IsIdent(u"overline")) {
                known = true;
            }
        }
        // Only a value with a recognised keyword replaces the underline and strike-out bits.
        // "underline line-through" sets both, none or overline clears both, and unknown words
        // alone leave them as they are.
        if (known)
            FCalculatedTextStyle = THtFontStyles((FCalculatedTextStyle & ~lines) | add);
        break;
    }
    case cspFontStyle:
        if (Value.Inherit)
            break;
        // Any value other than italic, oblique included, clears italic.
        if (first->IsIdent(u"italic"))
            FCalculatedTextStyle |= FontStyleBit(hfsItalic);
        else
            FCalculatedTextStyle &= THtFontStyles(~FontStyleBit(hfsItalic));
        break;
    case cspBackgroundColor:
        // A background colour declaration empties the gradient's colour list.
        if (FBackground)
            FBackground->Gradient.Colors.clear();
        break;
    case cspBackgroundImage:
        GetBackground().Parse(TS);
        break;
    case cspBackgroundPositionX:
        ReadMeasure(GetBackground().PositionX, TS);
        break;
    case cspbackgroundPositionY:
        ReadMeasure(GetBackground().PositionY, TS);
        break;
    case cspBackgroundPosition: {
        TElementBackground& b = GetBackground();
        // When the first keyword is top or bottom, the first value goes to PositionY and the
        // second, if any, to PositionX.
        bool vertical = first->IsIdent(u"top") || first->IsIdent(u"bottom");
        ReadMeasure(vertical ? b.PositionY : b.PositionX, TS);
        TS.Next();
        if (!TS.Eof)
            ReadMeasure(vertical ? b.PositionX : b.PositionY, TS);
        break;
    }
    case cspBackgroundAttachment:
        if (ValidOrdinal(Value, TBackgroundAttachmentInfo))
            GetBackground().Attachment = TBackgroundAttachment(Value.Slot());
        break;
    case cspBackgroundSize: {
        TElementBackground& b = GetBackground();
        if (first->IsIdent(u"cover")) {
            b.BackgroundSize = bsCover;
        } else if (first->IsIdent(u"contain")) {
            b.BackgroundSize = bsContain;
        } else {
            // Any value other than cover or contain reads one or two sizes. Without a second size,
            // SizeY is left as it was.
            b.BackgroundSize = bsSize;
            ReadMeasure(b.SizeX, TS);
            TS.Next();
            if (!TS.Eof)
                ReadMeasure(b.SizeY, TS);
        }
        break;
    }
    case cspVisibility:
        if (ValidOrdinal(Value, TCSSVisibilityInfo))
            FVisibility = TCSSVisibility(Value.Slot());
        break;
    case cspZIndex:
        // A number is rounded with RoundEven and auto means 0. Other values leave the z-index
        // unchanged.
        if (first->CType == ctNumber)
            FZIndex = RoundEven(first->AsFloat);
        else if (first->IsIdent(u"auto"))
            FZIndex = 0;
        break;
    case cspDirection:
        if (ValidOrdinal(Value, TCSSDirectionInfo))
            FCalculatedDirection = TCSSDirection(Value.Slot());
        break;
    case cspWordWrap:
        if (first->IsIdent(u"break-word"))
            FCalculatedWordBreak = wbBreakWord;
        break;
    case cspWordBreak:
        if (ValidOrdinal(Value, TCSSWordBreakInfo))
            FCalculatedWordBreak = TCSSWordBreak(Value.Slot());
        break;
    case cspHyphens:
        if (first->IsIdent(u"auto"))
            FCalculatedWordBreak = wbHyphens;
        break;
    case cspZoom:
        // A percentage is a fraction: 150% gives a zoom of 1.5.
        if (first->CType == ctNumber)
            FZoom = first->AsFloat;
        else if (first->CType == ctPercentage)
            FZoom = first->AsFloat / 100;
        break;
    case cspClear:
        // left is 1, right is 2, both is 3, and any other value is 0.
        FClear = first->IsIdent(u"left") ? 1 : first->IsIdent(u"right") ? 2 : first->IsIdent(u"both") ? 3 : 0;
        break;
    case cspCounterReset:
    case cspCounterIncrement: {
        // Counters accumulate: only the winning declaration counts.
        if (!FElement || OwnProp(Value.Id()) != &Value)
            break;
        const TCSSTokens& tokens = Value.Value;
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].CType != ctIdent || tokens[i].IsIdent(u"none"))
                continue;
            if (Value.Id() == cspCounterReset) {
                const UString& name = tokens[i].Name;
                // A counter name may be followed by its start value: "a 5 b" resets a to 5 and b
                // to 0.
                int32_t start = 0;
                if (i + 1 < tokens.size() && tokens[i + 1].CType == ctNumber)
                    start = RoundEven(tokens[++i].AsFloat);
                FElement->ResetCounter(name, start);
            } else {
                // No increment amount is read here. A number after the name is skipped by the
                // identifier test.
                FElement->IncrementCounter(tokens[i].Name);
            }
        }
        break;
    }
    case cspTransition:
        ParseTransitions(TS);
        break;
    case cspTransitionDuration:
        ApplyTransitionDuration(TS);
        break;
    case cspAnimation:
    case cspAnimationName:
    case cspAnimationDuration:
    case cspAnimationTimingFunction:
        ApplyAnimationProperty(Value, TS);
        break;
    default:
        // The properties of inline pictures are the picture styles' own.
        break;
    }
}

const TCSSValue* TBaseElementStyle::OwnProp(TCSSProperty PropID) const
{
    // The set is checked first, so an absent property costs no search. The first match in FProps
    // wins: the heaviest declaration, or the newest one merged.
    if (!FPropertySet.Has(PropID))
        return nullptr;
    for (const TCSSValue* v : FProps)
        if (v->Id() == PropID)
            return v;
    return nullptr;
}

const TCSSValue* TBaseElementStyle::FindProp(TCSSProperty PropID, bool AInherited) const
{
    // Without AInherited only this style is searched. An inherit declaration is returned as it is,
    // not resolved.
    for (const TBaseElementStyle* s = this; s; s = s->ParentStyle()) {
        if (const TCSSValue* v = s->OwnProp(PropID))
            return v;
        if (!AInherited)
            break;
    }
    return nullptr;
}

const float* TBaseElementStyle::GetPropParent(const TCSSPropRec* Prop) const
{
    // Returns the base that the property's percentages refer to. The root element uses its own
    // size references, and a missing element or container gives null.
    if (!FElement)
        return nullptr;
    switch (Prop->ParentType) {
    case cpptWidth:
        return &FElement->InnerWidth;
    case cpptHeight:
        return &FElement->InnerHeight;
    case cpptFontSize:
        return &FIntFontSize;
    case cpptContainerWidth:
        if (FElement->IsRoot())
            return FElement->RootWidthRef();
        return FElement->Container ? &FElement->Container->InnerWidth : nullptr;
    case cpptContainerHeight:
        if (FElement->IsRoot())
            return FElement->RootHeightRef();
        return FElement->Container ? &FElement->Container->InnerHeight : nullptr;
    }
    return nullptr;
}

void TBaseElementStyle::GetMeasureProp(TCSSProperty PropID, TMeasure& M, bool UseTransitions, bool AInherited,
    const float* Parent) const
{
    // Starts from an initial, unset measure, which is what the caller gets when nothing is found.
    M = TMeasure{};
    M.Flags = mfInitial;
    M.Style = this;
    // A running transition wins over the declarations when transitions are asked for and the
    // property is set here or inheritance is allowed.
    if (UseTransitions && FTransitions && (AInherited || PropertySet().Has(PropID)) && TransitionMeasure(PropID, M)) {
        M.Parent = Parent;
        return;
    }
    const TCSSValue* v = nullptr;
    for (const TBaseElementStyle* s = this; s; s = s->ParentStyle()) {
        v = s->OwnProp(PropID);
        // A concrete value stops the walk. inherit moves on to the parent even when AInherited is
        // false, while a missing value stops the walk unless AInherited is true.
        if (v && !v->Inherit)
            break;
        if (!v && !AInherited)
            return;
        v = nullptr;
    }
    if (!v)
        return;
    // Only the value, unit, flags and calculation are copied; Parent and Style come from the
    // caller's context.
    M.Parent = Parent;
    M.FValue = v->M.FValue;
    M.FMUnit = v->M.FMUnit;
    M.Flags = v->M.Flags;
    M.Calc = v->M.Calc;
}

TMeasure TBaseElementStyle::OwnMeasure(TCSSProperty PropID, const float* Parent) const
{
    TMeasure m;
    // Own means not inherited, but transitions and inherit declarations still apply.
    GetMeasureProp(PropID, m, true, false, Parent);
    return m;
}

namespace {

uint32_t DeclaredColor(const TCSSValue& v)
{
    const TCSSToken& t = v.Value[0];
    // Flags 1 marks a cached system colour. The name is resolved again on each read instead of
    // using the slot.
    if (t.CType == ctIdent && t.Flags == 1) {
        bool isSystem;
        return ParseColorName(t.Name, isSystem); // system colours may change
    }
    return t.Color;
}

} // namespace

bool TBaseElementStyle::GetColorProp(TCSSProperty PropID, uint32_t& Res, bool AInherit, bool ATransitions) const
{
    // Without AInherit, an undeclared property fails at once, before any transition is looked at.
    if (!AInherit && !FPropertySet.Has(PropID))
        return false;
    for (const TBaseElementStyle* s = this; s; s = s->ParentStyle()) {
        // At each level, a running colour transition takes precedence over that level's
        // declaration.
        if (ATransitions && s->FTransitions && s->TransitionColor(PropID, Res))
            return true;
        const TCSSValue* v = s->OwnProp(PropID);
        if (v) {
            if (!v->Inherit) {
                Res = DeclaredColor(*v);
                return true;
            }
            continue;
        }
        if (!AInherit)
            return false;
    }
    // This point is reached only when the chain runs out through inherit declarations or, with
    // AInherit, missing ones. The text colour then falls back to the element's default, or black.
    if (PropID == cspColor) {
        Res = FElement ? FElement->DefaultTextColor() : clBlack;
        return true;
    }
    return false;
}

bool TBaseElementStyle::GetNumberProp(TCSSProperty PropID, float& Res, bool AInherit, bool ATransitions) const
{
    for (const TBaseElementStyle* s = this; s; s = s->ParentStyle()) {
        if (ATransitions && s->FTransitions && s->TransitionNumber(PropID, Res))
            return true;
        const TCSSValue* v = s->OwnProp(PropID);
        if (v) {
            const TCSSToken& t = v->Value[0];
            // A first token that is not numeric, such as an identifier, ends the search with false
            // instead of looking at the parent.
            if (t.CType != ctNumber && t.CType != ctPercentage && t.CType != ctDimension)
                return false;
            // Percentages become fractions (50% gives 0.5), and dimensions give their number
            // without the unit.
            Res = t.CType == ctPercentage ? t.AsFloat / 100 : t.AsFloat;
            return true;
        }
        if (!AInherit)
            return false;
    }
    return false;
}

void TBaseElementStyle::DeleteProps(const TCSSproperties& Props)
{
    std::erase_if(FProps, [&](const TCSSValue* v) { return Props.Has(v->Id()); });
    // Every property index is tested, so the set ends up without any member of Props.
    for (int32_t p = 0; p < kCSSPropertyCount; ++p)
        if (Props.Has(p))
            FPropertySet.Exclude(p);
}

bool TBaseElementStyle::ApplyPseudoClass(TCSSPseudoClass PClass, bool Add)
{
    TCSSPseudo before = FCurrentPC;
    if (Add)
        FCurrentPC |= PseudoBit(PClass);
    else
        FCurrentPC &= ~PseudoBit(PClass);
    // Adding a class that is already present, or removing one that is absent, changes nothing and
    // returns false.
    if (FCurrentPC == before)
        return false;
    // Both the element and its styled parent are told that their style changed.
    if (FElement) {
        if (TStyledHTMLNode* parent = FElement->StyledParent())
            parent->StyleChanged(false);
        FElement->StyleChanged(false);
    }
    return true;
}

void TBaseElementStyle::UpdateGeneralProps()
{
    // Rebuilds the summary bits from scratch from the winning declarations.
    FGeneralProps = FRelativeProps = 0;
    static constexpr TCSSProperty kMargins[] = {cspMarginTop, cspMarginRight, cspMarginBottom, cspMarginLeft};
    static constexpr TCSSProperty kPaddings[] = {cspPaddingTop, cspPaddingRight, cspPaddingBottom, cspPaddingLeft};
    for (TCSSProperty id : kMargins) {
        const TCSSValue* v = OwnProp(id);
        // A margin counts when it is non-zero or computed. A percentage margin also marks the
        // group as relative.
        if (v && !v->Inherit && (v->M.FValue != 0 || v->M.Calc)) {
            FGeneralProps |= GeneralBit(cgMargin);
            if (v->M.FMUnit == muPercent)
                FRelativeProps |= GeneralBit(cgMargin);
        }
    }
    for (TCSSProperty id : kPaddings) {
        const TCSSValue* v = OwnProp(id);
        // A padding must also have been given to count.
        if (v && !v->Inherit && v->M.Given() && (v->M.FValue != 0 || v->M.Calc)) {
            FGeneralProps |= GeneralBit(cgPadding);
            if (v->M.FMUnit == muPercent)
                FRelativeProps |= GeneralBit(cgPadding);
        }
    }
    for (TCSSProperty id : {cspBorderStyle, cspBorderTopStyle, cspBorderRightStyle, cspBorderBottomStyle, cspBorderLeftStyle}) {
        const TCSSValue* v = OwnProp(id);
        // A border style counts unless it is none or inherit.
        if (v && v->Slot() != lsNone && v->Slot() != kInheritValue)
            FGeneralProps |= GeneralBit(cgBorder);
    }
    for (TCSSProperty id : {cspBorderRadius, cspBorderTopLeftradius, cspBorderTopRightRadius, cspBorderBottomLeftRadius,
             cspBorderBottomRightRadius})
        if (FPropertySet.Has(id))
            FGeneralProps |= GeneralBit(cgBorder);
    if (const TCSSValue* v = OwnProp(cspBackgroundColor)) {
        // inherit takes the parent's background presence. Otherwise any colour except none and
        // transparent counts.
        if (v->Inherit) {
            const TBaseElementStyle* parent = ParentStyle();
            if (parent && parent->BackgroundPresent())
                FGeneralProps |= GeneralBit(cgBackground);
        } else if (v->Slot() != clNone && v->Slot() != clTransparent) {
            FGeneralProps |= GeneralBit(cgBackground);
        }
    }
    if (FPropertySet.Has(cspBackgroundImage))
        FGeneralProps |= GeneralBit(cgBackground);
    // With no border style or radius, a border shorthand still counts when any side has a non-zero
    // width.
    if (!(FGeneralProps & GeneralBit(cgBorder))) {
        bool shorthand = false;
        for (TCSSProperty id : {cspBorder, cspBorderTop, cspBorderRight, cspBorderBottom, cspBorderLeft})
            shorthand |= FPropertySet.Has(id);
        if (shorthand)
            for (TBoxSide side : {bsdTop, bsdRight, bsdBottom, bsdLeft})
                if (MeasureToPx(BorderSideWidth(side)) != 0) {
                    FGeneralProps |= GeneralBit(cgBorder);
                    break;
                }
    }
}

} // namespace qb
