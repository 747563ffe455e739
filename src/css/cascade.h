#pragma once

// TCSSCascade: computes the styles of a tree of styled nodes. It collects the
// page's style sheet (style elements, linked sheets through a resource
// callback, imports), then gives every element its style from the default
// sheet, the page's sheet and the element's own sheet (style attribute and
// presentational attributes), in that order, and recomputes only what a
// change of state (hover, classes, attributes) invalidated.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "css/css_style_sheet.h"
#include "css/running_animations.h"
#include "css/css_weight_list.h"
#include "css/styled_node.h"

namespace qb {

class TCSSCascade {
public:
    TCSSCascade();
    ~TCSSCascade();
    TCSSCascade(const TCSSCascade&) = delete;
    TCSSCascade& operator=(const TCSSCascade&) = delete;

    // Parses the style elements and linked sheets of the tree into Styles
    // (and, when the tree is in quirks mode, the compatibility sheet first,
    // then GlobalStyles and HostStyles), follows imports, and evaluates the media queries.
    void CollectStyleSheets(TStyledHTMLNode* Root);
    // Parses style text into Styles.
    void ParseStyles(UStringView StyleText, UStringView BaseURL = {});
    // Computes the style of every element of the tree whose style is not
    // current. Returns whether something changed that needs a repaint;
    // NeedRecalc tells whether a new layout is needed.
    bool CalcStyles(TStyledHTMLNode* Root, bool* NeedRecalc = nullptr);
    // Sets or clears a dynamic pseudo-class (hover, active, focus...) on E;
    // the next CalcStyles restyles what it affects. True when it changed.
    bool SetPseudoClass(TStyledHTMLNode* E, TCSSPseudoClass PC, bool Add);
    // Re-evaluates the media queries for a new medium or width; true when the
    // styles must be recomputed (every element is then marked).
    bool SetMedia(TStyledHTMLNode* Root, TCSSMedia AMedia, int32_t AWidth, int32_t ADeviceWidth = 0);

    TCSSStyleSheet Styles; // the page's sheet
    TCSSMedia Media = cmScreen;
    int32_t MediaWidth = 1024;
    int32_t DeviceWidth = 0;
    // Own sheets of equal text are parsed once and shared.
    bool CacheOwnStyles = true;
    // Rules whose ancestors name a tag, id or class absent above an element
    // are dropped without a walk up the tree (off only to measure it). The
    // filter is kept only for a page's sheet with enough such rules: below
    // that, keeping it costs more than it saves.
    bool UseAncestorFilter = true;
    static constexpr int32_t kMinFilteredChains = 32;
    float DefaultFontSize = 16;
    UString BaseURL;
    // Style text every document of the process starts with (the global
    // services' lines), then the host's (a view's); both parsed before the
    // page's own sheets of every collection.
    UString GlobalStyles;
    UString HostStyles;
    // Supplies the text of a linked or imported sheet; false when it cannot.
    std::function<bool(UStringView URL, UString& Text)> OnGetURL;
    // Where transitions and key-frame animations run; none: styles do not move.
    TRunningAnimations* Animations = nullptr;

private:
    void CalcElement(TStyledHTMLNode* E, bool& NeedRecalc, bool& NeedRepaint);
    // Applies the current key frame of E's animation on top of its rules.
    void ApplyKeyFrames(TStyledHTMLNode* E, TBaseElementStyle& Style);
    TCSSStyleSheet* CachedOwnSheet(const UString& Key);
    void LoadSheet(UStringView URL, int32_t Depth);

    TCSSWeightList FWL;
    TAncestorFilter FAncestors; // while CalcStyles walks the tree
    bool FFiltering = false;
    TCSSWeightList FKeyFrameWL;
    std::unordered_map<std::u16string, TCSSStyleSheet*> FOwnCache;
    std::function<TCSSStyleSheet*(const UString&)> FCacheFunction;
    int32_t FLoadedSheets = 0;
    std::vector<UString> FImportChain; // the sheets whose imports are being loaded
};

// The style elements' text as the cascade reads it: comment and CDATA
// wrappers removed, blanks trimmed.
UString StyleElementText(UStringView Content);

} // namespace qb
