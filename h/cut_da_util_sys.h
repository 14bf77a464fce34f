#pragma once
// Shared agreements of the back end's tools: the netlist traits they exchange, and
// the packed router delay info.
#include <vector>

#include <boost/optional.hpp>

#include "cut_export_sys.h"
#include "dcl/dcl_trait_name.h"
#include "dtrait/dtrait_table.h"
#include "ktl_hash_lite_sys.h"

class CDB_ATOM_NODE;
class CDB_SGATE_NODE;
class HDB_INSTANCE_NAME;

// The netlist traits of the back end. Each has its name record, its definition in
// the process's trait table (made on first use) and a lookup that makes nothing.
class CUT_EXPORT CUT_DA_UTIL {
 public:
  // Criticality per atom input (float).
  static DCL_TRAIT_NAME get_spar_criticality_trait_name();
  static DTRAIT::DETAIL::DEFINITION get_spar_criticality_trait_def();
  static boost::optional<DTRAIT::DETAIL::DEFINITION> get_spar_criticality_trait_def_if_exists();
  // Effective slack per atom input (int).
  static DCL_TRAIT_NAME get_place_effective_net_slacks_trait_name();
  static DTRAIT::DETAIL::DEFINITION get_place_effective_net_slacks_trait_def();
  static boost::optional<DTRAIT::DETAIL::DEFINITION> get_place_effective_net_slacks_trait_def_if_exists();
  // Don't-touch mark per atom (bool).
  static DCL_TRAIT_NAME get_rtm_dont_touch_trait_name();
  static DTRAIT::DETAIL::DEFINITION get_rtm_dont_touch_trait_def();
  static boost::optional<DTRAIT::DETAIL::DEFINITION> get_rtm_dont_touch_trait_def_if_exists();
  // Route delay record per atom input (bytes: the packed delay info of CUT_DA_ROUTER_UTIL).
  static DCL_TRAIT_NAME get_route_delay_trait_name();
  static DTRAIT::DETAIL::DEFINITION get_route_delay_trait_def();
  static boost::optional<DTRAIT::DETAIL::DEFINITION> get_route_delay_trait_def_if_exists();
  // Routing heap operation per atom output (int).
  static DCL_TRAIT_NAME get_route_heap_op_trait_name();
  static DTRAIT::DETAIL::DEFINITION get_route_heap_op_trait_def();
  static boost::optional<DTRAIT::DETAIL::DEFINITION> get_route_heap_op_trait_def_if_exists();
  // Deepest LUT chain through the atom (float), which the entity tables report.
  static DCL_TRAIT_NAME get_max_lut_depth_trait_name();
  static DTRAIT::DETAIL::DEFINITION get_max_lut_depth_trait_def();
  static boost::optional<DTRAIT::DETAIL::DEFINITION> get_max_lut_depth_trait_def_if_exists();

  // The user's ignore-power-up setting on the instance; false for a null name or none set.
  static bool has_ignore_power_up_assignment(HDB_INSTANCE_NAME const* name);
  // On the gate's or atom's name, else on the name of its output when that is another name.
  static bool has_ignore_power_up_assignment(CDB_SGATE_NODE const* gate);
  static bool has_ignore_power_up_assignment(CDB_ATOM_NODE const* atom);
};

// Whether instances belong to the vendor's own IP, answered once per instance.
class CUT_EXPORT CUT_DA_IP_UTIL {
 public:
  // The instance or one of its ancestors.
  bool is_tarnex_ip_name(HDB_INSTANCE_NAME const* name, bool verbose);
  // The instance alone; `verbose` writes its IP record the first time it is asked.
  bool is_tarnex_ip_name_helper(HDB_INSTANCE_NAME const* name, bool verbose);

 private:
  KTL_HASH_LITE<HDB_INSTANCE_NAME const*, bool> m_answers;
};

// Router delay info packed into a caller's 16-byte buffer: eight signed 16-bit slots,
// slot k at byte offset 2k in the machine's byte order, written in pairs by three
// phases of routing.
class CUT_EXPORT CUT_DA_ROUTER_UTIL {
 public:
  enum DELAY_INFO_TYPE : int {
    FIRST_ITERATION_FIRST = 0,
    FIRST_ITERATION_SECOND,
    SLACK_ALLOCATION_FIRST,
    SLACK_ALLOCATION_SECOND,
    FINAL_ITERATION_THIRD,
    FINAL_ITERATION_FOURTH,
    FINAL_ITERATION_FIRST,
    FINAL_ITERATION_SECOND,
    DELAY_INFO_COUNT
  };
  static constexpr int BUFFER_SIZE = 2 * DELAY_INFO_COUNT;

  // Saturates at the short's range and truncates toward zero; NaN gives 0.
  static short safe_cast_to_short(float value);
  // A slot outside the eight is an internal error.
  static void set(DELAY_INFO_TYPE slot, short value, unsigned char* buffer);
  static short get(DELAY_INFO_TYPE slot, unsigned char const* buffer);
  // Even slots -32768, odd slots 32767.
  static void initialize(unsigned char* buffer);
  static std::vector<unsigned char> initialize();
  static void first_iteration_pack(short first, short second, unsigned char* buffer);
  static void slack_allocation_pack(short first, short second, unsigned char* buffer);
  // The third and fourth values go before the first and second.
  static void final_iteration_pack(short first, short second, short third, short fourth, unsigned char* buffer);
  // One debug line: "Unpacking " and each slot's value followed by two blanks.
  static void dump(unsigned char const* buffer);
};
