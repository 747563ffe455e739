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
constexpr size_t kMaxDataImageBytes = size_t(8) << 20;

// Whether Text is a data: address of an image ("data:image/...").
bool IsDataImage(UStringView Text);
// The bytes of a data: address (Base64 or percent-encoded); false when it
// is none or would decode to more than MaxBytes.
bool DecodeDataUrl(UStringView Url, std::string& Bytes, size_t MaxBytes = kMaxDataImageBytes);
class THtCanvasKind;

// The picture of a data: address decoded through Kind; none when the
// address is not one, too large, or holds no picture Kind reads.
std::unique_ptr<THtImage> DecodeDataImage(const THtCanvasKind& Kind, UStringView Url);

class TImageElement : public TElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TImageElement>; }

    bool IsReplacedElement() const override { return true; }
    bool GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const override;
    // The size of the picture once it is known (0: from the attributes).
    void SetIntrinsicSize(float W, float H);
    // A picture given inline as a data: address (generated content): decoded
    // through the document's canvas kind, which gives its size.
    void SetDataSource(UStringView Url);
    THtImage* Image() const { return FImage.get(); }
    ~TImageElement() override;

private:
    float FWidth = 0, FHeight = 0;
    UString FSource;
    std::unique_ptr<THtImage> FImage;
};

} // namespace qb
