/*
 * Recognises encoded image data by its leading bytes, keeps ownership of an image's recorded
 * drawing, and holds a URL-keyed cache of images. RecognizeFormat tests signatures in a fixed
 * order; IsImage and the byte overload of OnLoaded both build on it. SetMeta and FreeMeta share
 * FMeta and FExternalMeta, so an external list is never freed here. THtImages frees the images it
 * drops or holds at its end unless they are marked shared.
 */
#include "graphics/image.h"

#include <algorithm>
#include <cstring>

#include "core/ansi_codepage.h"
#include "core/char_classes.h"
#include "graphics/meta_list.h"

namespace qb {

namespace {

bool Begins(std::span<const uint8_t> data, std::initializer_list<uint8_t> signature)
{
    // Data shorter than the signature never matches.
    return data.size() >= signature.size() && std::equal(signature.begin(), signature.end(), data.begin());
}

bool BeginsText(std::span<const uint8_t> data, const char* lowerText)
{
    // Each data byte is lowered with LowerASCII before comparing, so lowerText must already be
    // lower case for "<SVG" and "<svg" both to match.
    size_t n = std::strlen(lowerText);
    if (data.size() < n)
        return false;
    for (size_t k = 0; k < n; ++k)
        if (LowerASCII(data[k]) != char16_t(uint8_t(lowerText[k])))
            return false;
    return true;
}

} // namespace

THtImage::THtImage() = default;

THtImage::~THtImage()
{
    FreeMeta();
}

THtImageFormat THtImage::RecognizeFormat(std::span<const uint8_t> Data)
{
    // At least six bytes are required before any signature is tried.
    if (Data.size() <= 5)
        return hifUnknown;
    // The tests run in order and the first match wins.
    if (Begins(Data, {0xFF, 0xD8}))
        return hifJPEG;
    if (Begins(Data, {0x89, 'P', 'N', 'G', 0x0D}))
        return hifPNG;
    if (Begins(Data, {'G', 'I', 'F'}))
        return hifGIF;
    if (Begins(Data, {'B', 'M'}))
        return hifBitmap;
    // Any document starting with "<?xml" counts as SVG here.
    if (BeginsText(Data, "<svg") || Begins(Data, {'<', '?', 'x', 'm', 'l'}))
        return hifSVG;
    if (Begins(Data, {0, 0, 1, 0}))
        return hifIcon;
    // Only two bytes are checked for TIFF; IsImage asks for more.
    if (Begins(Data, {'I', 'I'}) || Begins(Data, {'M', 'M'}))
        return hifTIFF;
    return hifUnknown;
}

bool THtImage::IsImage(std::span<const uint8_t> Data)
{
    switch (RecognizeFormat(Data)) {
    case hifJPEG:
    case hifPNG:
    case hifGIF:
    case hifBitmap:
        return true;
    default:
        break;
    }
    // TIFF is accepted only with the byte-order mark followed by 42 in that byte order, and at
    // least 10 bytes.
    if (Data.size() >= 10 && (Begins(Data, {'I', 'I', 0x2A, 0}) || Begins(Data, {'M', 'M', 0, 0x2A})))
        return true;
    // This prefix is one RecognizeFormat does not report.
    return Data.size() >= 11 && Begins(Data, {1, 0, 0, 1});
}

void THtImage::OnLoaded(UStringView Data)
{
    // The text becomes ANSI code page bytes and goes through the byte overload as a main-thread
    // load.
    std::string bytes = EncodeAnsi(Data);
    OnLoaded(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), false);
}

void THtImage::OnLoaded(std::span<const uint8_t> Data, bool IsThread)
{
    (void)IsThread;
    THtImageFormat format = RecognizeFormat(Data);
    if (format != hifUnknown)
        Format = format;
}

void THtImage::FreeMeta()
{
    if (FMeta && !FExternalMeta)
        delete FMeta;
    FMeta = nullptr;
}

void THtImage::SetMeta(THtMetaList* AMeta, bool External, int32_t AWidth, int32_t AHeight)
{
    // Passing the current pointer again does not free it, so a call that only changes the size or
    // External flag keeps the list alive.
    if (AMeta != FMeta)
        FreeMeta();
    FMeta = AMeta;
    FExternalMeta = External;
    FIsMeta = AMeta != nullptr;
    // A null AMeta clears FIsMeta and FLoaded but leaves Format and State as they were.
    Format = FIsMeta ? hifMeta : Format;
    SetSize(AWidth, AHeight);
    FLoaded = FIsMeta;
    State = FIsMeta ? hisLoaded : State;
}

THtImages::~THtImages()
{
    // Shared images outlive the cache.
    for (auto& [url, image] : FImages)
        Release(image);
}

void THtImages::Release(THtImage* Image)
{
    if (Image && !Image->Shared())
        delete Image;
}

void THtImages::Add(UStringView Url, THtImage* Image)
{
    auto it = FImages.find(Url);
    if (it != FImages.end()) {
        // Storing the same pointer again does not release it; a different old image is released
        // unless shared.
        if (it->second != Image)
            Release(it->second);
        it->second = Image;
        return;
    }
    // The key is stored as an owned UString; std::less<> lets find search with the view without
    // building one.
    FImages.emplace(UString(Url), Image);
}

THtImage* THtImages::FindImage(UStringView Url) const
{
    auto it = FImages.find(Url);
    return it == FImages.end() ? nullptr : it->second;
}

} // namespace qb
