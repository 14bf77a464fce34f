/*
 * Counts the sites of several element kinds on a part's die and deals them out through one counter
 * per kind. The constructor fills the capacities and the list of usable pads once; take() then
 * advances a counter that free() reads, and take_placed() pushes the same counters past sites
 * already held. Counters move only upwards, so a gap below a placed atom is not handed out. A
 * builder extending a netlist has to call take_placed() before its first take().
 */
#include "khd_device_sites.h"

#include <algorithm>

#include "cdb/cdb_atom_netlist.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dev/dev_pad.h"

namespace {

// The validity test comes first, so an item the data does not carry reads as false.
bool is_set(DEV_DATA const& data, int item) { return data.is_valid_bool_enum(item) && data.get_bool_data(item); }

// A general-purpose pad bonded to a package pin that is not for configuration only:
// one a user's pin may take.
bool is_user_io_pad(DEV_DEVICE const& device, int id) {
  DEV_PAD const* pad = device.get_pad_info()->get_pad(id);
  if (!pad || !is_set(*pad, DEV_PAD_BOOL_IS_BONDED) || !is_set(*pad, DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO)) return false;
  // A pad without a package pin item still counts, as does a negative pin below; a pin must be
  // marked configuration-only to rule its pad out.
  if (!pad->is_valid_int_enum(DEV_PAD_INT_PACKAGE_PIN)) return true;
  int const pin = pad->get_int_data(DEV_PAD_INT_PACKAGE_PIN);
  DEV_PKG_INFO const* package = device.get_pkg_info();
  return pin < 0 || !(package->is_valid_pin_bool_enum(static_cast<unsigned>(pin), DEV_PIN_BOOL_IS_CONFIGURATION_ONLY) &&
                      package->get_pin_bool_data(static_cast<unsigned>(pin), DEV_PIN_BOOL_IS_CONFIGURATION_ONLY));
}

}  // namespace

KHD_DEVICE_SITES::KHD_DEVICE_SITES(DEV_PART_ENUM part) {
  DEV_DEVICE device(part);
  DYGR_DIE_INFO const* die = device.get_die_info();
  // Without die information the maps stay empty: capacity() is 0 and take() returns -1 for every
  // element.
  if (!die) return;
  std::size_t const labs = die->get_place_info()->get_gids_of(DEV_ELEMENT_LAB).size();
  // Logic cells and registers are counted separately: 10 LABs of 16 fragments would give 160 sites
  // of each.
  std::size_t const logic_sites = labs * die->get_fragments_per_lab();
  m_capacity[DEV_ELEMENT_LCELL] = logic_sites;
  m_capacity[DEV_ELEMENT_FF] = logic_sites;
  for (DEV_ELEMENT_ENUM const element : {DEV_ELEMENT_LAB, DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_MAC})
    m_capacity[element] = die->get_place_info()->get_gids_of(element).size();
  std::size_t const pads = die->get_place_info()->get_gids_of(DEV_ELEMENT_IO_PAD).size();
  // Ascending ids leave m_pads sorted, which the binary search in take_placed() needs.
  for (int pad = 0; pad < static_cast<int>(pads); ++pad)
    if (is_user_io_pad(device, pad)) m_pads.push_back(pad);
  m_capacity[DEV_ELEMENT_IO_PAD] = m_pads.size();
}

std::size_t KHD_DEVICE_SITES::capacity(DEV_ELEMENT_ENUM element) const {
  auto const found = m_capacity.find(element);
  return found == m_capacity.end() ? 0 : found->second;
}

std::size_t KHD_DEVICE_SITES::free(DEV_ELEMENT_ENUM element) const {
  auto const next = m_next.find(element);
  std::size_t const taken = next == m_next.end() ? 0 : next->second;
  // take_placed() can push a counter past the capacity; the min keeps the unsigned difference from
  // wrapping, so capacity 10 with counter 12 gives 0.
  return capacity(element) - std::min(capacity(element), taken);
}

int KHD_DEVICE_SITES::take(DEV_ELEMENT_ENUM element) {
  std::size_t& next = m_next[element];
  if (next >= capacity(element)) return -1;
  std::size_t const site = next++;
  // For pads the counter is a position in m_pads, not a pad id: with pads {3, 7, 9} the second
  // call returns 7.
  return element == DEV_ELEMENT_IO_PAD ? m_pads[site] : static_cast<int>(site);
}

void KHD_DEVICE_SITES::take_placed(CDB_ATOM_NETLIST& netlist) {
  for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
    if (!atom->is_placed()) continue;
    int const element = atom->get_location_element();
    int const index = atom->get_location_index();
    std::size_t const site =
        element == DEV_ELEMENT_IO_PAD
            ? static_cast<std::size_t>(std::lower_bound(m_pads.begin(), m_pads.end(), index) - m_pads.begin())
            : static_cast<std::size_t>(index);
    std::size_t& next = m_next[element];
    // Atoms may come in any order, so the highest site decides: pad 7 of {3, 7, 9} is position 1
    // and moves the counter to at least 2.
    next = std::max(next, site + 1);
  }
}

std::vector<char const*> const& khd_synthetic_parts() {
  static std::vector<char const*> const parts{"DUS-D4-F484-C6", "DUS-D6-F1152-I7"};
  return parts;
}
