/*
 * Groups the PLL catalogue rows of one device by item, keeping items and the rows under them in
 * catalogue order.
 */
#include "dev_pll_tables.h"

#include <algorithm>

namespace {

struct PLL_TABLE_ROW {
  int device;
  int item;
  std::vector<int> values;
};

std::vector<PLL_TABLE_ROW> const& pll_table_rows() {
  static std::vector<PLL_TABLE_ROW> const rows = {
#define DEV_PLL_TABLE_ROW(device, item, ...) {device, item, {__VA_ARGS__}},
#include "dev_pll_data.def"
  };
  return rows;
}

}  // namespace

std::vector<std::pair<int, DEV_2D_INT>> dev_pll_tables(DEV_DEVICE_ENUM device) {
  std::vector<std::pair<int, DEV_2D_INT>> tables;
  for (PLL_TABLE_ROW const& row : pll_table_rows()) {
    if (row.device != device) continue;
    // Rows for items 4, 9, 4 give item 4 with two rows, then item 9 with one.
    auto table = std::find_if(tables.begin(), tables.end(), [&](auto const& t) { return t.first == row.item; });
    // Inserting may move the vector's storage, so the iterator is taken from the result of insert.
    if (table == tables.end()) table = tables.insert(tables.end(), {row.item, {}});
    table->second.push_back(row.values);
  }
  return tables;
}
