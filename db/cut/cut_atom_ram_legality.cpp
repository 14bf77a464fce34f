// The frame of the block-RAM checks: entry, notation, posting and the shared rules.
#include "cut_atom_ram_legality.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cut_msgs.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "hut/hut_util.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"
#include "wys/wys_info.h"

// The utility is held by shared pointer, so copies of the predicate share one object. It is built
// even when special terms are admitted and it will not be asked.
CUT_ATOM_ITERM_IS_PORT_AND_CONNECTED::CUT_ATOM_ITERM_IS_PORT_AND_CONNECTED(DB_INPUT_PORT_TYPE port,
                                                                           DEV_FAMILY_ENUM family, bool admit_special)
    : m_port(port), m_admit_special(admit_special), m_util(std::make_shared<CUT_UTIL const>(family, nullptr)) {}

// A null term gives false. The utility is asked last, and only if special terms are not admitted.
bool CUT_ATOM_ITERM_IS_PORT_AND_CONNECTED::operator()(CDB_ATOM_ITERM const* term) const {
  return term && term->is_connected(false) && term->is_used_as(m_port) &&
         (m_admit_special || !m_util->is_special_iterm_for_asm(term));
}

bool CUT_ATOM_OTERM_IS_PORT_AND_CONNECTED::operator()(CDB_ATOM_OTERM const* term) const {
  return cdb_is_connected(term, CDB_TRAVERSE::FLATTEN) && term->is_used_as(m_port);
}

// Counts single terms, so the result for a bus is the number of its connected bits. The reference
// wrapper keeps the algorithm from copying the predicate and its shared pointer.
std::ptrdiff_t cut_count_ram_iterms(CDB_ATOM_NODE const* atom, CUT_ATOM_ITERM_IS_PORT_AND_CONNECTED const& is_port) {
  return std::count_if(CDB_ATOM_VALID_ITERM_ITER(atom, true), CDB_ATOM_VALID_ITERM_ITER(atom, false),
                       std::cref(is_port));
}

std::ptrdiff_t cut_count_ram_oterms(CDB_ATOM_NODE const* atom, CUT_ATOM_OTERM_IS_PORT_AND_CONNECTED const& is_port) {
  return std::count_if(CDB_ATOM_VALID_OTERM_ITER(atom, true), CDB_ATOM_VALID_OTERM_ITER(atom, false),
                       std::cref(is_port));
}

namespace {

// Both a null atom and a missing name are internal errors, so the callers use the result without
// testing it.
HDB_INSTANCE_NAME const* instance_name_of(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  if (!name) KINTERNAL_ERROR("instance_name!=0");
  return name;
}

// The device's basic flag that fitted RAM data inputs may differ from the width
// parameters; false without a device or without the flag.
bool fitted_inputs_may_differ() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return false;
  DEV_BASIC_INFO const* info = device->get_basic_info();
  // The flag's validity is asked before its value is read.
  return info && info->is_valid_bool_enum(DEV_BASIC_BOOL_RAM_FITTED_DATA_INPUTS_MAY_DIFFER) &&
         info->get_bool_data(DEV_BASIC_BOOL_RAM_FITTED_DATA_INPUTS_MAY_DIFFER);
}

// Connected and not tied to a constant.
bool is_live(CDB_ATOM_ITERM const* term) { return cdb_is_connected(term, false) && !term->is_vcc_or_gnd(); }

// Leaves a trace at debug level for a warning that the user has turned off. The buffer has room
// for the text with any 32-bit id.
void suppressed_note(unsigned id) {
  char note[48];
  std::snprintf(note, sizeof note, "message id %d suppressed", static_cast<int>(id));
  msg_vdebug_impl(2, "%s", note);
}

}  // namespace

