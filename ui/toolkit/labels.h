// The labels of the tables: fixed size, transparent, plain text, whole however long.
#pragma once

#include "colours.h"
#include "fonts.h"
#include "twips.h"

#include <QLabel>
#include <QString>

namespace kokoro::toolkit {

// A label of the tables: fixed size, transparent, plain text (never rich text or mnemonics).
using design::LabelRow;
QLabel* addLabel(QWidget* parent, const LabelRow&);

// Shows a text exactly as given; a text wider than the label gets it as a tooltip (its head, if
// long). A screen reader reads the whole text as the label's name, and a clipped one also as
// its description.
void setLabelText(QLabel*, const QString& text);

// The most characters of a text that a tooltip shows: a window's worth of lines.
inline constexpr qsizetype TooltipLength = 1000;

// A text as a tooltip shows it: whole, or its first TooltipLength characters and "…".
QString tooltipHead(const QString& text);

} // namespace kokoro::toolkit
