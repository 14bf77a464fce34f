/*
 * Answers back-end questions about the netlist and packs short values for the router. Six constant
 * trait descriptors stand behind the trait accessors, which give a name, a definition made on
 * demand, or a definition only if present. The power-up queries read a setting from an instance
 * name and, for a node, fall back to the name of its output. The IP queries climb the instance
 * hierarchy and remember one answer per name in m_answers. The router helpers keep shorts in a
 * byte buffer, which needs initialize before slots that no pack call has written are read.
 */
#include "cut_da_util_sys.h"

#include <cmath>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb/cdb_sgate.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_ip.h"
#include "ktl_ctti_sys.h"
#include "mem/mem_initializer.h"
#include "mem/mem_safe_copy.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call during static initialization and then yields a plain 0. It
// stands after l_mem_initializer because objects of one source file are initialized in the order
// of their definition.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The netlist traits of the back end: each attaches to objects of OBJECT with values
// of TYPE.
int const k_trait_category = 7;

// OBJECT and TYPE are fixed at compile time, so a descriptor cannot be used to create its trait
// for another kind of object or value. The stored strings are literals, which keeps the raw
// pointers valid for the whole run.
template <class OBJECT, DTRAIT::TYPE_ENUM TYPE>
struct NETLIST_TRAIT {
  char const* name;
  char const* group;

  DCL_TRAIT_NAME trait_name() const { return DCL_TRAIT_NAME(name, group, k_trait_category); }
  // Asking for the definition registers the trait in the global table if it is not there yet;
  // first picks the definition out of the returned pair. Code that must not create the trait uses
  // definition_if_exists.
  DTRAIT::DETAIL::DEFINITION definition() const {
    return DTRAIT::GLOBAL_TRAIT_TABLE_ACCESSOR::get()
        .find_or_create_definition_impl<TYPE>(KTL::CTTI::type_id<OBJECT>(), trait_name(),
                                              DTRAIT::DEFINITION_ATTRIBUTES())
        .first;
  }
  // The lookup goes by object type and trait name alone; TYPE plays no part in it.
  boost::optional<DTRAIT::DETAIL::DEFINITION> definition_if_exists() const {
    return DTRAIT::GLOBAL_TRAIT_TABLE_ACCESSOR::get().find_definition_impl(KTL::CTTI::type_id<OBJECT>(),
                                                                          trait_name());
  }
};

NETLIST_TRAIT<CDB_ATOM_ITERM, DTRAIT::TYPE_FLOAT> const k_spar_criticality{"criticality", "spar"};
NETLIST_TRAIT<CDB_ATOM_ITERM, DTRAIT::TYPE_INT> const k_place_effective_slack{"effective_slack", "place"};
NETLIST_TRAIT<CDB_ATOM_NODE, DTRAIT::TYPE_BOOL> const k_rtm_dont_touch{"dont_touch", "rtm"};
NETLIST_TRAIT<CDB_ATOM_ITERM, DTRAIT::TYPE_BYTES> const k_route_delay{"delay_info", "route"};
NETLIST_TRAIT<CDB_ATOM_OTERM, DTRAIT::TYPE_INT> const k_route_heap_op{"heap_op", "route"};
NETLIST_TRAIT<CDB_ATOM_NODE, DTRAIT::TYPE_FLOAT> const k_max_lut_depth{"max_lut_depth", "synth"};

}  // namespace

// The accessors below repeat one pattern per trait: the name touches no table, the _def form may
// create the definition, and the _if_exists form only searches.
DCL_TRAIT_NAME CUT_DA_UTIL::get_spar_criticality_trait_name() { return k_spar_criticality.trait_name(); }
DTRAIT::DETAIL::DEFINITION CUT_DA_UTIL::get_spar_criticality_trait_def() { return k_spar_criticality.definition(); }
boost::optional<DTRAIT::DETAIL::DEFINITION> CUT_DA_UTIL::get_spar_criticality_trait_def_if_exists() {
  return k_spar_criticality.definition_if_exists();
}

DCL_TRAIT_NAME CUT_DA_UTIL::get_place_effective_net_slacks_trait_name() {
  return k_place_effective_slack.trait_name();
}
DTRAIT::DETAIL::DEFINITION CUT_DA_UTIL::get_place_effective_net_slacks_trait_def() {
  return k_place_effective_slack.definition();
}
boost::optional<DTRAIT::DETAIL::DEFINITION> CUT_DA_UTIL::get_place_effective_net_slacks_trait_def_if_exists() {
  return k_place_effective_slack.definition_if_exists();
}

DCL_TRAIT_NAME CUT_DA_UTIL::get_rtm_dont_touch_trait_name() { return k_rtm_dont_touch.trait_name(); }
DTRAIT::DETAIL::DEFINITION CUT_DA_UTIL::get_rtm_dont_touch_trait_def() { return k_rtm_dont_touch.definition(); }
boost::optional<DTRAIT::DETAIL::DEFINITION> CUT_DA_UTIL::get_rtm_dont_touch_trait_def_if_exists() {
  return k_rtm_dont_touch.definition_if_exists();
}

