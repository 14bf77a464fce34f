// Delay chains of I/O pins as CUT_ATOM_IO answers them: the parameter table, the
// delay-chain atoms and their buffers, and the setting of a dynamic chain.
#include <iterator>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "dev/dev_family_manager.h"
#include "msg/msg_internal_error.h"

namespace {

// Every column is a plain int, whatever enumeration its accessor returns, so that column_of can
// pick any of them through one kind of member pointer.
struct DELAY_CHAIN_PARAM {
  int setting;
  int variable;
  int dev_bool;
  int cga_bool;
  int dev_max;
  int dtm;
};

// The setting column is the key. Lookup stops at the first match, so a second row with the same
// setting would have no effect.
constexpr DELAY_CHAIN_PARAM DELAY_CHAIN_PARAMS[] = {
#define CUT_IO_DELAY_CHAIN_PARAM(setting, variable, dev_bool, cga_bool, dev_max, dtm) \
  {setting, variable, dev_bool, cga_bool, dev_max, dtm},
#include "cut_io_delay_chain_params.def"
};

// The user settings of delay-chain types 2 to 9.
constexpr int FIRST_USER_DELAY_CHAIN_TYPE = 2;
// The position is the type minus FIRST_USER_DELAY_CHAIN_TYPE: type 5 reads entry 3, which is 956,
// and type 9 reads entry 7, which is 957. The numbers are not in ascending order and must keep
// their places.
constexpr int DELAY_CHAIN_TYPE_VARIABLES[] = {961, 962, 963, 956, 959, 960, 950, 957};

constexpr DB_INPUT_PORT_TYPE INPUT_DELAY_CHAIN_IN{82};

// The column of the parameter's row; the default without one.
int column_of(CGA_UINT_DATA_ENUM setting, int DELAY_CHAIN_PARAM::*column, int none) {
  for (DELAY_CHAIN_PARAM const& row : DELAY_CHAIN_PARAMS) {
    if (row.setting == setting) return row.*column;
  }
  return none;
}

bool has_basic_type(CDB_ATOM_NODE const* atom, CDB_ATOM_BASIC_TYPE type) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  return atom->get_basic_type() == type;
}

// The atom fed first by the chain's output of the port type.
CDB_ATOM_NODE* first_load(CDB_ATOM_NODE const* chain, DB_OUTPUT_PORT_TYPE port) {
  if (!chain) KINTERNAL_ERROR("atom != NULL");
  // A chain without this output, or whose output has no fanout, simply has no load and gives null.
  // Only a null chain is an internal error.
  CDB_ATOM_OTERM const* out = chain->get_output_term_by_type(port);
  CDB_ATOM_ITERM const* load = out ? out->get_first_fanout(CDB_TRAVERSE::FLATTEN) : nullptr;
  return load ? load->get_atom() : nullptr;
}

}  // namespace

ACF_VARIABLE_TYPE_ENUM CUT_ATOM_IO::get_delay_chain_acf_variable(CGA_UINT_DATA_ENUM setting) {
  return static_cast<ACF_VARIABLE_TYPE_ENUM>(column_of(setting, &DELAY_CHAIN_PARAM::variable, 0));
}

// Takes the chain type and does not consult the parameter table. Types 0 and 1 give a negative
// index and type 10 gives 8, the size of the list; all of them answer 0, as a setting without a
// row does in the other overload.
ACF_VARIABLE_TYPE_ENUM CUT_ATOM_IO::get_delay_chain_acf_variable(DB_DELAY_CHAIN_TYPE chain) {
  int const index = static_cast<int>(chain) - FIRST_USER_DELAY_CHAIN_TYPE;
  bool const listed = index >= 0 && index < static_cast<int>(std::size(DELAY_CHAIN_TYPE_VARIABLES));
  return static_cast<ACF_VARIABLE_TYPE_ENUM>(listed ? DELAY_CHAIN_TYPE_VARIABLES[index] : 0);
}

