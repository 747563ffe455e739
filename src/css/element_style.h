#pragma once

// TBaseElementStyle: the computed style of a styled node. It keeps, per
// property, the winning declaration of the rules that matched the node,
// plus a few values that the appliers compute eagerly (display, position,
// text style, white space, direction...). Every other value is produced on
// demand by an accessor that reads the winning declaration, walks up to the
// nearest ancestor for inherited properties and falls back to a default.
//
// The class spans several files: element_style.cpp (applying the rules and
// the common readers), element_style_accessors.cpp (the typed accessors),
// element_style_borders.cpp (border sides and corners),
// element_style_effects.cpp (shadows and transforms),
// element_style_changes.cpp (saved values and the change test) and
// element_style_transitions.cpp (transitions and key-frame animations).

#include <cstdint>
#include <memory>
#include <vector>

#include "core/fast_string_list.h"
#include "core/font_style.h"
#include "core/geometry.h"
#include "css/css_background.h"
#include "css/css_measure.h"
#include "css/css_property.h"
#include "css/css_pseudo.h"
#include "css/css_value.h"
#include "css/token_sequence.h"

namespace qb {

class TStyledHTMLNode;
class TCSSWeightList;
class TCSSTokenSequence;
class TCSSTransition;
class TCSSAnimation;
class TRunningAnimations;

// Font styles and text decorations as bits (the drawing model's
// TCSSFontStyles holds the same bits as a set).
using TCSSFontStyles = uint8_t;
constexpr TCSSFontStyles FontStyleBit(THtFontStyle s)
{
    return TCSSFontStyles(1u << s);
}

// Groups of properties present on a node.
enum TCSSGeneralProperty : uint8_t { cgBorder, cgMargin, cgPadding, cgBackground };
using TCSSGeneralProperties = uint8_t;
constexpr TCSSGeneralProperties GeneralBit(TCSSGeneralProperty g)
{
    return TCSSGeneralProperties(1u << g);
}

// One value saved before a recalculation.
struct TCSSPropValueRec {
    const TCSSValue* Value = nullptr;
    float FloatValue = 0; // pixels or a number
    float MValue = 0;     // a length in its own unit
    uint32_t Raw = 0;     // a colour or keyword slot, or the hash of a complex value's tokens
    const TCSSPropRec* Prop = nullptr;
    TCSSTokens Tokens; // a saved transform's tokens, which its transitions start from
};

struct TElementShadow {
    TMeasure HOffset, VOffset, Blur;
    uint32_t Color = 0;
    float Opacity = 0;
    bool Inset = false;
};

struct TCSSColumnRule {
    TMeasure Width;
    uint32_t Color = 0;
    TLineStyle LineStyle = lsNone;
};

struct TTransformItem {
    TTransformType TransformType = ttNone;
    std::vector<TMeasure> Values;
};

struct TTransform {
    float BorderWidth = 0, BorderHeight = 0; // the reference box for percentages
    std::vector<TTransformItem> Items;
    const class TBaseElementStyle* Style = nullptr;
    TMeasure OriginX, OriginY;
};

// The sides of a box, in this order wherever a side is numbered.
enum TBoxSide : uint8_t { bsdTop, bsdRight, bsdBottom, bsdLeft };

class TBaseElementStyle {
public:
    TBaseElementStyle() = default;
    virtual ~TBaseElementStyle();
    TBaseElementStyle(const TBaseElementStyle&) = delete;
    TBaseElementStyle& operator=(const TBaseElementStyle&) = delete;

    // --- Overridable ---
    // The generic applier of the declarations that have one.
    virtual void ApplyProperty(const TCSSValue& Value, TCSSTokenSequence& TS);
    virtual bool SameAs(const TBaseElementStyle& Style, bool Force) const;
    // Takes the eager values that pass from parent to child.
    virtual void Inherit(const TBaseElementStyle* s);
    virtual void Reset();
    virtual UString FontFamily() const;

    // --- Applying the matched rules ---
    // Applies WL; with Merge the rules go in front of the existing ones.
    void ApplyWeightList(const TCSSWeightList& WL, bool Merge = false);
    // The winning declaration on this node, or with AInherited on the nearest
    // ancestor (this node first) that has one.
    const TCSSValue* FindProp(TCSSProperty PropID, bool AInherited) const;
    const TCSSValue* OwnProp(TCSSProperty PropID) const;
    bool HasProp(TCSSProperty PropID) const { return FPropertySet.Has(PropID); }
    void GetMeasureProp(TCSSProperty PropID, TMeasure& M, bool UseTransitions, bool AInherited, const float* Parent) const;
    bool GetColorProp(TCSSProperty PropID, uint32_t& Res, bool AInherit, bool ATransitions) const;
    bool GetNumberProp(TCSSProperty PropID, float& Res, bool AInherit, bool ATransitions) const;
    // The quantity a percentage of the property refers to.
    const float* GetPropParent(const TCSSPropRec* Prop) const;
    void DeleteProps(const TCSSproperties& Props);
    // Adds or removes a dynamic pseudo-class; true when the set changed.
    bool ApplyPseudoClass(TCSSPseudoClass PClass, bool Add);
    void UpdateGeneralProps();

