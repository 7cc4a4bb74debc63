// An option of an option group, which the arrow keys move through as the platform's groups do.
#include "option_button.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kokoro::toolkit {

namespace {

// +1 for the next option, -1 for the previous one, 0 for a key that is no arrow.
int stepFor(int key) {
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    default:
        return 0;
    }
}

} // namespace

void OptionButton::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to the window's default button, so it goes to the window straight away.
    // Under themes whose Enter presses the focused control (GTK's, GNOME's) the option and its
    // frame would each take it for themselves, and 診断 would never see it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QCoreApplication::sendEvent(window(), event);
        return;
    }
    const int step = stepFor(event->key());
    if (step == 0) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    // Qt's own arrows would move by the options' places on the screen; an arrow with a
    // modifier is left to the window.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        event->ignore();
        return;
    }
    // The group is the options that share this one's frame, in the order they were made.
    QList<OptionButton*> group;
    for (QObject* sibling : parent() ? parent()->children() : QObjectList{this}) {
        auto* option = qobject_cast<OptionButton*>(sibling);
        if (option && option->isEnabled() && option->isVisibleTo(option->parentWidget())) {
            group.append(option);
        }
    }
    const auto here = group.indexOf(this);
    if (here < 0 || group.size() < 2) {
        event->accept();
        return;
    }
    const auto size = group.size();
    OptionButton* next = group[(here + step + size) % size];
    next->setFocus(Qt::OtherFocusReason);
    next->click();
    event->accept();
}

} // namespace kokoro::toolkit
