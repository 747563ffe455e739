#pragma once

// TBaseElementStyle: the computed style of a styled node. It keeps, per
// property, the winning declaration of the rules that matched the node and
// a few values that the appliers compute eagerly; every other value is
// produced on demand by an accessor (see element_style_*.cpp).

#include <cstdint>

#include "css/css_pseudo.h"

namespace qb {

class TStyledHTMLNode;

class TBaseElementStyle {
public:
    TBaseElementStyle() = default;
    virtual ~TBaseElementStyle() = default;
    TBaseElementStyle(const TBaseElementStyle&) = delete;
    TBaseElementStyle& operator=(const TBaseElementStyle&) = delete;

    TStyledHTMLNode* FElement = nullptr;
    float IntFontSize = 16; // computed font size in pixels
    float Zoom = 1;
    // The pseudo-classes that currently apply to the node.
    TCSSPseudo CurrentPC = 0;
};

} // namespace qb