    // --- Saved values and the change test ---
    void SaveLastProps();
    bool HasLastProps() const { return FLastPropsSaved; }
    void DropLastProps();
    // Compares the saved values with the current ones; NeedRecalc and
    // NeedRepaint are only ever set. True when something changed.
    bool StyleChanged(bool& NeedRecalc, bool& NeedRepaint) const;
    void SetLastPropValue(UStringView PropName, float AValue);
    uint32_t GetLastColorProp(TCSSProperty PropID, bool AInherit) const;
    bool GetLastNumberProp(TCSSProperty PropID, float& Res, bool AInherit) const;

    // --- Accessors (element_style_accessors.cpp) ---
    TDisplayStyle Display() const { return fDisplay; }
    TElementPosition Position() const { return fPosition; }
    TFloat Float() const;
    TCSSPointerEvents PointerEvents() const;
    int32_t Page() const;
    UString PageSize() const;
    UString RunningBlock() const;
    int32_t ColumnCount() const;
    TMeasure ColumnGap() const;
    TMeasure ColumnWidth() const;
    TCSSColumnRule ColumnRule() const;
    float TransitionDelay() const;
    bool ContentEditable() const;
    TCSSAppearance Appearance() const;
    TCSSTableLayout TableLayout() const;
    TCSSTextOverflow TextOverflow() const;
    TCSSDraggable Draggable() const;
    TElementResize Resize() const;
    TCSSPageBreak PageBreakBefore() const;
    TCSSPageBreak PageBreakAfter() const;
    TCSSPageBreak PageBreakInside() const;
    TCSSTextDecorationStyle TextDecorationStyle() const;
    TCSSTextDecorationLine TextDecorationLine() const;
    TCSSFlexDirection FlexDirection() const;
    TCSSJustifyContent JustifyContent() const;
    TCSSAlignItems AlignItems() const;
    TCSSAlignItems AlignSelf() const;
    TCSSFlexWrap FlexWrap() const;
    TCSSAlignContent AlignContent() const;
    TBackgroundRepeat BackgroundRepeat() const;
    TBackgroundAttachment BackgroundAttachment() const;
    TBackgroundOrigin BackgroundOrigin() const;
    TCSSBreakAfter BreakAfter() const;
    TCSSTextTransform TextTransform() const;
    TCSSCursor Cursor() const;
    TBorderCollapse BorderCollapse() const;
    TCSSDirection Direction() const;
    TCSSWordWrap WordWrap() const;
    TCSSWordBreak WordBreak() const;
    TCSSWritingMode WritingMode() const;
    TCSSHyphens Hyphens() const;
    TListStyleType ListStyleType() const;
    TBoxSizing BoxSizing() const;
    TVAlign VerticalAlign() const;
    THAlign TextAlign() const;
    TElementOverflow OverflowX() const;
    TElementOverflow OverflowY() const;
    uint32_t TextColor() const;
    uint32_t TextDecorationColor() const;
    uint32_t BackgroundColor() const;
    float Opacity() const;
    float FlexGrow() const;
    float FlexShrink() const;

    TMeasure Left() const;
    TMeasure Right() const;
    TMeasure Top() const;
    TMeasure Bottom() const;
    TMeasure Width() const;
    TMeasure Height() const;
    TMeasure MinWidth() const;
    TMeasure MaxWidth() const;
    TMeasure MinHeight() const;
    TMeasure MaxHeight() const;
    TMeasure FlexBasis() const;
    TMeasure Margin(TBoxSide Side) const;
    TMeasure Padding(TBoxSide Side) const;
    float MarginPx(TBoxSide Side) const;
    float PaddingPx(TBoxSide Side) const;
    TMeasure MarginTop() const { return Margin(bsdTop); }
    TMeasure MarginRight() const { return Margin(bsdRight); }
    TMeasure MarginBottom() const { return Margin(bsdBottom); }
    TMeasure MarginLeft() const { return Margin(bsdLeft); }
    TMeasure PaddingTop() const { return Padding(bsdTop); }
    TMeasure PaddingRight() const { return Padding(bsdRight); }
    TMeasure PaddingBottom() const { return Padding(bsdBottom); }
    TMeasure PaddingLeft() const { return Padding(bsdLeft); }
    TMeasure TextIndent() const;
    TMeasure LetterSpacing() const;
    TMeasure WordSpacing() const;
    TMeasure BorderSpacingX() const;
    TMeasure BorderSpacingY() const;
    TMeasure BackgroundPositionX() const;
    TMeasure BackgroundPositionY() const;
    TMeasure TabInterval() const;
    // The font size as a measure (resolved against the parent).
    TMeasure FontSize() const;
    TMeasure LineHeight() const;
    const TCSSValue* BoxReflect() const { return OwnProp(cspBoxReflect); }
    const TCSSValue* Filter() const { return OwnProp(cspFilter); }
    const TCSSValue* TabStops() const { return OwnProp(cspTabStops); }

