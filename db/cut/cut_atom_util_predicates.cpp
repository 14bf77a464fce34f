// CUT_ATOM_UTIL's classification predicates.
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_util_sys.h"
#include "cut_atom_util_symbols.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_unified_util_sys.h"
#include "a2c/a2c_interface.h"
#include "brevant_fmt_sys.h"
#include "cga/cga_interface.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "ktl_enum_type_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

using BOOL_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>;

// The port-A RAM mode flag set of a LUT RAM (CDB_RAM_FLAG_ENUM): 93 flags, of which
// flag 22 makes the port's clear synchronous.
constexpr unsigned k_ram_flag_count = 93;
constexpr unsigned k_ram_flag_port_a_sclr = 22;
// The voltage-reference kinds (CDB_IO_VREF_TYPE_ENUM) of input buffers that need calibration.
constexpr int k_calibrated_vref_types[] = {4, 6};

template <class T>
bool is_one_of(T value, std::initializer_list<T> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Both symbols must match: the register type and the requested mode. A null atom has no mark.
bool has_register_mark(CDB_ATOM_NODE const* atom, KSYM mode) {
  return atom && atom->get_type_sym() == cut_atom_util_symbols().ff_type && atom->get_mode_sym() == mode;
}

// Compares for equality, so passing false selects unplaced atoms instead of switching the check
// off.
bool placed_as_asked(CDB_ATOM_NODE const* atom, bool placed) { return atom->is_placed() == placed; }

bool is_modal_ff_of(CDB_ATOM_NODE const* atom, std::initializer_list<DEV_ELEMENT_ENUM> elements) {
  if (!atom->is_ff() || !atom->is_modal()) return false;
  auto const element = static_cast<DEV_ELEMENT_ENUM>(atom->get_device_element().number);
  return is_one_of(element, elements);
}

// Data that cannot be read counts as false, so callers cannot tell a missing value from a stored
// false.
bool read_bool(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id) {
  bool value = false;
  return cut_get_cga()->get_bool_data(atom, id, &value) && value;
}

// The single boolean option of the variable, or null.
BOOL_OPTION const* bool_option(HDB_OPTION_INTERFACE const* source, ACF_VARIABLE_TYPE_ENUM variable) {
  return BOOL_OPTION::get_single_option(source, variable, true);
}

// An option that is not set counts as off. The debug line is written when the option is on.
bool option_on_with_debug_line(HDB_OPTION_INTERFACE const* source, ACF_VARIABLE_TYPE_ENUM variable,
                               char const* line) {
  BOOL_OPTION const* option = bool_option(source, variable);
  bool const on = option && option->get_value();
  if (on) msg_vdebug_impl(2, "%s", line);
  return on;
}

// DB_CLEAR alone does not tell a synchronous clear from an asynchronous one. For DSP blocks and
// LUT RAMs the atom's configuration decides; for other atoms the port is reported as CLR without
// further lookup.
CUT_ATOM_CTRL_PORT_ENUM clear_usage(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  bool const dsp_or_lutram = atom->is_mac() || atom->is_fp_mac() || atom->is_lutram();
  return dsp_or_lutram && CUT_ATOM_UTIL::is_clear_iterm_sclear(iterm) ? CUT_ATOM_CTRL_PORT_SCLR
                                                                      : CUT_ATOM_CTRL_PORT_CLR;
}

bool is_sclr_by_dsp_facade(CDB_ATOM_NODE const* atom) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("dev_device");
  DEV_BASIC_INFO const* info = device->get_basic_info();
  if (!info) KINTERNAL_ERROR("dev_basic_info");
  DEV_FAMILY_ENUM const family = info->get_family_enum();
  if (family == DEV_FAMILY_INVALID) KINTERNAL_ERROR("family");
  // The unified MAC utility is consulted for this one family; on others the clear is reported as
  // not synchronous.
  if (family != DEV_FAMILY_WYVREL) return false;
  CUT_MAC_UNIFIED_UTIL const mac_util(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>{});
  return mac_util.get_clear_type(atom) == CDB_MAC_CLEAR_TYPE_SCLR;
}

