// The block-RAM (M20K) checks of the Wyvrel and Kestramo families: near twins that run
// the same rules in the same order, Wyvrel adding its ASIC-prototyping and quad-port
// part rules, Kestramo its clear, uNOC and clean-clock rules.
#include <memory>
#include <string>
#include <utility>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_ram_legality.h"
#include "cut_msgs.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "fio/fio_path.h"
#include "gen/gen_util.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "kcu/kcu_chip_entry.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"

namespace {

bool mode_is(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CDB_RAM_FLAG_ENUM flag) {
  return CUT_RAM_UTIL::ram_mode_is(atom, port, flag);
}

constexpr CDB_RAM_FLAG_ENUM M20K_RAM_KINDS[] = {CDB_RAM_ROM, CDB_RAM_DUAL_PORT, CDB_RAM_BIDIR_DUAL_PORT,
                                                CDB_RAM_QUAD_PORT};

// Returns one of two descriptions that are built on the first call and live until the program
// ends, so a check may keep a reference to the one it gets. A family other than Wyvrel gets the
// Kestramo description.
CUT_RAM_FAMILY const& m20k_ram(DEV_FAMILY_ENUM family) {
  static CUT_RAM_FAMILY const wyvrel{DEV_FAMILY_WYVREL,
                                     M20K_RAM_KINDS,
                                     {CDB_RAM_INPUT_CLOCK1, CDB_RAM_OUTPUT_CLOCK1},
                                     {CDB_RAM_BIDIR_DUAL_PORT, CDB_RAM_QUAD_PORT}};
  // Takes its kinds and flags from wyvrel, so it must be declared after it. A change to those
  // Wyvrel entries changes Kestramo too.
  static CUT_RAM_FAMILY const kestramo{DEV_FAMILY_KESTRAMO, wyvrel.kinds, wyvrel.clk1_flags, wyvrel.b_write_flags};
  return family == DEV_FAMILY_WYVREL ? wyvrel : kestramo;
}

// Looks at one term. With the default index a port of several bits is judged by its first bit, so
// rules that need the full width count the terms separately.
bool is_connected(CUT_RAM_CHECK const& ram, DB_INPUT_PORT_TYPE port, unsigned short index = 0) {
  return cdb_is_connected(ram.m_atom->get_input_term_by_type(port, index), false);
}

unsigned data_width(CUT_RAM_CHECK const& ram, CDB_RAM_PORT_ENUM port) {
  return CUT_RAM_UTIL::get_data_width(ram.m_atom, port);
}

// K1.
void check_bidir_mixed_widths(CUT_RAM_CHECK const& ram) {
  // Compares the data counts kept in the check for equality, whereas the ratio rule below asks for
  // the configured data widths.
  if (ram.m_data_a != ram.m_data_b) ram.post_error(MSG_CUT::E::CUT_RAM_NO_MIX_WIDTH(ram.m_name, "bidir_dual_port"));
}

// K2: a simple dual-port width ratio of more than four, either way.
void check_simple_dual_ratio(CUT_RAM_CHECK const& ram) {
  unsigned const width_a = data_width(ram, CDB_RAM_PORT_A);
  unsigned const width_b = data_width(ram, CDB_RAM_PORT_B);
  // The zero tests guard the divisions. Widths 40 and 10 give 4 and pass, while 40 and 8 give 5
  // and post. At most one of the two tests can post, since the smaller width divided by the larger
  // is at most 1.
  if (width_a != 0 && width_b / width_a > 4)
    ram.post_error(MSG_CUT::E::CUT_RAM_INVALID_DATA_RATIO(ram.m_name, "simple_dual_port"));
  if (width_b != 0 && width_a / width_b > 4)
    ram.post_error(MSG_CUT::E::CUT_RAM_INVALID_DATA_RATIO(ram.m_name, "simple_dual_port"));
}

// K3 to K5.
void check_clocks(CUT_RAM_CHECK const& ram) {
  // clk0 is required of every RAM that gets here, while clk1 matters only to one that uses it.
  if (!cdb_is_connected(ram.m_clk0, false)) ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_NO_CLK0(ram.m_name));
  if (!ram.uses_clk1()) return;
  // An unconnected clk1 hides the second message, so a true dual-port RAM using clk1 gets one of
  // the two errors, not both.
  if (!cdb_is_connected(ram.m_clk1, false))
    ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, "clk1"));
  else if (ram.is_kind(CDB_RAM_BIDIR_DUAL_PORT))
    ram.post_error(MSG_CUT::E::CUT_RAM_CLK1_NOT_SUPPORT_OPERATION_MODE(ram.m_name, "clk1", "True Dual-Port"));
}

