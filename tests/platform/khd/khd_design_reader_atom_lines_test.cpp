// The design reader's table of atom record lines: a byte an atom, read back whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "khd_design_reader.h"

namespace {

using khd_reader::ATOM_LINES;

// Lines one after another, with blank lines and other records between, with steps too
// large for a byte, across blocks, and out of order: each reads back as added.
TEST(AtomLines, EachAtomsLineReadsBackAsAdded) {
  auto steady = [](std::uint32_t first, std::uint32_t count, std::uint32_t step) {
    std::vector<std::uint32_t> lines;
    for (std::uint32_t i = 0; i < count; ++i) lines.push_back(first + i * step);
    return lines;
  };
  std::vector<std::uint32_t> mixed = steady(7, 300, 1);
  for (std::uint32_t step : {254u, 255u, 256u, 100000u, 0u, 3u}) mixed.push_back(mixed.back() + step);
  mixed.push_back(5);  // a line before the one before
  for (std::uint32_t line : steady(mixed.back() + 1, 600, 2)) mixed.push_back(line);
  std::vector<std::vector<std::uint32_t>> const cases = {
      {42}, steady(1, 256, 1), steady(1, 257, 1), steady(10, 1000, 300), steady(4000000000u, 513, 7), mixed};
  for (std::vector<std::uint32_t> const& lines : cases) {
    ATOM_LINES table;
    table.reserve(lines.size());
    for (std::uint32_t line : lines) table.add(line);
    for (std::uint32_t atom = 1; atom <= lines.size(); ++atom)
      ASSERT_EQ(table.line_of(atom), lines[atom - 1]) << "atom " << atom << " of " << lines.size();
  }
}

}  // namespace
