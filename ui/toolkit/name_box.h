// A one-line box for a name that leaves Enter to the input method while a text is composed.
#pragma once

#include <QLineEdit>

namespace kokoro::toolkit {

// Enter that confirms a conversion, and Esc that withdraws it, belong to the input method:
// while the box shows a composed text that is not yet committed, these keys go no further
// than the box, so neither the window's default and cancel buttons nor a shortcut sees them.
// Without a composition the box passes them on as a plain line edit does.
//
// A name has no length limit, and a line edit lays out its whole text at every change and
// measures it whole each time it paints: at a mebibyte, with OpenType shaping, a quarter of a
// second each. A text that long (over LongTextLength characters) is therefore laid out
// without shaping wherever its script needs none (kana, kanji, Latin; complex scripts are
// still shaped), which makes both three to four times faster at the cost of ligatures, kerning
// and joined emoji; the box switches before it takes in a paste, a drop or a commit that makes
// the text that long. While such a box has the focus its cursor also stands still instead of
// blinking, so that the idle program does not repaint it twice a second. Both end when the
// text shortens again; the blinking also when the box loses the focus.
//
// Even unshaped, a line edit measures its whole text again at every paint (to centre it
// vertically), which alone keeps the program from answering for a sixth of a second at each
// repaint of a mebibyte. A box with such a long text therefore paints, and maps a click to a
// character, by the few hundred characters around its cursor alone.
class NameBox : public QLineEdit {
    Q_OBJECT
public:
    NameBox(const QString& text, QWidget* parent);
    ~NameBox() override;
    NameBox(const NameBox&) = delete;
    NameBox& operator=(const NameBox&) = delete;

    // A text longer than this is laid out without shaping and keeps the cursor still.
    static constexpr qsizetype LongTextLength = 65536;

    // The cursor as the box draws it, and the cursor position nearest a point, where a click
    // puts it, in the box's own coordinates: also what a screen reader is told of where the
    // text lies.
    QRect drawnCursorRect();
    qsizetype characterAt(const QPoint&);

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    // The piece of a long text that the box shows, laid out from its first character.
    struct ShownPiece {
        qsizetype start = 0;
        QString text;
    };
    bool paintsPieceOnly() const;
    QRect textArea() const;
    // The piece around the cursor, scrolled so that the cursor shows, as it is painted now.
    ShownPiece shownPiece();

    void updateCursorBlinking();
    // Lays the text out with or without shaping for a text of this length.
    void prepareForLength(qsizetype length);
    // The length of the text once the selection is replaced by this many characters.
    qsizetype lengthAfterInserting(qsizetype inserted) const;

    // True while the input method shows a text that it has not committed yet.
    bool composing_ = false;
    // True while this box has stopped the cursor's blinking; the platform's flash time then.
    bool steadyCursor_ = false;
    int platformFlashTime_ = 0;
    // The first character at the box's left edge while it paints a piece of a long text.
    qsizetype firstShown_ = 0;
    // Where a drag of the mouse began to select, while one goes on.
    qsizetype dragAnchor_ = -1;
};

} // namespace kokoro::toolkit