// Port A's or port B's output registered on clk0.
bool has_output_on_clk0(CUT_RAM_CHECK const& ram) {
  for (CDB_RAM_PORT_ENUM const port : {CDB_RAM_PORT_A, CDB_RAM_PORT_B}) {
    // An output register without the OUTPUT_CLOCK1 flag is taken to run on clk0, so both flags
    // must be read together.
    if (CUT_RAM_UTIL::ram_mode_is(ram.m_atom, port, CDB_RAM_REG_DATA_OUT) &&
        !CUT_RAM_UTIL::ram_mode_is(ram.m_atom, port, CDB_RAM_OUTPUT_CLOCK1))
      return true;
  }
  return false;
}

// K6: the clock enables in use are connected, with their clocks; ena0 enabling only one
// of clk0's input and output registers while an output is registered on clk0.
void check_clock_enables(CUT_RAM_CHECK const& ram) {
  bool const ena0_input = ram.m_mc.test(CDB_RAM_INPUT_CE0);
  bool const ena0_output = ram.m_mc.test(CDB_RAM_OUTPUT_CE0);
  if (ena0_input || ena0_output) {
    // The clock is looked at only when the enable itself is connected, so one missing connection
    // of ena0 gives one message.
    if (!is_connected(ram, DB_IPORT_CLOCK_ENABLE0))
      ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, "ena0"));
    else if (!cdb_is_connected(ram.m_clk0, false))
      ram.post_error(MSG_CUT::E::CUT_RAM_ENA_NO_CLK(ram.m_name, "ena0", "clk0"));
    // If ena0 gates the input registers but not the output ones, and port A's output is registered
    // on clk0, this posts. If it gates both, or the registered outputs run on clk1, it does not.
    if (ena0_input != ena0_output && has_output_on_clk0(ram))
      ram.post_error(MSG_CUT::E::CUT_RAM_ENA0_INOUT_CLK(ram.m_name));
  }
  // ena1 repeats the connection tests against clk1 but has no counterpart to the input and output
  // comparison made for ena0.
  if (!ram.m_mc.test(CDB_RAM_INPUT_CE1) && !ram.m_mc.test(CDB_RAM_OUTPUT_CE1)) return;
  if (!is_connected(ram, DB_IPORT_CLOCK_ENABLE1))
    ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, "ena1"));
  else if (!cdb_is_connected(ram.m_clk1, false))
    ram.post_error(MSG_CUT::E::CUT_RAM_ENA_NO_CLK(ram.m_name, "ena1", "clk1"));
}

// Kestramo's read-address registers clear on aclear as well.
bool read_address_cleared(CUT_RAM_CHECK const& ram) {
  // The family is tested first, so the two read-address clear parameters are not consulted for a
  // Wyvrel RAM.
  return ram.m_family.family == DEV_FAMILY_KESTRAMO &&
         (CUT_RAM_UTIL::get_port_a_rdaddress_clear(ram.m_atom) == CDB_PORT_A_RDADDRESS_CLEAR_CLEAR0 ||
          CUT_RAM_UTIL::get_port_b_rdaddress_clear(ram.m_atom) == CDB_PORT_B_RDADDRESS_CLEAR_CLEAR0);
}

// K7.
void check_clears(CUT_RAM_CHECK const& ram) {
  bool const aclear = is_connected(ram, DB_IPORT_CLEAR);
  bool const sclear = is_connected(ram, DB_IPORT_SCLR);
  // Two separate users of aclear share one message: cleared output registers and cleared
  // read-address registers.
  if ((ram.m_mc.test(CDB_RAM_CLEAR_OUTPUT) || read_address_cleared(ram)) && !aclear)
    ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, "aclear"));
  if (ram.m_mc.test(CDB_RAM_SCLEAR_OUTPUT) && !sclear)
    ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, "sclear"));
  // Looks at the wiring alone. Having both clears connected is refused even when no register uses
  // them.
  if (aclear && sclear) ram.post_error(MSG_CUT::E::CUT_RAM_ILLEGAL_PORTS_CONNECT(ram.m_name, "aclear", "sclear"));
}

// A byte enable of the port connected and not tied high.
bool byte_enables_in_use(CUT_RAM_CHECK const& ram, CDB_RAM_PORT_ENUM port, DB_INPUT_PORT_TYPE type) {
  unsigned const width = CUT_RAM_UTIL::get_byte_enable_mask_width(ram.m_atom, port);
  for (unsigned index = 0; index < width; ++index) {
    CDB_ATOM_ITERM const* term = ram.m_atom->get_input_term_by_type(type, static_cast<unsigned short>(index));
    // An enable tied high masks nothing and is ignored. One connected to a signal or tied low
    // counts as in use. A mask width of zero leaves the loop unentered and gives false.
    if (cdb_is_connected(term, false) && !term->is_logical_vcc()) return true;
  }
  return false;
}

