#pragma once

// The image of the Qt backend. Encoded bytes are kept (Data); PNG, JPEG,
// BMP and ICO are decoded by Qt's readers, GIF by the project's decoder
// (animated when it has more than one frame), SVG is kept as bytes for the
// SVG renderer and counts as loaded.
//
// A loading thread may decode: its result waits, under the image's lock,
// until the main thread next asks (Loaded, Data, Picture), which takes it
// over. The animation thread may step the animation (NextFrame) while the
// main thread draws; the animation's counters have a lock of their own.
// Everything else runs on the main thread.

#include <QImage>
#include <atomic>
#include <memory>
#include <mutex>

#include "graphics/image.h"

namespace qb {

class THtGifImage;

class THtImageQt : public THtImage {
public:
    THtImageQt();
    ~THtImageQt() override;

    TBytes Data() const override;
    // Takes over what a loading thread decoded.
    bool Loaded() const override;
    void OnLoaded(std::span<const uint8_t> Data, bool IsThread) override;
    // Steps a GIF animation by StepTime milliseconds: the pending frame
    // advances once its delay has passed; after the last frame the next loop
    // starts, until the GIF's loop count is played, which ends on the last
    // frame.
    bool NextFrame(int32_t StepTime) override;

    // The picture to draw (the pending frame of an animation); none when
    // the image has no bitmap.
    const QImage* Picture();
    // Why the last data did not load; empty when it did.
    const UString& LoadError() const { return FLoadError; }
    int32_t CurrentFrame() const { return FCurrentFrame; }

private:
    // What decoding one piece of data gives.
    struct TDecoded {
        TBytes Data;
        THtImageFormat Format = hifUnknown;
        QImage Image;
        std::unique_ptr<THtGifImage> Gif;
        bool Loaded = false;
        UString Error;
    };
    static TDecoded Decode(std::span<const uint8_t> Data, THtImageFormat Format);
    void Apply(TDecoded Decoded);
    void TakePending() const;

    TBytes FData;
    QImage FImage;
    std::unique_ptr<THtGifImage> FGif;
    UString FLoadError;
    // Animation, under FAnimationLock: time since the frame was shown, the
    // frame to show, and the loops played. FCurrentFrame (the frame in
    // FImage) belongs to the main thread.
    std::mutex FAnimationLock;
    int32_t FTimeSummator = 0, FNewFrame = 0, FLoops = 0;
    int32_t FCurrentFrame = 0;

    mutable std::mutex FLock;
    mutable std::unique_ptr<TDecoded> FPending; // guarded by FLock
    mutable std::atomic<bool> FNeedCreateImage{false};
};

} // namespace qb
