// The document's pictures: the cache, synchronous loading through the host's
// handlers or the default reader, background loading through the loader
// thread, and the animated pictures the animation thread steps.

#include <span>

#include "core/ascii_text.h"
#include "layout/document.h"
#include "layout/ht_global.h"
#include "layout/image_element.h"
#include "markup/tree_walk.h"

namespace qb {

namespace {

// Views the string's bytes as unsigned bytes without copying, so the span is only good while Bytes
// lives; each caller here passes a local that outlives the PictureOf call.
std::span<const uint8_t> AsSpan(std::string_view Bytes)
{
    return {reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size()};
}

// A picture made from bytes on the main thread; none when the kind reads
// no picture from them.
std::unique_ptr<THtImage> PictureOf(const THtCanvasKind& Kind, std::span<const uint8_t> Bytes, bool Svg)
{
    if (Bytes.empty())
        return nullptr;
    std::string_view text(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
    // The bytes are also checked as text for svg markup, so an svg picture is still recognised
    // when Svg is false.
    if (Svg || IsSvgMarkup(text))
        return MakeSvgPicture(Kind, text);
    // A decoder failure gives no picture, so Settle marks the entry failed instead of the
    // exception leaving the document.
    try {
        return Kind.CreateImage(Bytes);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Stores a picture: loaded when it has a size, else failed.
void Settle(THtImageEntry& Entry, std::unique_ptr<THtImage> Image)
{
    // A picture counts only when loaded with both sides positive: a 0 by 10 picture is dropped,
    // and the entry ends hisFailed with a null Image.
    bool ok = Image && Image->Loaded() && Image->Width() > 0 && Image->Height() > 0;
    if (ok) {
        Image->State = hisLoaded;
        Image->SetLoaded(true);
    }
    Entry.Image = ok ? std::shared_ptr<THtImage>(std::move(Image)) : nullptr;
    Entry.State = ok ? hisLoaded : hisFailed;
}

} // namespace

THtImageEntry* THtDocument::GetImage(UStringView Url, TElement* Element)
{
    if (Url.empty())
        return nullptr;
    UString key = ImageCacheKey(Url);
    // Any state but hisNone is returned as it stands, loading and failed included, so a failed URL
    // is not tried again until ResetImageCache.
    if (THtImageEntry* entry = FImages.Find(key); entry && entry->State != hisNone)
        return entry;
    return LoadImageNow(Url, key, Element);
}

THtImageEntry* THtDocument::LoadImageNow(UStringView Url, UStringView Key, TElement* Element)
{
    // The entry is created before loading starts; every branch below settles it or marks it
    // loading, and the returned pointer refers into the cache.
    THtImageEntry& entry = FImages.Add(Key);
    const THtCanvasKind& kind = CanvasKind();
    // Embedded pictures.
    if (AsciiStartsText(Url, u"data:")) {
        // An svg payload is kept as text, cut to kMaxResourceBytes before UTF-8 conversion; other
        // payloads are decoded with the same limit.
        UStringView payload = DataPayload(Url);
        std::string bytes;
        if (IsSvgMarkup(payload))
            bytes = ToUTF8(payload.substr(0, THtResourceReader::kMaxResourceBytes));
        else
            DecodeDataUrl(Url, bytes, THtResourceReader::kMaxResourceBytes);
        Settle(entry, PictureOf(kind, AsSpan(bytes), false));
        WatchAnimation(entry.Image);
        return &entry;
    }
    // Pictures of a named source.
    THtGlobal& global = HtGlobal();
    TBytes data;
    // Virtual images come only from the global registry; a name it does not answer leaves the
    // entry failed, with no other source tried.
    if (global.IsVirtualImage(Url)) {
        if (global.GetImage(Url, data)) {
            Settle(entry, PictureOf(kind, data, false));
            WatchAnimation(entry.Image);
        } else {
            Settle(entry, nullptr);
        }
        return &entry;
    }
    // Background loading is skipped when the host builds picture objects itself; otherwise the
    // entry is returned empty and loading, and ProcessImageLoads settles it when the loader's
    // result arrives.
    if (BackgroundImageLoading && !OnGetImageObject) {
        if (!FImageLoads)
            FImageLoads = std::make_shared<TImageLoadState>(this);
        TImageLoadRequest request;
        request.Url = UString(Url);
        request.State = FImageLoads;
        request.Reader = ResourceReader();
        request.Handler = OnGetImage;
        request.Kind = &kind;
        entry.Image.reset();
        entry.State = hisLoading;
        global.Loader().LoadImage(std::move(request));
        return &entry;
    }
    std::unique_ptr<THtImage> image;
    if (OnGetImageObject) {
        image = OnGetImageObject(*this, Url, Element);
    } else if (OnGetImage) {
        data = OnGetImage(*this, Url, Element);
        // The host's bytes are taken as svg when the lowercased URL holds ".svg" anywhere, not
        // only at its end.
        image = PictureOf(kind, data, AsciiLower(Url).find(u".svg") != UString::npos);
    } else {
        // The reader first even when an OnGetUrl is set: it keeps its rules,
        // and a text handler would mangle a picture's bytes.
        std::string bytes;
        if (ResourceReader().Read(Url, bytes))
            image = PictureOf(kind, AsSpan(bytes), false);
    }
    // Only reached when every source above gave nothing; the text GetURL returns is turned back
    // into bytes with EncodeAnsi.
    if (!image && (OnGetUrl || global.OnGetUrl)) {
        UString text = GetURL(Url, Element);
        if (!text.empty()) {
            std::string bytes = EncodeAnsi(text);
            image = PictureOf(kind, AsSpan(bytes), false);
        }
    }
    Settle(entry, std::move(image));
    WatchAnimation(entry.Image);
    return &entry;
}

bool THtDocument::ProcessImageLoads()
{
    if (!FImageLoads || !FImageLoads->HasResults())
        return false;
    bool arrived = false;
    for (TImageLoadResult& r : FImageLoads->TakeResults()) {
        THtImageEntry* entry = FImages.Find(ImageCacheKey(r.Url));
        // Results are matched by cache key, so a result for an entry no longer loading is dropped.
        if (!entry || entry->State != hisLoading)
            continue; // the cache was reset meanwhile
        Settle(*entry, std::move(r.Image));
        arrived = true;
        if (entry->Ready()) {
            WatchAnimation(entry->Image);
            if (AfterImageLoaded)
                AfterImageLoaded(*this, r.Url, *entry->Image);
        } else if (OnImageLoadedFailed) {
            OnImageLoadedFailed(*this, r.Url);
        }
    }
    // A result that failed still sets the flags, since the element showing it must lay out and
    // paint again.
    if (arrived) {
        NeedRecalc = true;
        NeedRepaint = true;
    }
    return arrived;
}

bool THtDocument::AllImagesLoaded() const
{
    if (FImageLoads && (FImageLoads->Pending() > 0 || FImageLoads->HasResults()))
        return false;
    // LoadingCount is not const, hence the cast; pending loader work and untaken results count as
    // not loaded too.
    return const_cast<THtImageCache&>(FImages).LoadingCount() == 0;
}

void THtDocument::ResetImageCache()
{
    // The loader is detached first so no result can arrive for the cache being emptied.
    DetachImageLoads();
    {
        // The animated list is shared with the animation thread, so it is cleared under the same
        // lock AnimateImages takes.
        std::lock_guard lock(FAnimatedLock);
        FAnimatedImages.clear();
    }
    FImages.Reset();
    // Elements ask again at their next style calculation.
    WalkTree(this, [](THtNode* n) {
        if (auto* img = dynamic_cast<TImageElement*>(n))
            img->ResetImage();
        return true;
    }, [](THtNode*) {});
    StyleChanged(true);
    StylesChanged = true;
    NeedRecalc = true;
}

void THtDocument::DetachImageLoads()
{
    if (!FImageLoads)
        return;
    HtGlobal().Loader().Unsubscribe(FImageLoads);
    FImageLoads.reset();
}

void THtDocument::WatchAnimation(const std::shared_ptr<THtImage>& Image)
{
    if (!Image || !Image->Animated)
        return;
    {
        std::lock_guard lock(FAnimatedLock);
        // Pictures are compared by pointer: a picture already watched is not added twice.
        for (const auto& i : FAnimatedImages)
            if (i == Image)
                return;
        FAnimatedImages.push_back(Image);
    }
    // The animation subscription is made once, on the first animated picture.
    if (!FSubscribed)
        SubscribetoAnimation();
}

bool THtDocument::AnimateImages(int32_t Step)
{
    // The lock is held for the whole step; the result is true when any picture moved to a new
    // frame.
    std::lock_guard lock(FAnimatedLock);
    bool changed = false;
    for (const auto& image : FAnimatedImages)
        changed |= image->NextFrame(Step);
    return changed;
}

} // namespace qb