// The widest port a forwarding RAM may have.
constexpr unsigned FORWARDING_MAX_WIDTH = 20;

// K8: forwarding (coherent read) works only in narrow simple dual-port RAMs of one width
// without byte enables.
void check_forwarding(CUT_RAM_CHECK const& ram) {
  if (CUT_RAM_UTIL::get_enable_coherent_read(ram.m_atom) != CDB_ENABLE_COHERENT_READ_TRUE) return;
  if (!ram.is_kind(CDB_RAM_DUAL_PORT)) {
    ram.post_error(MSG_CUT::E::CUT_RAM_ILLEGAL_PARAM_FORWADING_LOGIC(ram.m_name, "Simple Dual Port"));
    // The rules below compare the two ports of a simple dual-port RAM, so they are not applied to
    // another kind.
    return;
  }
  if (byte_enables_in_use(ram, CDB_RAM_PORT_A, DB_IPORT_PORT_A_BYTE_ENABLE) ||
      byte_enables_in_use(ram, CDB_RAM_PORT_B, DB_IPORT_PORT_B_BYTE_ENABLE))
    ram.post_error(MSG_CUT::E::CUT_RAM_FORWARD_LOGIC_CANT_WORK_WITH_BYTE_MASK(ram.m_name));
  unsigned const width_a = data_width(ram, CDB_RAM_PORT_A);
  unsigned const width_b = data_width(ram, CDB_RAM_PORT_B);
  // The two width tests are independent. Widths 20 and 20 pass, 40 and 40 post the second message,
  // and 40 and 20 post both.
  if (width_a != width_b) ram.post_error(MSG_CUT::E::CUT_RAM_FORWARDING_NO_MIX_WIDTH(ram.m_name, "Simple Dual Port"));
  if (width_a > FORWARDING_MAX_WIDTH || width_b > FORWARDING_MAX_WIDTH)
    ram.post_error(MSG_CUT::E::CUT_RAM_FORWADING_LOGIC_NO_WIDE_MODE(ram.m_name, "Simple Dual Port"));
}

// K9.
void check_force_to_zero(CUT_RAM_CHECK const& ram) {
  // A ROM is exempt. For the other kinds DB_IPORT_103, which the message calls Port A's read
  // enable, must be connected once force-to-zero is on.
  if (CUT_RAM_UTIL::get_enable_force_to_zero(ram.m_atom) == CDB_ENABLE_FORCE_TO_ZERO_TRUE &&
      !is_connected(ram, DB_IPORT_103) && !ram.is_kind(CDB_RAM_ROM))
    ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, "Port A, Read Enable"));
}

// The parity bits a bypassed ECC encoder takes.
constexpr std::ptrdiff_t ECC_ENCODER_PARITY_BITS = 8;

// K10.
void check_ecc_encoder_bypass(CUT_RAM_CHECK const& ram) {
  if (CUT_RAM_UTIL::get_enable_ecc_encoder_bypass(ram.m_atom) != CDB_ENABLE_ECC_ENCODER_BYPASS_TRUE) return;
  // Looks at the first parity bit only; the count below covers the width. The two tests are
  // independent, so one RAM can get both messages.
  if (!is_connected(ram, DB_IPORT_ECC_ENCODER_BYPASS) || !is_connected(ram, DB_IPORT_ECC_ENCODER_PARITY))
    ram.post_error(MSG_CUT::E::CUT_RAM_BAD_CONNECTION_ECC_ENCODER_BYPASS(ram.m_name, "eccencbypass", "eccencparity"));
  // The count must match exactly: 7 or 9 parity bits post just as none would.
  if (ram.count(DB_IPORT_ECC_ENCODER_PARITY) != ECC_ENCODER_PARITY_BITS)
    ram.post_error(MSG_CUT::E::CUT_RAM_INVALID_ECCENCPARITY_PORTS(ram.m_name, "eccencparity"));
}

// The widest port of a quad-port RAM.
constexpr unsigned QUAD_PORT_MAX_WIDTH = 10;

