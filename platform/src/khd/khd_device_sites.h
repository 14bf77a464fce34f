#pragma once
// The sites of a part's device, handed out to the atoms of a synthetic design one an
// atom, each element's in site order: a pin's pads are the package's bonded ones.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "dev/dev_enums.h"

class CDB_ATOM_NETLIST;

class KHD_DEVICE_SITES {
 public:
  explicit KHD_DEVICE_SITES(DEV_PART_ENUM part);

  // How many sites of the element the device has (for I/O pads: bonded ones).
  std::size_t capacity(DEV_ELEMENT_ENUM element) const;
  // How many sites of the element are still free.
  std::size_t free(DEV_ELEMENT_ENUM element) const;
  // The next free site of the element; -1 when every one is taken.
  int take(DEV_ELEMENT_ENUM element);
  // Counts the sites the netlist's atoms hold as taken, for a builder adding atoms.
  void take_placed(CDB_ATOM_NETLIST& netlist);

 private:
  std::unordered_map<int, std::size_t> m_capacity;
  std::unordered_map<int, std::size_t> m_next;
  std::vector<int> m_pads;  // bonded pads in pad order
};

// The catalogue's Duskavel parts a synthetic design is placed in, smallest first.
std::vector<char const*> const& khd_synthetic_parts();
