/*
 * Builds Qt fonts and their metrics from the engine's family, height and style. Build resolves the
 * family: a custom font in the owning collection first, then the name itself or a same-metric
 * substitute, then Arial. It converts the pixel height to points and reads every metric from a 1×1
 * image at 96 dpi, so results do not depend on the screen. TextWidth memoises widths with
 * FindWidth and StoreWidth under a size cap. THtQtFontCollection maps ASCII-lowercased names to
 * fonts loaded from memory and rebuilds the fonts that match a name when data arrives for it.
 */
#include "graphics/qt/qt_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "core/ascii_text.h"
#include "graphics/canvas_kind.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "graphics/qt/qt_convert.h"
#include "graphics/qt/qt_custom_fonts.h"

namespace qb {

namespace {

// Widths kept per font before its cache starts over.
constexpr int32_t kMaxCachedWidths = 100000;

// Families that pages name and Linux machines have under another name with
// the same metrics.
struct TSubstitute {
    const char16_t* Family;
    const char* Substitute;
};
// Used both ways: to list the page names when the substitute is installed, and to map a page name
// to its substitute.
constexpr TSubstitute kSubstitutes[] = {
    {u"Arial", "Liberation Sans"},
    {u"Times New Roman", "Liberation Serif"},
    {u"Courier New", "Liberation Mono"},
};

// Tabs are not included and are measured as they are.
bool IsSpaceLike(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0xA0;
}

QFont::Weight WeightOf(THtFontStyles Style)
{
    // Bold wins over the lighter weights when several flags are set.
    if (Style.Has(hfsBold))
        return QFont::Bold;
    if (Style.Has(hfsUltraLight))
        return QFont::ExtraLight;
    if (Style.Has(hfsLight))
        return QFont::Light;
    return QFont::Normal;
}

THtFontStyles FaceStyle(THtFontStyles Style)
{
    // Underline and strike-out do not change the face, so they are left out when deciding on a
    // rebuild.
    return Style - THtFontStyles{hfsUnderline, hfsStrikeOut};
}

// The default font, once Qt can make fonts.
QFont RequireGuiFont()
{
    // Throws before any QFont is made when there is no GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw EHtException("Qt fonts need a QGuiApplication");
    return QFont();
}

} // namespace

const QPaintDevice& QtMetricDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 3780 dots per metre is about 96 dpi (3780 × 0.0254 ≈ 96.01).
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return device;
}

std::vector<UString> QtFontFamilies()
{
    std::vector<UString> list;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families)
        if (!family.startsWith(u'@'))
            list.push_back(FromQString(family));
    for (const TSubstitute& s : kSubstitutes)
        if (QFontDatabase::hasFamily(QString::fromLatin1(s.Substitute)))
            list.emplace_back(s.Family);
    return list;
}

QString QtFamilyFor(UStringView Family)
{
    // An installed exact name wins; otherwise an ASCII case-insensitive match picks an installed
    // substitute; otherwise the name is returned unchanged.
    QString name = ToQString(Family);
    if (QFontDatabase::hasFamily(name))
        return name;
    UString lower = AsciiLower(Family);
    for (const TSubstitute& s : kSubstitutes)
        if (lower == AsciiLower(s.Family) && QFontDatabase::hasFamily(QString::fromLatin1(s.Substitute)))
            return QString::fromLatin1(s.Substitute);
    return name;
}

THtFontQt::THtFontQt(THtFontCollection* AOwner, UStringView AFamily, float AHeight, THtFontStyles AStyle)
    : THtFont(AOwner, AFamily, AHeight, AStyle)
    , FMetrics(RequireGuiFont())
{
    Build();
}

void THtFontQt::SetStyle(THtFontStyles Value)
{
    // Toggling only underline or strike-out keeps the face, its metrics and its width cache.
    bool rebuild = FaceStyle(Value) != FaceStyle(FStyle);
    THtFont::SetStyle(Value);
    if (rebuild)
        Build();
}

void THtFontQt::Rebuild()
{
    Build();
}

