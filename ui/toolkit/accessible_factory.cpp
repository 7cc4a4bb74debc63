// Chooses what a screen reader is given for each kind of widget that Qt's own reading misserves.
#include "accessible_factory.h"

#include "line_edit_accessible.h"
#include "name_box.h"
#include "name_box_accessible.h"

#include <QAccessible>
#include <QLineEdit>

namespace kokoro::toolkit {

namespace {

// Qt asks with the widget's class, then with each base class in turn: the first answer counts.
QAccessibleInterface* accessibleFor(const QString& /*className*/, QObject* object) {
    if (auto* box = qobject_cast<NameBox*>(object)) {
        return new NameBoxAccessible(box);
    }
    auto* edit = qobject_cast<QLineEdit*>(object);
    // A spin box's line edit is read through the spin box, as Qt has it.
    if (edit == nullptr || edit->objectName() == QLatin1String("qt_spinbox_lineedit")) {
        return nullptr;
    }
    return new LineEditAccessible(edit);
}

} // namespace

void installAccessibleFactory() {
    // Qt installs a factory once, however often it is given.
    QAccessible::installFactory(accessibleFor);
}

} // namespace kokoro::toolkit
