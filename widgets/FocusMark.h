#pragma once
// The focus mark of the controls that draw their own faces: a thin white ring
// just inside the face. It is neither the blue rim of hover nor the green body
// of selection, so a focused control shows it in every state. The skin's
// style sheet gives the buttons it draws the same ring as their outline.

class QPainter;
class QRect;

void drawFocusMark(QPainter &painter, const QRect &face);