    // --- Borders (element_style_borders.cpp) ---
    TLineStyle BorderSideStyle(TBoxSide Side) const;
    uint32_t BorderSideColor(TBoxSide Side) const;
    TMeasure BorderSideWidth(TBoxSide Side) const;
    // The width as CSS computes it: 0 without a visible style, 3px for auto.
    TMeasure BorderWidth(TBoxSide Side) const;
    float BorderWidthPx(TBoxSide Side) const;
    // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; the vertical
    // radius is the horizontal one unless a second is given ("8px 4px", "8px/4px").
    TMeasure CornerRadius(int32_t Corner, bool Vertical = false) const;
    void BorderRadius(float& RX, float& RY) const;
    bool BorderPresent() const;
    bool BorderOneStyle() const;
    bool BorderOneRadius(int32_t RX, int32_t RY) const;
    int32_t MaxBorderRadius() const;
    int32_t MaxBorderRadiusX() const { return MaxBorderRadius(); }
    int32_t MaxBorderRadiusY() const { return MaxBorderRadius(); }

    // --- Effects (element_style_effects.cpp) ---
    TElementShadow BoxShadow() const;
    TElementShadow TextShadow() const;
    bool NoShadow() const;
    bool NoTextShadow() const;
    // The node sets a transform, or a transition of one runs.
    bool HasTransform() const;
    void GetTransform(TTransform& T, bool UseTransitions) const;
    TRect ScaleRect(const TRectF& R) const;

    TElementBackground& GetBackground();
    bool BackgroundPresent() const { return FGeneralProps & GeneralBit(cgBackground); }
    TCSSFontStyles TextStyle() const { return FCalculatedTextStyle; }
    TCSSFontStyles FontStyle() const
    {
        return FCalculatedTextStyle & TCSSFontStyles(~(FontStyleBit(hfsUnderline) | FontStyleBit(hfsStrikeOut)));
    }
    bool HasGeneral(TCSSGeneralProperty g) const { return FGeneralProps & GeneralBit(g); }

    // The style of the parent node, none for a root.
    const TBaseElementStyle* ParentStyle() const;

    // --- The node and the values computed eagerly ---
    // The node this style belongs to (not owned).
    TStyledHTMLNode* Element() const { return FElement; }
    void SetElement(TStyledHTMLNode* AElement) { FElement = AElement; }
    // The computed font size in pixels, set by the element after the cascade.
    float IntFontSize() const { return FIntFontSize; }
    void SetIntFontSize(float Value) { FIntFontSize = Value; }
    // The cascade settles display: floats and out-of-flow boxes are blocks,
    // hidden kinds of node have none.
    void SetDisplay(TDisplayStyle Value) { fDisplay = Value; }
    int32_t ZIndex() const { return FZIndex; }
    uint8_t Clear() const { return FClear; } // 0 none, 1 left, 2 right, 3 both
    float Zoom() const { return FZoom; }
    TWhiteSpace WhiteSpace() const { return FWhiteSpace; }
    TCSSWordBreak CalculatedWordBreak() const { return FCalculatedWordBreak; }
    TCSSDirection CalculatedDirection() const { return FCalculatedDirection; }
    // The effective opacity: this node's times its parent's.
    float CalculatedOpacity() const { return FCalculatedOpacity; }
    void SetCalculatedOpacity(float Value) { FCalculatedOpacity = Value; }
    TCSSVisibility Visibility() const { return FVisibility; }
    // The pseudo-classes that apply to the node now.
    TCSSPseudo CurrentPC() const { return FCurrentPC; }
    void SetCurrentPC(TCSSPseudo Value) { FCurrentPC = Value; }
    // The properties with a winning declaration.
    const TCSSproperties& PropertySet() const { return FPropertySet; }
    TCSSGeneralProperties GeneralProps() const { return FGeneralProps; }
    TCSSGeneralProperties RelativeProps() const { return FRelativeProps; }
    // Whether some rule has been applied since the last ClearProps.
    bool HasProps() const { return !FProps.empty(); }
    // Forgets the winning declarations (the own style sheet they came from changed).
    void ClearProps();

