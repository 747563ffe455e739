// The element tree: classes by tag, document-order keys, tree editing,
// navigation and events.

#include "layout/element.h"

#include <array>
#include <cmath>
#include <mutex>

#include "core/ascii_text.h"
#include "core/exception.h"
#include "graphics/path.h"
#include "layout/document.h"
#include "layout/element_style.h"
#include "layout/floats.h"
#include "layout/form_elements.h"
#include "layout/image_element.h"
#include "layout/svg_element.h"
#include "layout/overflow_data.h"
#include "layout/flow.h"
#include "layout/frameset_element.h"
#include "layout/iframe_element.h"
#include "layout/table_element.h"
#include "layout/text_element.h"
#include "markup/node_list.h"
#include "markup/tag_id.h"
#include "markup/tree_walk.h"

namespace qb {

namespace {

// The gap between keys handed out while parsing. Children created in order get 10000, 20000, 30000
// and so on, which leaves 9999 free keys between two neighbours for nodes inserted later.
constexpr double kIndexStep = 10000;

// The registry: known tags by id for the parser's lookups, other names by text.
struct TClassRegistry {
    // Every register and unregister call takes this lock, and so does the lookup by name.
    std::mutex Lock;
    // One slot per tag id. A null slot makes GetLayoutElementClass fall back to Asterisk.
    std::array<THtNodeClass, kTagIdCount> ByTagId{};
    std::vector<std::pair<UString, THtNodeClass>> ByName; // tags without an id
    // The class used for any tag that has no entry of its own.
    THtNodeClass Asterisk = nullptr;
    // The class used for untagged nodes, that is, nodes with an empty tag.
    THtNodeClass Text = nullptr;

    // Fills the slots of the built-in tag ids. "!" has no tag id, so it goes into the name list
    // instead.
    TClassRegistry()
    {
        Asterisk = TElement::Class();
        Text = TTextElement::Class();
        for (THtTagId id : {THtTagId::Br, THtTagId::Img, THtTagId::Table, THtTagId::Tr, THtTagId::Td, THtTagId::Th,
                 THtTagId::Input, THtTagId::Select, THtTagId::TextArea, THtTagId::FieldSet, THtTagId::Label, THtTagId::Svg,
                 THtTagId::IFrame, THtTagId::FrameSet, THtTagId::Frame})
            ByTagId[size_t(id)] = BuiltinClass(id);
        ByName.emplace_back(u"!", THtCommentElement::Class());
    }

