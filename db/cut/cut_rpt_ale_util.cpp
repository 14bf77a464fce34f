/*
 * Turns an atom's place into an ALM key and a fragment position, and sorts its LUT into a size
 * class for fragment counting. The constructor reads the die and the fragment and LAB figures
 * once, from the device current at that moment, and the const lookups afterwards work from those
 * stored figures. One route to an ALM id asks the die for the atom's site, the other takes a
 * recorded location, and both end in alm_id_of. The position they return can be passed on to the
 * prepare_inputs overloads, which differ in how much has already been read about the atom.
 */
#include "cut_rpt_ale_util.h"

#include "cdb/cdb_atom_netlist.h"
#include "cut_lcell_util_sys.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dmgr/dmgr_utility.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression is there for its call, which runs while the statics are initialized; the
// stored 0 carries no meaning.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr std::int32_t k_default_sub_location_coordinate = DEV_LOCATION_Z;
// Zero fragments per ALM doubles as the mark for an unknown layout: the id lookups test for less
// than 1 before they divide.
constexpr CUT_RPT_ALE_UTIL::ALE_ARCH_INFO k_no_arch{0, 0, 0, 0};
// In field order: 4 fragments an ALM, 2 a half, 10 ALMs a LAB and so 10 * 2 = 20 half ALMs.
constexpr CUT_RPT_ALE_UTIL::ALE_ARCH_INFO k_default_arch{4, 2, 10, 20};
constexpr unsigned k_unplaced_location = 0xFFFFFFFFu;

// A coordinate item that names no coordinate of a location keeps the default, so that no
// lookup reads beyond a location's coordinates.
std::int32_t coordinate_or_default(int coordinate) {
  return coordinate >= 0 && coordinate < DEV_LOCATION_MAX ? coordinate : k_default_sub_location_coordinate;
}

bool is_unplaced(CDB_ATOM_NODE const* atom) {
  // The cast lets an index of -1 match the all-ones marker.
  return static_cast<unsigned>(atom->get_location_index()) == k_unplaced_location;
}

ENUM_LUT_TYPES arithmetic_lut_type(unsigned inputs) {
  if (inputs <= 3) return LUT_TYPE_ARITH_UP_TO_3_INPUT;
  if (inputs == 4) return LUT_TYPE_ARITH_4_INPUT;
  if (inputs == 5) return LUT_TYPE_ARITH_5_INPUT;
  KINTERNAL_ERROR("Arithmetic LUT has more than 5 inputs");
}

// Each test relies on the ones above it, so only 7 and 8 reach the shared last class. Unlike
// arithmetic mode, 6 inputs and more are legal here.
ENUM_LUT_TYPES normal_lut_type(unsigned inputs) {
  if (inputs <= 3) return LUT_TYPE_UP_TO_3_INPUT;
  if (inputs == 4) return LUT_TYPE_4_INPUT;
  if (inputs == 5) return LUT_TYPE_5_INPUT;
  if (inputs == 6) return LUT_TYPE_6_INPUT;
  if (inputs <= 8) return LUT_TYPE_7_8_INPUT;
  KINTERNAL_ERROR("LUT has more than 8 inputs");
}

// A wire LUT the router may take, or a virtual pin, takes no fragment of its own.
ENUM_LUT_TYPES lut_type_for_counting(CUT_LCELL_READING const& cell, bool is_routing_wire) {
  CDB_ATOM_NODE const* atom = cell.get_atom();
  if (!cell.is_lcell_comb()) return LUT_TYPE_NOT_A_LUT;
  // Callers must leave such LUTs out before counting. Other atoms have already returned, so
  // neither the flag nor the virtual pin bit matters for a register.
  if (is_routing_wire || atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO))
    KINTERNAL_ERROR(
        "(!CUT_RPT_UTILITY::atom_is_a_wire_lut(atom) || atom->is_user_lcell() || atom->is_user_inserted()) && "
        "!(atom->bit_is_legal(CDB_ATOM_BITS_VIRTUAL_IO) && atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO))");
  unsigned const inputs = CUT_LCELL_UTIL::get_num_lut_inputs(cell);
  // The mode picks the scale: 4 inputs give LUT_TYPE_ARITH_4_INPUT in arithmetic mode and
  // LUT_TYPE_4_INPUT otherwise.
  return CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(cell) ? arithmetic_lut_type(inputs) : normal_lut_type(inputs);
}
}  // namespace

