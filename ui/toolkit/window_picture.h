// A window's picture at its true size, drawn by one function for the screen, files and paper.
#pragma once

#include <QColor>
#include <QImage>

class QPainter;
class QWidget;

namespace kokoro::toolkit {

// The colour of the window's own ground, which its picture shows where no control lies.
QColor windowBackground(const QWidget* window);

// Draws the window's client area as shown from the painter's origin, a pixel of the window
// being one logical dot of the screen on the painter's device, so it keeps its physical size
// everywhere, as its tables give it in twips. The control leftOut, if any, is not drawn.
void drawWindowPicture(QPainter& painter, QWidget* window, const QWidget* leftOut = nullptr);

// The window's picture as an image of that resolution, which the image records as its own.
QImage windowPicture(QWidget* window, double dotsPerInch, const QWidget* leftOut = nullptr);

} // namespace kokoro::toolkit
