// TBaseInputElement (the native control's life) and TInputElement.

#include <algorithm>
#include <cmath>

#include "core/ascii_text.h"
#include "graphics/canvas.h"
#include "graphics/font.h"
#include "layout/document.h"
#include "layout/form_elements.h"
#include "layout/paint_background.h"
#include "layout/text_element.h"
#include "markup/tree_walk.h"

namespace qb {

// --- TBaseInputElement ---

TBaseInputElement::~TBaseInputElement()
{
    // Unregisters this element from the control registry before the native control is destroyed,
    // so the registry is left holding no pointer to this element.
    FreeControl();
}

// Unregisters first, because Unregister is given this element while FRegistry still names the
// registry. It then clears FRegistry, so a second call (for example from the destructor) leaves
// the registry alone. Only then is the control destroyed.
void TBaseInputElement::FreeControl()
{
    if (FRegistry)
        FRegistry->Unregister(this);
    FRegistry = nullptr;
    FControl.reset();
}

void TBaseInputElement::SetDisabled(bool Value)
{
    // The flag is kept even when there is no control yet; EnsureControl passes !FDisabled to any
    // control made later, so disabling a field before its first layout still takes effect.
    FDisabled = Value;
    if (FControl)
        FControl->SetEnabled(!Value);
}

void TBaseInputElement::ParseAttribute(UStringView Param, UStringView Value)
{
    TElement::ParseAttribute(Param, Value);
    // Any disabled attribute disables the element, whatever its value, even an empty one; nothing
    // here enables it again.
    if (Param == u"disabled")
        SetDisabled(true);
}

void TBaseInputElement::EnsureControl()
{
    // Returns without a control when one already exists, when the element edits no value natively,
    // when it has no document, or when the document is paged; FControl then stays as it was.
    if (FControl || !WantsControl() || !Document || Document->Paged)
        return;
    IHtControlFactory* factory = Document->NativeControls.Factory();
    if (!factory)
        return;
    // The request carries the current value and style. A null result leaves the element without a
    // control, and the next CalcBoxes asks the factory again.
    FControl = factory->CreateControl(ControlRequest(), *this);
    if (!FControl)
        return;
    FControl->SetEnabled(!FDisabled);
    // The registry is recorded only after a control was made, so FreeControl unregisters only
    // elements that were registered.
    FRegistry = &Document->NativeControls;
    FRegistry->Register(this);
}

void TBaseInputElement::SkipLayout()
{
    // Hides the control rather than freeing it, so the control and the text typed into it survive
    // a skipped layout.
    if (FControl)
        FControl->SetVisible(false);
    TElement::SkipLayout();
}

float TBaseInputElement::ControlHeight(float Fallback) const
{
    if (!FControl || !Document)
        return Fallback;
    // PreferredHeight is in canvas pixels and is divided by CanvasScale to give CSS pixels, e.g.
    // 44 at scale 2 gives 22. A non-positive scale counts as 1, so the division is never by zero.
    float scale = Document->CanvasScale > 0 ? Document->CanvasScale : 1;
    return FControl->PreferredHeight() / scale;
}

void TBaseInputElement::PlaceControl(const TRectF& ContentBox)
{
    if (!FControl || !Document || Document->Paged)
        return;
    // Each edge is shifted by the document offset, multiplied by zoom and rounded to a whole
    // pixel, e.g. Left 10.3 with offset 5 and zoom 1.5 gives round(22.95) = 23.
    float zoom = Document->Zoom > 0 ? Document->Zoom : 1;
    float dx = Document->DocOffsetX, dy = Document->DocOffsetY;
    FControl->SetBounds(TRectF{std::round((ContentBox.Left + dx) * zoom), std::round((ContentBox.Top + dy) * zoom),
        std::round((ContentBox.Right + dx) * zoom), std::round((ContentBox.Bottom + dy) * zoom)});
    if (!FControl->IsVisible())
        FControl->SetVisible(true);
    // Stamps the current paint pass on the element, which the registry's pass counter is compared
    // against.
    PlacedPass = Document->NativeControls.Pass();
}

TRectF TBaseInputElement::ContentOf(const TRectF& B) const
{
    // Border and padding are subtracted with no clamping, so a small border box can give Right <
    // Left; callers check Width() and Height().
    return TRectF{B.Left + BorderLeft + PaddingLeft, B.Top + BorderTop + PaddingTop, B.Right - BorderRight - PaddingRight,
        B.Bottom - BorderBottom - PaddingBottom};
}

float TBaseInputElement::FontPx() const
{
    return Style() ? Style()->IntFontSize() : 16;
}

THtControlRequest TBaseInputElement::StyledRequest(THtControlKind Kind) const
{
    THtControlRequest request;
    request.Kind = Kind;
    if (const TBaseElementStyle* s = Style()) {
        request.TextColor = s->TextColor();
        request.FontFamily = s->FontFamily();
    }
    // The request's font size is in canvas pixels, e.g. a 16 px font at CanvasScale 1.5 gives 24.
    float scale = Document && Document->CanvasScale > 0 ? Document->CanvasScale : 1;
    request.FontSize = FontPx() * scale;
    return request;
}

THtFont* TBaseInputElement::ElementFont() const
{
    // Null without a document or style; every caller checks the result before using it.
    if (!Document || !Style())
        return nullptr;
    return &StyleFont(*Document, *Style());
}

void TBaseInputElement::PaintContent(THtCanvas& Canvas, const TRectF& BorderBox, float Opacity)
{
    (void)Canvas, (void)Opacity;
    // The base class paints nothing itself; it only moves an existing control over the content
    // box.
    if (FControl)
        PlaceControl(ContentOf(BorderBox));
}

float TBaseInputElement::ValueBaseline() const
{
    THtFont* font = ElementFont();
    // Worked example: border 1, padding 2, a 16 px font with ascent 14 gives 1 + 2 + 3 + 14 = 20.
    // Without a font the font size stands in for the ascent.
    return BorderTop + PaddingTop + ValueTextOffset(FontPx()) + (font ? font->Ascent : FontPx());
}

void TBaseInputElement::SetBoxBaseline(float Baseline)
{
    // Only a single inline box is adjusted; in every other case the replaced box keeps its default
    // placement.
    if (LineBlocks.Count() != 1 || !Style() || Style()->Display() != dsInline)
        return;
    THtLineBlock* box = LineBlocks[0];
    // Ascent counts from the box's top margin edge, and the baseline is clamped to the box's
    // height without vertical margins. For example, LogicalHeight 30, margins 2 and 2 and Baseline
    // 40 give 2 + 26 = 28.
    box->Ascent = MarginTop + std::clamp(Baseline, 0.f, std::max(0.f, box->LogicalHeight - MarginTop - MarginBottom));
}

void TBaseInputElement::PaintValueText(THtCanvas& Canvas, const TRectF& BorderBox, UStringView Text, float Opacity,
    bool Frame)
{
    TRectF content = ContentOf(BorderBox);
    // Keeps the low 24 bits of the colour and scales the top byte by Opacity clamped to [0, 1],
    // e.g. a top byte of 0xFF at 0.5 becomes round(127.5) = 128.
    auto alpha = [Opacity](TAlphaColor C) {
        return (C & 0x00FFFFFF) | (TAlphaColor(std::lround(float(C >> 24) * std::clamp(Opacity, 0.f, 1.f))) << 24);
    };
    // The grey 1-pixel frame is drawn around the border box only when it is asked for and the
    // element has no border on any side.
    if (Frame && BorderTop == 0 && BorderLeft == 0 && BorderRight == 0 && BorderBottom == 0)
        Canvas.DrawRectangle(Canvas.GetPen(alpha(0xFF808080), 1), BorderBox);
    THtFont* font = ElementFont();
    // The frame above is drawn even when there is no text, no font or no room to write in.
    if (Text.empty() || !font || content.Width() <= 0 || content.Height() <= 0)
        return;
    THtTextStyle ts;
    ts.Color = alpha(Style()->TextColor());
    float top = content.Top + ValueTextOffset(FontPx());
    // The clip cuts a long value off at the content box; RestoreState removes the clip again.
    Canvas.SaveState();
    Canvas.IntersectClip(content);
    font->SetColor(ts.Color);
    // The text rectangle is one font height tall and starts ValueTextOffset below the content top,
    // the same offset that ValueBaseline counts in.
    Canvas.DrawString(Text, TRectF{content.Left, top, content.Right, top + font->Height()}, *font, ts);
    Canvas.RestoreState();
}

void TBaseInputElement::Focus()
{
    if (FControl)
        FControl->SetFocus();
    // The document is marked for restyling only when ApplyPseudoClass returns true.
    if (EnsureStyle()->ApplyPseudoClass(pcFocus, true) && Document)
        Document->StylesChanged = true;
}

void TBaseInputElement::Changed()
{
    // Restyles this element and asks the document to restyle and repaint; used after every value
    // or checked change.
    StyleChanged(true);
    if (Document) {
        Document->StylesChanged = true;
        Document->Repaint();
    }
}

void TBaseInputElement::ControlChanged()
{
    // A notification that arrives after FreeControl is ignored.
    if (!FControl)
        return;
    // ReadControl runs before Changed, so the restyle already sees the new value and its :valid or
    // :invalid state.
    ReadControl();
    Changed();
    // Last: a handler may free this element.
    RunImmediateEvent(u"change");
}

void TBaseInputElement::ControlExited()
{
    // Leaving the control drops :focus, repaints in any case and fires blur last.
    if (EnsureStyle()->ApplyPseudoClass(pcFocus, false) && Document)
        Document->StylesChanged = true;
    if (Document)
        Document->Repaint();
    RunImmediateEvent(u"blur");
}

// --- TInputElement ---

UString TInputElement::TypeName() const
{
    // A missing or empty type gives "text". IsPassword and IsDate instead compare the raw
    // attribute without regard to case.
    UString t = AsciiLower(GetAttribute(u"type"));
    return t.empty() ? UString(u"text") : t;
}

bool TInputElement::IsPassword() const
{
    return AsciiSameText(GetAttribute(u"type"), u"password");
}

bool TInputElement::IsDate() const
{
    return AsciiSameText(GetAttribute(u"type"), u"date");
}

void TInputElement::UpdateInputType()
{
    // For example type="submit" gives itButton, type="email" gives itText, and type="text" with a
    // checked attribute gives itCheck.
    UString t = TypeName();
    if (t == u"check" || t == u"checkbox")
        FInputType = itCheck;
    else if (t == u"radio")
        FInputType = itRadio;
    else if (t == u"button" || t == u"submit" || t == u"reset" || t == u"color")
        FInputType = itButton;
    else
        FInputType = itText;
    // A checked input that is no radio button is a check box.
    if (HasAttribute(u"checked") && FInputType != itRadio)
        FInputType = itCheck;
}

void TInputElement::ParseAttribute(UStringView Param, UStringView Value)
{
    TBaseInputElement::ParseAttribute(Param, Value);
    if (Param == u"checked") {
        // A checked attribute checks the element whatever its value.
        SetFlagBit(efChecked, true);
        EnsureStyle()->ApplyPseudoClass(pcChecked, true);
    } else if (Param == u"size" && !Value.empty()) {
        // size="20" becomes a width of 20em through virtual CSS.
        AddVirtualCSS2(u"width", UString(Value) + u"em");
    }
    // The type is recomputed whenever type or checked arrives, so the result does not depend on
    // attribute order.
    if (Param == u"type" || Param == u"checked")
        UpdateInputType();
    if (Param == u"value" || Param == u"required" || Param == u"type")
        UpdateValidity();
}

UString TInputElement::ButtonText() const
{
    // A value attribute wins even when it is empty; otherwise only submit and reset have default
    // captions.
    if (HasAttribute(u"value"))
        return GetAttribute(u"value");
    UString t = TypeName();
    if (t == u"submit")
        return u"Submit";
    if (t == u"reset")
        return u"Reset";
    return {};
}

UString TInputElement::GetValue() const
{
    // A check box or radio button reports "true" or "false" from its checked flag, never its value
    // attribute.
    if (FInputType == itCheck || FInputType == itRadio)
        return GetChecked() ? u"true" : u"false";
    // A live text control comes first, then a value that was set or typed, then the attribute.
    if (FControl && FInputType == itText)
        return FControl->Text();
    return FValueSet ? FValue : GetAttribute(u"value");
}

void TInputElement::SetValue(UStringView Value)
{
    if (FInputType == itCheck || FInputType == itRadio) {
        // Any value other than exactly "true" unchecks.
        SetChecked(Value == u"true");
        return;
    }
    FValue = UString(Value);
    FValueSet = true;
    // The control is left alone when it already shows the value.
    if (FControl && FControl->Text() != Value)
        FControl->SetText(Value);
    // A password stays in the element: never in the markup.
    if (!IsPassword())
        SetAttribute(u"value", Value);
    UpdateValidity();
    Changed();
}

void TInputElement::ReadControl()
{
    // Reached only through ControlChanged, which has checked FControl.
    FValue = FControl->Text();
    FValueSet = true;
    if (!IsPassword())
        SetAttribute(u"value", FValue);
    UpdateValidity();
}

UString TInputElement::GetDisplayValue() const
{
    if (FInputType == itButton)
        return ButtonText();
    UString v = GetValue();
    // One bullet per UTF-16 code unit, so the value's length shows but not its characters.
    if (IsPassword())
        return UString(v.size(), u'\u2022');
    return v;
}

bool TInputElement::IsValid() const
{
    // Only a required text field can be invalid, and only while its value is empty.
    return FInputType != itText || !HasAttribute(u"required") || !GetValue().empty();
}

void TInputElement::UpdateValidity()
{
    bool valid = IsValid();
    TBaseElementStyle* s = EnsureStyle();
    bool changed = s->ApplyPseudoClass(pcValid, valid);
    // The call comes before the ||, so it runs even when the first call already reported a change.
    changed = s->ApplyPseudoClass(pcInvalid, !valid) || changed;
    if (changed && Document)
        Document->StylesChanged = true;
}

void TInputElement::SetChecked(bool Value)
{
    if (Value && FInputType == itRadio) {
        const UString& name = GetAttribute(u"name");
        // Radio buttons of one name form a group (unnamed ones none).
        if (!name.empty() && Document)
            WalkTree(Document, [&](THtNode* n) {
                // Every other checked radio button of the same name is unchecked through
                // SetChecked(false), which restyles and repaints it as well.
                auto* other = dynamic_cast<TInputElement*>(n);
                if (other && other != this && other->FInputType == itRadio && other->GetChecked()
                    && other->GetAttribute(u"name") == name)
                    other->SetChecked(false);
                return true;
            }, [](THtNode*) {});
    }
    // The flag, :checked and the attribute are kept in step, so saved markup keeps the checked
    // state.
    SetFlagBit(efChecked, Value);
    EnsureStyle()->ApplyPseudoClass(pcChecked, Value);
    if (Value)
        SetAttribute(u"checked", u"true");
    else
        RemoveAttribute(u"checked");
    Changed();
}

THtControlRequest TInputElement::ControlRequest() const
{
    // Text comes from GetValue, so a control made again later starts with the value typed or set
    // so far.
    THtControlRequest request = StyledRequest(IsDate() ? THtControlKind::DateEdit : THtControlKind::Edit);
    request.Text = GetValue();
    request.Password = IsPassword();
    request.Placeholder = GetAttribute(u"placeholder");
    if (HasAttribute(u"maxlength"))
        request.MaxLength = LeadingCount(GetAttribute(u"maxlength"), 1 << 20);
    if (const TBaseElementStyle* s = Style()) {
        THAlign a = s->TextAlign();
        // Centre maps to 1, right maps to 2, and every other alignment maps to 0.
        request.Alignment = a == thCenter || a == thXCenter ? 1 : a == thRight ? 2 : 0;
    }
    return request;
}

void TInputElement::CalcBoxes(TFlow& Flow)
{
    // The control is made before the boxes are calculated, so ControlHeight has a control to ask.
    EnsureControl();
    TBaseInputElement::CalcBoxes(Flow);
    // A check box or radio button sits a tenth of its height below the
    // baseline; a text field's value is on it.
    if (FInputType == itCheck || FInputType == itRadio) {
        if (LineBlocks.Count() == 1)
            SetBoxBaseline(0.9f * std::max(0.f, LineBlocks[0]->LogicalHeight - MarginTop - MarginBottom));
    } else if (FInputType == itText) {
        SetBoxBaseline(ValueBaseline());
    }
}

bool TInputElement::GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const
{
    KeepRatio = false;
    float font = FontPx();
    switch (FInputType) {
    case itCheck:
    case itRadio:
        // Check boxes and radio buttons have a fixed 12 by 14 size and keep that ratio.
        W = 12;
        H = 14;
        KeepRatio = true;
        return true;
    case itButton: {
        // A button is 16 px plus its caption's width, rounded up, and one font size plus 2 tall.
        W = 16;
        if (THtFont* f = ElementFont())
            W += std::ceil(Document->CanvasKind().MeasureString(ButtonText(), *f, THtTextStyle{}, 1));
        H = font + 2;
        return true;
    }
    case itText:
        W = 150;
        // With a control, its preferred height in CSS pixels plus 4 when the field has a border;
        // without one, the font size plus 2, e.g. 18 for a 16 px font.
        H = FControl ? ControlHeight(font + 2) + (BorderTop + BorderBottom > 0 ? 4 : 0) : font + 2;
        return true;
    }
    return true;
}

bool TInputElement::DoMouseDown(bool Down)
{
    if (!Down)
        return true;
    // A read-only or disabled input takes the press and does nothing with it.
    if (HasAttribute(u"readonly") || FDisabled)
        return true;
    switch (FInputType) {
    case itCheck:
        SetChecked(!GetChecked());
        RunImmediateEvent(u"change");
        break;
    case itRadio:
        // Clicking a checked radio button changes nothing, so change fires only on an actual
        // change.
        if (!GetChecked()) {
            SetChecked(true);
            RunImmediateEvent(u"change");
        }
        break;
    case itText:
    case itButton:
        Focus();
        break;
    }
    return true;
}

void TInputElement::PaintContent(THtCanvas& Canvas, const TRectF& BorderBox, float Opacity)
{
    const TBaseElementStyle* s = Style();
    if (!s)
        return;
    TRectF c = ContentOf(BorderBox);
    TCSSPseudo pc = s->CurrentPC();
    bool hover = HasPseudo(pc, pcHover), active = HasPseudo(pc, pcActive);
    switch (FInputType) {
    case itCheck: {
        // The mark is square, as wide as the smaller content dimension, and 1 px below the content
        // top.
        float side = std::min(c.Width(), c.Height());
        Canvas.DrawCheck(TRectF{c.Left, c.Top + 1, c.Left + side, c.Top + 1 + side}, GetChecked(), active, hover,
            FDisabled);
        break;
    }
    case itRadio: {
        // A styled radio button (a background, no radio appearance) is painted as a box.
        if (HasVisibleBackground(*this) && s->Appearance() != caRadio)
            break;
        float side = std::min(c.Width(), c.Height());
        Canvas.DrawRadio(TRectF{c.Left, c.Top + 1, c.Left + side, c.Top + 1 + side}, GetChecked(), active, hover,
            FDisabled);
        break;
    }
    case itButton: {
        bool border = BorderTop > 0 || BorderLeft > 0 || BorderRight > 0 || BorderBottom > 0;
        // The canvas's own button face is drawn only when the style gives neither a border nor a
        // visible background.
        if (!border && !HasVisibleBackground(*this))
            Canvas.DrawButton(BorderBox, false, active, hover, FDisabled);
        THtFont* font = ElementFont();
        UString text = ButtonText();
        if (!font || text.empty())
            break;
        float w = Document->CanvasKind().MeasureString(text, *font, THtTextStyle{}, 1);
        // The caption is centred in the content box, e.g. content from 0 to 100 with a caption 40
        // wide gives x = 30.
        float x = (c.Left + c.Right - w) / 2, y = (c.Top + c.Bottom - font->Height()) / 2;
        THtTextStyle ts;
        ts.Color = s->TextColor();
        if (Opacity < 1)
            ts.Color = (ts.Color & 0x00FFFFFF) | (TAlphaColor(std::lround(float(ts.Color >> 24) * Opacity)) << 24);
        font->SetColor(ts.Color);
        Canvas.DrawString(text, TRectF{x, y, x + w, y + font->Height()}, *font, ts);
        break;
    }
    case itText:
        // A live control is placed over the content box and nothing is painted under it. On a
        // paged document or without a control, the display value is painted with a frame.
        if (FControl && !Document->Paged) {
            PlaceControl(c);
            break;
        }
        PaintValueText(Canvas, BorderBox, GetDisplayValue(), Opacity, true);
        break;
    }
}

} // namespace qb
