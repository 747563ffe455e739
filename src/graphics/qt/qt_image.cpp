/*
 * Loads encoded image bytes into a drawable QImage, possibly across two threads, and steps GIF
 * animations. OnLoaded recognises the format and runs Decode into a TDecoded value. On the main
 * thread Apply moves that value into the fields at once; a loading thread instead parks it in
 * FPending under FLock and raises FNeedCreateImage. Loaded, Data and Picture call TakePending
 * first, so the main thread applies a parked result before reading anything. NextFrame only moves
 * the counters under FAnimationLock, and Picture recomposes FImage from the GIF when FNewFrame
 * differs from FCurrentFrame.
 */
#include "graphics/qt/qt_image.h"

#include "graphics/gif_frame.h"
#include "graphics/gif_image.h"
#include "graphics/qt/qt_image_decoder.h"

namespace qb {

THtImageQt::THtImageQt() = default;
THtImageQt::~THtImageQt() = default;

// Only an EHtException is caught; it becomes Error, with Loaded false and no image or GIF. The
// bytes are copied into the result whatever happens, so Data still returns them after a failed
// decode.
THtImageQt::TDecoded THtImageQt::Decode(std::span<const uint8_t> Data, THtImageFormat Format)
{
    TDecoded d;
    d.Data.assign(Data.begin(), Data.end());
    d.Format = Format;
    try {
        // SVG is not rasterised here: it counts as loaded with a null Image, so Picture returns
        // nullptr for it.
        if (Format == hifSVG) {
            d.Loaded = true;
        } else if (Format == hifGIF) {
            d.Gif = DecodeGif(Data);
            d.Image = GifFrameImage(*d.Gif);
            // A GIF whose first frame composes to no bitmap counts as not loaded, even though no
            // error text is set.
            d.Loaded = !d.Image.isNull();
        } else {
            d.Image = DecodeImage(Data);
            d.Loaded = true;
        }
    } catch (const EHtException& e) {
        d.Error = e.Message();
        d.Gif.reset();
        d.Image = QImage();
        d.Loaded = false;
    }
    return d;
}

void THtImageQt::OnLoaded(std::span<const uint8_t> Data, bool IsThread)
{
    // Empty data changes nothing, so the previous picture and format stay.
    if (Data.empty())
        return;
    THtImageFormat format = RecognizeFormat(Data);
    // A loading thread leaves the fields alone; the format it could not
    // recognise is kept when the result is taken over.
    if (format == hifUnknown && !IsThread)
        format = Format;
    TDecoded decoded = Decode(Data, format);
    // On a loading thread the result is parked rather than applied, because Apply writes fields
    // that the main thread reads.
    if (IsThread) {
        std::lock_guard lock(FLock);
        FPending = std::make_unique<TDecoded>(std::move(decoded));
        FNeedCreateImage = true;
        return;
    }
    Apply(std::move(decoded));
}

void THtImageQt::Apply(TDecoded Decoded)
{
    FData = std::move(Decoded.Data);
    // hifUnknown keeps the format already set, which is how a format the thread could not
    // recognise stays unchanged.
    if (Decoded.Format != hifUnknown)
        Format = Decoded.Format;
    FImage = std::move(Decoded.Image);
    FLoadError = std::move(Decoded.Error);
    FLoaded = Decoded.Loaded;
    FCurrentFrame = 0;
    // TotalTime is the sum of the frame delays times ten. For example, delays of 5 and 10 give
    // 150, in the same milliseconds that NextFrame steps by.
    int32_t total = 0;
    if (Decoded.Gif)
        for (int32_t k = 0; k < Decoded.Gif->Frames().Count(); ++k)
            total += Decoded.Gif->Frames()[k]->Delay() * 10;
    {
        std::lock_guard lock(FAnimationLock);
        FGif = std::move(Decoded.Gif);
        // A new picture restarts the animation at frame 0 with no loops played.
        FTimeSummator = FNewFrame = FLoops = 0;
        Animated = FGif && FGif->Frames().Count() > 1;
        TotalTime = total;
    }
    SetSize(FImage.width(), FImage.height());
}

void THtImageQt::TakePending() const
{
    // exchange clears the flag atomically, so each parked result is taken over once, and the check
    // before locking keeps the usual case free of the lock.
    if (!FNeedCreateImage.exchange(false))
        return;
    // The pending value is moved out under FLock and applied after the lock is released, so Apply
    // never holds FLock.
    std::unique_ptr<TDecoded> pending;
    {
        std::lock_guard lock(FLock);
        pending = std::move(FPending);
    }
    // Taking over the decoded picture is the main thread's part of loading.
    if (pending)
        const_cast<THtImageQt*>(this)->Apply(std::move(*pending));
}

bool THtImageQt::Loaded() const
{
    TakePending();
    return FLoaded;
}

TBytes THtImageQt::Data() const
{
    TakePending();
    return FData;
}

bool THtImageQt::NextFrame(int32_t StepTime)
{
    std::lock_guard lock(FAnimationLock);
    // Nothing steps for a still image or a one-frame GIF.
    if (!FGif || !Animated)
        return false;
    int32_t frames = FGif->Frames().Count();
    int32_t loops = FGif->LoopCount();
    // A loop count of 0 or less never stops the animation. With a count of 2, steps go on until
    // FLoops reaches 2.
    if (loops > 0 && FLoops >= loops)
        return false;
    // Time adds up across calls until it reaches the shown frame's delay times ten. With delay 10
    // and steps of 40, the frame advances on the third call (120 ≥ 100), and the leftover 20 is
    // dropped by the reset.
    FTimeSummator += StepTime;
    if (FTimeSummator < FGif->Frames()[FNewFrame]->Delay() * 10)
        return false;
    FTimeSummator = 0;
    // Returning true tells the caller that a new frame is due; Picture composes it later.
    if (FNewFrame + 1 < frames) {
        ++FNewFrame;
        return true;
    }
    ++FLoops;
    // The last loop ends on the last frame.
    if (loops > 0 && FLoops >= loops)
        return false;
    // Wrapping to frame 0 starts the next loop.
    FNewFrame = 0;
    return true;
}

const QImage* THtImageQt::Picture()
{
    TakePending();
    int32_t frame;
    {
        std::lock_guard lock(FAnimationLock);
        // The index is copied under the lock and the lock is released before composing, so
        // NextFrame is not held up while a frame is built.
        frame = FNewFrame;
    }
    // Only the main thread replaces FGif or composes its frames.
    if (FGif && FCurrentFrame != frame) {
        FGif->SetFrameIndex(frame);
        FImage = GifFrameImage(*FGif);
        FCurrentFrame = frame;
    }
    // A null image, as for SVG or a failed decode, gives nullptr rather than an empty QImage.
    return FImage.isNull() ? nullptr : &FImage;
}

} // namespace qb
