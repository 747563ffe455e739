#pragma once

// Inline SVG. The `svg` element is a replaced element of an intrinsic size
// (width, height, viewBox); what is inside it is not laid out as HTML but
// drawn by the svg element itself in its own user coordinates
// (svg_paint.h), hit tested the same way (SvgElementAt) and listed with
// its boxes (SvgDocumentBox). The element classes here are made for the
// tags inside SVG content by their parent (GetElementClass): shapes (rect,
// circle, ellipse, line, path, polyline, polygon), containers (g, a, defs,
// nested svg), use, text and tspan, image and foreignObject; gradients,
// stops and clipPath are TSVGBaseElements that only answer when a shape
// refers to them. Presentation attributes become the element's CSS
// declarations (svg_style.h holds their values).

#include <memory>

#include "graphics/image.h"
#include "graphics/matrix.h"
#include "graphics/path.h"
#include "layout/element.h"

namespace qb {


// The kind of an element inside SVG content.
enum TSvgKind : uint8_t {
    skOther,   // unknown tags, stops, gradients, clipPath, title...: never drawn directly
    skGroup,   // g, a
    skDefs,    // defs, symbol: drawn only through use
    skRect,
    skCircle,
    skEllipse,
    skLine,
    skPath,
    skPolyline,
    skPolygon,
    skText,
    skTSpan,
    skImage,
    skUse,
    skForeignObject,
    skSvg, // a nested svg
};

// The area percentages refer to: the nearest viewport's width and height.
struct TSvgViewport {
    float Width = 300, Height = 150;
};

// Whether a tag (any case) is one of SVG's gradients.
bool IsSvgGradientTag(UStringView Tag);

// A length attribute in user units; Default when absent or not a length.
// Percentages refer to Reference.
float SvgLength(UStringView Text, float Reference, float Default = 0);

// An SVG `transform` list (translate, scale, rotate with an optional
// centre, skewX, skewY, matrix; functions apply right to left) as a
// matrix; false when the text holds none. Stops at the first malformed
// function, keeping what came before.
bool ParseSvgTransform(UStringView Text, THtMatrixData& M);

class TSVGBaseElement : public TElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TSVGBaseElement>; }
    ~TSVGBaseElement() override;

    THtNodeClass GetElementClass(UStringView ATag, THtNode* ARoot) override;
    void ParseAttribute(UStringView Param, UStringView Value) override;
    // Never laid out as HTML: the svg element draws it. Not replaced: its
    // text counts as text where the document's positions are counted.
    bool IsReplacedElement() const override { return false; }
    void CalcBoxes(TFlow& Flow) override;

    TSvgKind Kind() const;
    // The element's own `transform` (identity when it has none).
    const THtMatrixData& Transform() const { return FTransform; }
    bool HasTransform() const { return FHasTransform; }
    // The outline of a shape in user units (with its own transform not
    // applied); false for elements that have none.
    virtual bool BuildOutline(THtPath& Path, const TSvgViewport& VP) const;
    // A path's parsed `d` (polyline's and polygon's points); none when empty.
    const THtPath* BasePath() const { return FBasePath.get(); }
    // The outline BuildOutline gives, made with Kind's path class and kept
    // until an attribute changes or another kind or viewport asks; none
    // for elements without one.
    THtPath* Outline(const class THtCanvasKind& Kind, const TSvgViewport& VP);

    // An `image` element's picture, made on first use from PictureSource
    // (svg_picture.h); PictureTried keeps a failed source from being tried
    // again on every paint.
    std::unique_ptr<THtImage> Picture;
    UString PictureSource;
    bool PictureTried = false;
    // A foreignObject's content as a page of its own and the markup it
    // was made from (svg_foreign.h).
    std::unique_ptr<class THtDocument> ForeignPage;
    UString ForeignMarkup;

protected:
    std::unique_ptr<TBaseElementStyle> CreateStyle() override;
    // Parses the path data of `d` or `points` again.
    void RebuildPath();

    THtMatrixData FTransform;
    bool FHasTransform = false;
    std::unique_ptr<THtPath> FBasePath;
    std::unique_ptr<THtPath> FOutline;
    const THtCanvasKind* FOutlineKind = nullptr;
    TSvgViewport FOutlineViewport;
    bool FOutlineValid = false;
    mutable TSvgKind FKind = skOther;
    mutable bool FKindKnown = false;
};

class TSVGElement : public TSVGBaseElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TSVGElement>; }

    void ParseAttribute(UStringView Param, UStringView Value) override;
    bool IsReplacedElement() const override { return true; }
    void CalcBoxes(TFlow& Flow) override;
    bool GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const override;
    // Inside other SVG content: drawn as a viewport of its parent's drawing.
    bool IsNested() const;

    bool HasViewBox = false;
    TRectF ViewBox; // left, top, right, bottom in user units
    // preserveAspectRatio: the alignment on each axis (0 min, 1 mid, 2 max;
    // -1: none, the drawing stretches) and whether the drawing covers the
    // viewport (slice) instead of fitting in it (meet).
    int8_t AlignX = 1, AlignY = 1;
    bool Slice = false;

    // The matrix from user units to the viewport's coordinates, whose
    // top-left is 0, 0 and size W x H.
    THtMatrixData ViewMatrix(float W, float H) const;
    // The user-unit size percentages refer to inside this element.
    TSvgViewport InnerViewport(float W, float H) const;
};

// The svg element whose drawing E belongs to (the outermost one; E itself
// when it is one); none for elements outside SVG content.
TSVGElement* OwnerSvg(const TElement& E);
// Whether E lies inside an svg element's drawing.
bool IsSvgContent(const TElement& E);

} // namespace qb
