#pragma once

// Native form controls: text fields, date fields, selects and text areas
// are edited in controls of the host's widget kit, laid over the element's
// box. The engine asks for them through IHtControlFactory, which the view
// implements; a document without a factory (headless rendering) and paged
// output create none and paint the value as text instead.
//
// The element owns its control: it is made lazily when the element is laid
// out, moved over the element's box whenever the page is painted (scrolling
// and relayouts included), hidden when the element was not painted, and
// freed with the element. Value changes flow back through IHtControlOwner.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry.h"
#include "core/ustring.h"

namespace qb {

enum class THtControlKind : uint8_t { Edit, DateEdit, ComboBox, ListBox, Memo };

// What a control is made with.
struct THtControlRequest {
    THtControlKind Kind = THtControlKind::Edit;
    UString Text;             // edits and memos; a date edit reads yyyy-mm-dd
    bool Password = false;    // the edit hides what is typed
    UString Placeholder;
    int32_t MaxLength = -1;   // -1: no limit
    int32_t Alignment = 0;    // 0 start, 1 centre, 2 right
    bool Multiple = false;    // list boxes
    std::vector<UString> Items;
    int32_t SelectedIndex = -1;
    uint32_t TextColor = 0xFF000000;
    UString FontFamily;
    float FontSize = 16;      // device pixels
    bool ScrollBars = true;   // memos
};

// The element side of a control: the host calls these on the main thread
// when the user changed the control or left it.
class IHtControlOwner {
public:
    virtual ~IHtControlOwner() = default;
    virtual void ControlChanged() = 0;
    virtual void ControlExited() = 0;
};

class IHtNativeControl {
public:
    virtual ~IHtNativeControl() = default;
    // Bounds in the host's device pixels.
    virtual void SetBounds(const TRectF& R) = 0;
    virtual void SetVisible(bool Visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual UString Text() const = 0;
    virtual void SetText(UStringView Text) = 0;
    virtual int32_t SelectedIndex() const = 0;
    virtual void SetSelectedIndex(int32_t Index) = 0;
    virtual void SetFocus() = 0;
    virtual void SetEnabled(bool Enabled) = 0;
    // The height the control wants at its font, in device pixels.
    virtual float PreferredHeight() const = 0;
};

class IHtControlFactory {
public:
    virtual ~IHtControlFactory() = default;
    // A hidden control; none when the host cannot make one of that kind.
    virtual std::unique_ptr<IHtNativeControl> CreateControl(const THtControlRequest& Request, IHtControlOwner& Owner) = 0;
};

// The document's side: its factory and the elements that hold a control,
// so that a paint can hide those it did not place.
class THtNativeControls {
public:
    IHtControlFactory* Factory() const { return FFactory.get(); }
    // Setting another factory lets the elements make new controls on their
    // next layout (each frees the one it has).
    void SetFactory(std::shared_ptr<IHtControlFactory> AFactory);
    void Register(class TBaseInputElement* E);
    void Unregister(class TBaseInputElement* E);
    const std::vector<class TBaseInputElement*>& Elements() const { return FElements; }
    // Around a paint of the live view: controls not placed by it are hidden.
    void BeginPaint() { ++FPass; }
    void EndPaint();
    uint32_t Pass() const { return FPass; }

private:
    std::shared_ptr<IHtControlFactory> FFactory;
    std::vector<class TBaseInputElement*> FElements;
    uint32_t FPass = 0;
};

} // namespace qb
