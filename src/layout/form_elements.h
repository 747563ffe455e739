#pragma once

// Form controls as elements: `input`, `select` and `textarea` (replaced
// elements derived from TBaseInputElement), `fieldset`, `label` and the
// comment element `!`.
//
// Check boxes, radio buttons and buttons are painted by the canvas. Text
// fields, date fields, selects and text areas are edited in native controls
// that the document's control factory makes (control_factory.h); without
// one (headless, paged output) their value is painted as text inside a grey
// frame. A password field's value is painted as bullets, everywhere.
//
// A text value the user types is copied into the `value` attribute, so
// that saving the page keeps it, except a password's: it lives only in the
// control and the element, and never reaches the markup, the saved page,
// the selection or the clipboard.
//
// Files: form_input.cpp (TBaseInputElement, TInputElement), form_select.cpp,
// form_textarea.cpp, form_misc.cpp (field set, label, comment, the control
// registry), form_paint.cpp (faces and values).

#include <memory>
#include <vector>

#include "layout/control_factory.h"
#include "layout/element.h"

namespace qb {

class THtCanvas;
class THtFont;

// The whole number the digits at the start of an attribute value give
// (capped at Max); 0 when it starts with none.
int32_t LeadingCount(UStringView Text, int32_t Max);

// A replaced element with a value and a native control of the host.
class TBaseInputElement : public TElement, public IHtControlOwner {
public:
    ~TBaseInputElement() override;
    bool IsReplacedElement() const override { return true; }

    virtual UString GetValue() const = 0;
    virtual void SetValue(UStringView Value) = 0;
    // What headless output paints for the value.
    virtual UString GetDisplayValue() const { return GetValue(); }
    bool GetDisabled() const { return FDisabled; }
    void SetDisabled(bool Value);
    // Focuses the native control (when there is one) and sets :focus.
    virtual void Focus();
    IHtNativeControl* Control() const { return FControl.get(); }

    void ParseAttribute(UStringView Param, UStringView Value) override;
    void SkipLayout() override;
    void PaintContent(THtCanvas& Canvas, const TRectF& BorderBox, float Opacity) override;

    // IHtControlOwner: the user changed the control or left it.
    void ControlChanged() override;
    void ControlExited() override;
    // Frees the native control (a new factory, a paint that did not place it
    // hides it instead).
    void FreeControl();
    // The paint pass that last placed the control (THtNativeControls::Pass).
    uint32_t PlacedPass = 0;

protected:
    // Whether this element edits its value in a native control.
    virtual bool WantsControl() const { return false; }
    virtual THtControlRequest ControlRequest() const { return {}; }
    // Reads the control's state into the element after a change.
    virtual void ReadControl() {}
    // Makes the control when the document has a factory and is not paging;
    // called from CalcBoxes.
    void EnsureControl();
    // The control's height in CSS pixels, or Fallback without a control.
    float ControlHeight(float Fallback) const;
    // Places the control over the content box (document coordinates).
    void PlaceControl(const TRectF& ContentBox);
    // The content box of a border box.
    TRectF ContentOf(const TRectF& BorderBox) const;
    // The style's font size in CSS pixels.
    float FontPx() const;
    // A native control's request of that kind, with the element's text
    // colour, font family and font size (in canvas pixels).
    THtControlRequest StyledRequest(THtControlKind Kind) const;
    THtFont* ElementFont() const;
    // Paints Text in the content box as headless output does: a grey frame
    // when the style has no border, the text a little below the top.
    void PaintValueText(THtCanvas& Canvas, const TRectF& BorderBox, UStringView Text, float Opacity, bool Frame);
    // How far below the content box's top the value's text box starts.
    static float ValueTextOffset(float FontPx) { return FontPx * 3 / 16; }
    // How far below the border box's top PaintValueText puts the text's
    // baseline.
    float ValueBaseline() const;
    // Puts the line's baseline Baseline pixels below the border box's top
    // (an inline element of one box only; a replaced box otherwise sits on
    // its bottom).
    void SetBoxBaseline(float Baseline);
    // The document was marked changed and is repainted.
    void Changed();

