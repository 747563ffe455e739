/*
 * Implements the img element's side of layout. ParseAttribute stores the address. RequestImage
 * then asks the document once, and FRequested records that. It is called after styling, or at the
 * first paint under LazyImageLoading. It keeps a pointer to the entry in the document's cache, and
 * Image(), Loaded() and GetIntrinsicSize read that entry's state. ResetImage clears the request so
 * the next RequestImage asks again. SetDataSource and a changed src use it. Helpers decode data:
 * addresses, whether Base64 or percent-encoded, within a byte limit.
 */
#include "layout/image_element.h"

#include <algorithm>
#include <span>

#include "core/ascii_text.h"
#include "core/base64.h"
#include "core/char_classes.h"
#include "graphics/image.h"
#include "core/color_functions.h"
#include "core/url_functions.h"
#include "graphics/brush.h"
#include "graphics/canvas.h"
#include "layout/document.h"
#include "layout/rounded_clip.h"

namespace qb {

namespace {

// A size in pixels from an attribute's text; 0 when not a number.
float SizeAttributeValue(UStringView text)
{
    // Leading digits only: "10.5" gives 10 and "auto" gives 0.
    float v = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            break;
        v = std::min(v * 10 + float(c - u'0'), 100000.f);
    }
    return v;
}

float SizeAttribute(const THtNode& E, UStringView Name)
{
    return SizeAttributeValue(E.GetAttribute(Name));
}

bool DragElementIs(const THtDocument& Doc, const TElement& E)
{
    return Doc.DragElement == &E;
}

} // namespace

bool IsDataImage(UStringView Text)
{
    // The comparison ignores case, so "DATA:Image/png" matches.
    return Text.size() >= 10 && AsciiSameText(Text.substr(0, 10), u"data:image");
}

bool DecodeDataUrl(UStringView Url, std::string& Bytes, size_t MaxBytes)
{
    Bytes.clear();
    if (Url.size() < 5 || !AsciiSameText(Url.substr(0, 5), u"data:"))
        return false;
    size_t comma = Url.find(u',');
    if (comma == UStringView::npos)
        return false;
    UStringView header = Url.substr(5, comma - 5), data = Url.substr(comma + 1);
    // The header must end with ";base64", in any case: "image/png;base64" qualifies.
    bool base64 = header.size() >= 7 && AsciiSameText(header.substr(header.size() - 7), u";base64");
    if (base64) {
        // Four characters give three bytes at the most: refused before decoding.
        if (data.size() / 4 * 3 > MaxBytes + 2)
            return false;
        Bytes = Base64Decode(data);
        return Bytes.size() <= MaxBytes;
    }
    // Percent-encoded bytes; other characters stand for themselves (as UTF-8).
    for (size_t i = 0; i < data.size(); ++i) {
        // Returns false when the limit is reached while characters remain.
        if (Bytes.size() >= MaxBytes)
            return false;
        char16_t c = data[i];
        int hi, lo;
        // "%41" gives 'A'. A "%" without two hex digits after it, such as "%zz", is kept as a
        // literal '%'.
        if (c == u'%' && i + 2 < data.size() && (hi = HexDigitValue(data[i + 1])) >= 0 && (lo = HexDigitValue(data[i + 2])) >= 0) {
            Bytes += char(hi * 16 + lo);
            i += 2;
        } else if (c < 0x80) {
            Bytes += char(c);
        } else {
            Bytes += ToUTF8(data.substr(i, 1));
        }
    }
    return true;
}

std::unique_ptr<THtImage> DecodeDataImage(const THtCanvasKind& Kind, UStringView Url)
{
    std::string bytes;
    // An empty payload gives no picture.
    if (!DecodeDataUrl(Url, bytes) || bytes.empty())
        return nullptr;
    auto data = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return Kind.CreateImage(data);
}

TImageElement::~TImageElement() = default;

void TImageElement::ParseAttribute(UStringView Param, UStringView Value)
{
    if (Param == u"src" || Param == u"xlink:href") {
        UStringView url = TrimLeftBlanks(Value);
        // A data: payload is kept as written; only other addresses are percent-decoded.
        UString decoded = AsciiStartsText(url, u"data:") ? UString(url) : URLDecode(url);
        if (decoded == FUrl)
            return;
        FUrl = std::move(decoded);
        FInlinePrefix.clear();
        // Only a picture already asked for is dropped and restyled. Before the first request, the
        // new address is simply used when the request comes.
        if (FRequested) {
            ResetImage();
            StyleChanged(true);
            if (Document)
                Document->NeedRecalc = true;
        }
    } else if (Param == u"hspace" || Param == u"vspace") {
        // "hspace=10" sets "10px" on both the left and right margins, and vspace sets top and
        // bottom. A value that is not a number gives "0px".
        UString px = FromUTF8(std::to_string(int32_t(SizeAttributeValue(Value)))) + u"px";
        bool h = Param == u"hspace";
        AddVirtualCSS2(h ? u"margin-left" : u"margin-top", px);
        AddVirtualCSS2(h ? u"margin-right" : u"margin-bottom", px);
    } else {
        TElement::ParseAttribute(Param, Value);
    }
}