// Members are initialized in the order the class declares them, not in the order of this list. The
// declaration must therefore keep m_iname before m_name, and m_ma and m_mb before m_mc and
// m_b_address_on_clk1. The connection counts are filled later by read_connections.
CUT_RAM_CHECK::CUT_RAM_CHECK(CUT_ATOM_LEGALITY_VISITOR_CORE& impl, CDB_ATOM_DYNAMIC* atom, CUT_RAM_FAMILY const& family)
    : m_impl(impl),
      m_atom(atom),
      m_family(family),
      m_iname(instance_name_of(atom)),
      m_name(m_iname->get_short_hpath()),
      m_ma(CUT_RAM_UTIL::get_ram_mode(atom, CDB_RAM_PORT_A)),
      m_mb(CUT_RAM_UTIL::get_ram_mode(atom, CDB_RAM_PORT_B)),
      m_mc(m_ma | m_mb),
      m_b_address_on_clk1(m_mb.test(CDB_RAM_INPUT_CLOCK1)),
      m_clk0(atom->get_input_term_by_type(DB_CLOCK0)),
      m_clk1(atom->get_input_term_by_type(DB_CLOCK1)) {}

// Special terms are not admitted, so a bit that the utility classes as special is missing from the
// count.
std::ptrdiff_t CUT_RAM_CHECK::count(DB_INPUT_PORT_TYPE port) const {
  return cut_count_ram_iterms(m_atom, CUT_ATOM_ITERM_IS_PORT_AND_CONNECTED(port, m_family.family, false));
}

// Has to succeed before the other checks run, as it fills the counts, the kind and the context
// text they use. On false an error has been posted, and neither the kind nor the context has been
// set.
bool CUT_RAM_CHECK::read_connections() {
  m_data_a = count(DB_IPORT_PORT_A_DATA_IN);
  m_data_b = count(DB_IPORT_PORT_B_DATA_IN);
  m_address_a = count(DB_IPORT_PORT_A_ADDRESS);
  m_address_b = count(DB_IPORT_PORT_B_ADDRESS);
  m_byte_enable_a = count(DB_IPORT_PORT_A_BYTE_ENABLE);
  m_byte_enable_b = count(DB_IPORT_PORT_B_BYTE_ENABLE);
  m_fitted_inputs_may_differ = fitted_inputs_may_differ();
  // The first flag of the family's list that is set in port A's mode wins, so the order of that
  // list decides when several are set. Port B's mode plays no part.
  auto const kind = std::find_if(m_family.kinds.begin(), m_family.kinds.end(),
                                 [this](CDB_RAM_FLAG_ENUM flag) { return m_ma.test(flag); });
  if (kind == m_family.kinds.end()) {
    post_error(MSG_CUT::E::CUT_ASTR_INVALID_VALUE("operation_mode", m_name));
    return false;
  }
  m_kind = *kind;
  char ctx[96];
  std::snprintf(ctx, sizeof ctx, "when RAM is in %s mode",
                ktl_get_translator<CDB_RAM_FLAG_ENUM>().get_user_string(m_kind));
  m_ctx = ctx;
  return true;
}

// Takes ownership of the message and frees it on return, so a caller must not use the pointer
// afterwards. The location is added before the message is processed.
void cut_post_ram_error(CUT_ATOM_LEGALITY_VISITOR_CORE& impl, CDB_ATOM_NODE* atom, MSG_E* error) {
  std::unique_ptr<MSG_E> const owned(error);
  impl.set_legal(false);
  cdb_add_msg_location(error, atom, false);
  impl.process_error_msg(error);
}

// Frees the message like the error path but leaves the legality flag alone. Posting goes through
// the filter for duplicates.
void cut_post_ram_warning(CUT_ATOM_LEGALITY_VISITOR_CORE& impl, CDB_ATOM_NODE* atom, MSG_W* warning) {
  std::unique_ptr<MSG_W> const owned(warning);
  cdb_add_msg_location(warning, atom, false);
  impl.post_msg_without_duplicates(warning, atom, -1);
}

void CUT_RAM_CHECK::post_error(MSG_E* error) const { cut_post_ram_error(m_impl, m_atom, error); }