// Reads the clear type straight from the atom data, without needing a current device. Unreadable
// data gives false.
bool is_sclr_by_clear_type(CDB_ATOM_NODE const* atom) {
  int value = CDB_MAC_CLEAR_TYPE_NONE;
  return cut_get_cga()->get_enum_data(atom, CGA_ENUM_CLEAR_TYPE, &value) && value == CDB_MAC_CLEAR_TYPE_SCLR;
}

bool is_lutram_port_a_sclr(CDB_ATOM_NODE const* atom) {
  // The vector is sized before the read, and its size is checked again before flag 22 is indexed,
  // since the call receives it by pointer.
  KTL_BOOL_VECTOR flags(k_ram_flag_count);
  if (!cut_get_cga()->get_flag_data(atom, CGA_FLAG_RAM_FLAGS, &flags)) return false;
  return flags.size() > k_ram_flag_port_a_sclr && flags[k_ram_flag_port_a_sclr];
}

bool has_cmp_generated_mark(HDB_INSTANCE_NAME const* name) {
  if (!name) KINTERNAL_ERROR("iname != nullptr");
  return name->check_flag(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED);
}
}  // namespace

bool CUT_ATOM_UTIL::is_hierarchical(CDB_ATOM_BASIC_TYPE type) {
  return type == CDB_ATOM_BLACKBOX_ENUM || type == CDB_ATOM_BOUNDARY_PORT_ENUM;
}

bool CUT_ATOM_UTIL::is_hierarchical(CDB_ATOM_NODE const* atom) { return atom->is_port() || atom->is_blackbox(); }

// The four placement predicates build on this list. A logic cell must be in the core and cannot be
// in the periphery. A flip-flop can be in either and must be in neither. A black box or boundary
// port gets false from all four.
bool CUT_ATOM_UTIL::must_be_in_core(CDB_ATOM_BASIC_TYPE type) {
  return is_one_of(type, {CDB_ATOM_LCELL_COMB_ENUM, CDB_ATOM_MAC_ENUM, CDB_ATOM_BASIC_TYPE_210_ENUM,
                          CDB_ATOM_BASIC_TYPE_212_ENUM, CDB_ATOM_BASIC_TYPE_221_ENUM, CDB_ATOM_BASIC_TYPE_223_ENUM,
                          CDB_ATOM_BASIC_TYPE_232_ENUM});
}

bool CUT_ATOM_UTIL::can_be_in_core(CDB_ATOM_BASIC_TYPE type) {
  return must_be_in_core(type) || type == CDB_ATOM_FF_ENUM || type == CDB_ATOM_BASIC_TYPE_10009_ENUM;
}

// Defined by exclusion, so a basic type that is in neither the core lists nor the hierarchical
// pair counts as periphery. A new core type has to be added to the lists above to avoid that.
bool CUT_ATOM_UTIL::must_be_in_periphery(CDB_ATOM_BASIC_TYPE type) {
  return !is_hierarchical(type) && !can_be_in_core(type);
}

bool CUT_ATOM_UTIL::can_be_in_periphery(CDB_ATOM_BASIC_TYPE type) {
  return !is_hierarchical(type) && !must_be_in_core(type);
}

bool CUT_ATOM_UTIL::must_be_in_core(CDB_ATOM_NODE const* atom) { return must_be_in_core(atom->get_basic_type()); }

bool CUT_ATOM_UTIL::can_be_in_core(CDB_ATOM_NODE const* atom) { return can_be_in_core(atom->get_basic_type()); }

bool CUT_ATOM_UTIL::must_be_in_periphery(CDB_ATOM_NODE const* atom) {
  return must_be_in_periphery(atom->get_basic_type());
}

bool CUT_ATOM_UTIL::can_be_in_periphery(CDB_ATOM_NODE const* atom) {
  return can_be_in_periphery(atom->get_basic_type());
}

bool CUT_ATOM_UTIL::is_lab_marked_reg(CDB_ATOM_NODE const* atom) {
  return has_register_mark(atom, cut_atom_util_symbols().lab_mode);
}

bool CUT_ATOM_UTIL::is_mlab_marked_reg(CDB_ATOM_NODE const* atom) {
  return has_register_mark(atom, cut_atom_util_symbols().mlab_mode);
}

bool CUT_ATOM_UTIL::is_lut_marked_reg(CDB_ATOM_NODE const* atom) {
  return has_register_mark(atom, cut_atom_util_symbols().lut_ff_mode);
}

