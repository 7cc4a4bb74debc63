// Tells a screen reader where the focus is once a menu gives it back.
#include "returned_focus.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace kokoro::toolkit {

namespace {

// Watches every widget's focus events, as they come to the application.
class ReturnedFocusWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A closing popup gives the focus back with this reason, and sends only the event,
        // to a widget whose focus never moved.
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason &&
            watched == QApplication::focusWidget() && QAccessible::isActive()) {
            QAccessibleEvent focus(watched, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void announceReturnedFocus() {
    static ReturnedFocusWatch* const watch = [] {
        auto* installed = new ReturnedFocusWatch(qApp);
        qApp->installEventFilter(installed);
        return installed;
    }();
    Q_UNUSED(watch);
}

} // namespace kokoro::toolkit
