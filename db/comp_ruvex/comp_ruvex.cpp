/*
 * Estimates how many medium RAM blocks a netlist needs by adding up the bits of its block RAMs and
 * dividing by the capacity of one block. The exported function reads atom parameters through the
 * current CGA interface, so that interface has to be set before the call; without it the estimate
 * is 0. Sums are kept in 64 bits and stick at the maximum instead of wrapping.
 */
#include "comp_ruvex.h"

#include <climits>
#include <cstdint>
#include <limits>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "dev/dev_device.h"

namespace {

constexpr std::uint64_t SATURATED = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > SATURATED - b ? SATURATED : a + b; }

unsigned uint_parameter(CGA_INTERFACE const& store, CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id) {
  unsigned value = 0;
  return store.get_uint_data(atom, id, &value) ? value : 0;
}

// data width x 2^address width, saturated.
std::uint64_t ram_bits(CGA_INTERFACE const& store, CDB_ATOM_NODE const* atom) {
  std::uint64_t const width = uint_parameter(store, atom, CGA_UINT_DATA_WIDTH);
  unsigned const address_width = uint_parameter(store, atom, CGA_UINT_ADDRESS_WIDTH);
  if (width == 0) return 0;
  // The first test also keeps the shift defined, since shifting a 64-bit value by 64 or more is
  // not. Width 8 with address width 10 gives 8192.
  if (address_width >= 64 || width > (SATURATED >> address_width)) return SATURATED;
  return width << address_width;
}

int bits_per_block(DEV_BASIC_INFO const& basic_info) {
  DEV_ELEMENT_DESC const* const block = basic_info.get_element_by_enum(DEV_ELEMENT_MEDIUM_EAB);
  if (!block || !block->is_valid_int_enum(DEV_ELEMENT_INT_BITS_PER_BLOCK)) return 0;
  return block->get_int_data(DEV_ELEMENT_INT_BITS_PER_BLOCK);
}

}  // namespace

int ruvex_wrapper_sys_get_meab_estimate(DEV_BASIC_INFO const* basic_info, CDB_ATOM_NETLIST const* netlist,
                                        std::string const& /*revision*/) {
  CGA_INTERFACE const* const store = cga_current_interface();
  if (!basic_info || !netlist || !store) return 0;
  int const block_bits = bits_per_block(*basic_info);
  if (block_bits <= 0) return 0;
  std::uint64_t bits = 0;
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->is_ram() && !atom->is_lutram()) bits = saturating_add(bits, ram_bits(*store, atom));
  // Rounds up by the remainder, because adding block_bits - 1 first could wrap a saturated sum.
  // With 100 bits and blocks of 40, 2 + 1 = 3.
  std::uint64_t const blocks = bits / block_bits + (bits % block_bits != 0);
  return blocks > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(blocks);
}