    // --- Transitions and key-frame animations (element_style_transitions.cpp) ---
    // The applier of `transition`: files the items of one declaration.
    void ParseTransitions(TCSSTokenSequence& TS);
    // The applier of `animation`.
    void ParseAnimation(TCSSTokenSequence& TS);
    // The key-frame animation, made on first use (one iteration) and marked present.
    TCSSAnimation& GetAnimation();
    TCSSAnimation* Animation() const { return FAnimation.get(); }
    const std::shared_ptr<TCSSAnimation>& SharedAnimation() const { return FAnimation; }
    // After a cascade: drops an animation that no declaration asked for.
    void DropAbsentAnimation();
    // Declared and running transitions by property name; none until declared.
    const TFastStringList* Transitions() const { return FTransitions.get(); }
    bool HasTransitions() const;
    TCSSTransition* FindTransition(UStringView Name) const;
    // The current value of the property's running transition; false when
    // it has none or the one found is not running.
    bool TransitionColor(TCSSProperty PropID, uint32_t& Color) const;
    bool TransitionNumber(TCSSProperty PropID, float& Value) const;
    // The value as pixels divided by the zoom.
    bool TransitionMeasure(TCSSProperty PropID, TMeasure& M) const;
    // A transform component: "transform.x", ".y", ".sx", ".sy", ".r", ".rx".
    bool TransitionComponent(UStringView Name, float& Value) const;
    // Starts transitions for the properties whose values changed since
    // SaveLastProps; Running receives the animation objects. True when one started.
    bool StartTransitions(TRunningAnimations& Running);
    // The running-animation list this style's animations run in, if any.
    TRunningAnimations* RunningList() const { return FRunningList; }

protected:
    // The winner of an enumerated property, own or inherited; Default when none.
    int32_t EnumValue(TCSSProperty PropID, bool AInherited, int32_t Default) const;
    TMeasure OwnMeasure(TCSSProperty PropID, const float* Parent) const;

    // The values the appliers compute eagerly; style classes of layout
    // reset and inherit them in their overrides.
    TStyledHTMLNode* FElement = nullptr;
    float FIntFontSize = 16;
    TCSSGeneralProperties FGeneralProps = 0, FRelativeProps = 0;
    TDisplayStyle fDisplay = dsInline;
    TElementPosition fPosition = epStatic;
    int32_t FZIndex = 0;
    uint8_t FClear = 0;
    TCSSFontStyles FCalculatedTextStyle = 0;
    float FZoom = 1;
    TWhiteSpace FWhiteSpace = wsNormal;
    TCSSWordBreak FCalculatedWordBreak = wbNormal;
    TCSSDirection FCalculatedDirection = cdLTR;
    float FCalculatedOpacity = 1;
    TCSSVisibility FVisibility = cvVisible;
    TCSSPseudo FCurrentPC = 0;
    TCSSproperties FPropertySet;

private:
    friend class TRunningAnimations;

    void RunApplier(const TCSSValue& V, THtColorConversionProc Conversion);
    // Transitions (element_style_transitions.cpp).
    void ApplyTransitionDuration(TCSSTokenSequence& TS);
    void ApplyAnimationProperty(const TCSSValue& Value, TCSSTokenSequence& TS);
    TCSSTransition* TransitionEntry(UStringView Name, const TCSSPropRec* Prop, TCSSTransition* Applying);
    bool StartPropertyTransition(const TCSSPropRec* Prop, TCSSTransition* Applying, TRunningAnimations& Running);
    bool StartFloatTransition(UStringView Name, const TCSSPropRec* Prop, bool Recalc, TCSSTransition* Applying,
        float From, float To, TRunningAnimations& Running);
    bool StartTransformTransitions(TCSSTransition* Applying, TRunningAnimations& Running);
    // Puts the running transform components into T's items.
    void ApplyTransformTransitions(TTransform& T) const;

    std::unique_ptr<TElementBackground> FBackground;
    std::vector<const TCSSValue*> FProps; // winners, heaviest first
    std::vector<TCSSPropValueRec> FLastProps;
    bool FLastPropsSaved = false;
    std::unique_ptr<TFastStringList> FTransitions;
    std::shared_ptr<TCSSAnimation> FAnimation;
    TRunningAnimations* FRunningList = nullptr; // see running_animations.h
};

// Reads the transform functions of Tokens ("translate(5px) rotate(45deg)")
// into T's items, up to the first token that names none.
void ReadTransformItems(const TCSSTokens& Tokens, TTransform& T);

} // namespace qb
