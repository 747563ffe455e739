/*
 * Ties a cascade to a running list and a virtual-clock thread: construction points the cascade's
 * Animations at Running, and destruction unregisters this object and detaches the list. Run
 * registers this object whenever Running holds animations, both first and after each tick. Update
 * restyles what Running reports.
 */
#include "css/cascade_animations.h"

#include "css/styled_node.h"

namespace qb {

TCascadeAnimations::TCascadeAnimations(TStyledHTMLNode* ARoot, TCSSCascade& ACascade)
    : FRoot(ARoot)
    , FCascade(ACascade)
    , FThread(std::make_unique<TThread>(FRun.Clock, &FRun.Queue))
{
    FCascade.Animations = &Running;
}

TCascadeAnimations::~TCascadeAnimations()
{
    FThread->UnregisterDoc(this);
    FCascade.Animations = nullptr;
}

void TCascadeAnimations::Update()
{
    for (TStyledHTMLNode* e : Running.TakeRestyles())
        e->StyleChanged(true);
    FCascade.CalcStyles(FRoot);
}

void TCascadeAnimations::Run(int32_t Milliseconds)
{
    // A cascade that started new animations registers the tree again.
    auto subscribe = [this] {
        if (!Running.Empty())
            FThread->RegisterDoc(this);
    };
    subscribe();
    FRun.Run(*FThread, Milliseconds, subscribe);
}

} // namespace qb
