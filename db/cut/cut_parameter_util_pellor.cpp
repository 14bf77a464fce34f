// The parameter lister's members that several families share: the Pellor-style buffers and logic cells.
#include <algorithm>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_util_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_parameter_util.h"
#include "cut_vlrg_util_sys.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_words.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The shared members' own check that a listing runs.
void require_list(std::vector<CUT_ATOM_PARAMETER> const* param_list) { KASSERT(param_list != 0); }

CUT_ATOM_PARAMETER on_off_record(char const* name, bool on) { return CUT_ATOM_PARAMETER(name, on ? WYS_DV_ON : WYS_DV_OFF); }

// A shown output: one with fan-out in the flattened netlist; an absent one is not.
bool is_connected_output(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return cdb_is_connected(atom->get_output_term_by_type(port, 0), CDB_TRAVERSE::FLATTEN);
}

// The mask behind the output in use: combout wins over the arithmetic outputs, and a
// cell with no output in use shows its plain mask.
std::uint64_t shown_lutmask(CDB_ATOM_NODE const* atom) {
  if (is_connected_output(atom, DB_COMB_OUT)) return CUT_LCELL_UTIL::get_lutmask(atom);
  if (is_connected_output(atom, DB_SUM_OUT) || is_connected_output(atom, DB_CARRY_OUT))
    return CUT_LCELL_UTIL::get_adder_lutmask(atom, false);
  return CUT_LCELL_UTIL::get_lutmask(atom);
}

// Whether the user turned X-on-violation off on the register's output.
bool x_on_violation_off(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM const* const output = atom->get_output_term_by_type(DB_REG_OUT, 0);
  if (!output) return false;
  auto const* const option = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(
      output->get_instance_name(), ACF_VARIABLE_X_ON_VIOLATION, true);
  return option && !option->get_value();
}

// The word pairs (false, true) of the bool tables.
using WORDS = char const* const[2];
WORDS const TRUTH_WORDS = {WYS_FALSE, WYS_TRUE};

// The primitive tables' names are those of physical implementation 1.
constexpr int NAMING_IMPLEMENTATION = 1;

// The output buffers' bool table.
WYS_PARAM_TYPE const OBUF_BOOL_TYPES[] = {WYS_PARAM_OPEN_DRAIN_OUTPUT, WYS_PARAM_BUS_HOLD};
CGA_BOOL_DATA_ENUM const OBUF_BOOL_IDS[] = {CGA_BOOL_OPEN_DRAIN_OUTPUT, CGA_BOOL_BUS_HOLD};
WORDS const OBUF_BOOL_WORDS[] = {{WYS_FALSE, WYS_TRUE}, {WYS_FALSE, WYS_TRUE}};

// The DDIO registers' tables: the power-up level, then (on the input register) the
// negative-edge clock; the synchronous and asynchronous reset modes.
WYS_PARAM_TYPE const DDIO_BOOL_TYPES[] = {WYS_PARAM_POWER_UP, WYS_PARAM_USE_CLKN};
CGA_BOOL_DATA_ENUM const DDIO_BOOL_IDS[] = {CGA_BOOL_POWER_UP_HIGH, CGA_BOOL_USE_CLKN};
WORDS const DDIO_BOOL_WORDS[] = {{WYS_DV_LOW, WYS_DV_HIGH}, {WYS_FALSE, WYS_TRUE}};
WYS_PARAM_TYPE const DDIO_ENUM_TYPES[] = {WYS_PARAM_SYNC_MODE, WYS_PARAM_ASYNC_MODE};
CGA_ENUM_DATA_ENUM const DDIO_ENUM_IDS[] = {CGA_ENUM_SYNC_MODE, CGA_ENUM_ASYNC_MODE};

// The logic modules' enum table; Wyvrel's modules list its first two entries.
WYS_PARAM_TYPE const LOGIC_MODULE_TYPES[] = {WYS_PARAM_REGISTER_FEEDBACK_A, WYS_PARAM_REGISTER_FEEDBACK_B,
                                             WYS_PARAM_PROPAGATE_TIE_OFF, WYS_PARAM_PROPAGATE_CTRL,
                                             WYS_PARAM_PROPAGATE_INVERT};
