// GIF shapes an attacker would send, at three sizes each: many extension
// blocks ahead of one image, and many tiny frames. The times must grow
// linearly.

#include <benchmark/benchmark.h>

#include "graphics/gif_image.h"

namespace {

// A 1x1 GIF with a two-colour global table: Blocks graphic control
// extensions ahead of the first image, then Frames images of one pixel.
qb::TBytes ManyPartsGif(int64_t Blocks, int64_t Frames)
{
    qb::TBytes d = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    for (int64_t i = 0; i < Blocks; ++i)
        d.insert(d.end(), {0x21, 0xF9, 0x04, 0, 0, 0, 0, 0});
    for (int64_t i = 0; i < Frames; ++i)
        d.insert(d.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0});
    d.push_back(0x3B);
    return d;
}

void BM_GifManyExtensionBlocks(benchmark::State& state)
{
    qb::TBytes data = ManyPartsGif(state.range(0), 1);
    for (auto _ : state) {
        qb::THtGifImage image;
        image.LoadFromBytes(data);
        benchmark::DoNotOptimize(image.Frames().Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GifManyExtensionBlocks)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_GifManyFrames(benchmark::State& state)
{
    qb::TBytes data = ManyPartsGif(0, state.range(0));
    for (auto _ : state) {
        qb::THtGifImage image;
        image.LoadFromBytes(data);
        benchmark::DoNotOptimize(image.Frames().Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GifManyFrames)->Arg(25000)->Arg(50000)->Arg(99999)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
