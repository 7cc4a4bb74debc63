// A label that keeps its whole text but lays out and paints only what its fixed box can show.
#pragma once

#include <QLabel>

namespace kokoro::toolkit {

// A plain-text label of fixed size. text() and the screen reader's name keep the whole text,
// however long; painting lays out only its start, as far as reaches past the box, so that a
// name of megabytes costs no more to draw than one that just fills the box (such a start is
// drawn from the leading edge, whatever the label's alignment). The text lies by
// its font's em box, and in a font other than the designed ones it is condensed a little
// where that makes it fit: another CJK font cuts no glyph at the box's edges.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(QWidget* parent = nullptr);

    // True when the text reaches past the box even in the font it is drawn in.
    bool isClipped() const;

    // The font the text is drawn in: the label's font, or that font condensed to fit.
    QFont drawnFont() const;

    // Where the ink of the drawn text lies, in the label's coordinates.
    QRect inkRect() const;

    // Where the drawn text starts, in the label's coordinates: its leading edge, and its
    // baseline.
    QPoint textOrigin() const;

    // The box is fixed: its hints are its size, and never measure a text that may be huge.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The box the text is laid out in: the contents, raised to put the em box at the top.
    QRect textBox(const QFont& font) const;
    // How the shown piece is aligned: as the label says, but from the leading edge for the
    // start of a text too long to lay out whole.
    Qt::Alignment pieceAlignment(const QString& piece) const;
};

} // namespace kokoro::toolkit
