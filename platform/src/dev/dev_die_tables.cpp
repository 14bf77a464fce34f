#include "dev_die_tables.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

constexpr DEV_DIE_PAD_ROW l_pads[] = {
#define DEV_DIE_PAD(device, pad, gid, x, y, z, bank, kind) {device, pad, gid, x, y, z, bank, DEV_PAD_KIND::kind},
#include "dev_die_pads.inc"
#undef DEV_DIE_PAD
};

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

// The rows of one key in a table sorted by that key.
template <class ROW, class KEY>
std::span<ROW const> rows_of(std::span<ROW const> rows, KEY key, auto key_of) {
  auto const less = [&](ROW const& row, KEY k) { return key_of(row) < k; };
  auto const first = std::lower_bound(rows.begin(), rows.end(), key, less);
  auto last = first;
  while (last != rows.end() && key_of(*last) == key) ++last;
  return {first, last};
}

}  // namespace

std::span<DEV_DIE_PAD_ROW const> dev_die_pads(DEV_DEVICE_ENUM device) {
  return rows_of(std::span<DEV_DIE_PAD_ROW const>(l_pads), int(device), [](auto const& r) { return r.device; });
}

std::span<DEV_DIE_BLOCK_ROW const> dev_die_blocks(DEV_DEVICE_ENUM device) {
  return rows_of(std::span<DEV_DIE_BLOCK_ROW const>(l_blocks), int(device), [](auto const& r) { return r.device; });
}

std::span<DEV_DIE_BANK_ROW const> dev_die_banks(DEV_DEVICE_ENUM device) {
  return rows_of(std::span<DEV_DIE_BANK_ROW const>(l_banks), int(device), [](auto const& r) { return r.device; });
}

std::span<DEV_PACKAGE_PIN_ROW const> dev_package_pins(DEV_DEVICE_ENUM device, DEV_PACKAGE_ENUM package) {
  long const key = long(device) * 100000 + package;
  return rows_of(std::span<DEV_PACKAGE_PIN_ROW const>(l_pins), key,
                 [](auto const& r) { return long(r.device) * 100000 + r.package; });
}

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
