/*
 * Caches decoded data: pictures by URL. A failure is stored as nullptr so each URL is decoded only
 * once. The whole map is emptied once it holds kMaxImages entries.
 */
#include "layout/data_images.h"

#include "layout/image_element.h"

namespace qb {

THtImage* TDataImages::Find(const THtCanvasKind& Kind, UStringView Url)
{
    auto it = FImages.find(Url);
    if (it != FImages.end())
        return it->second.get();
    if (FImages.size() >= kMaxImages)
        FImages.clear();
    std::unique_ptr<THtImage> image = DecodeDataImage(Kind, Url);
    // A picture that decodes with a zero width or height is stored as a failure.
    if (image && (image->Width() < 1 || image->Height() < 1))
        image.reset();
    return FImages.emplace(UString(Url), std::move(image)).first->second.get();
}

} // namespace qb
