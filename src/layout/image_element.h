#pragma once

// TImageElement: the `img` element as layout sees it, a replaced element of
// an intrinsic size. Here the size comes from the width and height
// attributes; loading and decoding the picture and painting it belong to the
// image loading of the document, which sets the intrinsic size it finds.

#include <memory>
#include <string>

#include "graphics/image.h"
#include "layout/element.h"


namespace qb {

// The most a data: address may carry, decoded: a larger picture is not decoded.
constexpr size_t kMaxDataImageBytes = size_t(16) << 20;

// Whether Text is a data: address of an image ("data:image/...").
bool IsDataImage(UStringView Text);
// The bytes of a data: address (Base64 or percent-encoded); false when it
// is none or would decode to more than MaxBytes.
bool DecodeDataUrl(UStringView Url, std::string& Bytes, size_t MaxBytes = kMaxDataImageBytes);
class THtCanvasKind;

// The picture of a data: address decoded through Kind; none when the
// address is not one, too large, or holds no picture Kind reads.
std::unique_ptr<THtImage> DecodeDataImage(const THtCanvasKind& Kind, UStringView Url);

class THtCanvas;
struct THtImageEntry;

// The `img` element (and the picture of generated content): a replaced
// element whose picture comes from the document's picture cache.
//  - "src" (or "xlink:href") names the picture: trimmed on the left and,
//    unless a "data:" address, percent-decoded; "hspace" and "vspace" give
//    horizontal and vertical margins in pixels;
//  - the picture is asked for when the element is styled (or, with the
//    document's LazyImageLoading, when it is first painted);
//  - its size is the picture's (the layout applies CSS zoom, width, height,
//    their limits and the aspect ratio); without a picture the width and
//    height attributes; without those either, an element whose picture
//    failed (or has none) is 16 x 16, or 16 high (wide) when the style
//    gives only its width (height);
//  - a picture not shown is a placeholder: a frame of 0xFFDDDDDD, dashed
//    when wider or taller than 20 pixels (not drawn while a background
//    load runs).
class TImageElement : public TElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TImageElement>; }
    ~TImageElement() override;

    bool IsReplacedElement() const override { return true; }
    bool GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const override;
    void ParseAttribute(UStringView Param, UStringView Value) override;
    void AfterCascade() override;

    const UString& Url() const { return FUrl; }
    // Sets the address and the "src" attribute.
    void SetUrl(UStringView Value);
    // For an embedded picture: its address up to and including the first ",".
    const UString& InlinePrefix() const { return FInlinePrefix; }
    // A picture given inline as a data: address (generated content), asked
    // for at once.
    void SetDataSource(UStringView Url);
    // Asks the document for the picture unless it did already.
    void RequestImage();
    bool ImageRequested() const { return FRequested; }
    // Forgets the picture: it is asked for again.
    void ResetImage();
    // The picture when there is one to draw; none while loading or after a failure.
    THtImage* Image() const;
    THtImageEntry* Entry() const { return FEntry; }
    // Whether a picture is drawn (it is loaded and has a size).
    bool Loaded() const;

    // Paints the picture into the content box of the border box Box
    // (document coordinates on Canvas), or the placeholder.
    void DrawImage(THtCanvas& Canvas, const TRectF& Box, const TRectF& Content, float Opacity);

    static constexpr TAlphaColor kPlaceholderColor = 0xFFDDDDDD;
    static constexpr float kPlaceholderSize = 16;

private:
    UString FUrl;
    UString FInlinePrefix;
    THtImageEntry* FEntry = nullptr; // owned by the document's cache
    bool FRequested = false;
};

} // namespace qb
