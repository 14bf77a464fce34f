/*
 * Answers questions about single netlist atoms: whether a term is fed by a constant, whether a
 * wire or inverter LUT can be removed, and whether an atom must stay when nothing visible uses it.
 * It also adds source locations to messages. The public functions share file-local helpers that
 * follow connections with FLATTEN traversal and look up assignments by instance name. Some
 * switches are read once and kept in statics, so a later change to them has no effect here.
 */
#include "cut_misc_sys.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cut_cga_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "hut/hut_util.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "snaw/cdb_snaw.h"
#include "wys/dbs_translator.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the initialisation at load time for its effect; the 0 just gives the
// constant a value.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
// Read during static initialisation, so it must be configured before that. When on, no LUT is
// reported as removable.
bool const s_ini_cache = cfg_is_on("fsac_dont_perform_prefit_netlist_adjustments");

// The clock port types a term may be used as, in the order they are tried.
constexpr DB_INPUT_PORT_TYPE k_clock_ports[] = {DB_CLOCK,    DB_CLOCK0,   DB_CLOCK1,   DB_IPORT_84, DB_IPORT_85,
                                                DB_IPORT_96, DB_IPORT_97, DB_IN_CLK,   DB_IPORT_68, DB_IPORT_161};
// Register kinds that take a removed wire cell's signal on their data input.
constexpr int k_wire_absorbing_register_kinds[] = {394, 395};

bool source_is_comb_gnd(CDB_ATOM_OTERM const* source) { return CUT_LCELL_UTIL::oterm_is_comb_gnd(source); }
bool source_is_comb_vcc(CDB_ATOM_OTERM const* source) { return CUT_LCELL_UTIL::oterm_is_comb_vcc(source); }

CDB_ATOM_OTERM const* driver_of(CDB_ATOM_ITERM const* iterm) {
  // Callers rule out unconnected and constant terms first, because a missing source is an internal
  // error here and not an answer.
  CDB_ATOM_OTERM const* src = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  if (!src) KINTERNAL_ERROR("src!=0");
  return src;
}

// Fed by VCC (or GND): tied to it, or driven by a combinational constant cell that
// gives it once the term's inversion is applied.
bool is_fed_by_level(CDB_ATOM_ITERM const* iterm, bool vcc) {
  // A null or unconnected term gives false for both levels, so "not fed by VCC" does not mean "fed
  // by GND".
  if (!iterm || !iterm->is_connected(false)) return false;
  if (iterm->is_logical_vcc()) return vcc;
  if (iterm->is_logical_gnd()) return !vcc;
  CDB_ATOM_OTERM const* src = driver_of(iterm);
  // The inversion swaps the constant to look for. Asking for VCC on an inverted term needs a GND
  // cell as source; asking for GND on an inverted term needs a VCC cell.
  return vcc != iterm->invert_for_eqn(true) ? source_is_comb_vcc(src) : source_is_comb_gnd(src);
}

void check_device_element(CDB_ATOM_NODE const* atom) {
  auto const element = static_cast<DEV_ELEMENT_ENUM>(atom->get_device_element().number);
  std::vector<DEV_ELEMENT_ENUM> const& elements =
      DMGR_UTILITY::get_current_device()->get_basic_info()->get_element_enums();
  // The atom's element must be among those of the current device; otherwise the error names both
  // the element and the atom type.
  if (std::find(elements.begin(), elements.end(), element) != elements.end()) return;
  KINTERNAL_ERROR(BREVANT::fmt_sprintf("Dev element %s is not legal for current family. It is used by atom type: %s",
                                       dstr_get_debug_string(element),
                                       DBS_TRANSLATOR::get_debug_string_name(atom->get_atom_type())));
}

bool bit_42_set(CDB_ATOM_NODE const* atom) {
  // bit_is_legal has to come first, so that test_bit is reached only for atoms that have this bit.
  return atom->bit_is_legal(CDB_ATOM_BITS_42) && atom->test_bit(CDB_ATOM_BITS_42);
}

// Whether the namespace's TRUE_WYSIWYG_FLOW setting, read once, forbids removals.
bool is_true_wysiwyg_flow(HDB_NAMESPACE const* ns) {
  // The first non-null namespace fixes the answer for the rest of the run, and later namespaces
  // get the same value. A null namespace before that gives false without fixing anything, which is
  // why a separate flag records that the value was found.
  static bool found_value_of_true_wysiwyg_flow = false;
  static bool true_wysiwyg_flow = false;
  if (ns && !found_value_of_true_wysiwyg_flow) {
    auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(ns, ACF_VARIABLE_TRUE_WYSIWYG_FLOW, true);
    found_value_of_true_wysiwyg_flow = true;
    true_wysiwyg_flow = option && option->get_value();
  }
  return found_value_of_true_wysiwyg_flow && true_wysiwyg_flow;
}

