#pragma once
// CUT_RPT_ALE_UTIL: the ALM (ALE) architecture of the current device, and where in an
// ALM an atom sits: its ALM id, its fragment position and, for a LUT, the kind of LUT.
// An ALM id is a location key of the ALM: from the device, its LAB's x and y and the
// ALM's index in the LAB; from a locations store, the atom's cluster id and the index.
// Every failure is an internal error.
#include <cstdint>

class CDB_ATOM_NODE;
class CUT_LCELL_READING;
class CUT_RPT_ATOM_LOCATIONS;
struct CUT_RPT_ATOM_LOCATION;
class DYGR_DIE_INFO;

// A fragment's position in an ALM: 0 to 2 form half a, 3 to 5 half b.
enum ENUM_ALM_FRAGMENT_TYPES : int {
  ALM_FRAGMENT_A_LUT = 0,
  ALM_FRAGMENT_A_FF1 = 1,
  ALM_FRAGMENT_A_FF2 = 2,
  ALM_FRAGMENT_B_LUT = 3,
  ALM_FRAGMENT_B_FF1 = 4,
  ALM_FRAGMENT_B_FF2 = 5,
};

// The kind of LUT a fragment holds, by mode and data inputs.
enum ENUM_LUT_TYPES : int {
  LUT_TYPE_7_8_INPUT = 0,
  LUT_TYPE_6_INPUT = 1,
  LUT_TYPE_5_INPUT = 2,
  LUT_TYPE_ARITH_5_INPUT = 3,
  LUT_TYPE_4_INPUT = 4,
  LUT_TYPE_ARITH_4_INPUT = 5,
  LUT_TYPE_UP_TO_3_INPUT = 6,
  LUT_TYPE_ARITH_UP_TO_3_INPUT = 7,
  LUT_TYPE_NOT_A_LUT = 8,
};

class CUT_RPT_ALE_UTIL {
 public:
  struct ALE_ARCH_INFO {
    std::int16_t fragments_per_ale;       // 2, 4 or 6
    std::int16_t fragments_per_half_ale;  // 2, or 3 with 6 fragments
    std::int32_t ales_per_lab;
    std::int32_t half_ales_per_lab;
  };

  // The current device's architecture; with use_defaults, 4 fragments, 2 a half and 10
  // ALMs a LAB where the device says nothing (or there is no device).
  explicit CUT_RPT_ALE_UTIL(bool use_defaults);

  ALE_ARCH_INFO get_ale_size(bool) const { return m_ale_arch_info; }

  // The atom is placed on a device whose die is known.
  bool does_atom_have_alm_id_and_alm_sublocation(CDB_ATOM_NODE const* atom) const;
  // False, leaving the outputs alone, for an atom without a place (or without a known
  // fragment count).
  bool get_atom_alm_id_and_alm_sublocation(CDB_ATOM_NODE const* atom, long long& alm_id, int& sub_location) const;
  bool get_atom_alm_id_and_alm_sublocation_from_atom_locations(CDB_ATOM_NODE const* atom,
                                                               CUT_RPT_ATOM_LOCATIONS const& locations,
                                                               long long& alm_id, int& sub_location) const;
  // The same from an atom's location as a store records it: false for an invalid one.
  bool get_alm_id_and_alm_sublocation_from_location(CUT_RPT_ATOM_LOCATION const& location, long long& alm_id,
                                                    int& sub_location) const;

  ENUM_ALM_FRAGMENT_TYPES get_frag_type_from_location(int const& sub_location) const;
  void prepare_inputs_for_alm_fragment_counting(CDB_ATOM_NODE const* atom, int const& sub_location,
                                                ENUM_ALM_FRAGMENT_TYPES& frag_type, ENUM_LUT_TYPES& lut_type) const;
  // The same with the wire-LUT test already made: is_routing_wire is true for a wire LUT
  // (without inverters) that is neither the user's cell nor inserted for the user.
  void prepare_inputs_for_alm_fragment_counting(CDB_ATOM_NODE const* atom, int const& sub_location,
                                                bool is_routing_wire, ENUM_ALM_FRAGMENT_TYPES& frag_type,
                                                ENUM_LUT_TYPES& lut_type) const;
  // The same of the atom a reading was made of (CUT_LCELL_READING): its terms are read
  // no more.
  void prepare_inputs_for_alm_fragment_counting(CUT_LCELL_READING const& cell, int const& sub_location,
                                                bool is_routing_wire, ENUM_ALM_FRAGMENT_TYPES& frag_type,
                                                ENUM_LUT_TYPES& lut_type) const;

 private:
  std::int32_t m_sub_location_coordinate;
  ALE_ARCH_INFO m_ale_arch_info;
  DYGR_DIE_INFO const* m_die_info;

  long long alm_id_of(unsigned long long x, int y, int sub_location) const;
};
