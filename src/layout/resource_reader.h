#pragma once

// THtResourceReader: what a page may read as its resources (style sheets,
// fonts, pictures, frames) when its host supplies none itself, and the
// reading. The rules:
//  - a local file (a "file:" address or a bare path, relative ones resolved
//    against the page's file) is read only for a page loaded from a local
//    file, only inside that page's folder (checked on the canonical path,
//    with links resolved, so neither ".." nor a link leads out of it), only
//    when it is a regular file of at most MaxBytes;
//  - a page made in memory (no file of its own) or loaded from the web
//    never reads local files;
//  - "http:" and "https:" addresses are fetched only with WebLoading on, by
//    the HTTP client with its limits and at most MaxBytes;
//  - "data:" addresses give their bytes (at most MaxBytes);
//  - addresses of the host's objects ("/form/...") and other schemes give
//    nothing.

#include <cstdint>
#include <string>

#include "core/ustring.h"

namespace qb {

class THtResourceReader {
public:
    static constexpr uint64_t kMaxResourceBytes = uint64_t(16) << 20;

    // The file (or web address) the page came from; empty for a page made
    // in memory.
    UString PageFile;
    // Whether web addresses are fetched.
    bool WebLoading = false;
    // A file of certificate authorities trusted for web addresses besides
    // the system's; empty: the system's alone.
    std::string CAFile;
    uint64_t MaxBytes = kMaxResourceBytes;

    // The bytes of the resource at Url as the rules allow; false when they
    // refuse it or it cannot be read.
    bool Read(UStringView Url, std::string& Bytes) const;
    // The canonical path of the local file Url names, when the rules allow
    // reading it (it exists and is a regular file inside the page's folder).
    bool LocalFile(UStringView Url, std::string& Path) const;

    // Whether Url is a web address ("http:" or "https:").
    static bool IsWebURL(UStringView Url);
};

} // namespace qb
