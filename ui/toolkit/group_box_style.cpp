// The windows' style: Qt's Fusion, with the group boxes' frame read without loading image plugins.
#include "group_box_style.h"

#include <QGroupBox>
#include <QImageReader>
#include <QMargins>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace kokoro::toolkit {

namespace {

// Fusion's picture of a group box's frame, and the border of it that is not stretched.
const QString FramePicture =
    QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
constexpr QMargins FrameBorder(6, 6, 6, 6);

// Fusion's gap between a group box's title line and the top of its frame.
constexpr int TitleGap = 3;

} // namespace

GroupBoxStyle::GroupBoxStyle() : QProxyStyle(QStringLiteral("Fusion")) {
    QImageReader reader(FramePicture, "png");
    reader.setAutoDetectImageFormat(false);
    frame_ = QPixmap::fromImage(reader.read());
}

void GroupBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    // A box without a title Fusion draws with a frame of its own height: left to Fusion.
    if (element != PE_FrameGroupBox || !box || box->title().isEmpty() || frame_.isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The frame starts below the title's line, or an option's circle if that is taller.
    const int top = std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                             option->fontMetrics.height()) +
                    TitleGap;
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), FrameBorder, frame_);
}

} // namespace kokoro::toolkit