// A don't-touch preservation or any optimization technique set on the name.
bool is_preserved(HDB_INSTANCE_NAME const* name) {
  using ENUM_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_ENUM>;
  ENUM_OPTION const* preservation = ENUM_OPTION::get_single_option(name, ACF_VARIABLE_SYNTHESIS_PRESERVATION, true);
  if (preservation && preservation->get_value() == ACF_ENUM_VALUE_DONT_TOUCH) return true;
  return ENUM_OPTION::get_single_option(name, ACF_VARIABLE_OPTIMIZATION_TECHNIQUE, true) != nullptr;
}

// The one driven input and the one used output of a cell; false when there are more.
bool single_driven_input_and_used_output(CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const** input,
                                         CDB_ATOM_OTERM const** output) {
  // The caller must pass both pointers as null, since a non-null one is taken as a term already
  // found. True means "not more than one of each", so either pointer can still be null afterwards
  // and needs a test.
  for (CDB_ATOM_ITERM const* iterm : atom->iterms()) {
    if (!iterm->get_source(CDB_TRAVERSE::FLATTEN)) continue;
    if (*input) return false;
    *input = iterm;
  }
  for (CDB_ATOM_OTERM const* oterm : atom->oterms()) {
    if (!oterm->get_first_fanout(CDB_TRAVERSE::FLATTEN)) continue;
    if (*output) return false;
    *output = oterm;
  }
  return true;
}

bool feeds_only_a_data_input(CDB_ATOM_OTERM const* output) {
  // More than one load is refused, because the signal would also have to reach the others.
  if (output->has_fanout_greater_than(1, CDB_TRAVERSE::FLATTEN)) return false;
  CDB_ATOM_ITERM const* load = output->get_first_fanout(CDB_TRAVERSE::FLATTEN);
  // The load is used without a null check: the output must have a fan-out, which holds for one
  // found by single_driven_input_and_used_output.
  if (load->get_port_type() != DB_DATA_IN) return false;
  CDB_ATOM_NODE const* sink = load->get_atom();
  // A sink that is not a register is accepted at once; a register must be of one of the two listed
  // kinds.
  if (!sink->is_ff()) return true;
  return std::find(std::begin(k_wire_absorbing_register_kinds), std::end(k_wire_absorbing_register_kinds),
                   sink->get_register_kind()) != std::end(k_wire_absorbing_register_kinds);
}
// Kinds that stay without visible fan-out, in the order they are asked.
constexpr CDB_ATOM_PREDICATE k_always_kept_kinds[] = {
    CDB_PRED_is_rublock, CDB_PRED_is_termination, CDB_PRED_is_termination_s2p_logic,
    CDB_PRED_is_hssi_rx_pld_pcs_interface, CDB_PRED_is_lsm_avmm_master, CDB_PRED_is_lsm_avmm_slave,
    CDB_PRED_is_lsm_bf, CDB_PRED_is_lsm_gpio_in, CDB_PRED_is_hps_mpfe_interrupts, CDB_PRED_is_lsm_gpio_intr,
    CDB_PRED_is_lsm_gpio_out, CDB_PRED_is_sdm_axi_fpga2sdm, CDB_PRED_is_sdm_axi_sdm2fpga,
    CDB_PRED_is_sdm_fpga_core_rst, CDB_PRED_is_sdm_gpio_in, CDB_PRED_is_sdm_gpio_intr,
    CDB_PRED_is_sdm_gpio_intr_out};
