#include "css/cascade_animations.h"

#include "css/styled_node.h"

namespace qb {

class TCascadeAnimations::TThread : public TBaseAnimationThread {
public:
    using TBaseAnimationThread::TBaseAnimationThread;
    ~TThread() override { Terminate(); }

protected:
    bool AnimateDocument(TObject* Doc, int32_t StepTime, bool& NeedUpdate) override
    {
        auto* owner = static_cast<TCascadeAnimations*>(Doc);
        TAnimationStepResult r = owner->Running.Step(StepTime);
        NeedUpdate = r.Changed || r.Restyle || r.Ended > 0;
        return !owner->Running.Empty();
    }
    void UpdateDocument(TObject* Doc) override { static_cast<TCascadeAnimations*>(Doc)->Update(); }
};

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
