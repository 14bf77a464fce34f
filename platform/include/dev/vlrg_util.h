#pragma once
// Sites of registers marked "VLRG" (registers the fitter does not place itself) and the
// kinds of their register locations.
#include <map>
#include <memory>

#include "dev/dev_enums.h"

class DEV_DEVICE;
class DYGR_DIE_INFO;
class DYGR_PLACE_INFO;

namespace VLRG {

// The kind of a register location: what the logic block's register there may feed.
enum LAB_VLRG_TYPE : int {
  LAB_VLRG_TYPE_NONE = -1,  // outside a logic block
  LAB_VLRG_TYPE_CLEAR = 0,
  LAB_VLRG_TYPE_CLOCK_ENABLE1 = 1,
  LAB_VLRG_TYPE_GENERAL = 2,
  LAB_VLRG_TYPE_READ_ADDRESS = 3,
};

// Whether the family's core registers may be VLRG registers (its family trait
// SUPPORTS_CORE_VLRG).
bool is_core_vlrg_support_family(int family);
// Whether the family's core or periphery registers may be VLRG registers: the same
// families as is_core_vlrg_support_family.
bool is_core_or_periphery_vlrg_support_family(int family);

class UTIL {
 public:
  // Whether the location index (a site index of the die's logic array blocks) names
  // a LAB site of the die; false without place information.
  static bool is_lab_vlrg(unsigned location_index, DYGR_PLACE_INFO const* place);
  // The same for a register placed at the element's site of that index: a LAB site, or
  // a logic site (element LCELL or FF) read through its LAB's ordinal (the die's rule,
  // DYGR_DIE_INFO::get_lab_gid_of_site); false without die information.
  static bool is_lab_vlrg(DEV_ELEMENT_ENUM element, unsigned location_index, DYGR_DIE_INFO const* die);

  // The device's utility, shared by every caller while one holds it; null for no device.
  static std::shared_ptr<UTIL> obtain(DEV_DEVICE const* device);

  explicit UTIL(DEV_DEVICE const* device) : m_device(device) {}
  // The kind of the register location at the location index, read as is_lab_vlrg reads
  // it: the LAB's row on the die modulo 4 (rows 0, 4, ... clear; 1, 5, ... clock enable
  // 1; 2, 6, ... general; 3, 7, ... read address); LAB_VLRG_TYPE_NONE where
  // is_lab_vlrg answers false.
  int get_lab_vlrg_type(unsigned location_index) const;
  // The kind of the location of a register placed at the element's site of that index,
  // its LAB read as is_lab_vlrg(element, ...) reads it. The test hook's kinds hold here too.
  int get_lab_vlrg_type(DEV_ELEMENT_ENUM element, unsigned location_index) const;
  // Test hook: the location answers `type` from now on.
  void set_lab_vlrg_type(unsigned location_index, int type) { m_types_set[location_index] = type; }

 private:
  int lab_type(unsigned lab_gid) const;

  DEV_DEVICE const* m_device;
  std::map<unsigned, int> m_types_set;
};

}  // namespace VLRG
