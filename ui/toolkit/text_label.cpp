// A label that keeps its whole text but lays out and paints only what its fixed box can show.
#include "text_label.h"

#include "text_fitting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace kokoro::toolkit {

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

bool TextLabel::isClipped() const {
    return reachesPast(text(), drawnFont(), contentsRect().width());
}

QFont TextLabel::drawnFont() const {
    return fittedFont(font(), text(), contentsRect().width());
}

QRect TextLabel::textBox(const QFont& font) const {
    const QRect contents =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    return contents.adjusted(0, -emBoxRaise(font, contents.height()), 0, 0);
}

Qt::Alignment TextLabel::pieceAlignment(const QString& piece) const {
    // A piece reaches past the box by design: centred or right-aligned, its start would be
    // cut, and it is not what the whole text would show there, so it starts at the leading
    // edge.
    if (piece.size() < text().size()) {
        return Qt::AlignLeading | (alignment() & Qt::AlignVertical_Mask);
    }
    return alignment();
}

QRect TextLabel::inkRect() const {
    const QFont font = drawnFont();
    const QString piece = visiblePiece(text(), font, contentsRect().width());
    // Ink relative to the baseline.
    return QFontMetrics(font).tightBoundingRect(piece).translated(textOrigin());
}

QPoint TextLabel::textOrigin() const {
    const QFont font = drawnFont();
    const QString piece = visiblePiece(text(), font, contentsRect().width());
    const QFontMetrics metrics(font);
    const QRect laidOut = style()->itemTextRect(
        metrics, textBox(font), static_cast<int>(pieceAlignment(piece)), isEnabled(), piece);
    // The baseline lies the font's ascent below the line's top.
    return {laidOut.left(), laidOut.top() + metrics.ascent()};
}

QSize TextLabel::sizeHint() const {
    return size();
}

QSize TextLabel::minimumSizeHint() const {
    return size();
}

void TextLabel::paintEvent(QPaintEvent*) {
    const QFont font = drawnFont();
    const QString piece = visiblePiece(text(), font, contentsRect().width());
    QPainter painter(this);
    painter.setFont(font);
    QStyleOption option;
    option.initFrom(this);
    drawFrame(&painter);
    // As a plain-text label draws: aligned and directed by the text's own direction, '&'
    // shown as it is.
    const bool rightToLeft = piece.isRightToLeft();
    int flags = static_cast<int>(QStyle::visualAlignment(
        rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, pieceAlignment(piece)));
    flags |= rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    style()->drawItemText(&painter, textBox(font), flags, option.palette, isEnabled(), piece,
                          foregroundRole());
}

} // namespace kokoro::toolkit
