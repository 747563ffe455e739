#pragma once

// Images as canvases draw them. The base image only recognises the format of
// its data by signature; a backend decodes. A recorded image (IsMeta) holds a
// drawing (THtMetaList) that DrawImage plays back.

#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "core/bytes.h"
#include "core/object.h"
#include "core/ustring.h"
#include "graphics/canvas_types.h"

namespace qb {

class THtCanvasKind;
class THtMetaList;

// What style values know of an image: its size in pixels.
class TBaseHtImage : public TObject {
public:
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    void SetSize(int32_t AWidth, int32_t AHeight)
    {
        FWidth = AWidth;
        FHeight = AHeight;
    }

protected:
    int32_t FWidth = 0;
    int32_t FHeight = 0;
};

class THtImage : public TBaseHtImage {
public:
    THtImage();
    ~THtImage() override;
    THtImage(const THtImage&) = delete;
    THtImage& operator=(const THtImage&) = delete;

    // The format of encoded data by its signature (more than 5 bytes needed);
    // hifUnknown when none matches.
    static THtImageFormat RecognizeFormat(std::span<const uint8_t> Data);
    // JPEG, PNG, GIF and BMP data, TIFF of at least 10 bytes, or an icon
    // resource of at least 11 bytes.
    static bool IsImage(std::span<const uint8_t> Data);

    // The encoded image; the base keeps none.
    virtual TBytes Data() const { return {}; }
    virtual bool Loaded() const { return FLoaded; }
    // Text data: taken as bytes in the ANSI code page.
    virtual void OnLoaded(UStringView Data);
    // Recognises the format (Format is left as it was when none matches). A
    // loading thread calls this with IsThread; a backend then leaves the
    // work that must run on the main thread for later.
    virtual void OnLoaded(std::span<const uint8_t> Data, bool IsThread);
    // Advances an animation by StepTime milliseconds; true when the frame changed.
    virtual bool NextFrame(int32_t StepTime)
    {
        (void)StepTime;
        return false;
    }
    virtual void CheckFrame() {}

    // Makes this a recorded image of the given size; the image owns Meta
    // unless External.
    void SetMeta(THtMetaList* AMeta, bool External, int32_t AWidth, int32_t AHeight);
    THtMetaList* Meta() const { return FMeta; }
    bool IsMeta() const { return FIsMeta; }
    bool Shared() const { return FShared; }
    void SetShared(bool Value) { FShared = Value; }
    void SetLoaded(bool Value) { FLoaded = Value; }

    const THtCanvasKind* CanvasKind() const { return FCanvasKind; }
    void SetCanvasKind(const THtCanvasKind* AKind) { FCanvasKind = AKind; }

    bool Animated = false;
    int32_t TotalTime = 0; // milliseconds of one animation loop
    THtImageState State = hisNone;
    THtImageFormat Format = hifUnknown;

protected:
    void FreeMeta();

    bool FLoaded = false;
    bool FShared = false;
    bool FIsMeta = false;
    bool FExternalMeta = false;
    THtMetaList* FMeta = nullptr;
    const THtCanvasKind* FCanvasKind = nullptr;
};

// Images by URL (case-sensitive). Frees the images not marked shared.
class THtImages {
public:
    THtImages() = default;
    ~THtImages();
    THtImages(const THtImages&) = delete;
    THtImages& operator=(const THtImages&) = delete;

    // Stores Image under Url; an image already there is released first.
    void Add(UStringView Url, THtImage* Image);
    THtImage* FindImage(UStringView Url) const;
    int32_t Count() const { return int32_t(FImages.size()); }

private:
    void Release(THtImage* Image);

    std::map<UString, THtImage*, std::less<>> FImages;
};

} // namespace qb
