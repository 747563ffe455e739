// Transitions and key-frame animations of a style: their declarations, the
// readers of running values, and starting transitions after a cascade.

#include <algorithm>

#include "core/ascii_text.h"
#include "core/char_classes.h"
#include "core/fast_string_list.h"
#include "css/animated_values.h"
#include "css/css_animation.h"
#include "css/css_color.h"
#include "css/element_style.h"
#include "css/running_animations.h"
#include "css/styled_node.h"
#include "css/token_sequence.h"

namespace qb {

namespace {

// The transparent colour a transition from or to "no colour" starts with.
constexpr uint32_t kTransitionTransparent = 0x00FFFFFF;

// Only seconds and milliseconds count as times; other dimensions are ignored by the parsers.
bool IsTimeToken(const TCSSToken& t)
{
    return t.CType == ctDimension && (t.MUnit == muS || t.MUnit == muMS);
}

int32_t Milliseconds(const TCSSToken& t)
{
    // "0.5s" gives 500 and "200ms" gives 200; the clamp keeps negatives at 0 and large times at
    // kMaxAnimationTime before the int conversion.
    double ms = t.MUnit == muS ? double(t.AsFloat) * 1000 : double(t.AsFloat);
    return int32_t(std::clamp(ms, 0.0, double(kMaxAnimationTime)));
}

int32_t TimingOf(const TCSSToken& t)
{
    // Gives -1 for a non-ident or an unknown keyword, so callers test for >= 0.
    return t.CType == ctIdent ? TCSSTimingInfo.Find(t.Name) : -1;
}

// Keywords of the animation shorthand that are no animation name.
bool IsAnimationKeyword(const TCSSToken& t)
{
    // Without this check "spin 1s infinite" would take infinite as the name; timing keywords are
    // caught earlier by TimingOf in ParseAnimation.
    for (UStringView k : {u"none", u"normal", u"reverse", u"alternate", u"alternate-reverse", u"forwards",
             u"backwards", u"both", u"running", u"paused", u"infinite", u"initial", u"inherit"})
        if (t.IsIdent(k))
            return true;
    return false;
}

// The transform components that transitions move, with their defaults.
struct TTransformComponent {
    const char16_t* Name;
    float Default;
};
// These names are keys in FTransitions beside property names; their order is the index order of
// ReadComponents' Values and of the loop in StartTransformTransitions.
constexpr TTransformComponent kComponents[] = {{u"transform.x", 0}, {u"transform.y", 0}, {u"transform.sx", 1},
    {u"transform.sy", 1}, {u"transform.r", 0}, {u"transform.rx", 0}};

bool OfType(const TTransformItem& item, std::initializer_list<TTransformType> types)
{
    return std::find(types.begin(), types.end(), item.TransformType) != types.end();
}

TTransformItem* FirstOf(TTransform& T, std::initializer_list<TTransformType> types)
{
    // Only the first item of a matching kind is found; later items of the same kind are not read
    // or moved by the transition code.
    for (TTransformItem& item : T.Items)
        if (OfType(item, types))
            return &item;
    return nullptr;
}

// Translations in pixels (percentages of the border box), the rest as given.
void ReadComponents(TTransform& T, const TStyledHTMLNode* Element, float (&Values)[6])
{
    // Defaults come first, so a transform without a given item reads as no movement for that
    // component.
    for (size_t i = 0; i < 6; ++i)
        Values[i] = kComponents[i].Default;
    TRectF box = Element ? Element->BorderRect() : TRectF{};
    float width = box.Right - box.Left, height = box.Bottom - box.Top;
    // The measure is taken by value, so setting Parent to the box size does not change the item in
    // T.
    auto px = [](TMeasure m, const float* base) {
        m.Parent = base;
        return MeasureToPx(m);
    };
    auto value = [](const TTransformItem* item, size_t i, float fallback) {
        return item && i < item->Values.size() ? item->Values[i].FValue : fallback;
    };
    // x is the first value of translate, translateX or translate3d, in pixels of the border-box
    // width.
    if (TTransformItem* x = FirstOf(T, {ttTranslate, ttTranslateX, ttTranslate3d}); x && !x->Values.empty())
        Values[0] = px(x->Values[0], &width);
    if (TTransformItem* y = FirstOf(T, {ttTranslate, ttTranslate3d, ttTranslateY})) {
        // translateY holds y as its only value, translate and translate3d as their second.
        size_t i = y->TransformType == ttTranslateY ? 0 : 1;
        if (i < y->Values.size())
            Values[1] = px(y->Values[i], &height);
    }
    TTransformItem* sx = FirstOf(T, {ttScale, ttScaleX});
    Values[2] = value(sx, 0, 1);
    TTransformItem* sy = FirstOf(T, {ttScale, ttScaleY});
    // For scale the second value is used, which ReadTransformItems made equal to the first for
    // "scale(2)"; scaleY has only one.
    Values[3] = value(sy, sy && sy->TransformType == ttScale ? 1 : 0, 1);
    Values[4] = value(FirstOf(T, {ttRotate}), 0, 0);
    Values[5] = value(FirstOf(T, {ttRotateX}), 0, 0);
}

// Fills in what every transition object of Style shares, and gives its
// duration (that of the key-frame segment while an animation runs) and its
// delay (transition-delay when the style sets it, else the declaration's).
void PrepareTransitionObject(TAbstractAnimation& A, TBaseElementStyle& Style, TCSSTransition* Entry, int32_t& Time,
    int32_t& Delay)
{
    A.Transition = Entry;
    A.Element = Style.Element();
    A.Style = &Style;
    A.Timing = Entry->Timing;
    Time = Entry->Time;
    const std::shared_ptr<TCSSAnimation>& animation = Style.SharedAnimation();
    // While a present animation has iterations left, its segment time replaces the entry's
    // duration and the animation is attached to the object.
    if (animation && animation->Present() && animation->HasIterationsLeft()) {
        Time = animation->TransitionTime();
        A.Animation = animation;
    }
    // An entry delay of -1 (none given in the declaration) becomes 0.
    Delay = Style.HasProp(cspTransitionDelay) ? int32_t(Style.TransitionDelay()) : std::max(Entry->Delay, 0);
}

} // namespace

// --- Declarations ---

bool TBaseElementStyle::HasTransitions() const
{
    // A list that exists but is empty counts as no transitions.
    return FTransitions && FTransitions->Count() > 0;
}

TCSSTransition* TBaseElementStyle::FindTransition(UStringView Name) const
{
    int32_t index;
    if (!FTransitions || !FTransitions->Find(Name, index))
        return nullptr;
    return static_cast<TCSSTransition*>(FTransitions->Objects(index));
}

void TBaseElementStyle::ParseTransitions(TCSSTokenSequence& TS)
{
    // The list is made lazily and kept sorted so that Find can locate entries by name.
    if (!FTransitions) {
        FTransitions = std::make_unique<TFastStringList>(true);
        FTransitions->SetSorted(true);
    }
    std::vector<UString> named; // names given earlier in this declaration
    auto file = [&](const UString& name, int32_t time, TCSSTiming timing, int32_t delay) {
        // An entry of the same name is reused, so a later declaration overwrites its timing
        // instead of adding a second entry.
        TCSSTransition* t = FindTransition(name);
        if (!t) {
            t = new TCSSTransition;
            const TCSSPropRec* prop = CSSPropertyByName(name);
            // A name that is no known property keeps a null Prop; StartTransitions' per-entry loop
            // skips such entries.
            t->Prop = prop->PropID == cspUnknown ? nullptr : prop;
            FTransitions->AddObject(name, t);
        }
        // A declaration applied later (a heavier one) sets the timing of an
        // entry that an earlier one made; a running transition keeps going.
        t->Declared = true;
        t->Time = time;
        t->Timing = timing;
        t->Delay = delay;
    };
    while (!TS.Eof) {
        // One item, up to a comma outside parentheses; its parts in any order.
        UString name = u"all";
        // -1 marks "not given": the first time token is the duration and later ones the delay, so
        // "opacity 0.3s ease-in 100ms" gives 300, ease-in and 100.
        int32_t time = -1, delay = -1, depth = 0;
        TCSSTiming timing = tmEase;
        for (; !TS.Eof; TS.Next()) {
            const TCSSToken& t = *TS.T;
            // Parentheses are counted so that commas inside a function do not split items.
            if (t.CType == ctOpenPar || t.CType == ctClosePar) {
                depth += t.CType == ctOpenPar ? 1 : -1;
                continue;
            }
            if (depth > 0 || t.CType == ctFunction)
                continue; // cubic-bezier(...) and the like are not read
            if (t.CType == ctComma)
                break;
            if (IsTimeToken(t)) {
                (time < 0 ? time : delay) = Milliseconds(t);
            } else if (int32_t tm = TimingOf(t); tm >= 0) {
                timing = TCSSTiming(tm);
            } else if (t.CType == ctIdent) {
                // The last ident that is no timing keyword becomes the name, lower-cased; with
                // none the item applies to "all".
                name = AsciiLower(t.Name);
            }
        }
        // Items before this one stay filed; the ones after it are not read.
        if (time < 0)
            return; // an item without a duration ends the list
        if (!TS.Eof)
            TS.Next(); // the comma
        // When a name repeats within one declaration, its first item wins.
        if (std::find(named.begin(), named.end(), name) != named.end())
            continue;
        named.push_back(name);
        // "background" is filed as its two longhands, each with its own entry.
        if (name == u"background") {
            file(u"background-color", time, timing, delay);
            file(u"background-image", time, timing, delay);
        } else {
            file(name, time, timing, delay);
        }
    }
}

void TBaseElementStyle::ApplyTransitionDuration(TCSSTokenSequence& TS)
{
    // Only a leading time token counts; it sets the duration of every entry, declared or not.
    if (!FTransitions || TS.Eof || !IsTimeToken(*TS.T))
        return;
    int32_t time = Milliseconds(*TS.T);
    for (int32_t i = 0; i < FTransitions->Count(); ++i)
        static_cast<TCSSTransition*>(FTransitions->Objects(i))->Time = time;
}

TCSSAnimation& TBaseElementStyle::GetAnimation()
{
    if (!FAnimation)
        FAnimation = std::make_shared<TCSSAnimation>();
    FAnimation->SetPresent(true);
    return *FAnimation;
}

void TBaseElementStyle::DropAbsentAnimation()
{
    // The animation is released unless something marked it present; GetAnimation and
    // ParseAnimation are the calls here that mark it.
    if (FAnimation && !FAnimation->Present())
        FAnimation.reset();
}

void TBaseElementStyle::ParseAnimation(TCSSTokenSequence& TS)
{
    UString name;
    int32_t time = -1, delay = 0, count = 1;
    TCSSTiming timing = tmEase;
    // One item up to a comma: "spin 2s linear 3" gives name spin, time 2000, timing linear and
    // count 3, and "infinite" gives a count of -1.
    for (; !TS.Eof && TS.T->CType != ctComma; TS.Next()) {
        const TCSSToken& t = *TS.T;
        if (IsTimeToken(t)) {
            if (time < 0)
                time = Milliseconds(t);
            else
                delay = Milliseconds(t);
        } else if (int32_t tm = TimingOf(t); tm >= 0) {
            timing = TCSSTiming(tm);
        } else if (t.IsIdent(u"infinite")) {
            count = -1;
        } else if (t.CType == ctNumber && t.AsFloat >= 1) {
            count = RoundEven(t.AsFloat);
        } else if ((t.CType == ctIdent && !IsAnimationKeyword(t)) || t.CType == ctString) {
            name = t.Name;
        }
    }
    if (time < 0)
        return; // no duration: no animation
    // An animation of another name starts over; the same one keeps running.
    if (FAnimation && FAnimation->Name() != name)
        FAnimation.reset();
    // An animation that keeps its name also keeps its old time, timing, count and delay; the
    // values just read are not applied to it.
    if (!FAnimation) {
        FAnimation = std::make_shared<TCSSAnimation>();
        FAnimation->SetName(name);
        FAnimation->SetTime(time);
        FAnimation->SetTiming(timing);
        FAnimation->SetIterationCount(count);
        FAnimation->SetDelay(delay);
    }
    FAnimation->SetPresent(true);
}

void TBaseElementStyle::ApplyAnimationProperty(const TCSSValue& Value, TCSSTokenSequence& TS)
{
    // Only the winning declaration: a lighter one of another name would
    // start the animation over at every cascade.
    if (OwnProp(Value.Id()) != &Value || TS.Eof)
        return;
    const TCSSToken& t = *TS.T;
    switch (Value.Id()) {
    case cspAnimation:
        ParseAnimation(TS);
        break;
    case cspAnimationName:
        // Only the name changes; the other settings of an existing animation stay.
        GetAnimation().SetName(t.Name);
        break;
    case cspAnimationDuration:
        if (IsTimeToken(t))
            GetAnimation().SetTime(Milliseconds(t));
        break;
    case cspAnimationTimingFunction:
        // The slot is checked against the timing names before it is cast to TCSSTiming.
        if (Value.Slot() < TCSSTimingInfo.Names.size())
            GetAnimation().SetTiming(TCSSTiming(Value.Slot()));
        break;
    default:
        break;
    }
}

// --- Running values ---

bool TBaseElementStyle::TransitionColor(TCSSProperty PropID, uint32_t& Color) const
{
    // The running TAnimatedColor writes entry->Color through the pointer it got in Start; false
    // tells the caller to use the declared value.
    const TCSSTransition* t = FindTransition(CSSProperty(PropID)->Name);
    if (!t || !t->Active())
        return false;
    Color = t->Color.load(std::memory_order_relaxed);
    return true;
}

bool TBaseElementStyle::TransitionNumber(TCSSProperty PropID, float& Value) const
{
    return TransitionComponent(CSSProperty(PropID)->Name, Value);
}

bool TBaseElementStyle::TransitionMeasure(TCSSProperty PropID, TMeasure& M) const
{
    float px;
    if (!TransitionNumber(PropID, px))
        return false;
    // The running value is in pixels and is divided by the zoom: 30 at zoom 1.5 gives 20, and a
    // zoom of 0 keeps the pixels to avoid dividing by zero.
    M = MakeMeasure(Zoom() != 0 ? px / Zoom() : px);
    M.Style = this;
    return true;
}

bool TBaseElementStyle::TransitionComponent(UStringView Name, float& Value) const
{
    // The running value sits in the entry's Float, written by the TAnimatedFloat that
    // StartFloatTransition started.
    const TCSSTransition* t = FindTransition(Name);
    if (!t || !t->Active())
        return false;
    Value = t->Float.load(std::memory_order_relaxed);
    return true;
}

bool TBaseElementStyle::HasTransform() const
{
    if (HasProp(cspTransform))
        return true;
    float v;
    // A transform component can still be running after the transform property is gone, so active
    // components also count.
    if (FTransitions)
        for (const TTransformComponent& c : kComponents)
            if (TransitionComponent(c.Name, v))
                return true;
    return false;
}

void TBaseElementStyle::ApplyTransformTransitions(TTransform& T) const
{
    float v;
    auto set = [](TTransformItem& item, size_t i, float value, TMeasureUnit unit) {
        // Missing values are filled with zeros of the given unit so that index i exists.
        if (item.Values.size() <= i)
            item.Values.resize(i + 1, MakeMeasure(0, unit));
        item.Values[i].FValue = value;
        item.Values[i].Flags = TMeasureFlags(item.Values[i].Flags | mfNotAuto);
        if (unit == muPX) {
            item.Values[i].FMUnit = muPX; // a running translation is in pixels
            item.Values[i].Calc = nullptr;
        }
    };
    auto place = [&](std::initializer_list<TTransformType> kinds, TTransformType added, float initial,
                     size_t (*index)(TTransformType), TMeasureUnit unit, float value) {
        // The first item of a matching kind is changed; with none, a new item holding the initial
        // value is appended after the declared ones.
        TTransformItem* item = FirstOf(T, kinds);
        if (!item) {
            T.Items.push_back(TTransformItem{added, {MakeMeasure(initial, unit)}});
            item = &T.Items.back();
        }
        set(*item, index(item->TransformType), value, unit);
    };
    auto first = [](TTransformType) -> size_t { return 0; };
    // translateY and scaleY hold their axis in their only value, translate and scale in their
    // second.
    auto second = [](TTransformType type) -> size_t { return type == ttTranslateY || type == ttScaleY ? 0 : 1; };
    if (TransitionComponent(u"transform.x", v))
        place({ttTranslate, ttTranslateX, ttTranslate3d}, ttTranslateX, 0, first, muPX, v);
    if (TransitionComponent(u"transform.y", v))
        place({ttTranslate, ttTranslate3d, ttTranslateY}, ttTranslateY, 0, second, muPX, v);
    if (TransitionComponent(u"transform.r", v))
        place({ttRotate}, ttRotate, 0, first, muDeg, v);
    if (TransitionComponent(u"transform.sx", v))
        place({ttScale, ttScaleX}, ttScaleX, 1, first, muNone, v);
    if (TransitionComponent(u"transform.sy", v))
        place({ttScale, ttScaleY}, ttScaleY, 1, second, muNone, v);
    if (TransitionComponent(u"transform.rx", v))
        place({ttRotateX}, ttRotateX, 0, first, muDeg, v);
}

// --- Starting transitions ---

TCSSTransition* TBaseElementStyle::TransitionEntry(UStringView Name, const TCSSPropRec* Prop, TCSSTransition* Applying)
{
    TCSSTransition* entry = FindTransition(Name);
    // The declaration's own entry is used as it is; FTransitions must already exist, which
    // StartTransitions ensures.
    if (entry == Applying)
        return entry;
    if (!entry) {
        // A property reached through "all", a shorthand or key frames gets its own entry under its
        // name, so its running value has a slot to be written to and read from.
        entry = new TCSSTransition;
        entry->Assign(*Applying);
        entry->Prop = Prop;
        FTransitions->AddObject(Name, entry);
    } else if (!entry->Declared) {
        // Made for "all" or a shorthand: it follows that declaration.
        entry->Time = Applying->Time;
        entry->Delay = Applying->Delay;
        entry->Timing = Applying->Timing;
    }
    return entry;
}

bool TBaseElementStyle::StartFloatTransition(UStringView Name, const TCSSPropRec* Prop, bool Recalc,
    TCSSTransition* Applying, float From, float To, TRunningAnimations& Running)
{
    TCSSTransition* entry = TransitionEntry(Name, Prop, Applying);
    // A running transition is replaced, starting where it is now.
    if (Running.StopTransition(*entry))
        From = entry->Float.load(std::memory_order_relaxed);
    auto a = std::make_unique<TAnimatedFloat>();
    a->NeedRecalc = Recalc;
    int32_t time, delay;
    PrepareTransitionObject(*a, *this, entry, time, delay);
    // The animation writes into entry->Float, which TransitionComponent and TransitionNumber read.
    a->Start(From, To, time, delay, &entry->Float);
    Running.Add(std::move(a));
    return true;
}

bool TBaseElementStyle::StartPropertyTransition(const TCSSPropRec* Prop, TCSSTransition* Applying,
    TRunningAnimations& Running)
{
    TCSSProperty id = Prop->PropID;
    switch (Prop->PropType) {
    case cptColor: {
        uint32_t to = 0;
        // A colour that cannot be got counts as 0.
        if (!GetColorProp(id, to, Prop->Inherit, false))
            to = 0;
        uint32_t from = GetLastColorProp(id, Prop->Inherit);
        if (to == from)
            return false;
        if (from == 0 || to == 0)
            from = kTransitionTransparent;
        TCSSTransition* entry = TransitionEntry(Prop->Name, Prop, Applying);
        // A transition already heading for the same colour is left running instead of being
        // restarted.
        if (Running.TransitionHeadsFor(*entry, to))
            return false;
        if (Running.StopTransition(*entry))
            from = entry->Color.load(std::memory_order_relaxed);
        auto a = std::make_unique<TAnimatedColor>();
        int32_t time, delay;
        PrepareTransitionObject(*a, *this, entry, time, delay);
        a->Start(from, to, time, delay, &entry->Color);
        Running.Add(std::move(a));
        return true;
    }
    case cptNumber: {
        // transition-delay is not animated; PrepareTransitionObject reads it as the delay.
        if (id == cspTransitionDelay)
            return false;
        float to, from;
        if (!GetNumberProp(id, to, Prop->Inherit, false))
            to = Prop->DefaultNumber;
        if (!GetLastNumberProp(id, from, Prop->Inherit))
            from = Prop->DefaultNumber;
        if (to == from)
            return false;
        return StartFloatTransition(Prop->Name, Prop, Prop->Recalc, Applying, from, to, Running);
    }
    case cptLength: {
        TMeasure m;
        // The target is the current length in pixels; the start is the saved number, or 0 when
        // none was saved.
        GetMeasureProp(id, m, false, Prop->Inherit, GetPropParent(Prop));
        float to = MeasureToPx(m), from;
        if (!GetLastNumberProp(id, from, Prop->Inherit))
            from = 0;
        if (to == from)
            return false;
        return StartFloatTransition(Prop->Name, Prop, Prop->Recalc, Applying, from, to, Running);
    }
    case cptComplex: {
        // Of the complex properties only background-image is transitioned.
        if (id != cspBackgroundImage)
            return false;
        const TCSSValue* now = OwnProp(id);
        // A token hash of the current value is compared with the Raw value saved for this
        // property; with no value now the hash is 0.
        uint32_t hash = now ? TokenHash(*now) : 0, saved = 0;
        for (const TCSSPropValueRec& rec : FLastProps)
            if (rec.Prop == Prop)
                saved = rec.Raw;
        if (hash == saved)
            return false;
        // A cross-fade from the image shown so far.
        if (FBackground)
            FBackground->OldHI = FBackground->HI;
        return StartFloatTransition(Prop->Name, Prop, Prop->Recalc, Applying, 0, 1, Running);
    }
    default:
        return false;
    }
}

bool TBaseElementStyle::StartTransformTransitions(TCSSTransition* Applying, TRunningAnimations& Running)
{
    TTransform current, saved;
    // Transitions are left out so that the target is the declared transform, not the running one.
    GetTransform(current, false);
    saved.Style = this;
    for (const TCSSPropValueRec& rec : FLastProps)
        if (rec.Prop->PropID == cspTransform)
            ReadTransformItems(rec.Tokens, saved);
    float to[6], from[6];
    ReadComponents(current, FElement, to);
    ReadComponents(saved, FElement, from);
    const TCSSPropRec* prop = CSSProperty(cspTransform);
    bool started = false;
    // One float transition starts per changed component: translateX(0) to translateX(100px) starts
    // only transform.x from 0 to 100.
    for (size_t i = 0; i < 6; ++i)
        if (to[i] != from[i])
            started |= StartFloatTransition(kComponents[i].Name, nullptr, prop->Recalc, Applying, from[i], to[i], Running);
    return started;
}

bool TBaseElementStyle::StartTransitions(TRunningAnimations& Running)
{
    // A running key-frame animation moves every property its frames change,
    // over the length of the segment, declared transition or not.
    bool animating = FAnimation && FAnimation->Present() && FAnimation->HasIterationsLeft();
    // The saved last properties are the starting values; without them nothing can start.
    if ((!HasTransitions() && !animating) || !FLastPropsSaved)
        return false;
    if (!FTransitions) {
        FTransitions = std::make_unique<TFastStringList>(true);
        FTransitions->SetSorted(true);
    }
    // Which transition applies to which property; the first one found counts.
    std::vector<std::pair<const TCSSPropRec*, TCSSTransition*>> targets;
    TCSSproperties seen;
    auto target = [&](const TCSSPropRec* prop, TCSSTransition* t) {
        // The seen set gives each property one transition, the first one found, so declared
        // transitions gathered first win over the key-frame one added after them.
        if (prop && prop->PropID != cspUnknown && !seen.Has(prop->PropID)) {
            seen.Include(prop->PropID);
            targets.emplace_back(prop, t);
        }
    };
    auto everyChanged = [&](TCSSTransition* t) {
        // Every property set now or saved before is a target; an unchanged one is later turned
        // down by the start functions when both ends are equal.
        for (const TCSSValue* v : FProps)
            target(v->PropID, t);
        for (const TCSSPropValueRec& rec : FLastProps)
            target(rec.Prop, t);
    };
    TCSSTransition* all = FindTransition(u"all");
    // A declared "all" entry with no Prop of its own covers every changed property.
    if (all && !all->Prop && all->Declared) {
        everyChanged(all);
    } else {
        // Entries made for the longhands of "all" or a shorthand are reached
        // through the declaration that made them.
        for (int32_t i = 0; i < FTransitions->Count(); ++i) {
            auto* t = static_cast<TCSSTransition*>(FTransitions->Objects(i));
            if (!t->Prop || !t->Declared)
                continue;
            if (t->Prop->ChildProps.empty())
                target(t->Prop, t);
            else
                for (const TCSSPropRec* child : t->Prop->ChildProps)
                    target(child, t);
        }
    }
    // frames lives only for this call; TransitionEntry copies it into a stored entry, so no
    // running animation keeps a pointer to it.
    TCSSTransition frames;
    if (animating) {
        frames.Timing = FAnimation->Timing();
        everyChanged(&frames);
    }
    bool started = false;
    for (auto [prop, t] : targets)
        started |= prop->PropID == cspTransform ? StartTransformTransitions(t, Running)
                                                : StartPropertyTransition(prop, t, Running);
    return started;
}

} // namespace qb