DCL_TRAIT_NAME CUT_DA_UTIL::get_route_delay_trait_name() { return k_route_delay.trait_name(); }
DTRAIT::DETAIL::DEFINITION CUT_DA_UTIL::get_route_delay_trait_def() { return k_route_delay.definition(); }
boost::optional<DTRAIT::DETAIL::DEFINITION> CUT_DA_UTIL::get_route_delay_trait_def_if_exists() {
  return k_route_delay.definition_if_exists();
}

DCL_TRAIT_NAME CUT_DA_UTIL::get_route_heap_op_trait_name() { return k_route_heap_op.trait_name(); }
DTRAIT::DETAIL::DEFINITION CUT_DA_UTIL::get_route_heap_op_trait_def() { return k_route_heap_op.definition(); }
boost::optional<DTRAIT::DETAIL::DEFINITION> CUT_DA_UTIL::get_route_heap_op_trait_def_if_exists() {
  return k_route_heap_op.definition_if_exists();
}

DCL_TRAIT_NAME CUT_DA_UTIL::get_max_lut_depth_trait_name() { return k_max_lut_depth.trait_name(); }
DTRAIT::DETAIL::DEFINITION CUT_DA_UTIL::get_max_lut_depth_trait_def() { return k_max_lut_depth.definition(); }
boost::optional<DTRAIT::DETAIL::DEFINITION> CUT_DA_UTIL::get_max_lut_depth_trait_def_if_exists() {
  return k_max_lut_depth.definition_if_exists();
}

// A null name, a missing option and an option set to off all give false, so a caller cannot tell
// them apart. The node overloads rely on the null case when a node has no output or no name.
bool CUT_DA_UTIL::has_ignore_power_up_assignment(HDB_INSTANCE_NAME const* name) {
  if (!name) return false;
  auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(name, ACF_VARIABLE_IGNORE_POWER_UP, true);
  return option && option->get_value();
}

namespace {
// The atom's output: its first output term, null for none.
CDB_ATOM_OTERM const* output_of(CDB_ATOM_NODE const* atom) {
  // Slots can be empty, so the scan goes on to the first one that holds a term instead of taking
  // slot 0.
  for (unsigned slot = 0; slot < atom->get_num_oterm_slots(); ++slot)
    if (CDB_ATOM_OTERM const* oterm = atom->get_oterm_slot(slot)) return oterm;
  return nullptr;
}

// This overload lets node_has_ignore_power_up serve gates and atoms with the same body.
CDB_SGATE_OTERM const* output_of(CDB_SGATE_NODE const* gate) { return gate->get_oterm(); }

// The setting on the node's name, else on the name of its output when that is another name.
template <class NODE>
bool node_has_ignore_power_up(NODE const* node) {
  HDB_INSTANCE_NAME const* name = node->get_instance_name();
  if (CUT_DA_UTIL::has_ignore_power_up_assignment(name)) return true;
  auto const* output = output_of(node);
  HDB_INSTANCE_NAME const* output_name = output ? output->get_instance_name() : nullptr;
  // Comparing the name pointers saves a second lookup of the same name. A setting that is off on
  // the node does not block the output: off on the node and on at a differently named output gives
  // true.
  return output_name != name && CUT_DA_UTIL::has_ignore_power_up_assignment(output_name);
}
}  // namespace

bool CUT_DA_UTIL::has_ignore_power_up_assignment(CDB_SGATE_NODE const* gate) {
  KASSERT(gate);
  return node_has_ignore_power_up(gate);
}

bool CUT_DA_UTIL::has_ignore_power_up_assignment(CDB_ATOM_NODE const* atom) {
  KASSERT(atom);
  return node_has_ignore_power_up(atom);
}

namespace {
char const* const k_vendor_authors[] = {"Tarnex Corporation", "Tarnex FPGA"};

void write_ip_record(HDB_INSTANCE_NAME const* name, HDB_IP_BASIC_INFO const& info) {
  msg_vdebug_impl(2, "IP DETECTED: %s:", name->get_short_hpath(HDB_HPATH_FORMAT_FULL).c_str());
  msg_vdebug_impl(2, "   Component Name = %s", info.m_component_name.c_str());
  msg_vdebug_impl(2, "   Display Name = %s", info.m_display_name.c_str());
  msg_vdebug_impl(2, "   Description = %s", info.m_description.c_str());
  msg_vdebug_impl(2, "   Author = %s", info.m_author.c_str());
  msg_vdebug_impl(2, "   Group = %s", info.m_group.c_str());
  msg_vdebug_impl(2, "   Entity Name = %s", info.m_entity_name.c_str());
}

// The author must match one of the listed strings exactly, case and spacing included. A record
// with an empty component name is refused even when its author matches.
bool is_vendor_ip(HDB_IP_BASIC_INFO const& info) {
  if (!info.has_ip_info() || info.m_component_name.empty()) return false;
  for (char const* author : k_vendor_authors)
    if (info.m_author == author) return true;
  return false;
}
}  // namespace

