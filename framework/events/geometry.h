// Points and rectangles of the screen; a rectangle's B corner is exclusive.
#pragma once

#include <algorithm>
#include <ostream>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// A position or an offset: + and - work on each coordinate separately.
struct TUI_API TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
    TPoint operator+(TPoint O) const { return {X + O.X, Y + O.Y}; }
    TPoint operator-(TPoint O) const { return {X - O.X, Y - O.Y}; }
    friend std::ostream& operator<<(std::ostream& Os, TPoint P) {
        return Os << '(' << P.X << ',' << P.Y << ')';
    }
};

// A is inside and B just outside, so the width is B.X - A.X: TRect(2, 1, 5, 3) covers columns 2 to
// 4 and rows 1 to 2. Nothing orders the corners; crossed ones make the rectangle empty.
struct TUI_API TRect {
    TPoint A;
    TPoint B;

    TRect() = default;
    TRect(int AX, int AY, int BX, int BY) : A{AX, AY}, B{BX, BY} {}
    TRect(TPoint AA, TPoint AB) : A(AA), B(AB) {}

    void Assign(int AX, int AY, int BX, int BY) { *this = TRect(AX, AY, BX, BY); }
    // clang-format off
    void Move(int DX, int DY) {
        A.X += DX; A.Y += DY; B.X += DX; B.Y += DY;
    }
    void Grow(int DX, int DY) {
        // Every side moves outwards, so the width changes by 2 * DX. Negative values shrink the
        // rectangle and may cross its corners.
        A.X -= DX; A.Y -= DY; B.X += DX; B.Y += DY;
    }
    void Intersect(const TRect& R) {
        // Rectangles that do not meet end up with crossed corners: columns 0 to 3 and 5 to 8 give
        // A.X 5 and B.X 3, which Empty reports.
        A.X = std::max(A.X, R.A.X); A.Y = std::max(A.Y, R.A.Y);
        B.X = std::min(B.X, R.B.X); B.Y = std::min(B.Y, R.B.Y);
    }
    void Union(const TRect& R) {
        // The smallest rectangle around both. An empty one is not left out: its corners count as
        // well.
        A.X = std::min(A.X, R.A.X); A.Y = std::min(A.Y, R.A.Y);
        B.X = std::max(B.X, R.B.X); B.Y = std::max(B.Y, R.B.Y);
    }
    // clang-format on
    bool Contains(TPoint P) const { return P.X >= A.X && P.X < B.X && P.Y >= A.Y && P.Y < B.Y; }
    bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
    // Compares corners, so two empty rectangles may differ.
    friend bool operator==(const TRect&, const TRect&) = default;
    friend std::ostream& operator<<(std::ostream& Os, const TRect& R) {
        return Os << '(' << R.A.X << ',' << R.A.Y << ',' << R.B.X << ',' << R.B.Y << ')';
    }
};

}  // namespace tui