// The hard-processor-system kinds that stay unless the INI says otherwise.
constexpr CDB_ATOM_PREDICATE k_kept_hps_kinds[] = {
    CDB_PRED_is_hps_interface_boot_from_fpga, CDB_PRED_is_hps_interface_clocks_resets,
    CDB_PRED_is_hps_interface_cross_trigger, CDB_PRED_is_hps_interface_dbg_apb, CDB_PRED_is_hps_interface_ddr,
    CDB_PRED_is_hps_interface_dma, CDB_PRED_is_hps_interface_emac_switch, CDB_PRED_is_hps_interface_fpga2hps,
    CDB_PRED_is_hps_interface_fpga2sdram, CDB_PRED_is_hps_interface_emac0, CDB_PRED_is_hps_interface_emac1,
    CDB_PRED_is_hps_interface_emac2, CDB_PRED_is_hps_interface_emac_mdio, CDB_PRED_is_hps_interface_gpio,
    CDB_PRED_is_hps_interface_i2c0, CDB_PRED_is_hps_interface_i2c1, CDB_PRED_is_hps_interface_i2c_emac0,
    CDB_PRED_is_hps_interface_i2c_emac1, CDB_PRED_is_hps_interface_i2c_emac2, CDB_PRED_is_hps_interface_nand,
    CDB_PRED_is_hps_interface_qspi, CDB_PRED_is_hps_interface_sdmmc, CDB_PRED_is_hps_interface_spim0,
    CDB_PRED_is_hps_interface_spim1, CDB_PRED_is_hps_interface_spis0, CDB_PRED_is_hps_interface_spis1,
    CDB_PRED_is_hps_interface_uart0, CDB_PRED_is_hps_interface_uart1, CDB_PRED_is_hps_interface_usb0,
    CDB_PRED_is_hps_interface_usb1, CDB_PRED_is_hps_interface_trace, CDB_PRED_is_hps_interface_jtag,
    CDB_PRED_is_hps_interface_interrupts, CDB_PRED_is_hps_interface_loan_io,
    CDB_PRED_is_hps_interface_mpu_event, CDB_PRED_is_hps_interface_mpu_general_purpose,
    CDB_PRED_is_hps_interface_hps2fpga, CDB_PRED_is_hps_interface_hps2fpga_light_weight,
    CDB_PRED_is_hps_interface_stm_event, CDB_PRED_is_hps_interface_tpiu_trace, CDB_PRED_is_hps_interface_test,
    CDB_PRED_is_hps_interface_pll, CDB_PRED_is_hps_interface_timer, CDB_PRED_is_hps_interface_watchdog,
    CDB_PRED_is_hps_mpfe_interrupts, CDB_PRED_is_hps_peripheral_reset};

bool is_of_any_kind(CDB_ATOM_NODE const* atom, std::span<CDB_ATOM_PREDICATE const> kinds) {
  // Stops at the first kind that matches, so the order of a list affects the cost and not the
  // result.
  return std::any_of(kinds.begin(), kinds.end(), [&](CDB_ATOM_PREDICATE kind) { return atom->test_predicate(kind); });
}

bool bool_option_on(HDB_INSTANCE_NAME const* name, ACF_VARIABLE_TYPE_ENUM variable) {
  auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(name, variable, true);
  // A setting that is not present counts as off.
  return option && option->get_value();
}

// A PRESERVE_REGISTER setting on a registered primary output (or on the atom), or a
// PRESERVE_NODE setting on the primary output or the atom.
bool has_noprune_assignment(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* own = atom->get_instance_name();
  CDB_ATOM_OTERM const* primary = atom->get_primary_oterm();
  HDB_INSTANCE_NAME const* primary_name = primary ? primary->get_instance_name() : nullptr;
  // PRESERVE_REGISTER is asked about only for a registered primary output; PRESERVE_NODE below
  // applies in both cases.
  if (primary && primary->is_registered()) {
    if (primary_name && bool_option_on(primary_name, ACF_VARIABLE_PRESERVE_REGISTER)) return true;
    // Comparing the two names avoids a second lookup when the atom and its primary output share
    // one.
    if (primary_name != own && own && bool_option_on(own, ACF_VARIABLE_PRESERVE_REGISTER)) return true;
  }
  if (primary_name && bool_option_on(primary_name, ACF_VARIABLE_PRESERVE_NODE)) return true;
  return own != primary_name && own && bool_option_on(own, ACF_VARIABLE_PRESERVE_NODE);
}

bool is_dsp_in_mode_sub_location(CDB_ATOM_NODE const* atom) {
  if (!atom->is_mac()) return false;
  // Starts at 0 and the result of the read is not tested, so a read that leaves it alone counts as
  // no sub-location.
  unsigned sub_location = 0;
  cut_get_cga()->get_uint_data(atom, CGA_UINT_MODE_SUB_LOCATION, &sub_location);
  return sub_location != 0;
}
// Message locations: the location schema recorded for an instance name, if any.
void add_location_of_name(MSG_POST* message, HDB_INSTANCE_NAME const* iname) {
  // Without a name or a recorded schema the message stays as it was; a missing location is not an
  // error.
  if (!iname) return;
  std::shared_ptr<MSG_LOCATION_SCHEMA const> const schema = HUT_UTIL::iname_get_location_schema(iname);
  if (!schema) return;
  message->add_location(std::string(schema->get_unmodified_source().get_string()), *schema, std::string(),
                        std::string());
}