CUT_RPT_ALE_UTIL::CUT_RPT_ALE_UTIL(bool use_defaults)
    : m_sub_location_coordinate(k_default_sub_location_coordinate),
      m_ale_arch_info(use_defaults ? k_default_arch : k_no_arch),
      m_die_info(nullptr) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  // The die stays null here, so no atom has an ALM id by its site, while recorded locations still
  // work with the default figures.
  if (!device) return;
  DEV_BASIC_INFO const* basic_info = device->get_basic_info();
  KASSERT(basic_info != NULL);
  m_die_info = device->get_die_info();
  if (basic_info->is_valid_int_enum(DEV_BASIC_INT_SUB_LOCATION_COORDINATE))
    m_sub_location_coordinate = coordinate_or_default(basic_info->get_int_data(DEV_BASIC_INT_SUB_LOCATION_COORDINATE));
  if (basic_info->is_valid_int_enum(DEV_BASIC_INT_FRAGMENTS_PER_ALM)) {
    m_ale_arch_info.fragments_per_ale =
        static_cast<std::int16_t>(basic_info->get_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM));
    KASSERT(m_ale_arch_info.fragments_per_ale == 2 || m_ale_arch_info.fragments_per_ale == 4 ||
            m_ale_arch_info.fragments_per_ale == 6);
    // With 2 fragments the half is as large as the whole ALM, which is why such an ALM counts as
    // one half below.
    m_ale_arch_info.fragments_per_half_ale = m_ale_arch_info.fragments_per_ale == 6 ? 3 : 2;
  }
  if (basic_info->is_valid_int_enum(DEV_BASIC_INT_ALMS_PER_LAB))
    m_ale_arch_info.ales_per_lab = basic_info->get_int_data(DEV_BASIC_INT_ALMS_PER_LAB);
  // Derived last, once both figures are final: 10 ALMs make 20 halves with 4 or 6 fragments, but
  // 10 with 2.
  m_ale_arch_info.half_ales_per_lab = m_ale_arch_info.ales_per_lab * (m_ale_arch_info.fragments_per_ale == 2 ? 1 : 2);
}

bool CUT_RPT_ALE_UTIL::does_atom_have_alm_id_and_alm_sublocation(CDB_ATOM_NODE const* atom) const {
  return m_die_info && !is_unplaced(atom);
}

// Fragments are numbered through the whole LAB, so the division finds the ALM: position 13 with 6
// fragments lies in ALM 2. Callers must have ruled out a fragment count below 1.
long long CUT_RPT_ALE_UTIL::alm_id_of(unsigned long long x, int y, int sub_location) const {
  int const alm_index = sub_location / m_ale_arch_info.fragments_per_ale;
  return static_cast<long long>(CUT_RPT_UTILITY::cut_create_key_int_from_location(x, y, alm_index));
}

// Without fragments per ALM no ALM index can be made: such a device has no ALM ids,
// rather than a division by zero.
bool CUT_RPT_ALE_UTIL::get_atom_alm_id_and_alm_sublocation(CDB_ATOM_NODE const* atom, long long& alm_id,
                                                           int& sub_location) const {
  KASSERT(atom != NULL);
  if (!does_atom_have_alm_id_and_alm_sublocation(atom) || m_ale_arch_info.fragments_per_ale < 1) return false;
  auto const element = static_cast<DEV_ELEMENT_ENUM>(atom->get_location_element());
  DEV_LOCATION const site = m_die_info->get_site_location(element, static_cast<unsigned>(atom->get_location_index()));
  if (!site.is_valid()) return false;  // a place the die does not have
  sub_location = static_cast<int>(site[static_cast<DEV_LOCATION_ENUM>(m_sub_location_coordinate)]);
  alm_id = alm_id_of(site[DEV_LOCATION_X], static_cast<int>(site[DEV_LOCATION_Y]), sub_location);
  return true;
}

