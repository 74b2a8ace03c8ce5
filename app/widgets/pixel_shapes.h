// The two drawing primitives whose pixel rules the panels rely on: a
// rectangle that covers left..right-1 x top..bottom-1 with its outline
// inside, and a line that leaves out its end point. Both draw without
// antialiasing whatever the painter's hints say.
#pragma once

class QPainter;
class QString;

// Outlines with the current pen and fills with the current brush; the
// right and bottom edges are exclusive.
void drawPixelRectangle(QPainter &painter, int left, int top, int right, int bottom);

// From (x1, y1) to (x2, y2), the end point itself not drawn. Exact for
// horizontal, vertical and diagonal lines, which are all the panels draw.
void drawPixelLine(QPainter &painter, int x1, int y1, int x2, int y2);

// Text drawn with its top-left corner at (x, y), as the diagram places it.
void drawTextAt(QPainter &painter, int x, int y, const QString &text);

// Device pixels per unit the painter draws in: the device's pixel ratio
// times the scale of the painter's transform (a panel drawn larger).
double devicePixelsPerUnit(const QPainter &painter);