void add_location_of_primary_oterm(MSG_POST* message, CDB_ATOM_NODE const* atom) {
  if (CDB_ATOM_OTERM const* primary = atom->get_primary_oterm())
    add_location_of_name(message, primary->get_instance_name());
}

}  // namespace

bool cut_iterm_is_used_as_clock(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  return std::any_of(std::begin(k_clock_ports), std::end(k_clock_ports), [&](DB_INPUT_PORT_TYPE port) {
    // implements is asked first, so is_used_as is tried only for ports this atom has.
    return atom->implements(port) && iterm->is_used_as(port);
  });
}

bool cut_bel_iterm_is_fed_by_constant(CDB_ATOM_ITERM const* iterm) {
  if (!iterm || !iterm->is_connected(false)) return false;
  if (iterm->is_vcc_or_gnd()) return true;
  CDB_ATOM_OTERM const* src = driver_of(iterm);
  // Inversion can be ignored here, as an inverted constant is still a constant. The two level
  // tests below do have to apply it.
  return source_is_comb_gnd(src) || source_is_comb_vcc(src);
}

bool cut_bel_iterm_is_fed_by_constant_gnd(CDB_ATOM_ITERM const* iterm) { return is_fed_by_level(iterm, false); }

bool cut_bel_iterm_is_fed_by_constant_vcc(CDB_ATOM_ITERM const* iterm) { return is_fed_by_level(iterm, true); }

bool cut_is_registered(CDB_ATOM_NODE const* atom) {
  // One registered output is enough; an atom without outputs gives false.
  for (CDB_ATOM_OTERM const* oterm : atom->oterms()) {
    if (oterm->is_registered()) return true;
  }
  return false;
}

bool cut_is_a_pe_thingie(CDB_ATOM_NODE const* atom) {
  return atom->is_user_lcell() || atom->is_user_inserted() || cut_is_registered(atom);
}

// Tells whether a register that loads permanently could take its load data on the plain data
// input. That needs sload tied to VCC, a connected load input, a free data input and no active
// aload.
bool cut_can_remap_vcc_sload_and_adatasdata_to_datain(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_ff()) KINTERNAL_ERROR("atom->is_lcell_ff() || atom->is_ff()");
  check_device_element(atom);
  CDB_ATOM_ITERM const* data = atom->get_input_term_by_type(DB_DATA_IN, 0);
  CDB_ATOM_ITERM const* sload = atom->get_input_term_by_type(DB_IPORT_33, 0);
  CDB_ATOM_ITERM const* load_data = atom->get_input_term_by_type(DB_IPORT_32, 0);
  if (!sload || !sload->is_logical_vcc() || !load_data || !load_data->is_connected(false)) return false;
  // A driver on the data input would be displaced by the move, so its presence refuses it.
  if (data && data->get_source(CDB_TRAVERSE::FLATTEN)) return false;
  if (atom->implements(DB_IPORT_1)) {
    CDB_ATOM_ITERM const* aload = atom->get_input_term_by_type(DB_IPORT_1, 0);
    // An aload that is driven or tied to VCC refuses the move; a register without this term
    // passes.
    if (aload && (aload->get_source(CDB_TRAVERSE::FLATTEN) || aload->is_logical_vcc())) return false;
  }
  return !bit_42_set(atom);
}

// Refuses on flow settings and markings first, then on assignments, then on the shape of the
// connections. The LUT function is examined last, once one driven input and one used output are
// certain.
bool cut_is_removable_wire_lut_or_inverter_lut(CDB_ATOM_NODE const* atom, HDB_NAMESPACE const* ns,
                                               bool only_into_data_input, bool wire_form) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_lcell_comb()) KINTERNAL_ERROR("atom->is_lcell_comb() || atom->is_lcell()");
  check_device_element(atom);
  if (is_true_wysiwyg_flow(ns) || s_ini_cache || bit_42_set(atom) || atom->is_user_inserted()) return false;
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  // Settings on a name that several atoms share are skipped, since they cannot be tied to this
  // atom.
  if (name && atom->is_instance_name_unique() && is_preserved(name)) return false;
  CDB_ATOM_ITERM const* input = nullptr;
  CDB_ATOM_OTERM const* output = nullptr;
  if (!single_driven_input_and_used_output(atom, &input, &output)) return false;
  unsigned lut_inputs = 0;
  if (!cut_get_cga()->get_uint_data(atom, CGA_UINT_LUT_INPUT_COUNT, &lut_inputs)) KINTERNAL_ERROR("result");
  // The helper accepts a cell with nothing driven or nothing used, so both cases are turned away
  // here.
  if (!input || !output) return false;
  long const port = input->get_port_type();
  if (port < DB_DATA_A || port > long{DB_DATA_A} + lut_inputs) return false;
  // The used output must be the combinational one; a cell used through another kind of output is
  // not a plain wire.
  if (!output->is_used_as(DB_COMB_OUT)) return false;
  if (only_into_data_input && !feeds_only_a_data_input(output)) return false;
  // The output can carry a name of its own, so its assignments are looked up as well as the
  // atom's.
  if (output->get_instance_name() && is_preserved(output->get_instance_name())) return false;
  // A wire LUT passes its input on and an inverter LUT inverts it, so a caller removing the second
  // kind has to carry the inversion over to the loads.
  return wire_form ? CUT_LCELL_UTIL::atom_is_wire_lut(atom) : CUT_LCELL_UTIL::atom_is_inverter_lut(atom);
}

