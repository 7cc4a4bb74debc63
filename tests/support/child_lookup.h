// The one lookup of a named control that the tests and benchmarks drive.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace kokoro::testing {

// The one child of that name and kind; ends the test program when it is missing, since every
// step after would only fail on a null control.
template <typename Widget> Widget* child(const QObject* parent, const char* name) {
    auto* found = parent->findChild<Widget*>(QString::fromUtf8(name));
    if (!found) {
        qFatal("no child %s in %s", name, qPrintable(parent->objectName()));
    }
    return found;
}

} // namespace kokoro::testing