void CUT_RAM_CHECK::post_warning(MSG_W* warning) const { cut_post_ram_warning(m_impl, m_atom, warning); }

// The same as the plain warning, with a test in between: if the user has disabled this id for the
// instance, only a debug note is left. The message is freed on both paths.
void CUT_RAM_CHECK::post_suppressible_warning(MSG_W* warning) const {
  std::unique_ptr<MSG_W> const owned(warning);
  cdb_add_msg_location(warning, m_atom, false);
  if (HUT_UTIL::is_message_disabled_for_iname(m_iname, warning->get_id(), warning)) {
    suppressed_note(warning->get_id());
    return;
  }
  m_impl.post_msg_without_duplicates(warning, m_atom, -1);
}

// Compares the width parameter with the connected data bits. With a width of 8 and 7 connected
// bits this is an error before the fit. After the fit it is accepted if the device has the flag
// for differing inputs. Before the fit that flag changes nothing.
void CUT_RAM_CHECK::check_data_width(CDB_RAM_PORT_ENUM port, std::ptrdiff_t connected, char const* what) const {
  bool const fitted = !is_pre_fit() && m_fitted_inputs_may_differ;
  if (!fitted && CUT_RAM_UTIL::get_data_width(m_atom, port) != connected)
    post_error(MSG_CUT::E::CUT_RAM_PORT_MISMATCH(m_name, what));
}

// Ports the operation mode leaves unused must be unconnected: whole buses, as errors,
// with the mode's context as the reason.
void CUT_RAM_CHECK::check_extra_ports(void (*single_port_b_addresses)(CUT_RAM_CHECK const&)) const {
  // Points into m_ctx, which must not change while the calls below use it.
  char const* const ctx = m_ctx.c_str();
  auto const extra_input_bus = [&](DB_INPUT_PORT_TYPE port) {
    m_impl.check_extra_bus_input_port(m_atom, ctx, port, 0, 0, false, true, false);
  };
  auto const extra_output_bus = [&](DB_OUTPUT_PORT_TYPE port) {
    m_impl.check_extra_bus_output_port(m_atom, ctx, port, 0, 0);
  };
  if (is_kind(CDB_RAM_DUAL_PORT)) extra_output_bus(DB_PORT_A_DATA_OUT);
  if (is_kind(CDB_RAM_ROM)) extra_input_bus(DB_IPORT_PORT_A_DATA_IN);
  if (!is_dual()) extra_output_bus(DB_PORT_B_DATA_OUT);
  if (!b_writes()) extra_input_bus(DB_IPORT_PORT_B_DATA_IN);
  // The rules from here on concern a port B that is not used at all, so they are left out as soon
  // as it reads or writes.
  if (is_dual() || b_writes()) return;
  // A family can pass its own rule for port B's addresses, which replaces the general one for
  // single-port RAM only. Without such a function the whole address bus must be unconnected.
  if (single_port_b_addresses && m_ma.test(CDB_RAM_SINGLE_PORT))
    single_port_b_addresses(*this);
  else
    extra_input_bus(DB_IPORT_PORT_B_ADDRESS);
  for (DB_INPUT_PORT_TYPE const port : {DB_IPORT_102, DB_IPORT_103, DB_IPORT_106})
    m_impl.check_extra_input_port(m_atom, ctx, port, 0, false, true, false, false);
  extra_input_bus(DB_IPORT_PORT_B_DATA_IN);
  extra_input_bus(DB_IPORT_PORT_B_BYTE_ENABLE);
}

// A ROM has no write data on port A, and port B's width counts only when that port writes.
void CUT_RAM_CHECK::check_data_widths() const {
  if (!is_kind(CDB_RAM_ROM)) check_data_width(CDB_RAM_PORT_A, m_data_a, "Port A, Data In");
  if (b_writes()) check_data_width(CDB_RAM_PORT_B, m_data_b, "Port B, Data In");
}

