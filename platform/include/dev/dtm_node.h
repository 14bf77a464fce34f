#pragma once
// The device timing model: a tree of nodes answering value queries by key path.
// The model holds the maximum I/O rates (dtm_io_rates.def) under the path
// (DTM_MAX_IO_RATE_INPUT or _OUTPUT, standard key, DTM_IO_STANDARD, DTM_HPAD or
// DTM_VPAD, DTM_HIO or DTM_VIO, DTM_DEFAULT_LOAD, DTM_DEFAULT_SLEW, then zeros).
#include <array>

#include "dev/dev_enums.h"

enum DTM_NODE_ENUM : int {
  DTM_NONE = 0,
  DTM_IO_STANDARD = 8,
  DTM_HIO = 34,
  DTM_VIO = 35,
  DTM_HPAD = 46,
  DTM_VPAD = 47,
  DTM_PAD = 48,
  DTM_DEFAULT_LOAD = 86,
  DTM_DEFAULT_SLEW = 87,
  DTM_MAX_IO_RATE_INPUT = 241,
  DTM_MAX_IO_RATE_OUTPUT = 242
};

using DTM_KEY_PATH = std::array<int, 12>;

class DTM_NODE {
 public:
  explicit DTM_NODE(DEV_FAMILY_ENUM family) : m_family(family) {}
  // The value at the path; 0 for a path the model does not hold.
  double get_value(DTM_KEY_PATH const& path) const;

 private:
  DEV_FAMILY_ENUM m_family;
};
