#pragma once

// The background of a style: an image (a URL or data: text) or a gradient,
// with its size, position, origin and attachment.

#include <cstdint>
#include <vector>

#include "core/ustring.h"
#include "css/css_enums.h"
#include "css/css_measure.h"

namespace qb {

class TBaseHtImage;
class TCSSTokenSequence;

struct TGradientStop {
    TMeasure Pos; // not given: spread evenly
    uint32_t Color = 0;
};

struct TGradient {
    bool Radial = false;
    TMeasure CenterX, CenterY;
    TGradientDirection Direction = gsBottom;
    float Angle = 180; // degrees
    std::vector<TGradientStop> Colors;
};

class TElementBackground {
public:
    // Reads the value of `background` or `background-image`.
    void Parse(TCSSTokenSequence& TS);
    bool Present() const { return !Gradient.Colors.empty() || !Image.empty(); }
    void Assign(const TElementBackground& B);
    void Reset();

    UString Image;  // URL or data: text; empty for none
    UString fImage; // the URL whose image is loaded
    TBaseHtImage* HI = nullptr;    // not owned: the document's image cache holds images
    TBaseHtImage* OldHI = nullptr;
    TGradient Gradient;
    TBackgroundRepeat BgRepeat = brRepeat;
    TBackgroundOrigin Origin = boPaddingBox;
    TBackgroundAttachment Attachment = baScroll;
    TBackgroundSize BackgroundSize = bsAuto;
    TMeasure SizeX, SizeY, PositionX, PositionY;

private:
    bool ParseGradientStops(TCSSTokenSequence& TS);
    void ParseLinearGradient(TCSSTokenSequence& TS);
    void ParseRadialGradient(TCSSTokenSequence& TS);
};

} // namespace qb