    std::unique_ptr<IHtNativeControl> FControl;
    bool FDisabled = false;
    class THtNativeControls* FRegistry = nullptr; // where FControl is registered
};

enum TInputType : uint8_t { itText, itCheck, itRadio, itButton };

class TInputElement : public TBaseInputElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TInputElement>; }

    TInputType InputType() const { return FInputType; }
    // The lower-case type attribute ("text" when none).
    UString TypeName() const;
    bool IsPassword() const;
    bool IsDate() const;
    bool GetChecked() const { return HasFlag(efChecked); }
    // Checking a radio button unchecks the others of its name in the document.
    void SetChecked(bool Value);
    UString GetValue() const override;
    void SetValue(UStringView Value) override;
    UString GetDisplayValue() const override;
    // The text a button shows.
    UString ButtonText() const;
    // A required text field is valid when it has a value.
    bool IsValid() const;

    void ParseAttribute(UStringView Param, UStringView Value) override;
    void CalcBoxes(TFlow& Flow) override;
    bool GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const override;
    bool DoMouseDown(bool Down) override;
    void PaintContent(THtCanvas& Canvas, const TRectF& BorderBox, float Opacity) override;

protected:
    bool WantsControl() const override { return FInputType == itText; }
    THtControlRequest ControlRequest() const override;
    void ReadControl() override;

private:
    void UpdateValidity();
    // The type from the type and checked attributes.
    void UpdateInputType();
    TInputType FInputType = itText;
    UString FValue; // a text field's value (the attribute's until edited)
    bool FValueSet = false;
};

class TSelectElement : public TBaseInputElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TSelectElement>; }

    struct TOption {
        UString Value, Text;
        THtNode* Node = nullptr;
    };
    // The option children (those inside an optgroup too), in order.
    std::vector<TOption> Options() const;
    // Without a size attribute a drop-down; with one a list.
    bool IsComboBox() const { return !HasAttribute(u"size"); }
    int32_t VisibleRows() const;
    int32_t SelectedIndex() const;
    void SetSelectedIndex(int32_t Index);
    // The selected option's value (its text when it has no value attribute).
    UString GetValue() const override;
    // Selects the first option of that value.
    void SetValue(UStringView Value) override;
    UString GetDisplayValue() const override;
    float MaxTextWidth() const;
    // New options: the selection comes from them again, and the next
    // layout makes a control that lists them.
    void SetInnerHTML(UStringView s) override;

    void CalcBoxes(TFlow& Flow) override;
    bool GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const override;
    void PaintContent(THtCanvas& Canvas, const TRectF& BorderBox, float Opacity) override;

protected:
    bool WantsControl() const override { return true; }
    THtControlRequest ControlRequest() const override;
    void ReadControl() override;

private:
    int32_t FSelectedIndex = -2; // -2: from the options' selected attributes
};

class TTextAreaElement : public TBaseInputElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TTextAreaElement>; }

    int32_t TextCols() const;
    int32_t TextRows() const;
    // The text typed, else the element's text.
    UString GetValue() const override;
    void SetValue(UStringView Value) override;

    void CalcBoxes(TFlow& Flow) override;
    bool GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const override;
    void PaintContent(THtCanvas& Canvas, const TRectF& BorderBox, float Opacity) override;

protected:
    bool WantsControl() const override { return true; }
    THtControlRequest ControlRequest() const override;
    void ReadControl() override;

private:
    UString FValue;
    bool FValueSet = false;
};

// The border is broken where the legend sits on it.
class TFieldSetElement : public TElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TFieldSetElement>; }
    // The first legend child; none when there is none.
    TElement* Legend() const;
    std::unique_ptr<THtPath> BorderClipPath(const THtCanvasKind& Kind, const TRectF& BorderBox) const override;
};

// A press on a label goes to its control: the element whose id the `for`
// attribute names, else the first input inside the label.
class THtLabelElement : public TElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<THtLabelElement>; }
    TBaseInputElement* LabelledControl() const;
    bool DoMouseDown(bool Down) override;
};

// A comment: never displayed.
class THtCommentElement : public TElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<THtCommentElement>; }
    void AfterCascade() override;
};

} // namespace qb
