#pragma once

// The pictures of a document by address. An entry stays for the document's
// life (elements keep pointers to entries), so a picture that arrives later,
// from the loader thread, takes its place in the entry it was asked for. An
// entry without a picture that is not loading records an address that gave
// nothing: it is not asked for again until the cache is reset.

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "core/ustring.h"
#include "graphics/image.h"

namespace qb {

class THtCanvasKind;

struct THtImageEntry {
    std::shared_ptr<THtImage> Image; // shared with the animation step
    THtImageState State = hisNone;   // hisLoading, hisLoaded or hisFailed

    // A picture to draw: loaded, with a size.
    bool Ready() const { return Image && State == hisLoaded && Image->Width() > 0 && Image->Height() > 0; }
    bool Failed() const { return State == hisFailed; }
    bool Loading() const { return State == hisLoading; }
};

class THtImageCache {
public:
    // The entry of Key; nullptr when there is none.
    THtImageEntry* Find(UStringView Key);
    // The entry of Key, made empty when there was none.
    THtImageEntry& Add(UStringView Key);
    int32_t Count() const { return int32_t(FEntries.size()); }
    int32_t LoadingCount() const;
    template <class F> void ForEach(F&& Fn)
    {
        for (auto& [key, entry] : FEntries)
            Fn(key, *entry);
    }
    // Forgets every picture (the entries stay, so elements' pointers do:
    // they are asked for again).
    void Reset();

private:
    std::map<UString, std::unique_ptr<THtImageEntry>, std::less<>> FEntries;
};

// The cache key of an address: the address as written, for a "data:" one
// the decimal checksum of its payload followed by the payload's first 100
// characters, so that long payloads are not kept or compared whole.
UString ImageCacheKey(UStringView Url);
// The payload of a "data:" address: after the first ",", without a leading
// "base64,".
UStringView DataPayload(UStringView Url);
// Whether bytes (or a payload) are SVG markup: "<svg" or "<?xml" at the start.
bool IsSvgMarkup(std::string_view Data);
bool IsSvgMarkup(UStringView Data);

// The recorded picture of SVG markup (RenderSvgPicture); none when nothing
// is drawn or pictures nest deeper than kMaxSvgPictureNesting.
std::unique_ptr<THtImage> MakeSvgPicture(const THtCanvasKind& Kind, std::string_view Markup);

} // namespace qb