// Q1 to Q5.
void check_quad_port(CUT_RAM_CHECK const& ram, char const* port_b_address2_debug) {
  // The caller supplies the debug format for port B's second address. It must take a
  // std::ptrdiff_t (%td) and then an unsigned (%u), in that order, because it is handed to a
  // printf-style call below.
  if (data_width(ram, CDB_RAM_PORT_B) > QUAD_PORT_MAX_WIDTH)
    ram.post_error(MSG_CUT::E::CUT_RAM_QUAD_PORT_INVALID_WIDTH(ram.m_name, "Port B, data width"));
  if (data_width(ram, CDB_RAM_PORT_A) > QUAD_PORT_MAX_WIDTH)
    ram.post_error(MSG_CUT::E::CUT_RAM_QUAD_PORT_INVALID_WIDTH(ram.m_name, "Port A, data width"));
  // Applies before the fit only. One byte enable on the port passes and two post.
  if (ram.is_pre_fit() && ram.m_byte_enable_a > 1)
    ram.post_error(MSG_CUT::E::CUT_RAM_INVALID_BYTE_ENABLE(ram.m_name, "portabyteenamask", "Simple Quad Port"));
  if (ram.is_pre_fit() && ram.m_byte_enable_b > 1)
    ram.post_error(MSG_CUT::E::CUT_RAM_INVALID_BYTE_ENABLE(ram.m_name, "portabyteenamask", "Simple Quad Port"));
  std::ptrdiff_t const address2_a = ram.count(DB_IPORT_PORT_A_ADDRESS2);
  std::ptrdiff_t const address2_b = ram.count(DB_IPORT_PORT_B_ADDRESS2);
  unsigned const width_a = CUT_RAM_UTIL::get_address2_width(ram.m_atom, CDB_RAM_PORT_A);
  unsigned const width_b = CUT_RAM_UTIL::get_address2_width(ram.m_atom, CDB_RAM_PORT_B);
  // The width derived from the RAM's parameters must equal the number of address terms counted. A
  // width of 9 with 8 terms posts, and the debug line records both numbers since the error names
  // just the port.
  if (width_a != address2_a) {
    msg_vdebug_impl(2, "port A address2 num_portaaddr2=%td, cut::get_addr2_width=%u", address2_a, width_a);
    ram.post_error(MSG_CUT::E::CUT_RAM_PORT_MISMATCH(ram.m_name, "Port A, Address2"));
  }
  if (width_b != address2_b) {
    msg_vdebug_impl(2, port_b_address2_debug, address2_b, width_b);
    ram.post_error(MSG_CUT::E::CUT_RAM_PORT_MISMATCH(ram.m_name, "Port B, Address2"));
  }
  if (ram.m_data_a != ram.m_data_b) {
    msg_vdebug_impl(2, "port B data in num_portbdatains=%td, Port A data in num_portadatains=%td", ram.m_data_b,
                    ram.m_data_a);
    ram.post_error(MSG_CUT::E::CUT_RAM_NO_MIX_WIDTH(ram.m_name, "Simple Quad Port"));
  }
}

// An ASIC-prototyping rule's message: the error form, or with the downgrade the warning
// form, limited by the run's message limit. Neither clears the verdict.
template <class ERROR, class WARNING>
void post_emulation(CUT_RAM_CHECK const& ram, bool downgrade, ERROR make_error, WARNING make_warning) {
  // Only the chosen maker runs, so one message is created. The casts give both branches the common
  // type that the conditional operator needs. The unique_ptr keeps ownership, as the poster
  // receives a plain pointer, and frees the message on return.
  std::unique_ptr<MSG_POST> const msg(downgrade ? static_cast<MSG_POST*>(make_warning())
                                                : static_cast<MSG_POST*>(make_error()));
  // The limit applies to warnings. Errors are posted with 0, and so are warnings when the run has
  // set no limit.
  int const limit = downgrade ? ram.m_impl.get_message_limit().value_or(0) : 0;
  ram.m_impl.post_msg_without_duplicates(msg.get(), ram.m_atom, limit);
}

// The depth and width pairs an emulated RAM block supports.
bool is_emulated_shape(unsigned depth, unsigned width) {
  // The three shapes hold the same number of bits: 512 x 40, 1024 x 20 and 2048 x 10 are each
  // 20480. A smaller shape such as 512 x 20 is refused as well, because the pairs must match
  // exactly.
  return (depth == 512 && width == 40) || (depth == 1024 && width == 20) || (depth == 2048 && width == 10);
}

