// Text on the Qt canvas: drawn where MeasureString measured it, with the
// decorations drawn as lines of their own.

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "graphics/fixed_metric_canvas.h"
#include "graphics/qt/qt_canvas.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "graphics/qt/qt_convert.h"
#include "graphics/qt/qt_font.h"

namespace qb {

namespace {

bool IsBlank(UStringView s)
{
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0xA0; });
}

// Line breaks and no-break spaces become spaces, as MeasureString counts them.
QString PlainText(UStringView s)
{
    QString text = ToQString(s);
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == QChar(0xA0))
            c = u' ';
    return text;
}

bool IsVertical(TCSSWritingMode Mode)
{
    return Mode != wmHorizontalTB;
}

} // namespace

void THtCanvasQt::DrawString(UStringView s, const TRectF& R, THtFont& AFont, const THtTextStyle& TextStyle,
    int32_t AFirstChar, int32_t ALength)
{
    int32_t n = RangeLength(s, AFirstChar, ALength);
    if (!FPainter || n <= 0 || !(AFont.Opacity() > 0))
        return;
    UStringView text = s.substr(size_t(std::max(AFirstChar, 1) - 1), size_t(n));
    bool decorated = AFont.Style().Has(hfsUnderline) || AFont.Style().Has(hfsStrikeOut);
    if (!decorated && IsBlank(text))
        return;
    THtFontQt& font = QtCanvasKind().QtFont(AFont);
    if (&font != &AFont) {
        font.SetColor(AFont.Color());
        font.SetOpacity(AFont.Opacity());
        font.SetTextDecorationColor(AFont.TextDecorationColor());
        font.SetStyle(AFont.Style());
    }
    QString plain = PlainText(text);
    if (!IsVertical(TextStyle.WritingMode)) {
        DrawTextLine(text, plain, R, font, TextStyle);
        return;
    }
    // The line turned a quarter turn: clockwise from R's top-right corner,
    // or for sideways-lr counter-clockwise from its bottom-left corner, so
    // that the turned line box fills R.
    SaveState();
    if (TextStyle.WritingMode == wmSidewaysLR) {
        TranslateTransform(R.Left, R.Bottom);
        RotateTransform(-90);
    } else {
        TranslateTransform(R.Right, R.Top);
        RotateTransform(90);
    }
    DrawTextLine(text, plain, TRectF{0, 0, R.Height(), R.Width()}, font, TextStyle);
    RestoreState();
}

void THtCanvasQt::DrawTextLine(UStringView Text, const QString& Plain, const TRectF& R, THtFontQt& Font,
    const THtTextStyle& TextStyle)
{
    QFont qfont = Font.Font();
    // Fonts are sized for 96 dpi; other devices get the same pixel size.
    int dpi = FPainter->device() ? FPainter->device()->logicalDpiY() : 96;
    if (dpi > 0 && dpi != 96)
        qfont.setPointSizeF(qfont.pointSizeF() * 96.0 / dpi);
    float spacing = std::isfinite(TextStyle.LetterSpacing) ? TextStyle.LetterSpacing : 0;
    if (spacing != 0)
        qfont.setLetterSpacing(QFont::AbsoluteSpacing, spacing);

    bool struck = Font.Style().Has(hfsStrikeOut);
    bool elide = TextStyle.Overflow == toEllipsis;
    // The width as MeasureString gives it, only when it is needed.
    float width = struck || elide ? Font.TextWidth(Text) + float(Text.size()) * spacing : 0;
    QString shown = Plain;
    if (elide && width > R.Width() + 0.01f) {
        QFontMetricsF metrics(qfont, &QtMetricDevice());
        shown = metrics.elidedText(Plain, Qt::ElideRight, std::max(R.Width(), 0.0f));
        width = float(metrics.horizontalAdvance(shown));
    }

    TAlphaColor color = FadeColor(Font.Color(), std::min(Font.Opacity(), 1.0f));
    float baseline = R.Top + Font.Ascent;
    FPainter->setFont(qfont);
    FPainter->setPen(ToQColor(color));
    FPainter->setBrush(Qt::NoBrush);
    Qt::LayoutDirection direction = FPainter->layoutDirection();
    FPainter->setLayoutDirection(TextStyle.RTL ? Qt::RightToLeft : Qt::LeftToRight);
    FPainter->drawText(QPointF(R.Left, baseline), shown);
    FPainter->setLayoutDirection(direction);

    // Decorations: lines of whole pixels, centred on pixel rows at zoom 1.
    float thickness = float(Font.UnderlineHeight);
    float lineBase = std::nearbyint(baseline);
    if (Font.Style().Has(hfsUnderline)) {
        float y = lineBase + std::nearbyint(Font.Underline) + thickness / 2;
        TAlphaColor decoration = FadeColor(Font.TextDecorationColor(), std::min(Font.Opacity(), 1.0f));
        FPainter->setPen(QPen(ToQColor(decoration), thickness, Qt::SolidLine, Qt::FlatCap));
        FPainter->drawLine(QLineF(R.Left, y, R.Right, y));
    }
    if (struck) {
        float y = lineBase - std::nearbyint(Font.Strike) + thickness / 2;
        FPainter->setPen(QPen(ToQColor(color), thickness, Qt::SolidLine, Qt::FlatCap));
        FPainter->drawLine(QLineF(R.Left, y, R.Left + width, y));
    }
}

} // namespace qb
