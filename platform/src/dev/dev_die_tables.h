#pragma once
// The generated die tables (tools/gen_dev_die.py), by device: rows sorted by device,
// each device's rows in id order.
#include <span>
#include <vector>

#include "dev/dev_enums.h"

enum class DEV_PAD_KIND { IO, TX_P, TX_N, RX_P, RX_N };
enum class DEV_PIN_KIND { USER, GND, VCCIO, NC };

struct DEV_DIE_PAD_ROW {
  int device, pad, gid, x, y, z, bank;
  DEV_PAD_KIND kind;
};
struct DEV_DIE_BLOCK_ROW {
  int device, gid;
  DEV_ELEMENT_ENUM element;
  int x, y, z, parent;
};
struct DEV_DIE_BANK_ROW {
  int device, bank;
  char const* name;
  bool transceiver;
};
struct DEV_PACKAGE_PIN_ROW {
  int device, package, pin;
  char const* ball;
  DEV_PIN_KIND kind;
  int pad, bank;
};

// Empty spans for a device (or device and package) without rows.
std::span<DEV_DIE_PAD_ROW const> dev_die_pads(DEV_DEVICE_ENUM device);
std::span<DEV_DIE_BLOCK_ROW const> dev_die_blocks(DEV_DEVICE_ENUM device);
std::span<DEV_DIE_BANK_ROW const> dev_die_banks(DEV_DEVICE_ENUM device);
std::span<DEV_PACKAGE_PIN_ROW const> dev_package_pins(DEV_DEVICE_ENUM device, DEV_PACKAGE_ENUM package);
// The package pin bonded to each pad of the device (-1 for none), made once per pair.
std::vector<int> const& dev_pad_pins(DEV_DEVICE_ENUM device, DEV_PACKAGE_ENUM package);
