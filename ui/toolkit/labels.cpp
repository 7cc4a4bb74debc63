// The labels of the tables: fixed size, transparent, plain text, whole however long.
#include "labels.h"

#include "text_fitting.h"
#include "text_label.h"

namespace kokoro::toolkit {

namespace {

void setTextColour(QWidget* widget, QRgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    widget->setPalette(palette);
}

} // namespace

QLabel* addLabel(QWidget* parent, const LabelRow& row) {
    auto* label = new TextLabel(parent);
    label->setObjectName(QString::fromUtf8(row.name));
    label->setAlignment(
        (row.alignment == design::TextAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
        Qt::AlignTop);
    label->setGeometry(twipsRect(row.place));
    label->setFont(makeFont(row.font));
    if (row.colour != PlatformColour) {
        setTextColour(label, row.colour);
    } else {
        followPlatformText(label, parent->palette().color(parent->backgroundRole()).rgb());
    }
    setLabelText(label, QString::fromUtf8(row.text));
    return label;
}

void setLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleName(text);
    const auto* textLabel = qobject_cast<const TextLabel*>(label);
    const bool clipped = textLabel
                             ? textLabel->isClipped()
                             : reachesPast(text, label->font(), label->contentsRect().width());
    // Tooltips read rich text; escaping keeps the user's text exactly as typed. A tooltip
    // shows at most the head of a long text, which stays whole in the label for copying.
    label->setToolTip(clipped ? QStringLiteral("<p style='white-space:pre-wrap'>%1</p>")
                                    .arg(tooltipHead(text).toHtmlEscaped())
                              : QString());
    // A screen reader would read the tooltip's markup as the description; it gets the text.
    label->setAccessibleDescription(clipped ? text : QString());
}

QString tooltipHead(const QString& text) {
    if (text.size() <= TooltipLength) {
        return text;
    }
    qsizetype length = TooltipLength;
    if (text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return text.left(length) + u'…';
}

} // namespace kokoro::toolkit
