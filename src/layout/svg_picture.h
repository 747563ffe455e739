#pragma once

// SVG pictures: SVG markup (a picture file or a data: address) drawn into
// a recorded image. A temporary document on a recording canvas kind parses
// the markup, lays it out for a 300 x 150 viewport and paints its first svg
// element into a recording that becomes the image's recorded list, the
// image as large as that element. The temporary document reads nothing: no
// files, no web addresses, no style sheets or fonts from outside (its URL
// handler answers nothing, web loading is off, it has no file). A picture
// may show SVG pictures of its own, nested at most kMaxSvgPictureNesting
// levels below the first.

#include <cstddef>

#include "core/ustring.h"

namespace qb {

class THtImage;
class THtCanvasKind;
class TSVGBaseElement;

constexpr int kMaxSvgPictureNesting = 2;
// Longer markup is refused (characters).
constexpr size_t kMaxSvgPictureChars = size_t(8) << 20;

// Draws Markup into Image as a recording made with the recording kind that
// measures like Kind (Kind itself when it records). NestingDepth is 0 for
// a picture a page shows, 1 for one shown inside that picture, and so on;
// past kMaxSvgPictureNesting nothing is drawn. False when nothing was
// drawn (no svg element, an empty size, too deep); Image is then left as
// it was.
bool RenderSvgPicture(THtImage& Image, UStringView Markup, int NestingDepth, const THtCanvasKind& Kind);
// The same through Image's canvas kind, else the default kind.
bool RenderSvgPicture(THtImage& Image, UStringView Markup, int NestingDepth);

// The recording kind that measures with Kind (made once per kind).
const THtCanvasKind& RecordingKindFor(const THtCanvasKind& Kind);

// Whether Text holds SVG markup (after blanks: "<svg" or "<?xml").
bool LooksLikeSvgMarkup(UStringView Text);

// The picture of an SVG `image` element: a data: address decoded through
// the document's canvas kind, SVG markup in it drawn as an SVG picture one
// level deeper than the drawing being painted. Other addresses belong to
// the document's image loading; until that supplies a picture there is
// none. Made once per address.
THtImage* SvgElementImage(TSVGBaseElement& E);

} // namespace qb