bool cut_is_removable_wire_lut(CDB_ATOM_NODE const* atom, HDB_NAMESPACE const* ns, bool only_into_data_input) {
  return cut_is_removable_wire_lut_or_inverter_lut(atom, ns, only_into_data_input, true);
}

bool cut_is_removable_inverter_lut(CDB_ATOM_NODE const* atom, HDB_NAMESPACE const* ns, bool only_into_data_input) {
  return cut_is_removable_wire_lut_or_inverter_lut(atom, ns, only_into_data_input, false);
}

bool cut_is_hps_that_should_be_kept(CDB_ATOM_NODE const* atom) {
  static CFG_READ_ONCE_SWITCH const delete_hps_atoms("synth_delete_fanout_free_hps_atoms", false);
  // With the switch on this gives false for every HPS kind. The mpfe interrupts kind is also in
  // the always-kept list, so cut_atom_node_should_be_kept still keeps it.
  return !delete_hps_atoms.is_on() && is_of_any_kind(atom, k_kept_hps_kinds);
}

// The rules are tried in turn and the first match keeps the atom. Instance name assignments come
// late, after the tests on kind and DSP sub-location.
bool cut_atom_node_should_be_kept(CDB_ATOM_NODE const* atom) {
  static CFG_READ_ONCE_SWITCH const keep_unreachable_switch("scl_keep_unreachable_logic", false);
  static CFG_READ_ONCE_SWITCH const disable_noprune_switch("cdb_sgate_disable_noprune_support", false);
  static CFG_READ_ONCE_SWITCH const strip_logic_switch("synth_strip_logic", false);
  bool const keep_unreachable_logic = keep_unreachable_switch.is_on();
  // The switch disables the support, so it is inverted: assignments are honoured unless it is on.
  bool const enable_noprune_support = !disable_noprune_switch.is_on();
  bool const keep_periphery = strip_logic_switch.is_on();
  if (is_of_any_kind(atom, k_always_kept_kinds)) return true;
  if (keep_unreachable_logic && cut_is_a_pe_thingie(atom)) return true;
  if (is_dsp_in_mode_sub_location(atom) || cut_is_hps_that_should_be_kept(atom)) return true;
  if (enable_noprune_support && has_noprune_assignment(atom)) return true;
  // Reached when no rule matched. With synth_strip_logic on this is true, so the function then
  // keeps every atom.
  return keep_periphery;
}

void cut_add_location_of_node(MSG_POST* message, CDB_ATOM_NODE* atom) { add_location_of_primary_oterm(message, atom); }

void cut_add_location_of_source(MSG_POST* message, CDB_ATOM_ITERM* iterm) {
  // An unconnected or constant term has no driving cell to point at, so the message is left as it
  // is.
  if (!iterm || !iterm->is_connected(false) || iterm->is_vcc_or_gnd()) return;
  if (CDB_ATOM_OTERM const* source = iterm->get_source(CDB_TRAVERSE::FLATTEN))
    add_location_of_name(message, source->get_instance_name());
}

void cut_add_location_of_destinations(MSG_POST* message, CDB_ATOM_OTERM* oterm) {
  // Walks the loads one by one, so an atom fed on two inputs is passed on twice. Loads without a
  // primary output add nothing.
  for (CDB_ATOM_ITERM const* fanout = oterm->get_first_fanout(CDB_TRAVERSE::FLATTEN); fanout;
       fanout = fanout->get_next_fanout(CDB_TRAVERSE::FLATTEN))
    add_location_of_primary_oterm(message, fanout->get_atom());
}