// P1 to P8: what a RAM of an ASIC-prototyping design cannot use.
void check_asic_prototype(CUT_RAM_CHECK const& ram, bool downgrade) {
  namespace E = MSG_CUT::E;
  namespace W = MSG_CUT::W;
  CDB_ATOM_NODE const* atom = ram.m_atom;
  std::string const hpath = ram.m_iname->get_hierarchy_path();
  // Binds the RAM and the downgrade choice, so the rules below supply just their two message
  // makers. The makers capture by reference and run before post returns.
  auto const post = [&](auto make_error, auto make_warning) { post_emulation(ram, downgrade, make_error, make_warning); };
  if (mode_is(atom, CDB_RAM_PORT_A, CDB_RAM_USE_ECC) || mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_USE_ECC))
    post([&] { return E::RAM_EMULATION_ECC_NOT_SUPPORTED(hpath); },
         [&] { return W::WARNING_RAM_EMULATION_ECC_NOT_SUPPORTED(hpath); });
  if (CUT_RAM_UTIL::get_enable_coherent_read(atom) == CDB_ENABLE_COHERENT_READ_TRUE)
    post([&] { return E::RAM_EMULATION_COHERENT_READ_NOT_SUPPORTED(hpath); },
         [&] { return W::WARNING_RAM_EMULATION_COHERENT_READ_NOT_SUPPORTED(hpath); });
  // The second field is message text and takes no part in a check. The last loop reuses the type
  // with the names of the data-out ports in it.
  struct PORT {
    CDB_RAM_PORT_ENUM port;
    char const* configuration;
  };
  // The ports are judged one at a time, so a RAM with two unsupported shapes gets a message for
  // each port.
  for (PORT const p : {PORT{CDB_RAM_PORT_A, "Port A configuration:"}, PORT{CDB_RAM_PORT_B, "Port B configuration:"}}) {
    int const depth = static_cast<int>(CUT_RAM_UTIL::get_logical_depth(atom, p.port));
    int const width = static_cast<int>(CUT_RAM_UTIL::get_logical_width(atom, p.port));
    if (is_emulated_shape(depth, width)) continue;
    post([&] { return E::RAM_EMULATION_DATA_WIDTH_MODE_NOT_SUPPORTED(p.configuration, width, depth, hpath); },
         [&] { return W::WARNING_RAM_EMULATION_DATA_WIDTH_MODE_NOT_SUPPORTED(p.configuration, width, depth, hpath); });
  }
  struct WIDTHS {
    CDB_RAM_PORT_ENUM port;
    char const* logical;
    char const* data;
  };
  for (WIDTHS const w : {WIDTHS{CDB_RAM_PORT_B, "port_b_logical_ram_width", "port_b_data_width"},
                         WIDTHS{CDB_RAM_PORT_A, "port_a_logical_ram_width", "port_a_data_width"}}) {
    // Requires equality, so a RAM that is one slice of a wider logical memory is refused. A
    // logical width of 80 with a data width of 40 posts.
    if (CUT_RAM_UTIL::get_logical_width(atom, w.port) == data_width(ram, w.port)) continue;
    post([&] { return E::RAM_EMULATION_LOGICAL_WIDTH_NOT_SAME_WITH_DATA_WIDTH(w.logical, w.data); },
         [&] { return W::WARNING_RAM_EMULATION_LOGICAL_WIDTH_NOT_SAME_WITH_DATA_WIDTH(w.logical, w.data); });
  }
  for (PORT const p : {PORT{CDB_RAM_PORT_B, "port_b_dataout"}, PORT{CDB_RAM_PORT_A, "port_a_dataout"}}) {
    if (!mode_is(atom, p.port, CDB_RAM_REG_DATA_OUT)) continue;
    post([&] { return E::RAM_EMULATION_DATAOUT_NOT_REGISTERED(p.configuration, "M20K", hpath); },
         [&] { return W::WARNING_RAM_EMULATION_DATAOUT_NOT_REGISTERED(p.configuration, hpath); });
  }
}

// The part of the current device, or of the running compilation when the device names
// no particular part.
DEV_PART_ENUM current_part() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_BASIC_INFO const* info = device ? device->get_basic_info() : nullptr;
  if (!info) KINTERNAL_ERROR("dev_basic_info != NULL");
  DEV_PART_ENUM part = info->get_part_enum();
  // Both an invalid and a generic part count as naming no particular part, and the running
  // compilation is asked instead.
  if (part != DEV_PART_INVALID && part != DEV_PART_GENERIC) return part;
  CMP_FACADE const* facade = KCU_FACADE_UTIL::get_instance()->get_facade();
  if (!facade) KINTERNAL_ERROR("cmp_facade != NULL");
  part = facade->get_part();
  // The fallback must name a particular part, strictly between the invalid and the generic values.
  // There is no further source to ask, so a failure is an internal error.
  if (!(part < DEV_PART_GENERIC && part > DEV_PART_INVALID))
    KINTERNAL_ERROR("(device_part < DEV_PART_GENERIC) && (device_part > DEV_PART_INVALID)");
  return part;
}

