// The command buttons of the tables, in the graphical style that shows their colour.
#include "buttons.h"

#include "accessible_text.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace kokoro::toolkit {

namespace {

// The edges of a button as the graphical style draws them, in fixed colours that show on any
// ground colour whatever the platform's theme.
constexpr QRgb BevelLight = qRgb(255, 255, 255);
constexpr QRgb BevelShadow = qRgb(128, 128, 128);
constexpr QRgb BevelDarkShadow = qRgb(0, 0, 0);

void drawEdge(QPainter& painter, const QRect& edge, QRgb topLeft, QRgb bottomRight) {
    painter.setPen(QColor::fromRgb(topLeft));
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(QColor::fromRgb(bottomRight));
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
}

} // namespace

void GraphicalButton::paintEvent(QPaintEvent*) {
    // The ground is the button's colour, flat: a style's gradient or hover tint would show a
    // colour the window never asked for. Raised edges show the button, sunken ones a press,
    // a dotted frame the focus and an etched grey caption a disabled button.
    QPainter painter(this);
    const QRect outer = rect();
    painter.fillRect(outer, palette().color(QPalette::Button));
    const bool pressed = isDown() || isChecked();
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    if (pressed) {
        drawEdge(painter, outer, BevelDarkShadow, BevelDarkShadow);
        drawEdge(painter, inner, BevelShadow, BevelShadow);
    } else {
        drawEdge(painter, outer, BevelLight, BevelDarkShadow);
        drawEdge(painter, inner, palette().color(QPalette::Button).rgb(), BevelShadow);
    }

    QStyleOptionButton option;
    initStyleOption(&option);
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) {
        flags |= Qt::TextHideMnemonic;
    }
    QRect area = outer.adjusted(2, 2, -2, -2);
    if (pressed) {
        area.translate(1, 1);
    }
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        painter.drawText(area, flags, text());
    } else {
        painter.setPen(QColor::fromRgb(BevelLight));
        painter.drawText(area.translated(1, 1), flags, text());
        painter.setPen(QColor::fromRgb(BevelShadow));
        painter.drawText(area, flags, text());
    }
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgb(BevelDarkShadow), 1, Qt::DotLine));
        painter.drawRect(outer.adjusted(3, 3, -4, -4));
    }
}

QPushButton* addButton(QWidget* parent, const ButtonRow& row) {
    auto* button = new GraphicalButton(QString::fromUtf8(row.caption), parent);
    button->setObjectName(QString::fromUtf8(row.name));
    button->setAccessibleName(row.spokenName ? QString::fromUtf8(row.spokenName)
                                             : spokenCaption(button->text()));
    button->setGeometry(twipsRect(row.place));
    button->setFont(makeFont(row.font));
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, QColor::fromRgb(row.background));
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    // Outside a dialog only an auto-default button presses itself on Enter when focused.
    button->setAutoDefault(true);
    return button;
}

} // namespace kokoro::toolkit