bool CUT_ATOM_UTIL::is_hle_marked_reg(CDB_ATOM_NODE const* atom) {
  return has_register_mark(atom, cut_atom_util_symbols().hle_mode);
}

bool CUT_ATOM_UTIL::is_vlrg_marked_reg(CDB_ATOM_NODE const* atom) {
  return has_register_mark(atom, cut_atom_util_symbols().vlrg_mode);
}

// Answers the five register mark questions with one read of the type and the mode. The initializer
// is positional, so its order has to follow the field order of REGISTER_MARKS.
CUT_ATOM_UTIL::REGISTER_MARKS CUT_ATOM_UTIL::get_register_marks(CDB_ATOM_NODE const* atom) {
  CUT_ATOM_UTIL_SYMBOLS const& symbols = cut_atom_util_symbols();
  if (!atom || atom->get_type_sym() != symbols.ff_type) return {};
  KSYM const mode = atom->get_mode_sym();
  return {mode == symbols.lab_mode, mode == symbols.mlab_mode, mode == symbols.lut_ff_mode, mode == symbols.hle_mode,
          mode == symbols.vlrg_mode};
}

bool CUT_ATOM_UTIL::is_vlrg_marked_reg_with_place_check(CDB_ATOM_NODE const* atom, bool placed) {
  return is_vlrg_marked_reg(atom) && placed_as_asked(atom, placed);
}

// Accepts null and looks at flip-flops alone. is_a_latch instead requires an atom, does not test
// for a flip-flop, and also wants the latch information to be marked valid.
bool CUT_ATOM_UTIL::is_latch_marked_reg(CDB_ATOM_NODE const* atom) {
  return atom && atom->is_ff() && read_bool(atom, CGA_BOOL_IS_LATCH);
}

bool CUT_ATOM_UTIL::is_latch_marked_reg_with_place_check(CDB_ATOM_NODE const* atom, bool placed) {
  return is_latch_marked_reg(atom) && placed_as_asked(atom, placed);
}

bool CUT_ATOM_UTIL::is_coplaced_reg(CDB_ATOM_NODE const* atom) {
  A2C_INTERFACE const* metadata = A2C_INTERFACE::get_instance();
  if (!atom || !metadata) return false;
  // The symbol is created on the first call that gets past the null checks and is reused
  // afterwards.
  static KSYM const qfb = KSYM::use(ksym_namespace(A2C_ATOM_METADATA_NAMESPACE), "FF_QFB");
  // The presence of the metadata is what counts: any value other than the null symbol marks the
  // register as co-placed.
  return metadata->get_atom_metadata(atom, qfb).get_value() != KSYM::NULL_VALUE;
}

// Excludes ports and black boxes, as well as registers with the vlrg mark or co-placement
// metadata.
bool CUT_ATOM_UTIL::is_placeable_by_fitter(CDB_ATOM_NODE const* atom) {
  return !is_hierarchical(atom) && !is_vlrg_marked_reg(atom) && !is_coplaced_reg(atom);
}

bool CUT_ATOM_UTIL::is_periphery_input_ff(CDB_ATOM_NODE const* atom) {
  return is_modal_ff_of(atom, {DEV_ELEMENT_IO_IN_FF, DEV_ELEMENT_IO_DDIO_IN_FF});
}

// Covers output enable and OCT registers as well as data outputs. As for the input side, the
// flip-flop must also be modal; the device element alone is not enough.
bool CUT_ATOM_UTIL::is_periphery_output_ff(CDB_ATOM_NODE const* atom) {
  return is_modal_ff_of(atom, {DEV_ELEMENT_IO_OUT_FF, DEV_ELEMENT_IO_OE_FF, DEV_ELEMENT_IO_OCT_FF,
                               DEV_ELEMENT_IO_DDIO_OUT_FF});
}

bool CUT_ATOM_UTIL::is_periphery_ff(CDB_ATOM_NODE const* atom) {
  return is_periphery_input_ff(atom) || is_periphery_output_ff(atom);
}