// Q0's part check: an industrial-grade part, or one without the extended-temperature
// trait, cannot use the quad-port mode.
bool part_supports_quad_port() {
  DEV_PART_ENUM const part = current_part();
  DEV_TEMPERATURE_ENUM const grade = DEV_PART_MANAGER::get_temperature_grade_of(part);
  if (!(grade != DEV_TEMPERATURE_INVALID)) KINTERNAL_ERROR("device_temperature != DEV_TEMPERATURE_INVALID");
  // Both conditions must hold. An industrial part fails even with the extended-temperature trait,
  // and a part of another grade fails without it.
  return grade != DEV_TEMPERATURE_INDUSTRIAL &&
         DEV_PART_MANAGER::test_part_trait_of(part, DEV_PART_TRAIT_EXTENDED_TEMPERATURE);
}

// U6's part check: the part's base device has the uNOC.
bool device_has_unoc() {
  DEV_DEVICE_ENUM const device = DEV_PART_MANAGER::get_device_of(current_part());
  if (!(device != DEV_DEVICE_INVALID)) KINTERNAL_ERROR("dev_device != DEV_DEVICE_INVALID");
  DEV_DEVICE_ENUM const base = DEV_PART_MANAGER::get_base_device_of(device);
  // The trait is looked up on the base device. A device that has no base is tested itself.
  return DEV_PART_MANAGER::test_device_trait_of(base == DEV_DEVICE_INVALID ? device : base, DEV_DEVICE_TRAIT_HAS_UNOC);
}

// Q0.
void check_quad_port_part(CUT_RAM_CHECK const& ram) {
  // Nothing is posted for a part that supports the mode. For one that does not, the switch below
  // decides between a warning and an error, so the RAM is still reported either way.
  if (part_supports_quad_port()) return;
  static CFG_READ_ONCE_SWITCH const skip_wy_device_sqp_checking("skip_wy_sqp_power_temp_check", false);
  if (skip_wy_device_sqp_checking.is_on())
    ram.post_warning(MSG_CUT::W::CUT_WARNING_RAM_UNSUPPORTED_PARAM_VALUE_FOR_SELECTED_DEVICE(ram.m_name, "operation_mode",
                                                                                          "QUAD_PORT"));
  else
    ram.post_error(
        MSG_CUT::E::CUT_RAM_UNSUPPORTED_PARAM_VALUE_FOR_SELECTED_DEVICE(ram.m_name, "operation_mode", "QUAD_PORT"));
}

// Connected and not tied to a constant.
bool is_live(CDB_ATOM_ITERM const* term) { return cdb_is_connected(term, false) && !term->is_vcc_or_gnd(); }

// U1 to U5: a RAM off the uNOC keeps its uNOC parameters at their defaults.
void check_unoc_disabled(CUT_RAM_CHECK const& ram) {
  CDB_ATOM_NODE const* atom = ram.m_atom;
  // Builds the message shared by these rules: with enable_unoc FALSE, the named parameter must
  // have the given value. The rules do not exclude one another, so one RAM can post several.
  auto const must_be = [&](char const* parameter, char const* value) {
    ram.post_error(MSG_CUT::E::CUT_RAM_INVALID_PARAM_VALUE(ram.m_name, "enable_unoc", "FALSE", parameter, value));
  };
  if (CUT_RAM_UTIL::get_enable_unoc_place_contiguous(atom) != CDB_ENABLE_UNOC_PLACE_CONTIGUOUS_OFF)
    must_be("enable_unoc_place_contiguous", "TRUE");
  if (CUT_RAM_UTIL::get_unoc_group_id(atom) != 0) must_be("unoc_group_id", "0");
  if (CUT_RAM_UTIL::get_unoc_mcg_subgroup_id(atom) != 0) must_be("unoc_mcg_subgroup_id", "0");
  // The value is compared as a string of bits, so the default is written "11" here and 2'b11 in
  // the message.
  if (CUT_RAM_UTIL::get_unoc_beats_value(atom).to_string() != "11") must_be("unoc_beats_value", "2'b11");
  if (CUT_RAM_UTIL::get_unoc_index_within_group(atom) != 0) must_be("unoc_index_within_group", "0");
}

