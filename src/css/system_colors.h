#pragma once

// The system colours that style text may name ("ButtonFace", "WindowText").
// They belong to the platform: a view installs its own source (built on the
// GUI toolkit's palette); without one a fixed table of classic desktop
// colours answers, so the engine gives the same colours everywhere without a GUI.

#include <cstdint>

namespace qb {

// The colours by their classic desktop index (0 scroll bar ... 30 menu bar).
enum THtSystemColorIndex : int32_t {
    sciScrollBar = 0,
    sciBackground = 1,
    sciActiveCaption = 2,
    sciInactiveCaption = 3,
    sciMenu = 4,
    sciWindow = 5,
    sciWindowFrame = 6,
    sciMenuText = 7,
    sciWindowText = 8,
    sciCaptionText = 9,
    sciActiveBorder = 10,
    sciInactiveBorder = 11,
    sciAppWorkspace = 12,
    sciHighlight = 13,
    sciHighlightText = 14,
    sciBtnFace = 15,
    sciBtnShadow = 16,
    sciGrayText = 17,
    sciBtnText = 18,
    sciInactiveCaptionText = 19,
    sciBtnHighlight = 20,
    sci3DDkShadow = 21,
    sci3DLight = 22,
    sciInfoText = 23,
    sciInfoBk = 24,
    sciHotLight = 26,
    sciGradientActiveCaption = 27,
    sciGradientInactiveCaption = 28,
    sciMenuHilight = 29,
    sciMenuBar = 30,
};

constexpr int32_t kSystemColorCount = 31;

class IHtSystemColors {
public:
    virtual ~IHtSystemColors() = default;
    // The colour as 0xRRGGBB (alpha is ignored) for an index of THtSystemColorIndex.
    virtual uint32_t SystemColor(int32_t Index) const = 0;
};

// The fixed table used when no source is installed.
uint32_t DefaultSystemColor(int32_t Index);

// Installs the process's source (none restores the fixed table). The source
// must outlive its use; install it before documents are styled.
void SetSystemColors(const IHtSystemColors* Source);
// The current colour of Index, opaque.
uint32_t GetSystemColor(int32_t Index);

} // namespace qb