// Both out parameters are optional and are filled before the test, so they hold false and
// DB_DATA_IN even when the result is false. A flip-flop with the virtual I/O bit is not simple.
bool CUT_ATOM_UTIL::is_simple_register(CDB_ATOM_NODE const* ff, bool* bypassed, KSYM* data_port) {
  if (!ff) KINTERNAL_ERROR("ff");
  if (bypassed) *bypassed = false;
  if (data_port) *data_port = dsym_enum_to_symbol(DB_DATA_IN);
  return ff->is_ff() && !ff->test_bit(CDB_ATOM_BITS_VIRTUAL_IO);
}

bool CUT_ATOM_UTIL::is_a_latch(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom");
  return read_bool(atom, CGA_BOOL_LATCH_INFO_VALID) && read_bool(atom, CGA_BOOL_IS_LATCH);
}

bool CUT_ATOM_UTIL::is_iterm_clock(CDB_ATOM_ITERM const* iterm) {
  if (!iterm) return false;
  DB_INPUT_PORT_TYPE const port = iterm->get_port_type();
  // This port is a clock on DDIO output atoms and not on others, so it is settled before the fixed
  // list. On a null term the function has already returned false.
  if (port == DB_IPORT_591) return iterm->get_atom()->is_ddio_out();
  // This list is separate from the CLK row in get_signal_usage_enum, and the two differ.
  // DB_IPORT_111 is a clock here but has no role there, while DB_IPORT_367 is CLK there and not a
  // clock here.
  return is_one_of(port, {DB_CLOCK, DB_CLOCK0, DB_CLOCK1, DB_IPORT_68, DB_IN_CLK, DB_IPORT_84, DB_IPORT_85,
                          DB_IPORT_96, DB_IPORT_97, DB_IPORT_111, DB_IPORT_122, DB_IPORT_182, DB_IPORT_589,
                          DB_IPORT_590, DB_IPORT_3059});
}

CUT_ATOM_CTRL_PORT_ENUM CUT_ATOM_UTIL::get_signal_usage_enum(CDB_ATOM_ITERM const* iterm) {
  DB_INPUT_PORT_TYPE const port = iterm->get_port_type();
  // Handled ahead of the table because its role depends on the atom and not on the port alone.
  if (port == DB_CLEAR) return clear_usage(iterm);
  struct ROLE {
    CUT_ATOM_CTRL_PORT_ENUM role;
    std::initializer_list<DB_INPUT_PORT_TYPE> ports;
  };
  // Being static, the table is built once, and the arrays behind its port lists live as long as
  // the table does.
  static ROLE const roles[] = {
      {CUT_ATOM_CTRL_PORT_CLK,
       {DB_CLOCK, DB_CLOCK0, DB_CLOCK1, DB_IPORT_68, DB_IN_CLK, DB_IPORT_84, DB_IPORT_85, DB_IPORT_96, DB_IPORT_97,
        DB_IPORT_182, DB_IPORT_367, DB_IPORT_368, DB_IPORT_589, DB_IPORT_590}},
      {CUT_ATOM_CTRL_PORT_CLKEN,
       {DB_IPORT_8, DB_IPORT_CLOCK_ENABLE0, DB_IPORT_CLOCK_ENABLE1, DB_IPORT_69, DB_IPORT_70, DB_IPORT_72, DB_IPORT_88,
        DB_IPORT_89, DB_IPORT_100, DB_IPORT_101, DB_IPORT_369, DB_IPORT_370}},
      {CUT_ATOM_CTRL_PORT_RDEN, {DB_IPORT_ASDATA, DB_IPORT_91, DB_IPORT_103}},
      {CUT_ATOM_CTRL_PORT_WREN, {DB_IPORT_34, DB_IPORT_90, DB_IPORT_102}},
      {CUT_ATOM_CTRL_PORT_OE, {DB_OUTPUT_ENABLE}},
      {CUT_ATOM_CTRL_PORT_SCLR, {DB_IPORT_SCLR}},
      {CUT_ATOM_CTRL_PORT_CLR,
       {DB_IPORT_39, DB_IPORT_40, DB_IPORT_73, DB_IPORT_86, DB_IPORT_87, DB_IPORT_98, DB_IPORT_99, DB_IPORT_183,
        DB_IPORT_375, DB_IPORT_376}},
      {CUT_ATOM_CTRL_PORT_ALOAD, {DB_IPORT_1}},
      {CUT_ATOM_CTRL_PORT_SLOAD, {DB_IPORT_33}},
      {CUT_ATOM_CTRL_PORT_INVERTA, {DB_IPORT_169}},
      {CUT_ATOM_CTRL_PORT_PRESET, {DB_IPORT_27, DB_IPORT_163}},
      {CUT_ATOM_CTRL_PORT_SPRESET, {DB_IPORT_61}},
      {CUT_ATOM_CTRL_PORT_ADDNSUB, {DB_IPORT_283, DB_IPORT_284}},
  };
  // The first row that lists the port decides. DB_IPORT_90 passes the CLK, CLKEN and RDEN rows and
  // returns WREN; a port in no row gets CUT_ATOM_CTRL_PORT_NONE.
  for (ROLE const& r : roles) {
    if (is_one_of(port, r.ports)) return r.role;
  }
  return CUT_ATOM_CTRL_PORT_NONE;
}

