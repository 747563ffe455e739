// Decoding a large animated GIF: the engine's decoder and giflib on the same
// bytes in the same run, reported in frames per second. "Decode" reads every
// frame's pixel indices; "Compose" also draws each frame onto the 32-bit
// picture of the animation, as a viewer showing it does.

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_files.h"

#include "graphics/gif_image.h"

#ifdef QB_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

// The GIF is read on the first call and copied into TBytes. Every benchmark in the file decodes
// these same bytes, and the bytes are empty when the file is missing.
const qb::TBytes& Input()
{
    static const qb::TBytes data = [] {
        std::string bytes = ReadBenchFile(QB_BENCH_GIF);
        return qb::TBytes(bytes.begin(), bytes.end());
    }();
    return data;
}

// The frame count comes from one decode on the first call. The giflib cases use it too, so both
// decoders report frames/s from the same count.
int32_t FrameCount()
{
    static const int32_t count = [] {
        qb::THtGifImage image;
        image.LoadFromBytes(Input());
        return image.Frames().Count();
    }();
    return count;
}

void ReportFrames(benchmark::State& state)
{
    // kIsRate divides by elapsed time: a 100-frame GIF decoded 50 times in 2 s reports 2500
    // frames/s.
    state.counters["frames/s"] = benchmark::Counter(double(FrameCount()) * double(state.iterations()),
        benchmark::Counter::kIsRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Input().size()));
}

// Skips the benchmark, saying why, when the generated GIF is not there.
bool InputMissing(benchmark::State& state)
{
    if (!Input().empty())
        return false;
    state.SkipWithError("benchmark GIF missing");
    return true;
}

void QuillboardDecode(benchmark::State& state)
{
    if (InputMissing(state))
        return;
    for (auto _ : state) {
        // The image is built in the loop, so setting it up and tearing it down are timed along
        // with decoding.
        qb::THtGifImage image;
        image.LoadFromBytes(Input());
        benchmark::DoNotOptimize(image.Frames().Count());
    }
    ReportFrames(state);
}
BENCHMARK(QuillboardDecode)->Unit(benchmark::kMillisecond);

void QuillboardDecodeAndCompose(benchmark::State& state)
{
    if (InputMissing(state))
        return;
    for (auto _ : state) {
        qb::THtGifImage image;
        image.LoadFromBytes(Input());
        // Every index from 0 to Count() - 1 is set once per iteration, in order.
        for (int32_t k = 0; k < image.Frames().Count(); ++k)
            image.SetFrameIndex(k);
        // Reading the bitmap left by the last frame keeps the composing work from being dropped.
        benchmark::DoNotOptimize(image.Bitmap()->Data().data());
    }
    ReportFrames(state);
}
BENCHMARK(QuillboardDecodeAndCompose)->Unit(benchmark::kMillisecond);

#ifdef QB_HAVE_GIFLIB

// This is a read cursor over Input(). Position never passes the data's size because ReadFromMemory
// clamps each read.
struct TMemoryReader {
    const qb::TBytes* Data;
    size_t Position;
};

// giflib calls this to read input, and the reader comes from the UserData handed to DGifOpen. A
// read near the end is cut short: with 1000 bytes, Position 990 and count 16, it copies 10.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* reader = static_cast<TMemoryReader*>(gif->UserData);
    size_t n = std::min(size_t(count), reader->Data->size() - reader->Position);
    std::memcpy(buffer, reader->Data->data() + reader->Position, n);
    reader->Position += n;
    return int(n);
}

// Returns null if DGifOpen fails, or if DGifSlurp fails (after closing the file). On success,
// DGifSlurp has read every frame into SavedImages before the function returns.
GifFileType* SlurpWithGiflib()
{
    TMemoryReader reader{&Input(), 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (gif && DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return nullptr;
    }
    return gif;
}

void GiflibDecode(benchmark::State& state)
{
    for (auto _ : state) {
        // Opening, slurping and closing are all timed in each iteration.
        GifFileType* gif = SlurpWithGiflib();
        if (!gif) {
            state.SkipWithError("giflib failed");
            return;
        }
        benchmark::DoNotOptimize(gif->ImageCount);
        int error = 0;
        DGifCloseFile(gif, &error);
    }
    ReportFrames(state);
}
BENCHMARK(GiflibDecode)->Unit(benchmark::kMillisecond);

// giflib has no composer: the same drawing, written plainly (disposal 1 and
// transparency are all the benchmark file uses).
void GiflibDecodeAndCompose(benchmark::State& state)
{
    for (auto _ : state) {
        GifFileType* gif = SlurpWithGiflib();
        if (!gif) {
            state.SkipWithError("giflib failed");
            return;
        }
        // The canvas is the logical screen, SWidth x SHeight, filled with zeros again in each
        // iteration.
        std::vector<uint32_t> canvas(size_t(gif->SWidth) * size_t(gif->SHeight), 0);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& frame = gif->SavedImages[i];
            // A frame's own colour table is used when it has one, otherwise the global one.
            const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
            uint32_t colors[256] = {};
            // Packs alpha 0xFF, then blue, green and red. Red 0x10, green 0x20 and blue 0x30 give
            // 0xFF302010, and entries past ColorCount stay 0.
            for (int c = 0; c < map->ColorCount && c < 256; ++c)
                colors[c] = 0xFF000000u | uint32_t(map->Colors[c].Blue) << 16 | uint32_t(map->Colors[c].Green) << 8
                    | map->Colors[c].Red;
            GraphicsControlBlock gcb;
            // Without a control block the value is -1, which no pixel byte (0 to 255) can match,
            // so every pixel is drawn.
            int transparent = DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK ? gcb.TransparentColor : -1;
            const GifImageDesc& d = frame.ImageDesc;
            // Rows and columns that fall past the logical screen are clipped off.
            for (int y = 0; y < d.Height && d.Top + y < gif->SHeight; ++y) {
                // RasterBits holds d.Width index bytes per row, one row after another.
                const GifByteType* src = frame.RasterBits + size_t(y) * size_t(d.Width);
                uint32_t* dst = canvas.data() + size_t(d.Top + y) * size_t(gif->SWidth) + size_t(d.Left);
                for (int x = 0; x < d.Width && d.Left + x < gif->SWidth; ++x)
                    if (src[x] != transparent)
                        dst[x] = colors[src[x]];
            }
        }
        benchmark::DoNotOptimize(canvas.data());
        int error = 0;
        DGifCloseFile(gif, &error);
    }
    ReportFrames(state);
}
BENCHMARK(GiflibDecodeAndCompose)->Unit(benchmark::kMillisecond);

#endif

} // namespace
