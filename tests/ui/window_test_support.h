// Shared pieces of the window tests: a scripted random source, lookups and modal answers.
#pragma once

#include "application.h"
#include "child_lookup.h"
#include "diagnosis.h"
#include "portrait_files.h"
#include "scripted_source.h"
#include "text_conversion.h"
#include "twips.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

using kokoro::testing::child;
using kokoro::testing::ScriptedSource;
using kokoro::testing::toQString;

// A file in the test program's folder, where the card looks for its portraits.
inline QString besideProgram(const QString& file) {
    return QCoreApplication::applicationDirPath() + "/" + file;
}

// The card's portrait files for おとこ, おかま and おんな.
inline constexpr const char* PortraitFiles[] = {kokoro::design::MalePortraitFile,
                                                kokoro::design::OkamaPortraitFile,
                                                kokoro::design::FemalePortraitFile};

// Writes the three portraits beside the test program, each a plain picture of its colour, so
// that a test sees which one the card shows; false when one cannot be written.
inline bool writePortraits(const std::array<QRgb, 3>& colours) {
    for (std::size_t gender = 0; gender < colours.size(); ++gender) {
        QImage image(70, 90, QImage::Format_RGB32);
        image.fill(colours[gender]);
        if (!image.save(besideProgram(QString::fromUtf8(PortraitFiles[gender])), "BMP")) {
            return false;
        }
    }
    return true;
}

// Presses and releases a key on the control that has the focus, as the keyboard does.
inline void pressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

inline QRect pixelsOf(int left, int top, int width, int height) {
    return kokoro::toolkit::twipsRect({left, top, width, height});
}

// Runs an action once the next modal box is open, then lets the caller's code go on.
// The action gets the box; what it does (a key, a close) decides the box's answer. A caller
// that expects no box deletes the returned watch, so that a later box does not meet it.
inline QPointer<QTimer> whenModalOpens(std::function<void(QWidget*)> action) {
    // A timer owned by the application, so that one whose box never opens is freed with it.
    // It looks at once, then every 10 ms.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            action(box);
        } else {
            poll->setInterval(10);
        }
    });
    poll->start(0);
    return poll;
}

Q_DECLARE_METATYPE(kokoro::engine::Diagnosis)
Q_DECLARE_METATYPE(std::optional<kokoro::engine::Gender>)