// Climbs from the name itself towards the root and stops at the first match, so an instance nested
// inside a vendor IP counts too. For top|ip|sub, with the IP at ip, sub answers false, ip answers
// true and top is not looked at.
bool CUT_DA_IP_UTIL::is_tarnex_ip_name(HDB_INSTANCE_NAME const* name, bool verbose) {
  for (; name; name = name->get_parent())
    if (is_tarnex_ip_name_helper(name, verbose)) return true;
  return false;
}

// Judges this one name without its parents, and the cache holds that narrower answer, not the
// result of the climb.
bool CUT_DA_IP_UTIL::is_tarnex_ip_name_helper(HDB_INSTANCE_NAME const* name, bool verbose) {
  if (!name) return false;
  // The cache is consulted before the IP record is read, so a verbose call writes the record only
  // when the name has no stored answer yet.
  if (auto const cached = m_answers.find(name); cached != m_answers.end()) return cached->second;
  HDB_IP_BASIC_INFO const& info = HDB_IP::get_basic_ip_info(name, true);
  if (verbose) write_ip_record(name, info);
  bool const answer = is_vendor_ip(info);
  m_answers.insert(name, answer);
  return answer;
}

namespace {
short const k_even_slot_initial = -32768;
short const k_odd_slot_initial = 32767;
}  // namespace

short CUT_DA_ROUTER_UTIL::safe_cast_to_short(float value) {
  // NaN has to be caught first: both range tests below are false for it, and converting it to
  // short is undefined. The limits keep the final cast in range, where it drops the fraction:
  // 40000.0 gives 32767 and -1.7 gives -1.
  if (std::isnan(value)) return 0;
  if (value >= 32767.0f) return 32767;
  if (value <= -32768.0f) return -32768;
  return static_cast<short>(value);
}

// A slot starts at byte 2 * slot, so slot 3 takes bytes 6 and 7. Copying bytes avoids any
// alignment demand on the buffer, and the value is stored in the byte order of the host; get must
// mirror this layout.
void CUT_DA_ROUTER_UTIL::set(DELAY_INFO_TYPE slot, short value, unsigned char* buffer) {
  KASSERT(slot >= 0 && slot < DELAY_INFO_COUNT);
  memcpy_s(buffer + 2 * slot, sizeof(short), &value, sizeof(short));
}

short CUT_DA_ROUTER_UTIL::get(DELAY_INFO_TYPE slot, unsigned char const* buffer) {
  KASSERT(slot >= 0 && slot < DELAY_INFO_COUNT);
  short value = 0;
  memcpy_s(&value, sizeof(short), buffer + 2 * slot, sizeof(short));
  return value;
}

// The starting value depends on the parity of the slot number, so renumbering DELAY_INFO_TYPE can
// swap the lowest and the highest short between slots.
void CUT_DA_ROUTER_UTIL::initialize(unsigned char* buffer) {
  for (int slot = 0; slot < DELAY_INFO_COUNT; ++slot)
    set(DELAY_INFO_TYPE(slot), slot % 2 == 0 ? k_even_slot_initial : k_odd_slot_initial, buffer);
}

std::vector<unsigned char> CUT_DA_ROUTER_UTIL::initialize() {
  // BUFFER_SIZE must cover 2 * DELAY_INFO_COUNT bytes, since the call below writes that many.
  std::vector<unsigned char> buffer(BUFFER_SIZE);
  initialize(buffer.data());
  return buffer;
}

// The pack functions overwrite their own slots and leave the rest of the buffer as it was, so the
// results of several routing stages can share one buffer.
void CUT_DA_ROUTER_UTIL::first_iteration_pack(short first, short second, unsigned char* buffer) {
  set(FIRST_ITERATION_FIRST, first, buffer);
  set(FIRST_ITERATION_SECOND, second, buffer);
}

void CUT_DA_ROUTER_UTIL::slack_allocation_pack(short first, short second, unsigned char* buffer) {
  set(SLACK_ALLOCATION_FIRST, first, buffer);
  set(SLACK_ALLOCATION_SECOND, second, buffer);
}

void CUT_DA_ROUTER_UTIL::final_iteration_pack(short first, short second, short third, short fourth,
                                              unsigned char* buffer) {
  set(FINAL_ITERATION_THIRD, third, buffer);
  set(FINAL_ITERATION_FOURTH, fourth, buffer);
  set(FINAL_ITERATION_FIRST, first, buffer);
  set(FINAL_ITERATION_SECOND, second, buffer);
}

void CUT_DA_ROUTER_UTIL::dump(unsigned char const* buffer) {
  // Leaving early spares the work of building the string when nothing would be printed.
  if (!msg_vdebug_is_enabled(2)) return;
  std::string values;
  for (int slot = 0; slot < DELAY_INFO_COUNT; ++slot) values += std::to_string(get(DELAY_INFO_TYPE(slot), buffer)) + "  ";
  msg_vdebug_impl(2, "Unpacking %s", values.c_str());
}
