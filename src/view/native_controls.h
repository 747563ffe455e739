#pragma once

// The panel's native form controls: the control factory of the layout
// (layout/control_factory.h) over Qt widgets, children of the panel's
// viewport. Text fields are QLineEdit (passwords in password echo mode),
// date fields QDateEdit, drop-downs QComboBox, lists QListWidget, text areas
// QPlainTextEdit. The user's edits reach the element through its owner
// interface; a widget is freed (later, outside its own signal) with its
// element.

#include <QPointer>
#include <QWidget>

#include "layout/control_factory.h"

namespace qb {

class TQtControlFactory : public IHtControlFactory {
public:
    // Controls are made as children of AParent.
    explicit TQtControlFactory(QWidget* AParent);
    std::unique_ptr<IHtNativeControl> CreateControl(const THtControlRequest& Request, IHtControlOwner& Owner) override;

private:
    QPointer<QWidget> FParent;
};

// The widget behind a control the factory made (none for another kind).
QWidget* NativeControlWidget(IHtNativeControl* Control);

} // namespace qb
