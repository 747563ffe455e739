#pragma once

// The pictures of a document's `data:` backgrounds, decoded once through
// the document's canvas kind and kept by their address (the images issue's
// cache loads the others).

#include <map>
#include <memory>

#include "core/ustring.h"
#include "graphics/image.h"

namespace qb {

class THtCanvasKind;

class TDataImages {
public:
    // The picture of Url, decoded on first use; nullptr when Url is not a
    // data: picture Kind can read (remembered too, so it is tried once).
    THtImage* Find(const THtCanvasKind& Kind, UStringView Url);
    void Clear() { FImages.clear(); }

    // So many different pictures at most; the next one starts afresh.
    static constexpr size_t kMaxImages = 64;

private:
    std::map<UString, std::unique_ptr<THtImage>, std::less<>> FImages;
};

} // namespace qb