    // The classes the registry starts with; none for other tags.
    static THtNodeClass BuiltinClass(THtTagId Id)
    {
        // UnregisterLayoutElementClass also calls this to restore a slot. For example, "br" goes
        // back to the text class, and a tag id with no case here goes back to null, which means
        // Asterisk.
        switch (Id) {
        case THtTagId::Br: return TTextElement::Class();
        case THtTagId::Img: return TImageElement::Class();
        case THtTagId::Table: return TTableElement::Class();
        case THtTagId::Tr: return TTableRow::Class();
        case THtTagId::Td:
        case THtTagId::Th: return TTableCell::Class();
        case THtTagId::Svg: return TSVGElement::Class();
        case THtTagId::Input: return TInputElement::Class();
        case THtTagId::Select: return TSelectElement::Class();
        case THtTagId::TextArea: return TTextAreaElement::Class();
        case THtTagId::FieldSet: return TFieldSetElement::Class();
        case THtTagId::Label: return THtLabelElement::Class();
        case THtTagId::IFrame: return TIFrameElement::Class();
        case THtTagId::FrameSet: return TFrameSetElement::Class();
        case THtTagId::Frame: return TFrameElement::Class();
        default: return nullptr;
        }
    }
};

// Built on first use, once per process.
TClassRegistry& Registry()
{
    static TClassRegistry registry;
    return registry;
}

} // namespace

THtNodeClass GetLayoutElementClass(UStringView Tag)
{
    TClassRegistry& r = Registry();
    // An empty tag means a text node.
    if (Tag.empty())
        return r.Text;
    THtTagId id = TagIdOf(Tag);
    // Tries the tag as given first and lowercases it only when it has ASCII capitals, so "TABLE"
    // finds the slot of "table".
    if (id == THtTagId::Unknown && HasAsciiUpper(Tag))
        id = TagIdOf(AsciiLower(Tag));
    if (id != THtTagId::Unknown) {
        THtNodeClass c = r.ByTagId[size_t(id)];
        // A known id with no class of its own, such as div, gets the fallback class.
        return c ? c : r.Asterisk;
    }
    std::lock_guard<std::mutex> guard(r.Lock);
    // Case-insensitive linear scan. Registered names are stored in lowercase.
    for (const auto& entry : r.ByName)
        if (AsciiSameText(entry.first, Tag))
            return entry.second;
    return r.Asterisk;
}

void RegisterLayoutElementClass(UStringView Tag, THtNodeClass Class)
{
    TClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    // Lowercased so that both the exact match below and the case-insensitive lookup find the
    // entry.
    UString tag = AsciiLower(Tag);
    // "*" and the empty tag replace the fallback classes rather than adding an entry.
    if (tag == u"*") {
        r.Asterisk = Class;
        return;
    }
    if (tag.empty()) {
        r.Text = Class;
        return;
    }
    THtTagId id = TagIdOf(tag);
    if (id != THtTagId::Unknown) {
        r.ByTagId[size_t(id)] = Class;
        return;
    }
    // Registering a name again replaces its class, so the list never holds duplicates.
    for (auto& entry : r.ByName)
        if (entry.first == tag) {
            entry.second = Class;
            return;
        }
    r.ByName.emplace_back(tag, Class);
}

void UnregisterLayoutElementClass(UStringView Tag)
{
    TClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    UString tag = AsciiLower(Tag);
    // Puts the defaults back: TElement for "*", the text class for the empty tag, the built-in
    // class (or null) for a tag id. For any other name it drops that name's entry.
    if (tag == u"*")
        r.Asterisk = TElement::Class();
    else if (tag.empty())
        r.Text = TTextElement::Class();
    else if (THtTagId id = TagIdOf(tag); id != THtTagId::Unknown)
        r.ByTagId[size_t(id)] = TClassRegistry::BuiltinClass(id);
    else
        std::erase_if(r.ByName, [&](const auto& entry) { return entry.first == tag; });
}

TElement::TElement() = default;

// The base element draws its border unclipped. Classes whose border has a gap override this.
std::unique_ptr<THtPath> TElement::BorderClipPath(const THtCanvasKind& Kind, const TRectF& BorderBox) const
{
    (void)Kind, (void)BorderBox;
    return nullptr;
}

TElement::~TElement()
{
    SetFlagBit(efDestroying, true);
    // The document is itself a TElement root, so these steps only run for the elements it owns.
    if (Document && Document != this && Style())
        Document->Animations.RemoveStyle(Style());
    if (Document && Document != this)
        Document->ForgetElement(this);
    // Scroll data goes first. The line boxes then leave their flows before SelfFlow is reset.
    OverflowData.reset();
    // The boxes leave the flows that hold them before the flows go.
    LineBlocks.Clear();
    if (SelfFlow)
        SelfFlow->Reset();
}

std::unique_ptr<TBaseElementStyle> TElement::CreateStyle()
{
    return std::make_unique<TElementStyle>();
}

THtNodeClass TElement::NodeClass() const
{
    return Class();
}

bool TElement::QuirksMode() const
{
    // Elements follow their document's mode, while the document answers for itself.
    return Document && Document != this ? Document->QuirksMode() : TStyledHTMLNode::QuirksMode();
}

void TElement::SetParent(THtNode* AParent)
{
    TStyledHTMLNode::SetParent(AParent);
    // The new document is the parent's, or none when the element is detached.
    THtDocument* doc = AParent ? static_cast<TElement*>(AParent)->Document : nullptr;
    // Staying in the same document needs no walk.
    if (doc == Document)
        return;
    // Every node in the subtree moves to the new document along with this element.
    WalkTree(this, [doc](THtNode* n) {
        // Scroll bars belong to the document that made them.
        static_cast<TElement*>(n)->OverflowData.reset();
        static_cast<TElement*>(n)->Document = doc;
        return true;
    }, [](THtNode*) {});
}

THtNodeClass TElement::GetElementClass(UStringView ATag, THtNode* ARoot)
{
    (void)ARoot;
    return GetLayoutElementClass(ATag);
}

THtNode* TElement::AddChild(THtNodeClass NodeClass)
{
    auto* child = static_cast<TElement*>(TStyledHTMLNode::AddChild(NodeClass));
    // Appended at the end of the tree while parsing: the next key after the
    // last node in document order, found without a walk.
    TElement* root = this;
    // The key counter lives on the root of the tree.
    while (root->ElementParent())
        root = root->ElementParent();
    root->FNextIndex += kIndexStep;
    child->Index = root->FNextIndex;
    // The new key may not come after the parent's own key, for example when the parent was given
    // 50000 by AssignIndex but the counter stood at 30000. In that case the child is placed
    // between its neighbours instead.
    if (child->Index <= Index)
        AssignIndex(child);
    return child;
}

TElement* TElement::PreviousElement() const
{
    // The last node of the previous sibling's subtree comes directly before this element.
    if (TElement* p = Previous()) {
        THtNode* last = p->Last();
        return static_cast<TElement*>(last);
    }
    // A first child follows its parent.
    return ElementParent();
}

TElement* TElement::CommonParentWith(const TElement* AElement) const
{
    // Starts at this element's own parent and returns null when the two share no ancestor.
    for (TElement* p = ElementParent(); p; p = p->ElementParent())
        if (AElement->HasAsParent(p))
            return p;
    return nullptr;
}

int TElement::CompareOrder(const TElement* A, const TElement* B)
{
    // Only meaningful while the keys follow document order, which AssignIndex maintains after each
    // edit.
    return A->Index < B->Index ? -1 : A->Index > B->Index ? 1 : 0;
}

void TElement::AssignIndex(TElement* E)
{
    // The neighbours in document order: the node before E and the node after
    // E's subtree.
    auto* before = static_cast<TElement*>(E->PreviousNode());
    THtNode* last = E->Last();
    auto* after = static_cast<TElement*>(last->NextNode());
    // With no node before, lo lies two steps below the next node, or at 0. With no node after, hi
    // lies two steps above lo.
    double lo = before ? before->Index : (after ? after->Index - 2 * kIndexStep : 0);
    double hi = after ? after->Index : lo + 2 * kIndexStep;
    // n counts E and all of its descendants.
    int32_t n = 0;
    WalkTree(E, [&](THtNode*) { ++n; return true; }, [](THtNode*) {});
    // One node takes the midpoint; a subtree spreads evenly. Keys stay whole
    // numbers, so each must be at least 1 from the next.
    double step = (hi - lo) / (n + 1);
    if (step >= 1) {
        int32_t i = 0;
        WalkTree(E, [&](THtNode* x) {
            static_cast<TElement*>(x)->Index = std::round(lo + step * ++i);
            return true;
        }, [](THtNode*) {});
        return;
    }
    // No room left between the neighbours: renumber the whole tree.
    TElement* root = this;
    while (root->ElementParent())
        root = root->ElementParent();
    double key = 0;
    // Keys go 0, 10000, 20000 and so on in walk order. The counter is left one step past the last
    // key, and AddChild adds a step before it hands out a key.
    WalkTree(root, [&](THtNode* x) {
        static_cast<TElement*>(x)->Index = key;
        key += kIndexStep;
        return true;
    }, [](THtNode*) {});
    root->FNextIndex = key;
}

TElement* TElement::InsertAfter(TElement* EAfter, TElement* E)
{
    int32_t position = 0;
    // With no EAfter, E becomes the first child.
    if (EAfter) {
        if (EAfter->Parent() != this)
            throw EHtException("Element not found");
        position = EAfter->ChildIndex() + 1;
    }
    if (E->Parent())
        static_cast<THtNode*>(E->Parent())->ExtractChild(E);
    InsertNode(position, E);
    // The container and the key are worked out only after insertion, because both depend on E's
    // new ancestors and neighbours.
    E->FindContainer();
    AssignIndex(E);
    return E;
}

TElement* TElement::InsertBefore(TElement* EBefore, TElement* E)
{
    // Unlike InsertAfter, a null reference element is refused here.
    if (!EBefore || EBefore->Parent() != this)
        throw EHtException("Element not found");
    if (E->Parent())
        static_cast<THtNode*>(E->Parent())->ExtractChild(E);
    InsertNode(EBefore->ChildIndex(), E);
    E->FindContainer();
    AssignIndex(E);
    return E;
}

TElement* TElement::Add(TElement* E)
{
    if (E->Parent())
        static_cast<THtNode*>(E->Parent())->ExtractChild(E);
    InsertNode(-1, E);
    E->FindContainer();
    AssignIndex(E);
    return E;
}

void TElement::SetInnerHTML(UStringView s)
{
    // Clearing the processed flag and the flow makes the new content get styled and laid out
    // again.
    SetFlagBit(efSelfStyleProcessed, false);
    if (SelfFlow)
        SelfFlow->Reset();
    TStyledHTMLNode::SetInnerHTML(s);
    // The parsed children got keys at the end of the tree: give them keys in place.
    for (int32_t i = 0; i < Count(); ++i)
        AssignIndex(Child(i));
    // Called only after the keys are fixed, so that restyling sees the children in document order.
    StyleChanged(true);
}

void TElement::AddEventListener(UStringView Event, std::shared_ptr<IHtEventHandler> AHandler)
{
    // Handlers are kept in registration order and may repeat. EventListener returns the first
    // non-null one.
    FEventHandlers.emplace_back(UString(Event), std::move(AHandler));
}

bool TElement::RunImmediateEvent(UStringView Event)
{
    // Not while the document's queue runs: handlers see one event at a time.
    if (!Document || Document->DispatchingEvents())
        return false;
    // For an Event of "click", this reads the "onclick" attribute.
    const UString script = GetAttribute(UString(u"on") + UString(Event));
    if (!script.empty())
        Document->ScriptAdapter().Run(*this, Event, script);
    std::shared_ptr<IHtEventHandler> listener = EventListener(Event);
    if (listener)
        listener->RunFunction(this, Event);
    // The result reports only the listener. A script attribute that ran does not count.
    return listener != nullptr;
}

std::shared_ptr<IHtEventHandler> TElement::EventListener(UStringView Event) const
{
    // Entries whose handler is null are passed over.
    for (auto& entry : FEventHandlers)
        if (entry.first == Event && entry.second)
            return entry.second;
    return nullptr;
}

void TElement::PushContent(std::vector<TElement*>& Stack) const
{
    // The stack is last in, first out. Pushing ::after, then the children in reverse, then
    // ::before means they are popped as ::before, child 0, child 1 and so on, ending with ::after.
    if (After())
        Stack.push_back(AfterElement());
    for (int32_t i = Count() - 1; i >= 0; --i)
        Stack.push_back(Child(i));
    if (Before())
        Stack.push_back(BeforeElement());
}

TFlow* TElement::ContainerFlow() const
{
    auto* c = LayoutContainer();
    // An element that is its own container, or has none, has no container flow.
    return c && c != this ? c->SelfFlow.get() : nullptr;
}

TBlockFloats& TElement::EnsureFloatMap()
{
    // Created on first use and kept for the element's lifetime.
    if (!FFloatMap)
        FFloatMap = std::make_unique<TBlockFloats>(this);
    return *FFloatMap;
}

TPointF TElement::AbsoluteContentOrigin() const
{
    // Sum the content origins up the containers, without recursion.
    float x = 0, y = 0;
    const TElement* e = this;
    while (e) {
        // Each level adds the distance from its container's content origin to its own content box:
        // the outer rect's corner plus its margin, border and padding.
        x += e->OuterRect.Left + e->MarginLeft + e->BorderLeft + e->PaddingLeft;
        y += e->OuterRect.Top + e->MarginTop + e->BorderTop + e->PaddingTop;
        const TElement* c = e->LayoutContainer();
        // The climb stops at an element with no container or one that is its own container.
        e = c && c != e ? c : nullptr;
    }
    return TPointF{x, y};
}

TRectF TElement::AbsoluteBorderRect() const
{
    TRectF r = BorderRect();
    const TElement* c = LayoutContainer();
    // The border rect is taken relative to the container's content origin, so it is shifted by
    // that origin. An element with no separate container keeps its rect as it is.
    if (c && c != this) {
        TPointF o = c->AbsoluteContentOrigin();
        r.Left += o.X;
        r.Right += o.X;
        r.Top += o.Y;
        r.Bottom += o.Y;
    }
    return r;
}

} // namespace qb
