#pragma once
// KTL_2D_ARRAY: rows times columns elements in one vector, row after row.
#include <cstdint>
#include <string>
#include <vector>

#include "msg/msg_internal_error.h"

template <class T>
class KTL_2D_ARRAY {
 public:
  KTL_2D_ARRAY() = default;
  // Counts are checked before anything is built; the element count must fit the
  // signed 32-bit range that rows and columns are addressed in.
  KTL_2D_ARRAY(int num_rows, int num_cols, T const& fill = T())
      : m_elements(checked_element_count(num_rows, num_cols), fill), m_num_rows(num_rows), m_num_cols(num_cols) {}

  // The row's first element; the row must exist.
  T* begin_row(int row) { return m_elements.data() + offset(row, 0); }
  T const* begin_row(int row) const { return m_elements.data() + offset(row, 0); }
  T& operator()(int row, int col) { return m_elements[offset(row, col)]; }
  T const& operator()(int row, int col) const { return m_elements[offset(row, col)]; }

  int num_rows() const { return m_num_rows; }
  int num_cols() const { return m_num_cols; }
  std::vector<T> const& elements() const { return m_elements; }

 private:
  static std::size_t checked_element_count(int num_rows, int num_cols) {
    if (!(num_rows >= 0 && num_cols >= 0)) KINTERNAL_ERROR("num_rows >= 0 && num_cols >= 0");
    std::int64_t const count = std::int64_t{num_rows} * num_cols;
    if (count > INT32_MAX) {
      KINTERNAL_ERROR("KTL_2D_ARRAY of " + std::to_string(num_rows) + " rows and " + std::to_string(num_cols) +
                      " columns exceeds " + std::to_string(INT32_MAX) + " elements");
    }
    return static_cast<std::size_t>(count);
  }
  std::size_t offset(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_num_cols) + static_cast<std::size_t>(col);
  }

  std::vector<T> m_elements;
  int m_num_rows = 0;
  int m_num_cols = 0;
};