bool CUT_ATOM_UTIL::is_clear_iterm_sclear(CDB_ATOM_ITERM const* iterm) {
  // The switch object is a function-local static, set up on the first call. The thread_safe form
  // takes the choice as an argument instead, so it does not touch this static.
  static CFG_READ_ONCE_SWITCH const use_mac_util("cut_sclear_detection_use_mac_util", false);
  return is_clear_iterm_sclear_thread_safe(iterm, use_mac_util.is_on());
}

bool CUT_ATOM_UTIL::is_clear_iterm_sclear_thread_safe(CDB_ATOM_ITERM const* iterm, bool use_dsp_facade) {
  if (!iterm) KINTERNAL_ERROR("iterm");
  // The term must be used as a clear; asking about another input is a caller error and not a plain
  // false.
  if (iterm->get_any_usage_as() != DB_CLEAR) KINTERNAL_ERROR("iterm->get_any_usage_as() == DB_CLEAR");
  CDB_ATOM_NODE const* node = iterm->get_atom();
  if (!node) KINTERNAL_ERROR("node");
  // LUT RAMs keep the answer in their mode flags, so the DSP lookup choice has no effect on them.
  // Atoms that are neither LUT RAM nor DSP return false below.
  if (node->is_lutram()) return is_lutram_port_a_sclr(node);
  if (!node->is_mac() && !node->is_fp_mac()) return false;
  return use_dsp_facade ? is_sclr_by_dsp_facade(node) : is_sclr_by_clear_type(node);
}

bool CUT_ATOM_UTIL::get_acf_bool_option(HDB_INSTANCE_NAME* source, ACF_VARIABLE_TYPE_ENUM variable,
                                        DEV_FAMILY_ENUM family) {
  // A variable that does not apply to the family is false without looking up the option, even if a
  // value is set for it.
  if (!acf_variable_includes_family(variable, family)) return false;
  BOOL_OPTION const* option = BOOL_OPTION::get_single_option(source, variable, true);
  return option && option->get_value();
}

bool CUT_ATOM_UTIL::is_bti_mitigation_enabled(bool include_rx) {
  HDB_NAME_MGR const* name_manager = hdb_get_current_name_mgr();
  if (!name_manager) KINTERNAL_ERROR("name_manager!=nullptr");
  HDB_OPTION_INTERFACE const* cap = name_manager->get_cap();
  if (!cap) KINTERNAL_ERROR("cap!=nullptr");
  bool const txrx = option_on_with_debug_line(cap, ACF_VARIABLE_TXRX_BTI_MITIGATION, "TXRX_BTI in option");
  // Read even when the first option is already on, so that both debug lines can appear. The value
  // affects the result just when include_rx is set: with RX on and TXRX off, the result equals
  // include_rx.
  bool const rx = option_on_with_debug_line(cap, ACF_VARIABLE_RX_BTI_MITIGATION, "RX_BTI in option");
  return txrx || (include_rx && rx);
}