// Compares mask width and connected enables before the fit only.
void CUT_RAM_CHECK::check_port_a_byte_enables() const {
  if (is_pre_fit() && CUT_RAM_UTIL::get_byte_enable_mask_width(m_atom, CDB_RAM_PORT_A) != m_byte_enable_a)
    post_error(MSG_CUT::E::CUT_RAM_PORT_MISMATCH(m_name, "Port A, Byte-Enable Masks"));
}

// At most two byte enables are allowed on port A in this mode, and the limit holds only before the
// fit.
void CUT_RAM_CHECK::check_bidir_byte_enables() const {
  if (is_kind(CDB_RAM_BIDIR_DUAL_PORT) && is_pre_fit() && m_byte_enable_a > 2)
    post_error(MSG_CUT::E::CUT_RAM_INVALID_BYTE_ENABLE(m_name, "portabyteenamask", "bidir_dual_port"));
}

// Each port may have up to 20 data inputs: 20 passes and 21 does not. One error covers both ports,
// and the fit state does not matter.
void CUT_RAM_CHECK::check_bidir_data_ports() const {
  if (is_kind(CDB_RAM_BIDIR_DUAL_PORT) && (m_data_a > 20 || m_data_b > 20))
    post_error(MSG_CUT::E::CUT_RAM_TDP_INVALID_NUM_PORTS(m_name));
}

void CUT_RAM_CHECK::check_data_ports() const {
  check_extra_ports();
  check_data_widths();
  check_port_a_byte_enables();
  if (!is_kind(CDB_RAM_BIDIR_DUAL_PORT)) return;
  check_bidir_byte_enables();
  check_bidir_data_ports();
}

void CUT_RAM_CHECK::check_port_b_byte_enable_width() const {
  if (is_pre_fit() && CUT_RAM_UTIL::get_byte_enable_mask_width(m_atom, CDB_RAM_PORT_B) != m_byte_enable_b)
    post_error(MSG_CUT::E::CUT_RAM_PORT_MISMATCH(m_name, "Port B, Byte-Enable Masks"));
}

// The two tests are independent. Three enables with a mask width of 2 give the same error twice,
// while three with a mask width of 3 give it once, for the limit.
void CUT_RAM_CHECK::check_port_b_byte_enables() const {
  check_port_b_byte_enable_width();
  if (is_pre_fit() && m_byte_enable_b > 2)
    post_error(MSG_CUT::E::CUT_RAM_PORT_MISMATCH(m_name, "Port B, Byte-Enable Masks"));
}

// Both ports are compared before and after the fit alike. An address width of 9 with 8 connected
// terms is an error, and the debug line gives the two numbers.
void CUT_RAM_CHECK::check_addresses() const {
  unsigned const width_a = CUT_RAM_UTIL::get_address_width(m_atom, CDB_RAM_PORT_A);
  if (width_a != m_address_a) {
    msg_vdebug_impl(2, "port A address num_portaaddr=%td, cut::get_addr_width=%u", m_address_a, width_a);
    post_error(MSG_CUT::E::CUT_RAM_PORT_MISMATCH(m_name, "Port A, Address"));
  }
  unsigned const width_b = CUT_RAM_UTIL::get_address_width(m_atom, CDB_RAM_PORT_B);
  if (width_b != m_address_b) {
    msg_vdebug_impl(2, "port B address num_portaaddr=%td, cut::get_addr_width=%u", m_address_b, width_b);
    post_error(MSG_CUT::E::CUT_RAM_PORT_MISMATCH(m_name, "Port B, Address"));
  }
}

// A clock tied to a constant is only a warning, which the user can disable for the instance. The
// inversion flag of a tied term gives its level, set for GND and clear for VCC.
void CUT_RAM_CHECK::check_stuck_clock(CDB_ATOM_ITERM const* clock, char const* what) const {
  if (!cdb_is_connected(clock, false) || !clock->is_vcc_or_gnd()) return;
  post_suppressible_warning(
      MSG_CUT::W::CUT_RAM_PORT_STUCK_AT_VCC_OR_GND(m_iname, m_name, what, clock->is_inverted() ? "GND" : "VCC"));
}

