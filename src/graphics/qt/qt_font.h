#pragma once

// The font and font collection of the Qt backend.
//
// A font is a QFont sized in pixels for a 96-dpi device, with vertical-only
// hinting so that advances keep their design widths: what MeasureString
// reports is what DrawString advances, at any zoom. Widths of exact texts
// are cached per font.
//
// A family that is not installed becomes "Arial". A family counts as
// installed when fontconfig has a face of it, or of its metric-compatible
// substitute (Liberation Sans for Arial, Liberation Serif for Times New
// Roman, Liberation Mono for Courier New), or when the font's collection
// holds a font registered from memory under that name.

#include <QFont>
#include <QFontMetricsF>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "graphics/font.h"

namespace qb {

class TQtAppFont;

class THtFontQt : public THtFont {
public:
    THtFontQt(THtFontCollection* AOwner, UStringView AFamily, float AHeight, THtFontStyles AStyle);

    // Underline and strike-out are drawn by the canvas; a change of weight or
    // slant rebuilds the Qt font.
    void SetStyle(THtFontStyles Value) override;

    const QFont& Font() const { return FFont; }
    const QFontMetricsF& Metrics() const { return FMetrics; }

    // The width of a text (line breaks and no-break spaces count as spaces),
    // from the width cache when it was measured before.
    float TextWidth(UStringView Text);
    // The same, always measured by Qt.
    float MeasureUncached(UStringView Text) const;
    // Makes the font again from its family, as after a font of that family
    // was registered from memory.
    void Rebuild();

    // Distance from the baseline down to the underline and up to the
    // strike-out line; the thickness of both in whole pixels.
    float Underline = 0, Strike = 0, LineSpacing = 0;
    int32_t UnderlineHeight = 1;

private:
    void Build();

    QFont FFont;
    QFontMetricsF FMetrics;
    int32_t FCachedWidths = 0;
};

// A 96-dpi device: fonts are measured for it.
const QPaintDevice& QtMetricDevice();

// The families Qt has, with the substitutes' own names where a substitute
// is installed.
std::vector<UString> QtFontFamilies();
// The Qt family that draws a family: itself when installed, else its
// metric-compatible substitute when that is installed.
QString QtFamilyFor(UStringView Family);

class THtQtFontCollection : public THtFontCollection {
public:
    THtQtFontCollection(const THtCanvasKind& ACanvasKind, bool AShared);
    ~THtQtFontCollection() override;

    // Registers font data with Qt under FontName for this collection's
    // fonts. Data larger than 10 MiB, or that Qt cannot read, is refused and
    // the name keeps falling back. Fonts of that name made before are
    // rebuilt.
    void RegisterCustomFontData(UStringView FontName, const TBytes& FontData) override;
    // The Qt family of a font registered here under FontName (ignoring ASCII case).
    bool CustomFamily(UStringView FontName, QString& Family) const;
    int32_t CustomFontCount() const;

private:
    struct TCustomName {
        QString Family;
        std::vector<std::shared_ptr<TQtAppFont>> Faces;
    };

    mutable std::mutex FLock;
    std::map<UString, TCustomName> FCustom; // lower-case requested name
};

} // namespace qb