bool CUT_ATOM_UTIL::is_hssi_global_bti_mitigation_enabled() {
  HDB_NAME_MGR const* hdb_mgr = hdb_get_current_name_mgr();
  if (!hdb_mgr) KINTERNAL_ERROR("hdb_mgr!=nullptr");
  HDB_OPTION_INTERFACE const* cap_inst = hdb_mgr->get_cap_inst();
  if (!cap_inst) KINTERNAL_ERROR("cap_inst!=nullptr");
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("device != NULL");
  // Here the default is on: a family without the variable and an unset option both give true, and
  // an explicit off gives false. is_bti_mitigation_enabled treats the same unset option as off.
  if (!acf_variable_includes_family(ACF_VARIABLE_TXRX_BTI_MITIGATION, device->get_basic_info()->get_family_enum()))
    return true;
  BOOL_OPTION const* option = bool_option(cap_inst, ACF_VARIABLE_TXRX_BTI_MITIGATION);
  return !option || option->get_value();
}

// Three kinds of atom need calibration by type alone. An input buffer needs it when its voltage
// reference kind is 4 or 6, and other atoms do not.
bool CUT_ATOM_UTIL::is_calibration_required_for_emif_io_atom(CDB_ATOM_NODE const* atom,
                                                             CDB_ATOM_NODE const** calibrated) {
  if (!atom) KINTERNAL_ERROR("atom");
  CDB_ATOM_BASIC_TYPE const type = cdb_get_atom_basic_type(atom->get_atom_type());
  if (is_one_of(type, {CDB_ATOM_IOPLL_ENUM, CDB_ATOM_BASIC_TYPE_201_ENUM, CDB_ATOM_BASIC_TYPE_259_ENUM})) {
    // The out parameter is written in this branch alone. For an input buffer that returns true it
    // keeps its old value, so a caller that reads it should initialize it.
    if (calibrated) *calibrated = atom;
    return true;
  }
  if (type != CDB_ATOM_IO_IBUF_ENUM) return false;
  int vref_type = -1;
  // Resets the value after a failed read, so a partly written result cannot match; -1 is not among
  // the calibrated kinds.
  if (!cut_get_cga()->get_enum_data(atom, CGA_ENUM_VREF_TYPE, &vref_type)) vref_type = -1;
  return std::find(std::begin(k_calibrated_vref_types), std::end(k_calibrated_vref_types), vref_type) !=
         std::end(k_calibrated_vref_types);
}

// The atom counts as marked if its own name or the name of any of its output terms has the flag. A
// missing name is an internal error.
bool CUT_ATOM_UTIL::check_cmp_generated_flag(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != nullptr");
  if (has_cmp_generated_mark(atom->get_instance_name())) return true;
  for (CDB_ATOM_OTERM const* oterm : atom->oterms()) {
    if (has_cmp_generated_mark(oterm->get_instance_name())) return true;
  }
  return false;
}

bool CUT_ATOM_UTIL::is_device_using_pexo1() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return false;
  std::vector<std::string> const& types = DEV_PART_MANAGER::get_all_pexo_types(device->get_basic_info()->get_part_enum());
  // Looks for an exact match in the list of types for the current part. Without a current device
  // the function has already returned false.
  return std::find(types.begin(), types.end(), "k2600a") != types.end();
}

bool CUT_ATOM_UTIL::is_cdr_pll_atom_in_BTI_mode(CDB_ATOM_NODE* atom, int report) {
  CGA_INTERFACE* cga_iface = cga_current_interface();
  bool in_bti_mode = false;
  // The setting is read as a boolean first and as an enum when that read fails. A boolean that
  // reads successfully as false is final, and the enum is not consulted.
  if (!cga_iface->get_bool_data(atom, CGA_BOOL_ENABLE_IDLE_RX_CHANNEL_SUPPORT, &in_bti_mode)) {
    KTL_ENUM_TYPE<CDB_FALSE_TRUE_ENUM> enabled(CDB_FALSE);
    in_bti_mode = cga_iface->get_enum_data(atom, CGA_ENUM_ENABLE_IDLE_RX_CHANNEL_SUPPORT, &enabled) &&
                  enabled.get_value() == CDB_TRUE;
  }
  // The report argument controls the debug line and has no influence on the result.
  if (in_bti_mode && report != 0) {
    msg_vdebug_impl(2, "%s",
                    BREVANT::fmt_sprintf("No generated clock on CDR PLL atom %d since it is in BTI mitigation mode ",
                                         atom->get_id())
                        .c_str());
  }
  return in_bti_mode;
}
