#pragma once
// KTL::BBOX<2, T>: an axis-aligned box of a grid, corners (x0, y0) and (x1, y1), both
// inside the box.
namespace KTL {

template <int DIMENSIONS, class T>
struct BBOX;

template <class T>
struct BBOX<2, T> {
  T x0{};
  T y0{};
  T x1{};
  T y1{};

  bool contains(T x, T y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
  // The boxes share at least one point.
  bool intersects(BBOX const& other) const {
    return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
  }
  friend bool operator==(BBOX const&, BBOX const&) = default;
};

}  // namespace KTL