void CUT_RAM_CHECK::check_stuck_clocks() const {
  check_stuck_clock(m_clk0, "clk0");
  check_stuck_clk1();
}

// A tied clk1 is of interest only when the RAM uses that clock.
void CUT_RAM_CHECK::check_stuck_clk1() const {
  if (uses_clk1()) check_stuck_clock(m_clk1, "clk1");
}

// Does more than check: when old data cannot be kept, it warns and changes the atom's mode to
// don't care. Code that reads the mode later sees the new value, and a second run finds nothing to
// report.
void CUT_RAM_CHECK::check_mixed_port_feed_through() const {
  using BOOL_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>;
  BOOL_OPTION const* keep = BOOL_OPTION::get_single_option(m_iname, ACF_VARIABLE_KEEP_FEED_THROUGH_NODE, true);
  CDB_RAM_FEED_THROUGH_MODE_ENUM const mode = CUT_RAM_UTIL::get_mixed_port_feed_through_mode(m_atom);
  // The user's option to keep the node leaves the atom as it is, without a warning.
  if (keep && keep->get_value()) return;
  bool const dual_port =
      is_kind(CDB_RAM_DUAL_PORT) || (m_family.bidir_feed_through_checked && is_kind(CDB_RAM_BIDIR_DUAL_PORT));
  // The change is made only for old-data mode in a RAM whose two clocks are both live and whose
  // port B input runs on clk1. If either clock is tied or unconnected, the mode stays.
  if (mode != CDB_RAM_FEED_THROUGH_MODE_OLD_DATA || !dual_port || !uses_clk1() || !is_live(m_clk1) ||
      !is_live(m_clk0) || !m_b_address_on_clk1)
    return;
  post_warning(MSG_CUT::W::CUT_RAM_MIXED_PORT_RDW_OLD_ILLEGAL(m_name, WYS_ZEM_EC_MIXED_PORT_FEED_THROUGH_MODE,
                                                              WYS_ZEM_EC_MIXED_PORT_FEED_OLD));
  CUT_RAM_UTIL::set_mixed_port_feed_through_mode(m_atom, CDB_RAM_FEED_THROUGH_MODE_DONT_CARE);
}

// An enable that is unconnected or at VCC does not mask anything. With a mask width of 2, bit 0 at
// VCC and bit 1 live, the answer is true; a width of 0 gives false.
bool CUT_RAM_CHECK::port_a_byte_enables_in_use() const {
  unsigned const width = CUT_RAM_UTIL::get_byte_enable_mask_width(m_atom, CDB_RAM_PORT_A);
  for (unsigned index = 0; index < width; ++index) {
    CDB_ATOM_ITERM const* term =
        m_atom->get_input_term_by_type(DB_IPORT_PORT_A_BYTE_ENABLE, static_cast<unsigned short>(index));
    if (cdb_is_connected(term, false) && !term->is_logical_vcc()) return true;
  }
  return false;
}

// The widest ECC word of port B's data output, and the address width of 512 words.
constexpr std::ptrdiff_t ECC_MAX_WIDTH = 32;
constexpr std::ptrdiff_t ECC_MAX_WIDTH_X40 = 40;
// Nine address bits reach 2^9 = 512 words.
constexpr unsigned ECC_MAX_ADDRESS_WIDTH = 9;