CGA_ENUM_DATA_ENUM const LOGIC_MODULE_IDS[] = {CGA_ENUM_REGISTER_FEEDBACK_A, CGA_ENUM_REGISTER_FEEDBACK_B,
                                               CGA_ENUM_PROPAGATE_TIE_OFF, CGA_ENUM_PROPAGATE_CTRL,
                                               CGA_ENUM_PROPAGATE_INVERT};

char const* const FW_CONTENTS = "fw_contents";

}  // namespace

void CUT_PARAMETER_UTIL_IMPL::append_lutmask(std::uint64_t mask) {
  CUT_ATOM_PARAMETER::VALUE_TYPE const type = m_extended_output ? CUT_ATOM_PARAMETER::HEX_STRING
                                                                : CUT_ATOM_PARAMETER::STRING;
  m_param_list->push_back(CUT_ATOM_PARAMETER(WYS_DV_LCELL_LUT_MASK, cut_parameter_lutmask_text(mask), type));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_pellor_pgx_lcell_comb_common(CDB_ATOM_NODE* atom) {
  require_list(m_param_list);
  m_param_list->push_back(on_off_record(WYS_BEL_SHARED_ARITH, atom->test_bit(CDB_ATOM_BITS_SHARED_ARITH)));
  m_param_list->push_back(on_off_record(WYS_BEL_EXTENDED_LUT, atom->test_bit(CDB_ATOM_BITS_EXTENDED_LUT)));
  append_lutmask(shown_lutmask(atom));
}

// The registers.

void CUT_PARAMETER_UTIL_IMPL::list_register(CDB_ATOM_NODE* atom, bool lists_bypass, bool lists_latch) {
  if (m_extended_output && x_on_violation_off(atom))
    m_param_list->push_back(CUT_ATOM_PARAMETER(WYS_ZEM_LCELL_X_ON_VIOLATION, WYS_DV_OFF));
  m_param_list->push_back(CUT_ATOM_PARAMETER(WYS_DV_IO_POWER_UP, atom->powers_up() ? WYS_DV_HIGH : WYS_DV_LOW));
  m_param_list->push_back(CUT_ATOM_PARAMETER("is_wysiwyg", WYS_DV_TRUE));
  if (lists_bypass && CUT_VLRG_UTIL::is_ff_bypassed(atom))
    m_param_list->push_back(CUT_ATOM_PARAMETER("bypassed", WYS_DV_TRUE));
  if (lists_latch && CUT_ATOM_UTIL::is_latch_marked_reg(atom))
    m_param_list->push_back(CUT_ATOM_PARAMETER("is_latch", WYS_DV_TRUE));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_pellor_pgx_ff_common(CDB_ATOM_NODE* atom) {
  require_list(m_param_list);
  list_register(atom, false, false);
}

// The logic modules: the enums the store holds, then the plain mask.
void CUT_PARAMETER_UTIL_IMPL::list_logic_module(CDB_ATOM_NODE* atom, int enum_count) {
  KASSERT(enum_count >= 0 && enum_count <= static_cast<int>(std::size(LOGIC_MODULE_IDS)));
  std::uint64_t const mask = CUT_LCELL_UTIL::get_lutmask(atom);
  KTL_ENUM_TYPE<CDB_IO_RESET_MODE_ENUM> feedback_a, feedback_b;
  KTL_ENUM_TYPE<CDB_ATOM_TIE_OFF_ENUM> tie_off;
  KTL_ENUM_TYPE<CDB_ATOM_ON_OFF_ENUM> propagate, invert;
  KTL_ENUM_BASE* const holders[] = {&feedback_a, &feedback_b, &tie_off, &propagate, &invert};
  cut_parameter_util_dump_enum_params(atom, enum_count, m_param_list, LOGIC_MODULE_TYPES, LOGIC_MODULE_IDS, holders);
  append_lutmask(mask);
}

// The I/O buffers.

void CUT_PARAMETER_UTIL_IMPL::visit_atom_io_ibuf_common(CDB_ATOM_NODE* atom) {
  require_list(m_param_list);
  WYS_PARAM_TYPE const bus_hold_type = WYS_PARAM_BUS_HOLD;
  CGA_BOOL_DATA_ENUM const bus_hold_id = CGA_BOOL_BUS_HOLD;
  cut_parameter_util_dump_bool_params(atom, 1, m_param_list, &bus_hold_type, &bus_hold_id, &TRUTH_WORDS);
  visit_atom_cga_enum_parameter(atom, CGA_ENUM_SIMULATE_Z_AS, WYS_PARAM_SIMULATE_Z_AS);
  if (!m_extended_output) return;
  KASSERT(atom->implements(DB_NDATA));
  CDB_ATOM_ITERM const* const ndata = atom->get_input_term_by_type(DB_NDATA, 0);
  if (!ndata || !ndata->is_connected(false)) return;
  CDB_ATOM_OTERM const* const source = ndata->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source) return;
  HDB_INSTANCE_NAME const* const name = source->get_atom()->get_instance_name();
  if (name && name->check_flag(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED)) return;
  m_param_list->push_back(CUT_ATOM_PARAMETER(WYS_PELLOR_IO_IBUF_DIFFERENTIAL_MODE, WYS_TRUE));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_io_obuf_common(CDB_ATOM_NODE* atom) {
  cut_parameter_util_dump_bool_params(atom, static_cast<int>(std::size(OBUF_BOOL_IDS)), m_param_list, OBUF_BOOL_TYPES,
                                      OBUF_BOOL_IDS, OBUF_BOOL_WORDS);
}

// The plain buffer's records, then series-termination shifting where the primitive has it.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_pellor_pgx_io_obuf_common(CDB_ATOM_NODE* atom) {
  visit_atom_io_obuf_common(atom);
  WYS_PARAM_TYPE const shift = WYS_PARAM_SHIFT_SERIES_TERMINATION_CONTROL;
  CDB_WYSIWYG_TYPE const wysiwyg = atom->get_wysiwyg_type();
  if (!WYS_INFO::is_param_defined(wysiwyg, shift, NAMING_IMPLEMENTATION)) return;
  bool const on = cut_cga_get_bool_data(atom, CGA_BOOL_SHIFT_SERIES_TERMINATION_CONTROL, false);
  char const* const name = WYS_INFO::get_string_for_param_type(wysiwyg, shift, NAMING_IMPLEMENTATION);
  m_param_list->push_back(CUT_ATOM_PARAMETER(name, cut_parameter_bool_text(on)));
}

// The DDIO registers.

void CUT_PARAMETER_UTIL_IMPL::list_ddio(CDB_ATOM_NODE* atom, int bool_count) {
  cut_parameter_util_dump_bool_params(atom, bool_count, m_param_list, DDIO_BOOL_TYPES, DDIO_BOOL_IDS, DDIO_BOOL_WORDS);
  KTL_ENUM_TYPE<CDB_IO_RESET_MODE_ENUM> sync_mode, async_mode;
  KTL_ENUM_BASE* const holders[] = {&sync_mode, &async_mode};
  cut_parameter_util_dump_enum_params(atom, static_cast<int>(std::size(DDIO_ENUM_IDS)), m_param_list, DDIO_ENUM_TYPES,
                                      DDIO_ENUM_IDS, holders);
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_ddio_in_common(CDB_ATOM_NODE* atom) {
  list_ddio(atom, static_cast<int>(std::size(DDIO_BOOL_IDS)));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_ddio_oe_common(CDB_ATOM_NODE* atom) { list_ddio(atom, 1); }

// With the extended-output flag one more record: false when input port 7 (the clock) is
// connected, else true.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_ddio_out_common(CDB_ATOM_NODE* atom) {
  list_ddio(atom, 1);
  if (!m_extended_output) return;
  CDB_ATOM_ITERM const* const clock = atom->get_input_term_by_type(DB_CLOCK, 0);
  bool const clocked = clock && clock->is_connected(false);
  char const* const name = WYS_INFO::get_string_for_param_type(atom->get_wysiwyg_type(),
                                                               WYS_PARAM_OUTPUT_REGISTER_BYPASS, NAMING_IMPLEMENTATION);
  m_param_list->push_back(CUT_ATOM_PARAMETER(name, cut_parameter_bool_text(!clocked)));
}

// The I/O sequencers.

void CUT_PARAMETER_UTIL_IMPL::drop_fw_contents(bool kept) {
  if (kept) return;
  auto const found = std::find_if(m_param_list->begin(), m_param_list->end(),
                                  [](CUT_ATOM_PARAMETER const& record) { return record.get_name() == FW_CONTENTS; });
  if (found != m_param_list->end()) m_param_list->erase(found);
}
