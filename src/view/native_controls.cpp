/*
 * Builds one Qt widget for each form-control request, as a child of the factory's parent, and
 * hands it to the layout as an IHtNativeControl. TQtNativeControl picks the widget class from the
 * request kind, applies text, items, font and text colour, and keeps the widget hidden until the
 * layout calls SetBounds and SetVisible. User edits reach the owner through ControlChanged and
 * ControlExited. Writes from the engine through SetText and SetSelectedIndex raise an updating
 * flag, so the signals they fire are not reported back. Signals are tied to a context object that
 * the destructor deletes before the widget, and the widget itself is deleted later from the event
 * loop.
 */
#include "view/native_controls.h"

#include <cmath>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace qb {

namespace {

// The UTF-16 code units are reused as they stand, with no transcoding, so surrogate pairs pass
// through unchanged.
QString ToQ(UStringView s)
{
    return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

UString FromQ(const QString& s)
{
    // size() counts UTF-16 units, which matches the char16_t length of the UString.
    return UString(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

// One widget of the kit for one element. Signals are connected through
// FContext, so that none reaches the owner once the control is freed.
class TQtNativeControl : public IHtNativeControl {
public:
    TQtNativeControl(QWidget* Parent, const THtControlRequest& Request, IHtControlOwner& Owner)
        : FOwner(Owner)
        , FKind(Request.Kind)
    {
        // The context must exist before the Make* helpers run, because they connect their signals
        // to it.
        FContext = new QObject();
        switch (Request.Kind) {
        case THtControlKind::Edit: MakeEdit(Parent, Request); break;
        case THtControlKind::DateEdit: MakeDateEdit(Parent, Request); break;
        case THtControlKind::ComboBox: MakeComboBox(Parent, Request); break;
        case THtControlKind::ListBox: MakeListBox(Parent, Request); break;
        case THtControlKind::Memo: MakeMemo(Parent, Request); break;
        }
        QFont font = FWidget->font();
        if (!Request.FontFamily.empty())
            font.setFamily(ToQ(Request.FontFamily));
        // The pixel size is rounded and kept at least 1, so a requested 0.4 gives 1 rather than an
        // invalid size.
        font.setPixelSize(std::max(1, int(std::lround(Request.FontSize))));
        FWidget->setFont(font);
        QPalette palette = FWidget->palette();
        // Only the Text role is set; the background and other roles keep the widget's palette.
        palette.setColor(QPalette::Text, QColor::fromRgba(Request.TextColor));
        FWidget->setPalette(palette);
        // A new control stays hidden until the layout places it and calls SetVisible.
        FWidget->hide();
    }

    ~TQtNativeControl() override
    {
        // Deleting the context first cuts every lambda connection, so signals the dying widget
        // emits can no longer call Changed or the owner.
        delete FContext;
        if (FWidget) {
            FWidget->hide();
            // The element may go while the widget's own signal runs.
            FWidget->deleteLater();
        }
    }

    // Null once Qt has deleted the widget, for example with its parent, because FWidget is a
    // QPointer.
    QWidget* Widget() const { return FWidget; }

    void SetBounds(const TRectF& R) override
    {
        if (!FWidget)
            return;
        // Each edge is rounded to whole pixels and the size kept at least 1x1, so a box 0.3 wide
        // still gets a 1-pixel widget.
        QRect r(int(std::lround(R.Left)), int(std::lround(R.Top)), std::max(1, int(std::lround(R.Width()))),
            std::max(1, int(std::lround(R.Height()))));
        // Geometry is set only when it differs, so repeated layout passes cause no redundant move
        // or resize events.
        if (FWidget->geometry() != r)
            FWidget->setGeometry(r);
    }
    void SetVisible(bool Visible) override
    {
        if (FWidget)
            FWidget->setVisible(Visible);
    }
    // isHidden reports the widget's own hidden state, independent of whether its parent is shown.
    bool IsVisible() const override { return FWidget && !FWidget->isHidden(); }

    // A list box has no text here and gives empty; a date at the minimum (the "none" value) also
    // gives empty, and any other date gives ISO yyyy-MM-dd.
    UString Text() const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(FWidget.data()))
            return FromQ(e->text());
        if (auto* d = qobject_cast<QDateEdit*>(FWidget.data()))
            return d->date() == d->minimumDate() ? UString() : FromQ(d->date().toString(Qt::ISODate));
        if (auto* m = qobject_cast<QPlainTextEdit*>(FWidget.data()))
            return FromQ(m->toPlainText());
        if (auto* c = qobject_cast<QComboBox*>(FWidget.data()))
            return FromQ(c->currentText());
        return {};
    }

    void SetText(UStringView Text) override
    {
        // The guard lasts for the whole call, so setter signals such as dateChanged or textChanged
        // do not reach the owner; restoring the old value keeps nested guards correct.
        TUpdating guard(FUpdating);
        if (auto* e = qobject_cast<QLineEdit*>(FWidget.data()))
            e->setText(ToQ(Text));
        else if (auto* d = qobject_cast<QDateEdit*>(FWidget.data()))
            SetDate(*d, Text);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(FWidget.data()))
            m->setPlainText(ToQ(Text));
    }

    // For a list, the first selected row is returned, even in multiple-selection mode; -1 means
    // nothing is selected or the kind has no selection.
    int32_t SelectedIndex() const override
    {
        if (auto* c = qobject_cast<QComboBox*>(FWidget.data()))
            return c->currentIndex();
        if (auto* l = qobject_cast<QListWidget*>(FWidget.data())) {
            for (int i = 0; i < l->count(); ++i)
                if (l->item(i)->isSelected())
                    return i;
        }
        return -1;
    }

    void SetSelectedIndex(int32_t Index) override
    {
        // A combo box receives Index as given, and Qt clears it for -1; a list is always cleared
        // first and only selects an index inside 0..count-1.
        TUpdating guard(FUpdating);
        if (auto* c = qobject_cast<QComboBox*>(FWidget.data()))
            c->setCurrentIndex(Index);
        else if (auto* l = qobject_cast<QListWidget*>(FWidget.data())) {
            l->clearSelection();
            if (Index >= 0 && Index < l->count()) {
                l->item(Index)->setSelected(true);
                // NoUpdate moves the current row without changing the selection that was just set.
                l->setCurrentRow(Index, QItemSelectionModel::NoUpdate);
            }
        }
    }

    void SetFocus() override
    {
        if (FWidget)
            FWidget->setFocus(Qt::OtherFocusReason);
    }
    void SetEnabled(bool Enabled) override
    {
        if (FWidget)
            FWidget->setEnabled(Enabled);
    }
    float PreferredHeight() const override
    {
        if (!FWidget)
            return 0;
        // A list and a memo take the height the element gives them.
        if (FKind == THtControlKind::ListBox || FKind == THtControlKind::Memo)
            return 0;
        return float(FWidget->sizeHint().height());
    }

private:
    // Sets the flag for its own lifetime and then puts back whatever value it found.
    struct TUpdating {
        explicit TUpdating(bool& F)
            : Flag(F)
            , Old(F)
        {
            Flag = true;
        }
        ~TUpdating() { Flag = Old; }
        bool& Flag;
        bool Old;
    };

    // The user changed the widget (not the engine through SetText).
    void Changed()
    {
        // Signals raised while FUpdating is set come from the engine's own writes and are not
        // reported.
        if (!FUpdating)
            FOwner.ControlChanged();
    }

    static void SetDate(QDateEdit& D, UStringView Text)
    {
        // A bad date leaves the field empty.
        QDate date = QDate::fromString(ToQ(Text), Qt::ISODate);
        // An invalid or empty text becomes the minimum date, which the widget shows as blank
        // special-value text.
        D.setDate(date.isValid() ? date : D.minimumDate());
    }

    void MakeEdit(QWidget* Parent, const THtControlRequest& Request)
    {
        auto* e = new QLineEdit(Parent);
        e->setText(ToQ(Request.Text));
        e->setEchoMode(Request.Password ? QLineEdit::Password : QLineEdit::Normal);
        e->setPlaceholderText(ToQ(Request.Placeholder));
        if (Request.MaxLength >= 0)
            e->setMaxLength(Request.MaxLength);
        // Alignment 1 centres and 2 right-aligns; any other value aligns left.
        e->setAlignment(Request.Alignment == 1 ? Qt::AlignHCenter : Request.Alignment == 2 ? Qt::AlignRight : Qt::AlignLeft);
        // textEdited fires only for user edits, not for setText, so the initial text set above is
        // never reported.
        QObject::connect(e, &QLineEdit::textEdited, FContext, [this] { Changed(); });
        QObject::connect(e, &QLineEdit::editingFinished, FContext, [this] { FOwner.ControlExited(); });
        FWidget = e;
    }

    void MakeDateEdit(QWidget* Parent, const THtControlRequest& Request)
    {
        auto* d = new QDateEdit(Parent);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // The minimum date stands for none and shows empty.
        d->setMinimumDate(QDate(100, 1, 1));
        d->setSpecialValueText(QStringLiteral(" "));
        // The initial date is set before dateChanged is connected, so it raises no change.
        SetDate(*d, Request.Text);
        QObject::connect(d, &QDateEdit::dateChanged, FContext, [this] { Changed(); });
        QObject::connect(d, &QDateEdit::editingFinished, FContext, [this] { FOwner.ControlExited(); });
        FWidget = d;
    }

    void MakeComboBox(QWidget* Parent, const THtControlRequest& Request)
    {
        auto* c = new QComboBox(Parent);
        for (const UString& item : Request.Items)
            c->addItem(ToQ(item));
        c->setCurrentIndex(Request.SelectedIndex);
        // activated fires only on a user choice, not on setCurrentIndex calls from the engine.
        QObject::connect(c, &QComboBox::activated, FContext, [this] { Changed(); });
        FWidget = c;
    }

    void MakeListBox(QWidget* Parent, const THtControlRequest& Request)
    {
        auto* l = new QListWidget(Parent);
        l->setSelectionMode(Request.Multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
        for (const UString& item : Request.Items)
            l->addItem(ToQ(item));
        // FWidget is assigned before SetSelectedIndex because that method finds the list through
        // FWidget; the connect comes after, so the initial selection is not reported.
        FWidget = l;
        SetSelectedIndex(Request.SelectedIndex);
        QObject::connect(l, &QListWidget::itemSelectionChanged, FContext, [this] { Changed(); });
    }

    void MakeMemo(QWidget* Parent, const THtControlRequest& Request)
    {
        auto* m = new QPlainTextEdit(Parent);
        m->setPlainText(ToQ(Request.Text));
        if (!Request.ScrollBars) {
            m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        // textChanged also fires for setPlainText; SetText masks it with FUpdating, and the
        // initial text is set before this connect.
        QObject::connect(m, &QPlainTextEdit::textChanged, FContext, [this] { Changed(); });
        FWidget = m;
    }

    IHtControlOwner& FOwner;
    THtControlKind FKind;
    // Owned by the control and deleted in the destructor; it exists only to scope the signal
    // connections.
    QObject* FContext = nullptr;
    QPointer<QWidget> FWidget;
    // True while the engine itself is writing to the widget.
    bool FUpdating = false;
};

} // namespace

TQtControlFactory::TQtControlFactory(QWidget* AParent)
    : FParent(AParent)
{
}

std::unique_ptr<IHtNativeControl> TQtControlFactory::CreateControl(const THtControlRequest& Request, IHtControlOwner& Owner)
{
    // Returns null once the parent widget is gone, so callers must handle a missing control.
    if (!FParent)
        return nullptr;
    return std::make_unique<TQtNativeControl>(FParent, Request, Owner);
}

QWidget* NativeControlWidget(IHtNativeControl* Control)
{
    // Null for a null pointer or for any control not made by this factory.
    auto* c = dynamic_cast<TQtNativeControl*>(Control);
    return c ? c->Widget() : nullptr;
}

} // namespace qb
