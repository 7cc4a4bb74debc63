// A window's picture at its true size, drawn by one function for the screen, files and paper.
#pragma once

#include <QImage>

class QPainter;
class QWidget;

namespace kokoro::ui {

// Draws the window's client area as shown from the painter's origin, a pixel of the window
// being 1/96 inch on the painter's device, so it keeps its physical size everywhere. The
// control leftOut, if any, is not drawn.
void drawWindowPicture(QPainter& painter, QWidget* window, const QWidget* leftOut = nullptr);

// The window's picture as an image of that resolution, which the image records as its own.
QImage windowPicture(QWidget* window, double dotsPerInch, const QWidget* leftOut = nullptr);

} // namespace kokoro::ui