// Has two separate paths. Without ECC it only looks for leftovers of it, the pipeline stage and
// the status output; with ECC it checks that the RAM's shape and ports allow it. The status rules
// apply only if the caller asks for them.
void CUT_RAM_CHECK::check_ecc(bool allow_x40_ecc, bool status_rules) const {
  // The pipeline stage counts as enabled for any value but false.
  bool const pipeline = CUT_RAM_UTIL::get_ecc_pipeline_stage_enabled(m_atom) != CDB_ECC_PIPELINE_STAGE_ENABLED_FALSE;
  // A single connected status bit is enough.
  bool const status_connected = cut_count_ram_oterms(m_atom, CUT_ATOM_OTERM_IS_PORT_AND_CONNECTED(DB_ECCSTATUS)) > 0;
  if (!m_ma.test(CDB_RAM_USE_ECC)) {
    if (pipeline) post_suppressible_warning(MSG_CUT::W::CUT_RAM_NO_ECC_PIPELINE_WITHOUT_ECC(m_iname, m_name));
    if (status_rules && status_connected) post_error(MSG_CUT::E::CUT_RAM_NO_ENABLE_ECC_PARAM(m_name, "enable_ecc"));
    return;
  }
  if (port_a_byte_enables_in_use()) post_error(MSG_CUT::E::CUT_RAM_ECC_CANT_WORK_WITH_BYTE_MASK(m_name));
  std::ptrdiff_t const outputs = cut_count_ram_oterms(m_atom, CUT_ATOM_OTERM_IS_PORT_AND_CONNECTED(DB_PORT_B_DATA_OUT));
  // Any one of these conditions leads to the same single error. With 40 outputs the RAM passes
  // only if the wider limit is allowed, and 41 is too many in either case. Only port A's address
  // width is looked at.
  if (CUT_RAM_UTIL::get_data_width(m_atom, CDB_RAM_PORT_A) != CUT_RAM_UTIL::get_data_width(m_atom, CDB_RAM_PORT_B) ||
      outputs > (allow_x40_ecc ? ECC_MAX_WIDTH_X40 : ECC_MAX_WIDTH) ||
      CUT_RAM_UTIL::get_address_width(m_atom, CDB_RAM_PORT_A) > ECC_MAX_ADDRESS_WIDTH || !m_ma.test(CDB_RAM_DUAL_PORT))
    post_error(MSG_CUT::E::CUT_RAM_ECC_MUST_BE_IN_SDP_512_BY_32_MODE(m_name));
  // The pipeline stage needs port B's data output to be registered.
  if (pipeline && !m_mb.test(CDB_RAM_REG_DATA_OUT))
    post_error(MSG_CUT::E::CUT_RAM_ECC_PIPELINE_REGISTER_CANT_BE_USED_WITHOUT_DATA_OUT_CLOCK(m_name));
  // Unlike a status output without ECC, which is an error, ECC without a connected status output
  // is only a warning.
  if (status_rules && !status_connected)
    post_warning(MSG_CUT::W::CUT_RAM_NO_ENABLE_ECC_STATUS(m_iname, m_name, "eccstatus"));
}

// An output port that the atom reports as buried must not drive anything. Each connected term on
// such a port gets its own error, so a bus can give several.
void CUT_ATOM_LEGALITY_VISITOR_CORE::check_buried_ports(CDB_ATOM_NODE* atom) {
  std::string const name = instance_name_of(atom)->get_short_hpath();
  for (CDB_ATOM_OTERM const* term : atom->oterms()) {
    DB_OUTPUT_PORT_TYPE const port = term->get_any_usage_as();
    if (!cdb_is_connected(term, CDB_TRAVERSE::FLATTEN) || !atom->is_buried_port(port)) continue;
    std::unique_ptr<MSG_E> const error(MSG_CUT::E::CUT_ATOM_BURIED_PORT_CANT_HAVE_FANOUTS(
        name, CDB_ATOM_NODE::static_get_output_port_string(atom->get_atom_type(), port)));
    // Follows the steps of cut_post_ram_error: clear the flag, add the location, then process the
    // message. The unique pointer frees it at the end of each pass.
    m_is_legal = false;
    cdb_add_msg_location(error.get(), atom, false);
    process_error_msg(error.get());
  }
}