// U6 to U11.
void check_unoc_enabled(CUT_RAM_CHECK const& ram, bool skip_unocclk_check) {
  CDB_ATOM_NODE const* atom = ram.m_atom;
  if (!device_has_unoc())
    ram.post_error(MSG_CUT::E::CUT_RAM_ILLEGAL_PARAM_VALUE_FOR_SELECTED_DEVICE(ram.m_name, "enable_unoc", "FALSE"));
  // Computed once for the two clock rules below. A clock tied to a constant counts as not
  // connected.
  bool const live = is_live(atom->get_input_term_by_type(DB_IPORT_UNOC_CLK));
  if (!skip_unocclk_check && !live)
    ram.post_error(MSG_CUT::E::CUT_RAM_PORT_NOT_CONNECTED(ram.m_name, "enable_unoc", "TRUE", "unocclk"));
  // Asks for the source only when the clock is live, so an unconnected clock gives the message
  // above and not this one too.
  if (!skip_unocclk_check && live && !CUT_RAM_UTIL::get_noc_initiator_atom(atom))
    ram.post_error(MSG_CUT::E::CUT_RAM_ILLEGAL_ATOM_CONNECTION("enable_unoc", ram.m_name, "uNOC", "NOC initiator"));
  auto const must_be = [&](char const* deciding, char const* value, char const* parameter, char const* required) {
    ram.post_error(MSG_CUT::E::CUT_RAM_INVALID_PARAM_VALUE(ram.m_name, deciding, value, parameter, required));
  };
  if (ram.m_ma.test(CDB_RAM_USE_ECC)) must_be("enable_unoc", "TRUE", "enable_ecc", "FALSE");
  // Of the two-bit values only "00" is refused here, while a RAM off the uNOC must keep "11".
  if (CUT_RAM_UTIL::get_unoc_beats_value(atom).to_string() == "00")
    must_be("enable_unoc", "TRUE", "unoc_beats_value", "2'b01, 2'b10 or 2'b11");
  bool const output_on_clk1 = mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_OUTPUT_CLOCK1);
  // A registered port B output must run on the same clock as port B's address. With the output on
  // clock1 and the input on clock0, the message asks for port_b_address_clock to be clock1. An
  // unregistered output is not tested.
  if (mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_REG_DATA_OUT) &&
      mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_INPUT_CLOCK1) != output_on_clk1) {
    char const* const clock_name = output_on_clk1 ? "clock1" : "clock0";
    must_be("port_b_data_out_clock", clock_name, "port_b_address_clock", clock_name);
  }
}

// C1: inside the synthesis program, each live clock whose source is not clean.
void check_clock_sources(CUT_RAM_CHECK const& ram) {
  // Compares the base name of the running module's file, so the rule does nothing when this
  // library is loaded by another program.
  if (gen_stricmp(FIO_PATH(gen_get_module_filename()).get_base_name().c_str(), "korvane_syn") != 0) return;
  std::string const hpath = ram.m_iname->get_hierarchy_path();
  for (auto const& [clock, clock_name] : {std::pair{ram.m_clk0, "clock0"}, std::pair{ram.m_clk1, "clock1"}}) {
    // The query answers true for a source that is not clean.
    if (!is_live(clock) || !CUT_RAM_UTIL::m20k_clock_source_is_clean(clock)) continue;
    // Posted directly and not through the check's own post_warning. The unique_ptr frees the
    // message at the end of the iteration.
    std::unique_ptr<MSG_W> const warning(MSG_CUT::W::WARNING_RAM_CLOCK_SOURCE_IS_NOT_CLEAN(hpath, clock_name));
    cdb_add_msg_location(warning.get(), ram.m_atom, false);
    warning->post();
  }
}

// U1 to U11, unless skipped.
void check_unoc(CUT_RAM_CHECK const& ram) {
  static CFG_READ_ONCE_SWITCH const skip_unoc_legality_checks("cut_skip_unoc_legality_checks", false);
  static CFG_READ_ONCE_SWITCH const skip_unocclk_legality_check("cut_skip_unocclk_legality_check", false);
  // This switch turns off the rules for both settings of enable_unoc. The other one drops just the
  // two unocclk rules of an enabled uNOC.
  if (skip_unoc_legality_checks.is_on()) return;
  CDB_ENABLE_UNOC_ENUM const unoc = CUT_RAM_UTIL::get_enable_unoc(ram.m_atom);
  // Two separate tests rather than an else: a value that is neither FALSE nor TRUE runs neither
  // set of rules.
  if (unoc == CDB_ENABLE_UNOC_FALSE) check_unoc_disabled(ram);
  if (unoc == CDB_ENABLE_UNOC_TRUE) check_unoc_enabled(ram, skip_unocclk_legality_check.is_on());
}

// Steps 1 to 7 of both checks.
void check_ports_and_clocks(CUT_ATOM_LEGALITY_VISITOR_CORE& impl, CUT_RAM_CHECK const& ram) {
  // Shared by both families, so a rule added here applies to both. The two width rules depend on
  // the kind of RAM, while the rest of the calls are made for every kind.
  ram.check_data_ports();
  if (ram.is_kind(CDB_RAM_BIDIR_DUAL_PORT)) check_bidir_mixed_widths(ram);
  if (ram.is_kind(CDB_RAM_DUAL_PORT)) check_simple_dual_ratio(ram);
  ram.check_port_b_byte_enables();
  ram.check_addresses();
  check_clocks(ram);
  ram.check_stuck_clocks();
  check_clock_enables(ram);
  check_clears(ram);
  // This check belongs to the visitor and not to the RAM check, which is why the visitor is passed
  // in.
  impl.check_buried_ports(ram.m_atom);
}