bool CUT_RPT_ALE_UTIL::get_atom_alm_id_and_alm_sublocation_from_atom_locations(
    CDB_ATOM_NODE const* atom, CUT_RPT_ATOM_LOCATIONS const& locations, long long& alm_id, int& sub_location) const {
  if (m_ale_arch_info.fragments_per_ale < 1) return false;
  // Valid is preset because the lookup fills in only the id and the position; with false, the
  // final call would reject every atom found.
  CUT_RPT_ATOM_LOCATION at{0, 0, true};
  if (!locations.get_location_of_atom_for_reporting(atom, at.cluster_id, at.sub_location)) return false;
  return get_alm_id_and_alm_sublocation_from_location(at, alm_id, sub_location);
}

bool CUT_RPT_ALE_UTIL::get_alm_id_and_alm_sublocation_from_location(CUT_RPT_ATOM_LOCATION const& location,
                                                                    long long& alm_id, int& sub_location) const {
  if (m_ale_arch_info.fragments_per_ale < 1 || !location.valid) return false;
  sub_location = location.sub_location;
  // The cluster id takes the place of x, and y is fixed at 0. Ids made here are comparable with
  // each other, not with ids made from site coordinates.
  alm_id = alm_id_of(location.cluster_id, 0, location.sub_location);
  return true;
}

ENUM_ALM_FRAGMENT_TYPES CUT_RPT_ALE_UTIL::get_frag_type_from_location(int const& sub_location) const {
  int const frags_per_ale = m_ale_arch_info.fragments_per_ale;
  int const sublocation = sub_location;
  // Layouts of 2 fragments are refused here, although the id lookups accept them.
  KASSERT(frags_per_ale == 4 || frags_per_ale == 6);
  KASSERT(sublocation >=0);
  // The enum numbers the six positions in order, so the remainder is the type: 15 gives 3,
  // ALM_FRAGMENT_B_LUT.
  if (frags_per_ale == 6) return static_cast<ENUM_ALM_FRAGMENT_TYPES>(sublocation % 6);
  // An ALM of four has no second register in a half, so the remainder needs a table: 7 gives 3,
  // which is ALM_FRAGMENT_B_FF1 here and would be ALM_FRAGMENT_B_LUT by a plain cast.
  static constexpr ENUM_ALM_FRAGMENT_TYPES k_of_four[] = {ALM_FRAGMENT_A_LUT, ALM_FRAGMENT_A_FF1, ALM_FRAGMENT_B_LUT,
                                                          ALM_FRAGMENT_B_FF1};
  return k_of_four[sublocation % 4];
}

void CUT_RPT_ALE_UTIL::prepare_inputs_for_alm_fragment_counting(CDB_ATOM_NODE const* atom, int const& sub_location,
                                                                ENUM_ALM_FRAGMENT_TYPES& frag_type,
                                                                ENUM_LUT_TYPES& lut_type) const {
  frag_type = get_frag_type_from_location(sub_location);
  KASSERT(atom!=NULL);
  CUT_LCELL_READING cell(atom);
  // Passing false keeps inverters from counting as wires. A wire LUT that is the user's own or was
  // inserted for the user still counts as a LUT.
  bool const is_routing_wire = cell.is_lcell_comb() && CUT_RPT_UTILITY::atom_is_a_wire_lut(cell, false) &&
                               !atom->is_user_lcell() && !atom->is_user_inserted();
  lut_type = lut_type_for_counting(cell, is_routing_wire);
}

void CUT_RPT_ALE_UTIL::prepare_inputs_for_alm_fragment_counting(CDB_ATOM_NODE const* atom, int const& sub_location,
                                                                bool is_routing_wire,
                                                                ENUM_ALM_FRAGMENT_TYPES& frag_type,
                                                                ENUM_LUT_TYPES& lut_type) const {
  frag_type = get_frag_type_from_location(sub_location);
  KASSERT(atom!=NULL);
  lut_type = lut_type_for_counting(CUT_LCELL_READING(atom), is_routing_wire);
}

// Takes no atom to check for null: the reading must already have been made of a real one.
void CUT_RPT_ALE_UTIL::prepare_inputs_for_alm_fragment_counting(CUT_LCELL_READING const& cell,
                                                                int const& sub_location, bool is_routing_wire,
                                                                ENUM_ALM_FRAGMENT_TYPES& frag_type,
                                                                ENUM_LUT_TYPES& lut_type) const {
  frag_type = get_frag_type_from_location(sub_location);
  lut_type = lut_type_for_counting(cell, is_routing_wire);
}