void TImageElement::SetUrl(UStringView Value)
{
    SetAttribute(u"src", Value);
}

void TImageElement::AfterCascade()
{
    TElement::AfterCascade();
    // With lazy loading off, the picture is asked for as soon as the element is styled.
    if (Document && !Document->LazyImageLoading)
        RequestImage();
}

void TImageElement::RequestImage()
{
    if (FRequested || !Document)
        return;
    FRequested = true;
    // With no src, the element's trimmed text content is used as the address.
    UString url = FUrl.empty() ? UString(TrimBlanks(TextContent())) : FUrl;
    FEntry = url.empty() ? nullptr : Document->GetImage(url, this);
    // When there is no entry, FUrl is cleared but FRequested stays true, so nothing is asked again
    // until ResetImage.
    if (!FEntry)
        FUrl.clear();
    else if (AsciiStartsText(url, u"data:"))
        FInlinePrefix = url.substr(0, url.find(u',') + 1);
}

void TImageElement::ResetImage()
{
    FEntry = nullptr;
    FRequested = false;
}

void TImageElement::SetDataSource(UStringView Url)
{
    // The same address, already asked for, is not requested again.
    if (Url == FUrl && FRequested)
        return;
    FUrl = UString(Url);
    ResetImage();
    RequestImage();
}

THtImage* TImageElement::Image() const
{
    return FEntry && FEntry->Ready() ? FEntry->Image.get() : nullptr;
}

bool TImageElement::Loaded() const
{
    return FEntry && FEntry->Ready();
}

bool TImageElement::GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const
{
    if (THtImage* image = Image()) {
        W = float(image->Width());
        H = float(image->Height());
        // The aspect ratio is kept only when the picture has a height.
        KeepRatio = H > 0.01f;
        return true;
    }
    W = SizeAttribute(*this, u"width");
    H = SizeAttribute(*this, u"height");
    KeepRatio = W > 0 && H > 0;
    // A picture that is still loading is not counted as missing, so it does not get the 16-pixel
    // placeholder size.
    bool noPicture = !FEntry || FEntry->Failed() || (!FEntry->Loading() && !FEntry->Image);
    if (W <= 0 && H <= 0 && noPicture) {
        const TBaseElementStyle* s = Style();
        bool cssWidth = s && s->Width().Given(), cssHeight = s && s->Height().Given();
        if (!cssWidth && !cssHeight) {
            W = H = kPlaceholderSize;
            KeepRatio = true;
        } else if (!cssHeight) {
            // A picture given only a width in the style shows its frame that
            // wide and a placeholder high, rather than no frame at all.
            H = kPlaceholderSize;
        } else if (!cssWidth) {
            W = kPlaceholderSize;
        }
    }
    return true;
}

void TImageElement::DrawImage(THtCanvas& Canvas, const TRectF& Box, const TRectF& Content, float Opacity)
{
    if (!Document)
        return;
    THtDocument& doc = *Document;
    // The first paint asks for the picture. Layout is redone unless the element is absolutely or
    // fixed positioned, and a repaint is always requested once there is an entry.
    if (doc.LazyImageLoading && !FRequested) {
        RequestImage();
        if (FEntry) {
            const TBaseElementStyle* s = Style();
            if (!s || (s->Position() != epAbsolute && s->Position() != epFixed))
                doc.NeedRecalc = true;
            doc.NeedRepaint = true;
        }
    }
    if (Content.Width() <= 0 || Content.Height() <= 0 || Opacity <= 0)
        return;
    if (THtImage* image = Image()) {
        // The element being dragged is drawn at a fifth of its opacity.
        if (DragElementIs(doc, *this))
            Opacity *= 0.2f;
        DrawRoundedPicture(Canvas, *this, *image, Box, Content, Opacity);
        return;
    }
    // The placeholder is hidden only while its picture loads in a document that loads in the
    // background or is paged.
    bool show = (!doc.BackgroundImageLoading && !doc.Paged) || !FEntry || !FEntry->Loading();
    if (!show)
        return;
    THtPen& pen = Canvas.GetPen(ColorWithOpacity(kPlaceholderColor, Opacity), 1);
    // Solid when the box is 20 x 20 or smaller, dashed when it is wider or taller.
    if (Content.Width() > 20 || Content.Height() > 20)
        pen.SetStyle(hpsDash);
    Canvas.DrawRectangle(pen, Content);
}

} // namespace qb
