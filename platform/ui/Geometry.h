// CPoint, CSize and CRect: the toolkit's geometry values over the window system's POINT and RECT.
#pragma once

#include "platform/window/Types.h"

// Adds constructors and small helpers to the plain structures, so the values can be passed where
// POINT or RECT is expected. CPoint also unpacks the two signed 16-bit coordinates of a mouse
// message's LPARAM.
class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int px, int py) { x = px; y = py; }
    explicit CPoint(LPARAM packed) {
        x = GET_X_LPARAM(packed);
        y = GET_Y_LPARAM(packed);
    }
};

class CSize {
public:
    CSize() = default;
    CSize(int width, int height) : cx(width), cy(height) {}
    int cx = 0;
    int cy = 0;
};

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& r) : RECT(r) {}
    // The right edge is exclusive: left 10 and right 110 give 100.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Inverted rectangles count as empty too, not just those of zero size.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Functions taking an LPRECT write straight into this object.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