void THtFontQt::Build()
{
    RealName = FFamily;
    THtCanvasKind::DecodeFontFamily(RealName);
    QString family;
    auto* collection = dynamic_cast<THtQtFontCollection*>(FOwner);
    // Custom families come only from an owner that is a Qt collection.
    Custom = collection && collection->CustomFamily(RealName, family);
    if (!Custom) {
        family = QtFamilyFor(RealName);
        // The name set is read once; a family removed since (a font from
        // memory) must not count.
        if (!QtCanvasKind().HasFont(RealName) || !QFontDatabase::hasFamily(family)) {
            RealName = u"Arial";
            family = QtFamilyFor(RealName);
        }
    }

    QFont font(family);
    // A non-finite height becomes 0.01. At 16 px the point size is 16 × 72 / 96 = 12.
    float height = std::isfinite(FHeight) ? std::clamp(FHeight, 0.01f, 10000.0f) : 0.01f;
    // Points at 96 dpi, so that fractional pixel sizes survive.
    font.setPointSizeF(height * 72.0 / 96.0);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setWeight(WeightOf(FStyle));
    font.setItalic(FStyle.Has(hfsItalic));
    FFont = font;
    FMetrics = QFontMetricsF(FFont, &QtMetricDevice());

    Ascent = float(FMetrics.ascent());
    Descent = float(FMetrics.descent());
    LineSpacing = float(FMetrics.lineSpacing());
    // LineHeight never falls below the line spacing Qt reports.
    LineHeight = std::max(Ascent + Descent, LineSpacing);
    SpaceWidth = float(FMetrics.horizontalAdvance(u' '));
    FixedCharWidth = float(FMetrics.horizontalAdvance(u'0'));
    MinCharWidth = 0;
    // The smallest positive advance among the printable ASCII characters from 0x21 to 0x7E; it
    // stays 0 if none has a width.
    for (char16_t c = 0x21; c < 0x7F; ++c) {
        float w = float(FMetrics.horizontalAdvance(QChar(c)));
        if (w > 0 && (MinCharWidth == 0 || w < MinCharWidth))
            MinCharWidth = w;
    }
    Fixed = QFontInfo(FFont).fixedPitch();
    Underline = float(FMetrics.underlinePos());
    Strike = float(FMetrics.strikeOutPos());
    // Decoration lines are at least one pixel thick.
    UnderlineHeight = std::max(1, int32_t(std::lround(FMetrics.lineWidth())));

    // The cached widths belong to the old face.
    FWidths.reset();
    FCachedWidths = 0;
}

float THtFontQt::MeasureUncached(UStringView Text) const
{
    if (Text.empty())
        return 0;
    // Without space-like characters the text is measured in place, without a copy.
    if (std::none_of(Text.begin(), Text.end(), IsSpaceLike))
        return float(FMetrics.horizontalAdvance(
            QString::fromRawData(reinterpret_cast<const QChar*>(Text.data()), qsizetype(Text.size()))));
    UString plain(Text);
    std::replace_if(plain.begin(), plain.end(), IsSpaceLike, u' ');
    return float(FMetrics.horizontalAdvance(ToQString(plain)));
}

float THtFontQt::TextWidth(UStringView Text)
{
    float width;
    if (FindWidth(Text, width))
        return width;
    width = MeasureUncached(Text);
    // When the count passes 100000, the cache is cleared and the count restarts at 1 for the width
    // being stored.
    if (++FCachedWidths > kMaxCachedWidths) {
        FWidths.reset();
        FCachedWidths = 1;
    }
    StoreWidth(Text, width);
    return width;
}

// The collection

THtQtFontCollection::THtQtFontCollection(const THtCanvasKind& ACanvasKind, bool AShared)
    : THtFontCollection(ACanvasKind, AShared)
{
}

THtQtFontCollection::~THtQtFontCollection() = default;

void THtQtFontCollection::RegisterCustomFontData(UStringView FontName, const TBytes& FontData)
{
    std::shared_ptr<TQtAppFont> face = AcquireAppFont(FontData);
    if (!face)
        return;
    UString key = AsciiLower(FontName);
    {
        std::lock_guard lock(FLock);
        // A name can hold several files; each face stays acquired while listed, and Family follows
        // the latest one. Identical bytes give the same shared_ptr from the registry, so the find
        // check keeps them from being listed twice.
        TCustomName& entry = FCustom[key];
        entry.Family = face->Family;
        if (std::find(entry.Faces.begin(), entry.Faces.end(), face) == entry.Faces.end())
            entry.Faces.push_back(std::move(face));
    }
    // Matches each font's raw or decoded family. The lock is already released, since Build reads
    // the names through CustomFamily, which takes the same lock.
    int32_t index = 0;
    while (THtFont* font = NextFont(index)) {
        UString decoded = font->Family();
        THtCanvasKind::DecodeFontFamily(decoded);
        if (AsciiLower(font->Family()) == key || AsciiLower(decoded) == key)
            if (auto* qtFont = dynamic_cast<THtFontQt*>(font))
                qtFont->Rebuild();
    }
}

bool THtQtFontCollection::CustomFamily(UStringView FontName, QString& Family) const
{
    std::lock_guard lock(FLock);
    auto it = FCustom.find(AsciiLower(FontName));
    if (it == FCustom.end())
        return false;
    Family = it->second.Family;
    return true;
}

int32_t THtQtFontCollection::CustomFontCount() const
{
    std::lock_guard lock(FLock);
    return int32_t(FCustom.size());
}

} // namespace qb
