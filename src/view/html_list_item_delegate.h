#pragma once

// THtListBoxItemDelegate: shows the text of each item of a list (a
// QListWidget, any item view) as HTML. Every item is laid out for the
// view's width in the item's font and text colour on a transparent
// background, and is as high as its content. Laid-out items are kept until
// their text or the width changes.

#include <QStyledItemDelegate>
#include <memory>
#include <unordered_map>

#include "core/ustring.h"

namespace qb {

class THtDocument;

class THtListBoxItemDelegate : public QStyledItemDelegate {
public:
    explicit THtListBoxItemDelegate(QObject* AParent = nullptr);
    ~THtListBoxItemDelegate() override;

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

    // The most laid-out items kept; past it the oldest are dropped.
    static constexpr size_t kMaxKept = 256;

private:
    struct TItem;
    // The item's document laid out for the width of Option's rectangle.
    TItem& Item(const QStyleOptionViewItem& Option, const QModelIndex& Index) const;
    static int32_t ItemWidth(const QStyleOptionViewItem& Option);

    mutable std::unordered_map<std::u16string, std::unique_ptr<TItem>> FItems;
};

} // namespace qb
