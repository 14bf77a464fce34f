/*
 * Computes the maximum I/O rate for a key path by picking a column from the path, a row from the
 * rate table and a percentage for the node's family.
 */
#include "dev/dtm_node.h"

namespace {

struct IO_RATE_ROW {
  int key;
  int rates[4];  // input, output at horizontal pads; input, output at vertical pads
};

constexpr IO_RATE_ROW l_rates[] = {
#define DTM_IO_RATE(key, in_h, out_h, in_v, out_v) {key, {in_h, out_h, in_v, out_v}},
#include "dtm_io_rates.def"
};

struct SCALE_ROW {
  int family;
  int percent;
};

constexpr SCALE_ROW l_scales[] = {
#define DTM_FAMILY_IO_SCALE(family, percent) {family, percent},
#include "dtm_io_rates.def"
};

// A family that is not listed scales by 0, so its rates all come out as 0.
int family_percent(DEV_FAMILY_ENUM family) {
  for (SCALE_ROW const& row : l_scales)
    if (row.family == family) return row.percent;
  return 0;
}

// The rate column of a path, or -1 when the path is no I/O-rate path.
int rate_column(DTM_KEY_PATH const& path) {
  bool const input = path[0] == DTM_MAX_IO_RATE_INPUT;
  if (!input && path[0] != DTM_MAX_IO_RATE_OUTPUT) return -1;
  bool const horizontal = path[3] == DTM_HPAD && path[4] == DTM_HIO;
  bool const vertical = path[3] == DTM_VPAD && path[4] == DTM_VIO;
  if (path[2] != DTM_IO_STANDARD || !(horizontal || vertical)) return -1;
  if (path[5] != DTM_DEFAULT_LOAD || path[6] != DTM_DEFAULT_SLEW) return -1;
  // Whatever follows the seven known keys must be 0, so a path with further qualifiers is refused
  // rather than matched loosely.
  for (std::size_t i = 7; i < path.size(); ++i)
    if (path[i] != 0) return -1;
  // Follows the order of rates: vertical output is 2 + 1 = 3, horizontal input is 0.
  return (vertical ? 2 : 0) + (input ? 0 : 1);
}

}  // namespace

double DTM_NODE::get_value(DTM_KEY_PATH const& path) const {
  int const column = rate_column(path);
  if (column < 0) return 0;
  for (IO_RATE_ROW const& row : l_rates)
    if (row.key == path[1]) return row.rates[column] * family_percent(m_family) / 100.0;
  return 0;
}
