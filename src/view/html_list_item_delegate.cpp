/*
 * Paints each list item's display text as an HTML document over the panel that the style draws for
 * the item. Documents are cached by text, font and text colour. A cached entry is laid out again
 * only when the item width changes, and its laid-out height becomes the size hint. When the cache
 * holds kMaxKept entries, it is emptied completely before the new item is added.
 */
#include "view/html_list_item_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <cmath>

#include "graphics/qt/qt_canvas_kind.h"
#include "graphics/qt/qt_convert.h"
#include "layout/document.h"
#include "view/page_extent.h"

namespace qb {

// Width -1 means the item has never been laid out, so the first Item call always lays it out.
struct THtListBoxItemDelegate::TItem {
    std::unique_ptr<THtDocument> Doc;
    int32_t Width = -1;
    int32_t Height = 0;
};

namespace {

// The key of an item: its text and what it is laid out in.
std::u16string KeyOf(const QString& Text, const QFont& Font, QRgb Color)
{
    // The unit separator keeps the three parts apart, so different splits of text and font cannot
    // give the same key.
    return FromQString(Text) + u'\x1F' + FromQString(Font.toString()) + u'\x1F'
        + FromQString(QString::number(Color, 16));
}

UString ColorText(QRgb Color)
{
    // Only the RGB part is used, because alpha is masked off: 0xFF336699 gives "#336699".
    return FromQString(QString::asprintf("#%06x", Color & 0xFFFFFFu));
}

} // namespace

THtListBoxItemDelegate::THtListBoxItemDelegate(QObject* AParent)
    : QStyledItemDelegate(AParent)
{
}

THtListBoxItemDelegate::~THtListBoxItemDelegate() = default;

int32_t THtListBoxItemDelegate::ItemWidth(const QStyleOptionViewItem& Option)
{
    // Before the first paint the option's rectangle may be empty: the
    // view's viewport gives the width then.
    if (Option.rect.width() > 0)
        return Option.rect.width();
    if (auto* view = qobject_cast<const QAbstractItemView*>(Option.widget))
        return view->viewport()->width();
    // With neither a rectangle width nor an item view, a width of 100 is assumed.
    return 100;
}

THtListBoxItemDelegate::TItem& THtListBoxItemDelegate::Item(const QStyleOptionViewItem& Option,
    const QModelIndex& Index) const
{
    const QString text = Index.data(Qt::DisplayRole).toString();
    const QRgb color = Option.palette.color(QPalette::Text).rgb();
    std::u16string key = KeyOf(text, Option.font, color);
    auto found = FItems.find(key);
    if (found == FItems.end()) {
        if (FItems.size() >= kMaxKept)
            FItems.clear();
        auto item = std::make_unique<TItem>();
        item->Doc = std::make_unique<THtDocument>(&QtCanvasKind());
        THtDocument& doc = *item->Doc;
        // Zero alpha makes the page background transparent, so the panel drawn beneath shows
        // through.
        doc.DefaultBackgroundColor = 0x00FFFFFF;
        doc.DefaultFontName = FromQString(Option.font.family());
        // A font set in pixels keeps its size, and one set in points is converted at 96 per inch:
        // 9 pt gives 12 px.
        float size = Option.font.pixelSize() > 0 ? float(Option.font.pixelSize())
                                                 : float(Option.font.pointSizeF() * 96 / 72);
        doc.Cascade.HostStyles = u"html{font-size:" + FromQString(QString::number(double(size))) + u"px;color:"
            + ColorText(color) + u"}";
        doc.Parse(FromQString(text));
        found = FItems.emplace(std::move(key), std::move(item)).first;
    }
    TItem& item = *found->second;
    const int32_t width = ItemWidth(Option);
    if (item.Width != width) {
        item.Doc->Layout(float(width), 0);
        item.Width = width;
        // The 0.01 of slack keeps float noise from adding a pixel: 20.004 gives 20, while 20.5
        // gives 21.
        item.Height = int32_t(std::ceil(PageExtent(*item.Doc).Height - 0.01f));
    }
    return item;
}

QSize THtListBoxItemDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    try {
        TItem& item = Item(Option, Index);
        return QSize(item.Width, item.Height);
    } catch (...) {
        return QStyledItemDelegate::sizeHint(Option, Index);
    }
}

void THtListBoxItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
    const QModelIndex& Index) const
{
    // The item's panel (selection, hover) as the style draws it; the page over it.
    QStyleOptionViewItem panel = Option;
    initStyleOption(&panel, Index);
    // The text is cleared so that the style draws only the background, selection and focus, not
    // the raw markup.
    panel.text.clear();
    const QWidget* widget = Option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &panel, Painter, widget);
    if (Option.rect.isEmpty())
        return;
    try {
        TItem& item = Item(Option, Index);
        // The page is drawn into a transparent image the size of the item and then placed at its
        // top left, so it cannot spill outside the item.
        QImage image(Option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        item.Doc->Draw(static_cast<QPaintDevice*>(&image), TRect{0, 0, image.width(), image.height()});
        Painter->drawImage(Option.rect.topLeft(), image);
    } catch (...) {
        // An item that cannot be shown leaves its panel empty.
    }
}

} // namespace qb
