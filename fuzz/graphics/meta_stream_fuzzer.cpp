// Loads arbitrary bytes as a recorded drawing on the fixed-metric kind, then
// plays what loaded onto a recording canvas, saves it and loads that again:
// the second load must succeed and give the same records.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/exception.h"
#include "graphics/fixed_metric_canvas.h"
#include "graphics/font.h"
#include "graphics/meta_canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const qb::THtCanvasKind& kind = qb::FixedMetricCanvasKind();
    // A private collection, so that fonts of odd sizes do not pile up.
    std::unique_ptr<qb::THtFontCollection> fonts = kind.CreateFontCollection();
    qb::THtMetaList list;
    try {
        list.LoadFromBytes(std::span<const uint8_t>(data, size), kind, *fonts);
    } catch (const qb::EHtException&) {
        if (list.Count() != 0)
            std::abort(); // a failed load leaves the list as it was
        return 0;
    }
    std::unique_ptr<qb::THtCanvas> canvas = qb::FixedMetricRecordingKind().CreateCanvas();
    auto& recorder = static_cast<qb::THtMetaCanvas&>(*canvas);
    qb::THtCanvasScene scene;
    scene.ClipRect = qb::TRect{0, 0, 800, 600};
    recorder.BeginScene(scene);
    list.Play(recorder, 0.5f);
    list.Play(*kind.CreateCanvas());
    std::string saved = list.SaveToBytes();
    qb::THtMetaList again;
    again.LoadFromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()), kind,
        *fonts);
    if (again.AsText() != list.AsText())
        std::abort();
    return 0;
}