int CUT_ATOM_IO::get_delay_chain_dev_bool_enum(CGA_UINT_DATA_ENUM setting) {
  return column_of(setting, &DELAY_CHAIN_PARAM::dev_bool, -1);
}

CGA_BOOL_DATA_ENUM CUT_ATOM_IO::get_delay_chain_cga_bool_enum(CGA_UINT_DATA_ENUM setting) {
  return static_cast<CGA_BOOL_DATA_ENUM>(column_of(setting, &DELAY_CHAIN_PARAM::cga_bool, -1));
}

int CUT_ATOM_IO::get_delay_chain_dev_max_delay_value_enum(CGA_UINT_DATA_ENUM setting) {
  return column_of(setting, &DELAY_CHAIN_PARAM::dev_max, -1);
}

// Without a row the answer is 0, not the -1 of the three accessors above, so callers cannot share
// one test.
int CUT_ATOM_IO::get_delay_chain_dtm_enum(CGA_UINT_DATA_ENUM setting) {
  return column_of(setting, &DELAY_CHAIN_PARAM::dtm, 0);
}

bool CUT_ATOM_IO::is_io_input_delay_chain(CDB_ATOM_NODE const* atom) {
  return has_basic_type(atom, CDB_ATOM_INPUT_DELAY_CHAIN_ENUM);
}

bool CUT_ATOM_IO::is_io_oe_delay_chain(CDB_ATOM_NODE const* atom) {
  return has_basic_type(atom, CDB_ATOM_OE_DELAY_CHAIN_ENUM);
}

bool CUT_ATOM_IO::is_io_output_delay_chain(CDB_ATOM_NODE const* atom) {
  return has_basic_type(atom, CDB_ATOM_OUT_DELAY_CHAIN_ENUM);
}

bool CUT_ATOM_IO::is_io_delay_chain(CDB_ATOM_NODE const* atom) {
  return is_io_input_delay_chain(atom) || is_io_oe_delay_chain(atom) || is_io_output_delay_chain(atom);
}

// Walks against the signal, from the chain's input to its driver, while the two obuf functions
// follow the output forwards. The driver is returned whatever its basic type is.
CDB_ATOM_NODE* CUT_ATOM_IO::get_ibuf_from_input_delay_chain(CDB_ATOM_NODE const* chain) {
  if (!chain) KINTERNAL_ERROR("atom != NULL");
  CDB_ATOM_ITERM const* in = chain->get_input_term_by_type(INPUT_DELAY_CHAIN_IN);
  CDB_ATOM_OTERM const* source = in ? in->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  return source ? source->get_atom() : nullptr;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_obuf_from_output_delay_chain(CDB_ATOM_NODE const* chain) {
  return first_load(chain, DB_OPORT_OREG_DOUT);
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_obuf_from_oe_delay_chain(CDB_ATOM_NODE const* chain) {
  return first_load(chain, DB_OPORT_EREG_DOUT);
}

// The family is reduced to its base first, so a derived family gets the answer of its base.
int CUT_ATOM_IO::get_max_pad_to_core_delay_chains(DEV_FAMILY_ENUM family) {
  DEV_FAMILY_ENUM const base = DEV_FAMILY_MANAGER::get_base_family_enum(family);
  if (base != DEV_FAMILY_OMBRISK10GX && base != DEV_FAMILY_DUSKAVEL) return 0;
  return cfg_is_on("ENABLE_DUAL_PAD_TO_CORE_DELAY_CHAIN", false) ? 2 : 1;
}

void CUT_ATOM_IO::set_io_delay_chain_value(CDB_ATOM_NODE* atom, int value) {
  if (!atom) KINTERNAL_ERROR("atom");
  static KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE> const delay("DELAY");
  // The number becomes part of the value's name: 3 selects "DELAY_DLY3".
  ENUM_VALUE_SYMBOL const setting(("DELAY_DLY" + std::to_string(value)).c_str());
  atom->as_dynamic()->set_enum_parameter_value(delay, setting);
}
