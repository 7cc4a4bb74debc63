// A top-level window of fixed size, with the default and cancel buttons that Qt gives only to
// dialogs, and what the windows do as windows: showing, their outer width, their copy keys.
#pragma once

#include "own_title_bar.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QKeyEvent;

namespace kokoro::toolkit {

enum class TitleButtons { MinimizeAndClose, CloseOnly };

// A fixed-size top-level window with the design's caption, colour and title-bar buttons, and
// the default (Enter) and cancel (Esc) buttons that Qt gives only to dialogs. A screen reader
// reads the window by its caption.
class TopLevelWindow : public QWidget {
    Q_OBJECT
public:
    TopLevelWindow(const char* name, const QString& caption, int widthTwips, int heightTwips,
                   QRgb background, TitleButtons);

    void setDefaultButton(QPushButton*);
    void setCancelButton(QPushButton*);

protected:
    bool event(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    // A change of the platform's palette, such as a switch to a dark theme, recolours the
    // texts that follow the platform on a fixed ground; a maximized or full-screen state that
    // a compositor imposes is undone.
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    bool hasOwnFrame() const;
    void followOwnFrame();
    void freeSizeOnOwnFrame();

    QSize fixedSize_;
    bool sizeFreed_ = false;
    TitleButtons buttons_;
    QPointer<OwnTitleBar> ownTitleBar_;
    QPointer<QPushButton> defaultButton_;
    QPointer<QPushButton> cancelButton_;
};

// Visible, in front and active; a window that is already visible keeps its place.
void showModeless(QWidget*);

// The window's width including its frame, as the window system reports it now, in pixels.
int outerWidth(const QWidget*);

// A key that copies: the platform's copy keys, and Ctrl+C wherever the platform binds copying.
bool isCopyKey(const QKeyEvent*);

} // namespace kokoro::toolkit
