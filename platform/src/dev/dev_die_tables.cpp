/*
 * Compiles the generated row lists into constant tables and hands out the rows of one device, or
 * of one device and package, as a span. Each table has a short run list computed at compile time,
 * which a lookup searches before it touches the rows. The spans point into the tables themselves,
 * so they stay valid for the whole run of the program. All of this relies on the rows being sorted
 * by key. The pad-to-pin lists are the exception: they are built on first request and kept.
 */
#include "dev_die_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>

namespace {

constexpr DEV_DIE_PAD_ROW l_pads[] = {
#define DEV_DIE_PAD(device, pad, gid, x, y, z, bank, kind) {device, pad, gid, x, y, z, bank, DEV_PAD_KIND::kind},
#include "dev_die_pads.inc"
#undef DEV_DIE_PAD
};

// The macro pastes the element's name onto its prefix, so an entry written with LAB becomes
// DEV_ELEMENT_LAB.
constexpr DEV_DIE_BLOCK_ROW l_blocks[] = {
#define DEV_DIE_BLOCK(device, gid, element, x, y, z, parent) {device, gid, DEV_ELEMENT_##element, x, y, z, parent},
#include "dev_die_blocks.inc"
#undef DEV_DIE_BLOCK
};

constexpr DEV_DIE_BANK_ROW l_banks[] = {
#define DEV_DIE_BANK(device, bank, name, transceiver) {device, bank, name, transceiver != 0},
#include "dev_die_banks.inc"
#undef DEV_DIE_BANK
};

constexpr DEV_PACKAGE_PIN_ROW l_pins[] = {
#define DEV_PACKAGE_PIN(device, package, pin, ball, kind, pad, bank) \
  {device, package, pin, ball, DEV_PIN_KIND::kind, pad, bank},
#include "dev_package_pins.inc"
#undef DEV_PACKAGE_PIN
};

// Where the rows of each key start in a table sorted by key, worked out when compiling:
// a lookup reads this short list and its key's rows only, where a search over the rows
// would fault in pages all over a table of hundreds of kilobytes.
struct RUN {
  long key;
  std::uint32_t first, end;
};

// Counts the places where the key changes, which equals the number of distinct keys only if equal
// keys are adjacent.
template <class ROW, std::size_t N>
constexpr std::size_t key_count(ROW const (&rows)[N], auto key_of) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < N; ++i) count += i == 0 || key_of(rows[i]) != key_of(rows[i - 1]);
  return count;
}

// KEYS must be the result of key_count for the same rows and key. Keys 5, 5, 7 give the runs {5,
// 0, 2} and {7, 2, 3}, with the end exclusive.
template <std::size_t KEYS, class ROW, std::size_t N>
constexpr std::array<RUN, KEYS> runs_of(ROW const (&rows)[N], auto key_of) {
  std::array<RUN, KEYS> runs{};
  std::size_t run = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0 && key_of(rows[i]) == key_of(rows[i - 1])) continue;
    if (run > 0) runs[run - 1].end = static_cast<std::uint32_t>(i);
    // The end is set to N for now; the next run's start overwrites it, so only the last run keeps
    // N.
    runs[run++] = {key_of(rows[i]), static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(N)};
  }
  return runs;
}

template <class ROW, std::size_t N, std::size_t KEYS>
std::span<ROW const> rows_of(ROW const (&rows)[N], std::array<RUN, KEYS> const& runs, long key) {
  auto const run = std::lower_bound(runs.begin(), runs.end(), key, [](RUN const& r, long k) { return r.key < k; });
  if (run == runs.end() || run->key != key) return {};
  return {rows + run->first, rows + run->end};
}

constexpr auto device_of = [](auto const& row) { return long(row.device); };
// Folds both numbers into one sortable key: device 3 with package 12 gives 300012. Packages must
// stay below 100000 to keep keys distinct, and dev_package_pins must use the same formula.
constexpr auto device_package_of = [](DEV_PACKAGE_PIN_ROW const& row) { return long(row.device) * 100000 + row.package; };

constexpr auto l_pad_runs = runs_of<key_count(l_pads, device_of)>(l_pads, device_of);
constexpr auto l_block_runs = runs_of<key_count(l_blocks, device_of)>(l_blocks, device_of);
constexpr auto l_bank_runs = runs_of<key_count(l_banks, device_of)>(l_banks, device_of);
constexpr auto l_pin_runs = runs_of<key_count(l_pins, device_package_of)>(l_pins, device_package_of);

}  // namespace

std::span<DEV_DIE_PAD_ROW const> dev_die_pads(DEV_DEVICE_ENUM device) { return rows_of(l_pads, l_pad_runs, device); }

std::span<DEV_DIE_BLOCK_ROW const> dev_die_blocks(DEV_DEVICE_ENUM device) { return rows_of(l_blocks, l_block_runs, device); }

std::span<DEV_DIE_BANK_ROW const> dev_die_banks(DEV_DEVICE_ENUM device) { return rows_of(l_banks, l_bank_runs, device); }

std::span<DEV_PACKAGE_PIN_ROW const> dev_package_pins(DEV_DEVICE_ENUM device, DEV_PACKAGE_ENUM package) {
  return rows_of(l_pins, l_pin_runs, long(device) * 100000 + package);
}

// The lock covers the filling as well, so a second caller never sees a half-made list. Pad numbers
// serve as indexes, so a device's pads must be numbered from 0 without gaps.
std::vector<int> const& dev_pad_pins(DEV_DEVICE_ENUM device, DEV_PACKAGE_ENUM package) {
  static std::mutex lock;
  static std::map<std::pair<int, int>, std::vector<int>> made;  // nodes stay where they are
  std::lock_guard<std::mutex> const guard(lock);
  auto [it, is_new] = made.try_emplace({device, package});
  if (is_new) {
    it->second.assign(dev_die_pads(device).size(), -1);
    for (DEV_PACKAGE_PIN_ROW const& pin : dev_package_pins(device, package))
      if (pin.pad >= 0) it->second[pin.pad] = pin.pin;
  }
  return it->second;
}
