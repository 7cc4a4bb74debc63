// Shared pieces of the window tests: a scripted random source, lookups, modal answers, the
// input window and the program as a test meets them, and the checks of a design's labels.
#pragma once

#include "application.h"
#include "child_lookup.h"
#include "diagnosis.h"
#include "input_window.h"
#include "portrait_files.h"
#include "program.h"
#include "program_driver.h"
#include "scripted_source.h"
#include "text_conversion.h"
#include "twips.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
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

// The input window as a test of its controls meets it: made anew over a source that draws
// zeros, shown and active.
class ShownInputWindow {
public:
    // Makes the window anew and shows it; false when it never becomes the active window.
    bool open() {
        window_ = std::make_unique<kokoro::ui::InputWindow>(source_);
        window_->show();
        window_->activateWindow();
        return QTest::qWaitForWindowActive(window_.get());
    }
    void reset() { window_.reset(); }
    kokoro::ui::InputWindow* get() const { return window_.get(); }
    kokoro::ui::InputWindow* operator->() const { return window_.get(); }
    const ScriptedSource& source() const { return source_; }

private:
    ScriptedSource source_ = ScriptedSource::thenZeros();
    std::unique_ptr<kokoro::ui::InputWindow> window_;
};

// Starts the program as the window tests run it, with a user at its keys; false when its input
// window never becomes the active window.
inline bool startWithUser(kokoro::engine::RandomSource& source,
                          std::unique_ptr<kokoro::ui::Program>& program,
                          std::unique_ptr<kokoro::testing::ProgramDriver>& user) {
    program = kokoro::testing::startedProgram(source);
    user = std::make_unique<kokoro::testing::ProgramDriver>(*program);
    return QTest::qWaitForWindowActive(program->inputWindow());
}

// Ends what startWithUser started: the user first, then the program, then what its windows
// left to the event loop.
inline void endWithUser(std::unique_ptr<kokoro::testing::ProgramDriver>& user,
                        std::unique_ptr<kokoro::ui::Program>& program) {
    user.reset();
    program.reset();
    kokoro::testing::ProgramDriver::settle();
}

// The columns of a table of a window's labels, each row what the design gives one label: its
// name, text, geometry, font family, size in points and weight, whether it is centred and its
// text colour. checkLabel() checks the row that runs against the window.
inline void addLabelColumns() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QColor>("colour");
}

// Checks the window's label of the current row of addLabelColumns()' table, which shows its
// text as plain text.
inline void checkLabel(const QWidget* window) {
    QFETCH(QString, name);
    auto* label = window->findChild<QLabel*>(name);
    QVERIFY(label);
    QTEST(label->text(), "text");
    QTEST(label->geometry(), "geometry");
    QTEST(label->font().family(), "family");
    QTEST(label->font().pointSizeF(), "points");
    QTEST(label->font().bold(), "bold");
    QFETCH(bool, centred);
    QCOMPARE(label->alignment().testFlag(Qt::AlignHCenter), centred);
    QTEST(label->palette().color(QPalette::WindowText), "colour");
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

Q_DECLARE_METATYPE(kokoro::engine::Diagnosis)
Q_DECLARE_METATYPE(std::optional<kokoro::engine::Gender>)
