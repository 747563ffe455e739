// Element events: queued by mouse handling, dispatched at its end through
// the script adapter (the "on" + event attribute), the host's listeners on
// the element and the document's OnClick.

#include "layout/document.h"
#include "layout/ht_global.h"

namespace qb {

namespace {

int32_t ButtonOf(TShiftState Shift)
{
    if (Shift & ssLeft)
        return 1;
    if (Shift & ssRight)
        return 3;
    if (Shift & ssMiddle)
        return 2;
    return 0;
}

} // namespace

void THtDocument::QueueEvent(TElement& E, UStringView Name, TShiftState Shift)
{
    FInput.Queue.push_back(THtQueuedEvent{&E, UString(Name), Shift, Event.Target});
}

void THtDocument::DispatchEvents()
{
    if (FInput.Dispatching || FInput.Queue.empty())
        return;
    THtScriptAdapter& adapter = ScriptAdapter();
    FInput.Dispatching = true;
    // What handlers queue meanwhile waits for the next dispatch; what was
    // queued now goes, whether it ran, was stopped or a handler raised.
    const size_t count = FInput.Queue.size();
    struct TDone {
        THtInputState& S;
        size_t N;
        ~TDone()
        {
            S.Queue.erase(S.Queue.begin(), S.Queue.begin() + std::ptrdiff_t(N));
            S.Dispatching = false;
        }
    } done{FInput, count};
    Event.Stopped = false;
    // Handlers may remove elements (the entry is then cleared) and queue
    // more (the queue may move): every step reads the entry afresh.
    auto element = [this](size_t i) { return FInput.Queue[i].Element; };
    for (size_t i = 0; i < count && !Event.Stopped; ++i) {
        TElement* e = element(i);
        if (!e)
            continue;
        const UString name = FInput.Queue[i].Name;
        // A link's click is the link's alone.
        if (name == u"click" && e->TagId() == THtTagId::A)
            Event.Stopped = true;
        Event.Button = ButtonOf(FInput.Queue[i].Shift);
        Event.Shift = FInput.Queue[i].Shift;
        Event.Target = FInput.Queue[i].Target;
        const UString script = e->GetAttribute(UString(u"on") + name);
        if (!script.empty())
            adapter.Run(*e, name, script);
        if (!(e = element(i)))
            continue;
        if (std::shared_ptr<IHtEventHandler> listener = e->EventListener(name))
            adapter.RunFunction(*e, *listener, name);
        if (!(e = element(i)))
            continue;
        if ((name == u"click" || name == u"dblclick") && OnClick)
            OnClick(*e);
    }
}

THtScriptAdapter& THtDocument::ScriptAdapter()
{
    if (!FScriptAdapter && HtGlobal().ScriptAdapterClass)
        FScriptAdapter = HtGlobal().ScriptAdapterClass();
    if (!FScriptAdapter)
        FScriptAdapter = std::make_unique<THtScriptAdapter>();
    return *FScriptAdapter;
}

void THtDocument::RegisterHostFunction(UStringView Name, std::function<void(TElement&)> F)
{
    if (F)
        FInput.HostFunctions[std::u16string(Name)] = std::move(F);
    else
        FInput.HostFunctions.erase(std::u16string(Name));
}

bool THtDocument::RunHostFunction(UStringView Name, TElement& E)
{
    auto it = FInput.HostFunctions.find(std::u16string(Name));
    if (it == FInput.HostFunctions.end())
        return false;
    // A copy: the function may register or remove functions.
    std::function<void(TElement&)> f = it->second;
    f(E);
    return true;
}

} // namespace qb