// Steps 9 and 10 of both checks.
void check_ecc_and_read_features(CUT_RAM_CHECK const& ram, bool allow_x40_ecc) {
  // The x40 ECC permission comes from a separate switch for each family, so the caller reads it
  // and passes it in.
  ram.check_ecc(allow_x40_ecc);
  ram.check_mixed_port_feed_through();
  check_forwarding(ram);
  check_force_to_zero(ram);
  check_ecc_encoder_bypass(ram);
}

}  // namespace

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_wyvrel_ram(CDB_ATOM_DYNAMIC* atom) {
  CUT_RAM_CHECK ram(*this, atom, m20k_ram(DEV_FAMILY_WYVREL));
  static CFG_READ_ONCE_SWITCH const skip_all_legality_checks("wy_m20k_skip_cut_legality_checks", false);
  static CFG_READ_ONCE_SWITCH const m20k_cut_legality_entry_msg("m20k_cut_legality_entry_msg", false);
  static CFG_READ_ONCE_SWITCH const legality_check_for_asic_prototype("legality_check_for_asic_prototype", false);
  static CFG_READ_ONCE_SWITCH const downgrade_emulation_legality_to_warning("downgrade_emulation_legality_to_warning",
                                                                            true);
  static CFG_READ_ONCE_SWITCH const allow_x40_ecc("wyvrel_allow_x40_ecc", false);
  // Tested before the connections are read and before the entry message, so a skipped RAM leaves
  // no trace of having entered.
  if (ram.is_skipped(skip_all_legality_checks.is_on())) return;
  if (m20k_cut_legality_entry_msg.is_on()) msg_vdebug_impl(2, "Entering Cut Legality Check for M20K");
  // The rules below work on the connections, so none of them runs when reading these fails.
  if (!ram.read_connections()) return;

  check_ports_and_clocks(*this, ram);
  // Runs for Wyvrel alone, between the port rules and the ECC rules. The second switch decides
  // whether its findings are posted as warnings or errors.
  if (legality_check_for_asic_prototype.is_on())
    check_asic_prototype(ram, downgrade_emulation_legality_to_warning.is_on());
  check_ecc_and_read_features(ram, allow_x40_ecc.is_on());
  // The rest concerns quad-port RAMs only. A rule for other kinds must go above this return.
  if (!ram.is_kind(CDB_RAM_QUAD_PORT)) return;
  check_quad_port_part(ram);
  check_quad_port(ram, "port B address2 num_portaaddr2=%td, cut::get_addr2_width=%u");
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_kestramo_ram(CDB_ATOM_DYNAMIC* atom) {
  // Follows the Wyvrel sequence with this family's description and its own skip and ECC switches.
  // The entry-message switch has the same name in both functions, so one setting governs both.
  CUT_RAM_CHECK ram(*this, atom, m20k_ram(DEV_FAMILY_KESTRAMO));
  static CFG_READ_ONCE_SWITCH const skip_all_legality_checks("ke_m20k_skip_cut_legality_checks", false);
  static CFG_READ_ONCE_SWITCH const m20k_cut_legality_entry_msg("m20k_cut_legality_entry_msg", false);
  static CFG_READ_ONCE_SWITCH const allow_x40_ecc("kestramo_allow_x40_ecc", false);
  if (ram.is_skipped(skip_all_legality_checks.is_on())) return;
  if (m20k_cut_legality_entry_msg.is_on()) msg_vdebug_impl(2, "Entering Cut Legality Check for M20K");
  if (!ram.read_connections()) return;

  check_ports_and_clocks(*this, ram);
  check_ecc_and_read_features(ram, allow_x40_ecc.is_on());
  // A plain condition and not an early return as in the Wyvrel check, because the uNOC and
  // clock-source rules below apply to the other kinds as well.
  if (ram.is_kind(CDB_RAM_QUAD_PORT))
    check_quad_port(ram, "port B address2 num_portbaddr2=%td, cut::get_addr2_width=%u");
  check_unoc(ram);
  static CFG_READ_ONCE_SWITCH const check_m20k_clock_source("check_m20k_clock_source_is_clean", false);
  // Comes last and is controlled by its own switch, so skipping the uNOC rules does not turn it
  // off.
  if (check_m20k_clock_source.is_on()) check_clock_sources(ram);
}
