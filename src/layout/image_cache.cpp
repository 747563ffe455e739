/*
 * Maps picture addresses to entries held by unique_ptr, so an entry stays at one address while the
 * map changes. Find only looks an entry up. Add makes an entry when there is none and gives the
 * existing one, untouched, otherwise. The free functions build keys for "data:" addresses, detect
 * SVG markup, and render SVG into a recorded picture under a per-thread nesting limit.
 */
#include "layout/image_cache.h"

#include "core/ascii_text.h"
#include "graphics/canvas_kind.h"
#include "layout/svg_picture.h"

namespace qb {

THtImageEntry* THtImageCache::Find(UStringView Key)
{
    auto it = FEntries.find(Key);
    return it == FEntries.end() ? nullptr : it->second.get();
}

THtImageEntry& THtImageCache::Add(UStringView Key)
{
    // An existing entry is returned with its state and picture as they are.
    auto it = FEntries.find(Key);
    if (it == FEntries.end())
        it = FEntries.emplace(UString(Key), std::make_unique<THtImageEntry>()).first;
    return *it->second;
}

int32_t THtImageCache::LoadingCount() const
{
    int32_t n = 0;
    for (const auto& [key, entry] : FEntries)
        n += entry->Loading() ? 1 : 0;
    return n;
}

void THtImageCache::Reset()
{
    for (auto& [key, entry] : FEntries) {
        // Clearing the state to hisNone is what lets an entry be asked for again.
        entry->Image.reset();
        entry->State = hisNone;
    }
}

UStringView DataPayload(UStringView Url)
{
    size_t comma = Url.find(u',');
    if (comma == UStringView::npos)
        return {};
    UStringView payload = Url.substr(comma + 1);
    // The payload begins after the first comma. For "data:image/png;base64,QUJD" that gives
    // "QUJD". The extra strip only applies when "base64," follows that comma, as in
    // "data:x,base64,QUJD".
    if (payload.starts_with(u"base64,"))
        payload.remove_prefix(7);
    return payload;
}

UString ImageCacheKey(UStringView Url)
{
    if (!AsciiStartsText(Url, u"data:"))
        return UString(Url);
    UStringView payload = DataPayload(Url);
    // FNV-1a over the UTF-16 code units.
    uint64_t h = 0xcbf29ce484222325ULL;
    for (char16_t c : payload) {
        h ^= uint64_t(c);
        h *= 0x100000001b3ULL;
    }
    // Two payloads share a key only when both the hash and the first 100 characters match. Other
    // addresses are compared exactly as written, case included.
    UString key = FromUTF8(std::to_string(h));
    key.append(payload.substr(0, 100));
    return key;
}

bool IsSvgMarkup(std::string_view Data)
{
    // Only the very start is checked, so markup that begins with whitespace is not recognised.
    return Data.starts_with("<svg") || Data.starts_with("<?xml");
}

bool IsSvgMarkup(UStringView Data)
{
    return Data.starts_with(u"<svg") || Data.starts_with(u"<?xml");
}

std::unique_ptr<THtImage> MakeSvgPicture(const THtCanvasKind& Kind, std::string_view Markup)
{
    // A picture's temporary document styles its own img elements, which may
    // hold SVG pictures again: the nesting is counted per thread.
    thread_local int depth = 0;
    // depth is the number of pictures already being rendered on this thread, so a new one is
    // refused once depth passes kMaxSvgPictureNesting.
    if (depth > kMaxSvgPictureNesting || Markup.size() > kMaxSvgPictureChars)
        return nullptr;
    std::unique_ptr<THtImage> image = Kind.CreateImage();
    ++depth;
    bool drawn = false;
    // On an exception depth is restored before rethrowing; otherwise later pictures on this thread
    // would count a nesting that ended.
    try {
        drawn = RenderSvgPicture(*image, FromUTF8(Markup), depth - 1, Kind);
    } catch (...) {
        --depth;
        throw;
    }
    --depth;
    if (!drawn)
        return nullptr;
    // Without hisLoaded, the entry's Ready() would not accept the picture.
    image->SetLoaded(true);
    image->State = hisLoaded;
    return image;
}

} // namespace qb
