/*
 * Builds the DSP block report tables from an atom netlist: a detail table for fixed-point atoms,
 * another for floating-point atoms, and a summary of counts. The name and factor arrays at the top
 * are expanded from one .def file, and the enumerators that index them must match its row order.
 * The detail path turns atoms into register-packing records, derives the heading from the first
 * record, then writes a row for each record. The summary path checks which DSP elements the
 * current device has, lets the fill functions add into one zeroed stats object, and prints the
 * non-zero counts. The classic statistics near the end work out per-block and per-device
 * capacities from mode and width factors.
 */
#include "cut_rpt_dsp_block_tables_sys.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "cut_dsp_prime_unified_util_sys.h"
#include "cut_fp_mac_unified_util_sys.h"
#include "cut_mac_unified_util_sys.h"
#include "cut_mac_util_sys.h"
#include "cut_rpt_dsp_block_tables_impl.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "snaw/cdb_snaw.h"

// The index into this array is shared: port_status in a record and the flags kept by
// DATA_INPUTS_BY_TYPE use the same positions. The row order also sets the column order of the
// fixed-point detail table.
CUT_DSP_DATA_INPUT const CUT_DSP_DATA_INPUTS[CUT_DSP_DATA_INPUT_COUNT] = {
#define CUT_DSP_DATA_INPUT_ROW(port, heading) {port, heading},
#include "cut_rpt_dsp_block_tables.def"
};

// Indexed by multiplier, giving the two boolean parameters that hold the signs of its x and y
// operands. The multiplier named in each row is dropped here, so the lookup relies on the rows
// standing in enumerator order, which k_rows.in_order asserts.
CUT_DSP_MULTIPLIER_SIGNS const CUT_DSP_MULTIPLIER_SIGN_PARAMS[CUT_DSP_MULT_COUNT] = {
#define CUT_DSP_MULTIPLIER_ROW(multiplier, x, y) {x, y},
#include "cut_rpt_dsp_block_tables.def"
};

// Indexed by the basic mode of a fixed-point atom and also by the mode of a floating-point one, so
// both detail tables and the summary take their mode texts from here.
char const* const CUT_DSP_MODE_NAME[CUT_DSP_MODE_COUNT] = {
#define CUT_DSP_MODE_NAME_ROW(text) text,
#include "cut_rpt_dsp_block_tables.def"
};
// Indexed by the result of get_dsp_prime_mode; a separate numbering from the basic modes above.
char const* const CUT_DSP_PRIME_MODE_NAME[CUT_DSP_PRIME_MODE_COUNT] = {
#define CUT_DSP_PRIME_MODE_NAME_ROW(text) text,
#include "cut_rpt_dsp_block_tables.def"
};
char const* const CUT_RK_DSP_PRIME_MODE_NAME[CUT_RK_DSP_PRIME_MODE_COUNT] = {
#define CUT_RK_DSP_PRIME_MODE_NAME_ROW(text) text,
#include "cut_rpt_dsp_block_tables.def"
};
// Runs parallel to misc_count in the summary stats: the text at an index labels the counter at
// that index.
char const* const CUT_DSP_MISC_NAME[CUT_DSP_MISC_COUNT] = {
#define CUT_DSP_MISC_NAME_ROW(enumerator, text) text,
#include "cut_rpt_dsp_block_tables.def"
};
char const* const CUT_DETAIL_SIGN_NAME[CUT_DETAIL_SIGN_COUNT] = {
#define CUT_DETAIL_SIGN_NAME_ROW(text) text,
#include "cut_rpt_dsp_block_tables.def"
};
char const* const CUT_DETAIL_HAS_CHAIN[3] = {
#define CUT_DETAIL_HAS_CHAIN_ROW(text) text,
#include "cut_rpt_dsp_block_tables.def"
};
char const* const CUT_MODE_NAME[CUT_CLASSIC_MODE_COUNT] = {
#define CUT_CLASSIC_MODE_ROW(name, ...) name,
#include "cut_rpt_dsp_block_tables.def"
};
// The first test of cut_is_mode_width_combination_valid. The columns are the widths 9, 12, 18, 32
// and 36 in that order and must agree with the CUT_CLASSIC_WIDTH enumerators.
bool const CUT_MODE_WIDTH_IS_VALID[CUT_CLASSIC_MODE_COUNT][CUT_CLASSIC_WIDTH_COUNT] = {
#define CUT_CLASSIC_MODE_ROW(name, factor, factor_18_bit, w9, w12, w18, w32, w36) {w9, w12, w18, w32, w36},
#include "cut_rpt_dsp_block_tables.def"
};
// One factor of the element usage; cut_get_element_usage multiplies it by the width's factor. This
// pair serves devices whose blocks are not counted in 18-bit elements, and the 18-bit arrays serve
// the others.
int const CUT_MODE_MAC_ELEMENT_COUNT[CUT_CLASSIC_MODE_COUNT] = {
#define CUT_CLASSIC_MODE_ROW(name, factor, ...) factor,
#include "cut_rpt_dsp_block_tables.def"
};
int const CUT_MODE_MAC_18_BIT_ELEMENT_COUNT[CUT_CLASSIC_MODE_COUNT] = {
#define CUT_CLASSIC_MODE_ROW(name, factor, factor_18_bit, ...) factor_18_bit,
#include "cut_rpt_dsp_block_tables.def"
};
char const* const CUT_WIDTH_NAME[CUT_CLASSIC_WIDTH_COUNT] = {
#define CUT_CLASSIC_WIDTH_ROW(name, factor, factor_18_bit) name,
#include "cut_rpt_dsp_block_tables.def"
};
int const CUT_WIDTH_MAC_ELEMENT_COUNT[CUT_CLASSIC_WIDTH_COUNT] = {
#define CUT_CLASSIC_WIDTH_ROW(name, factor, factor_18_bit) factor,
#include "cut_rpt_dsp_block_tables.def"
};
int const CUT_WIDTH_MAC_18_BIT_ELEMENT_COUNT[CUT_CLASSIC_WIDTH_COUNT] = {
#define CUT_CLASSIC_WIDTH_ROW(name, factor, factor_18_bit) factor_18_bit,
#include "cut_rpt_dsp_block_tables.def"
};
char const* const CUT_MISC_STAT_NAME[CUT_CLASSIC_MISC_STAT_COUNT] = {
#define CUT_CLASSIC_MISC_STAT_ROW(name, name_18_bit, multiplier_name) name,
#include "cut_rpt_dsp_block_tables.def"
};
char const* const CUT_MISC_STAT_NAME_18_BIT[CUT_CLASSIC_MISC_STAT_COUNT] = {
#define CUT_CLASSIC_MISC_STAT_ROW(name, name_18_bit, multiplier_name) name_18_bit,
#include "cut_rpt_dsp_block_tables.def"
};
char const* const CUT_MISC_STAT_NAME_OMBRISKII[CUT_CLASSIC_MISC_STAT_COUNT] = {
#define CUT_CLASSIC_MISC_STAT_ROW(name, name_18_bit, multiplier_name) multiplier_name,
#include "cut_rpt_dsp_block_tables.def"
};

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs cdb_snaw_init_using_ddm() during static initialisation and then yields
// 0, so the variable is there for the call and not for its value.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The rows of each table in cut_rpt_dsp_block_tables.def, and whether the rows that
// name an enumerator come in its order.
struct ROW_COUNTS {
  // The zero initialisers matter: count_rows increments these from a default-constructed object
  // during constant evaluation, where reading an uninitialised member would not compile.
  int modes = 0, prime_modes = 0, rk_prime_modes = 0, misc = 0, signs = 0, data_inputs = 0, multipliers = 0,
      classic_modes = 0, classic_widths = 0, classic_misc = 0;
  // Stays true while each row that names an enumerator carries the value equal to its position;
  // once false it cannot become true again.
  bool in_order = true;
};
// Expands the .def with row macros that are statements instead of initialisers, so the compiler
// runs through the rows as code and the counts can be used in static assertions.
constexpr ROW_COUNTS count_rows() {
  ROW_COUNTS n;
#define CUT_DSP_MODE_NAME_ROW(text) ++n.modes;
#define CUT_DSP_PRIME_MODE_NAME_ROW(text) ++n.prime_modes;
#define CUT_RK_DSP_PRIME_MODE_NAME_ROW(text) ++n.rk_prime_modes;
// The comparison uses the count before it is incremented, so row 0 must name value 0. If the
// second row named value 2, the test 2 == 1 would clear in_order, and short-circuiting would then
// stop the count as well; the in_order assertion fails in that case whatever the count is.
#define CUT_DSP_MISC_NAME_ROW(enumerator, text) n.in_order = n.in_order && enumerator == n.misc++;
#define CUT_DETAIL_SIGN_NAME_ROW(text) ++n.signs;
#define CUT_DSP_DATA_INPUT_ROW(port, heading) ++n.data_inputs;
// The same order test as for the misc rows. It matters here because CUT_DSP_MULTIPLIER_SIGN_PARAMS
// is read by multiplier, and a swapped pair of rows would silently read another multiplier's
// signs.
#define CUT_DSP_MULTIPLIER_ROW(multiplier, x, y) n.in_order = n.in_order && multiplier == n.multipliers++;
#define CUT_CLASSIC_MODE_ROW(...) ++n.classic_modes;
#define CUT_CLASSIC_WIDTH_ROW(...) ++n.classic_widths;
#define CUT_CLASSIC_MISC_STAT_ROW(...) ++n.classic_misc;
#include "cut_rpt_dsp_block_tables.def"
  return n;
}
constexpr ROW_COUNTS k_rows = count_rows();
static_assert(k_rows.in_order);
// An array with too many rows fails to compile by itself, but one with too few compiles and leaves
// null names or zero entries at its end. These assertions catch the second case when an enumerator
// is added without its row.
static_assert(k_rows.modes == CUT_DSP_MODE_COUNT && k_rows.prime_modes == CUT_DSP_PRIME_MODE_COUNT &&
              k_rows.rk_prime_modes == CUT_RK_DSP_PRIME_MODE_COUNT && k_rows.misc == CUT_DSP_MISC_COUNT &&
              k_rows.signs == CUT_DETAIL_SIGN_COUNT && k_rows.data_inputs == CUT_DSP_DATA_INPUT_COUNT &&
              k_rows.multipliers == CUT_DSP_MULT_COUNT);
static_assert(k_rows.classic_modes == CUT_CLASSIC_MODE_COUNT && k_rows.classic_widths == CUT_CLASSIC_WIDTH_COUNT &&
              k_rows.classic_misc == CUT_CLASSIC_MISC_STAT_COUNT);

using STATUS = e_cut_rpt_dsp_atom_port_reg_pack_status_enum;
using MAC_FACADE = CUT_MAC_UNIFIED_UTIL;

// The text is passed as an argument to a fixed "%s" format, so a percent sign in it is printed and
// not read as a conversion.
void debug_line(char const* text) { msg_vdebug_impl(2, "%s", text); }

// Each call builds a new facade around an empty shared pointer. Code that walks a netlist
// therefore makes one before the walk and passes it down by reference.
std::unique_ptr<MAC_FACADE> new_mac_facade() {
  return std::make_unique<MAC_FACADE>(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>{});
}

// Gives the report's own yes and no texts, shared by the feature columns and the timing column.
char const* yes_no(bool yes) { return yes ? RDB_YES : RDB_NO; }

// A mode of the model used as a counter's index; one outside the counter is an
// internal error rather than a write past it.
int& counter_of(int* counters, int count, int mode, char const* condition) {
  // The test uses count, while condition is only the text reported with the error. A caller's text
  // that quotes a limit, such as "mode < 14", has to be edited by hand when the matching count
  // changes.
  if (!(mode >= 0 && mode < count)) KINTERNAL_ERROR(condition);
  return counters[mode];
}

// The status of one input with a facade the caller keeps.
STATUS input_status(MAC_FACADE const& facade, CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned short index) {
  if (!atom) KINTERNAL_ERROR("atom");
  // The term looked up is term 0 of the port whatever index is; index goes only to the register
  // query below, where it selects the register stage.
  CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port, 0);
  // A port that is absent or unconnected is settled before the register is asked about, so it
  // reads as "no port" and not as an unpacked register.
  if (!term || !term->is_connected(false)) return DSP_REG_NO_PORT;
  return facade.is_input_port_registered(atom, port, index) ? DSP_REG_PACKED : DSP_REG_UNPACKED;
}

// Which data inputs atoms of a type have, found once per type of the walk.
class DATA_INPUTS_BY_TYPE {
 public:
  // Searches the types seen so far and adds an entry on a miss. The reference points into m_types,
  // so a later call that adds a new type may move the storage and leave it dangling; use it before
  // asking about another atom.
  std::array<bool, CUT_DSP_DATA_INPUT_COUNT> const& of(CDB_ATOM_NODE const* atom) {
    CDB_ATOM_TYPE const type = atom->get_atom_type();
    for (auto const& [known, inputs] : m_types)
      if (known == type) return inputs;
    // Value-initialised to false, then filled by asking the atom about each port of the table. The
    // answer is kept for the type, so the first atom met of a type speaks for the later ones.
    std::array<bool, CUT_DSP_DATA_INPUT_COUNT> inputs{};
    for (int i = 0; i < CUT_DSP_DATA_INPUT_COUNT; ++i) inputs[i] = atom->implements(CUT_DSP_DATA_INPUTS[i].port);
    return m_types.emplace_back(type, inputs).second;
  }

 private:
  // Pairs of a type and its input flags, in the order the types were first met.
  std::vector<std::pair<CDB_ATOM_TYPE, std::array<bool, CUT_DSP_DATA_INPUT_COUNT>>> m_types;
};

s_cut_rpt_dsp_atoms_reg_pack_stats reg_pack_record(MAC_FACADE const& facade, DATA_INPUTS_BY_TYPE& types,
                                                   CDB_ATOM_NODE* atom) {
  s_cut_rpt_dsp_atoms_reg_pack_stats record;
  record.atom = atom;
  // The loop below writes only the ports this atom's type has, so the others need a defined status
  // beforehand.
  std::fill(std::begin(record.port_status), std::end(record.port_status), DSP_REG_NO_PORT);
  auto const& has = types.of(atom);
  // Index 0 asks about the input register itself; the pipeline stages that follow use indexes from
  // 1 up.
  for (int i = 0; i < CUT_DSP_DATA_INPUT_COUNT; ++i)
    if (has[i]) record.port_status[i] = input_status(facade, atom, CUT_DSP_DATA_INPUTS[i].port, 0);
  // The number of stages decides how many pipeline entries the record holds, and so how many
  // pipeline cells its row gets. With 2 stages the loop asks about indexes 1 and 2, both through
  // the AX port, which stands for the whole atom here. With 0 stages the list stays empty.
  unsigned const stages = CUT_MAC_UTIL::get_num_pipeline_register_in_the_mac(atom);
  for (unsigned stage = 1; stage <= stages; ++stage)
    record.pipeline_status.push_back(
        facade.is_input_port_registered(atom, DB_IPORT_AX, static_cast<unsigned short>(stage)) ? DSP_REG_PACKED
                                                                                               : DSP_REG_UNPACKED);
  // Read from RESULTA alone. Unlike an input, the output has no "no port" outcome: it is either
  // packed or unpacked.
  record.output_status = facade.is_output_port_registered(atom, DB_OPORT_RESULTA) ? DSP_REG_PACKED : DSP_REG_UNPACKED;
  return record;
}

// A mode outside the name table gives an empty cell, so a detail table can still be printed; the
// summary counters treat the same case as an internal error through counter_of.
std::string mode_name(int mode) { return mode >= 0 && mode < CUT_DSP_MODE_COUNT ? CUT_DSP_MODE_NAME[mode] : ""; }

// A RESULTB width other than 0 is taken as the sign that the atom's second result is in use.
bool result_b_used(MAC_FACADE const& facade, CDB_ATOM_NODE const* atom) {
  return facade.get_output_port_width(atom, DB_OPORT_RESULTB) != 0;
}

// The multipliers whose signs the detail table's sign text reads, in its order; false
// for a mode without a list.
bool sign_text_multipliers(MAC_FACADE const& facade, CDB_ATOM_NODE const* atom, std::vector<CUT_DSP_MULTIPLIER>& out) {
  bool const b_used = result_b_used(facade, atom);
  // Adds B once, or twice when RESULTB is used. The repeat cannot change the sign text, because
  // sign_text only combines the flags with logical and.
  auto const b_again = [&] {
    out.push_back(CUT_DSP_MULT_B);
    if (b_used) out.push_back(CUT_DSP_MULT_B);
  };
  // The cases that return true have given their complete list; those that break share the tail
  // after the switch, which adds B and then A. For M9X9_SUMOF6 that makes F, E, D, C, B, A, with B
  // doubled when RESULTB is used.
  switch (facade.get_basic_mode(atom)) {
    case CDB_MAC_MODE_M18X18_FULL:
      out = {CUT_DSP_MULT_A};
      if (b_used) out.push_back(CUT_DSP_MULT_B);
      return true;
    case CDB_MAC_MODE_M18X18_PLUS36:
    case CDB_MAC_MODE_M27X27:
      out = {CUT_DSP_MULT_A};
      return true;
    case CDB_MAC_MODE_M18X18_SYSTOLIC:
    case CDB_MAC_MODE_M18X18_SUMOF2:
      out = {CUT_DSP_MULT_B, CUT_DSP_MULT_A};
      return true;
    case CDB_MAC_MODE_M9X9_SUMOF4:
      out = {CUT_DSP_MULT_D, CUT_DSP_MULT_C, CUT_DSP_MULT_F, CUT_DSP_MULT_E, CUT_DSP_MULT_D, CUT_DSP_MULT_C};
      break;
    case CDB_MAC_MODE_M9X9_SUMOF6:
      out = {CUT_DSP_MULT_F, CUT_DSP_MULT_E, CUT_DSP_MULT_D, CUT_DSP_MULT_C};
      break;
    case CDB_MAC_MODE_COMPLEX_MULT:
      // The tail only appends, so the list must be emptied here in case the caller passed one with
      // entries. A complex multiply ends up with B and A.
      out.clear();
      break;
    default:
      return false;
  }
  b_again();
  out.push_back(CUT_DSP_MULT_A);
  return true;
}

// How many multipliers, from A on, the summary's sign counts read; -1 for a mode
// without a list.
int summary_multiplier_count(MAC_FACADE const& facade, CDB_ATOM_NODE const* atom) {
  // The result serves as the end of a loop that starts at CUT_DSP_MULT_A, so 2 means multipliers A
  // and B. An M18X18_FULL atom counts B only when its second result is used.
  switch (facade.get_basic_mode(atom)) {
    case CDB_MAC_MODE_M18X18_FULL:
      return result_b_used(facade, atom) ? 2 : 1;
    case CDB_MAC_MODE_M18X18_PLUS36:
    case CDB_MAC_MODE_M27X27:
      return 1;
    case CDB_MAC_MODE_M18X18_SYSTOLIC:
    case CDB_MAC_MODE_M18X18_SUMOF2:
    case CDB_MAC_MODE_COMPLEX_MULT:
      return 2;
    case CDB_MAC_MODE_M9X9_SUMOF4:
      return 4;
    case CDB_MAC_MODE_M9X9_SUMOF6:
      return 6;
    default:
      return -1;
  }
}

std::string sign_text(MAC_FACADE const& facade, CDB_ATOM_NODE* atom) {
  // An atom that is null or not fixed-point gets an empty text; the errors below are kept for
  // fixed-point atoms that cannot be read.
  if (!atom || !atom->is_mac()) return {};
  CGA_INTERFACE const* cga = cut_get_cga();
  if (!(cga != 0)) KINTERNAL_ERROR("cga != 0");
  std::vector<CUT_DSP_MULTIPLIER> multipliers;
  if (!sign_text_multipliers(facade, atom, multipliers)) KINTERNAL_ERROR("Unrecognized mac mode");
  // Both sign flags start true and are knocked out by the first operand that disagrees. For
  // operands signed, signed, unsigned both end up false and the text is the mixed one.
  bool read = true, all_signed = true, all_unsigned = true;
  for (CUT_DSP_MULTIPLIER const multiplier : multipliers) {
    for (CGA_BOOL_DATA_ENUM const param :
         {CUT_DSP_MULTIPLIER_SIGN_PARAMS[multiplier].x, CUT_DSP_MULTIPLIER_SIGN_PARAMS[multiplier].y}) {
      bool is_signed = false;
      // The call stands before the && so that it still runs after an earlier failure. One failed
      // read is enough to keep read false until the check after the loops.
      read = cga->get_bool_data(atom, param, &is_signed) && read;
      all_signed = all_signed && is_signed;
      all_unsigned = all_unsigned && !is_signed;
    }
  }
  if (!read) KINTERNAL_ERROR("Illegal MAC atom state");
  // Each list that sign_text_multipliers accepts holds at least multiplier A, so at least one
  // operand has been read and the two flags cannot both still be true.
  if (all_signed) return CUT_DETAIL_SIGN_NAME[CUT_DETAIL_SIGNED];
  if (all_unsigned) return CUT_DETAIL_SIGN_NAME[CUT_DETAIL_UNSIGNED];
  return CUT_DETAIL_SIGN_NAME[CUT_DETAIL_MIXED];
}

// Collects the floating-point atoms in flattening order, which becomes the row order of their
// detail table. A null netlist gives an empty list, which the caller treats as nothing to report.
std::vector<CDB_ATOM_NODE*> fp_mac_atoms(CDB_ATOM_NETLIST* netlist) {
  std::vector<CDB_ATOM_NODE*> atoms;
  if (!netlist) return atoms;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->is_fp_mac()) atoms.push_back(atom);
  return atoms;
}

// Every register clock parameter P is registered or takes constant inputs only.
bool all_registered_or_constant(CUT_FP_MAC_UNIFIED_UTIL const& fp, CDB_ATOM_NODE const* atom,
                                std::vector<CGA_ENUM_DATA_ENUM> const& params) {
  // An empty list passes this test, so both callers deal with emptiness themselves: the usage text
  // calls it unpacked and the timing text calls it "no".
  return std::all_of(params.begin(), params.end(), [&](CGA_ENUM_DATA_ENUM p) {
    return fp.is_clock_param_registered(atom, p) || fp.is_clock_param_input_constant(atom, p);
  });
}

std::string fp_usage_text(CUT_FP_MAC_UNIFIED_UTIL const& fp, CDB_ATOM_NODE* atom) {
  if (!atom->is_fp_mac()) KINTERNAL_ERROR("atom_fp_mac->is_fp_mac()");
  std::vector<CGA_ENUM_DATA_ENUM> const params = fp.get_register_clock_params(atom, DB_IPORT_ALL_PORTS);
  if (params.empty()) return RDB_UNPACKED;
  // Constant inputs do not count against packing. Two registered parameters and one constant one
  // give fully packed; one registered, one constant and one plain unregistered give partially
  // packed; one constant and one unregistered give unpacked, since the next test looks for real
  // registers only.
  if (all_registered_or_constant(fp, atom, params)) return RDB_FULLY_PACKED;
  bool const some = std::any_of(params.begin(), params.end(),
                                [&](CGA_ENUM_DATA_ENUM p) { return fp.is_clock_param_registered(atom, p); });
  return some ? RDB_PARTIALLY_PACKED : RDB_UNPACKED;
}

std::string fp_timing_text(CUT_FP_MAC_UNIFIED_UTIL const& fp, CDB_ATOM_NODE* atom) {
  if (!atom->is_fp_mac()) KINTERNAL_ERROR("atom_fp_mac->is_fp_mac()");
  std::vector<CGA_ENUM_DATA_ENUM> const params = fp.get_timing_critical_register_clock_params(atom);
  // Only the timing-critical parameters are judged, so an atom may read "yes" here and still be
  // partially packed in the usage column. An atom without such parameters reads "no".
  return yes_no(!params.empty() && all_registered_or_constant(fp, atom, params));
}

bool is_one_of(CGA_ENUM_DATA_ENUM param, std::initializer_list<CGA_ENUM_DATA_ENUM> params) {
  return std::find(params.begin(), params.end(), param) != params.end();
}

// The cell of one family register clock parameter of a floating-point DSP atom.
char const* fp_register_cell(CUT_FP_MAC_UNIFIED_UTIL const& fp, CDB_ATOM_NODE const* atom,
                             std::vector<CGA_ENUM_DATA_ENUM> const& own, bool chain, CGA_ENUM_DATA_ENUM param) {
  // The table has a column for each parameter of the family, while own holds those of this atom; a
  // column that does not apply to the atom shows the "none" text.
  if (std::find(own.begin(), own.end(), param) == own.end()) return RDB_NONE;
  // Tested before the chain rules below, so a register that is in use is shown as registered
  // whether or not the chain is enabled.
  if (fp.is_clock_param_registered(atom, param)) return RDB_REGISTERED;
  // The first adder input's register is bypassed when the chain feeds it.
  if (is_one_of(param, {CGA_ENUM_AX_CLOCK, CGA_ENUM_FP32_ADDER_A_CLKEN})) return chain ? RDB_NONE : RDB_UNREGISTERED;
  // With the chain enabled, these chain-in pipeline parameters are reported as unregistered
  // without looking at constants. With it disabled they fall through to the last line, where
  // constant inputs give the separate constant text.
  if (chain && is_one_of(param, {CGA_ENUM_AX_CHAININ_PL_CLOCK, CGA_ENUM_AX_CHAININ_2ND_PL_CLOCK,
                                 CGA_ENUM_FP32_ADDER_A_CHAININ_PL_CLKEN, CGA_ENUM_FP32_ADDER_A_CHAININ_2ND_PL_CLKEN}))
    return RDB_UNREGISTERED;
  return fp.is_clock_param_input_constant(atom, param) ? RDB_UNREG_CONST : RDB_UNREGISTERED;
}

// Builds one row whose cells must follow the heading made in cut_collect_fp_dsp_block_detail:
// name, mode, usage, timing, a cell for each family parameter, then the chain. The row is
// allocated here and passed on by that function to add_mixed_row; nothing in between deletes it.
RDB_TABLE_ROW* fp_detail_row(CUT_FP_MAC_UNIFIED_UTIL const& fp, std::vector<CGA_ENUM_DATA_ENUM> const& family_params,
                             CDB_ATOM_NODE* atom) {
  if (!(atom && atom->is_fp_mac())) KINTERNAL_ERROR("atom && atom->is_fp_mac()");
  HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
  auto* row = new RDB_TABLE_ROW;
  // The name cell carries the instance name object as well as its text. An atom without an
  // instance name still gets the cell, with empty text, so the following cells keep their columns.
  row->push_back(new RDB_TABLE_INAME_ELEMENT(iname, iname ? iname->get_short_hpath(HDB_HPATH_FORMAT_FULL) : ""));
  auto const text = [row](std::string const& cell) { row->push_back(new RDB_TABLE_STRING_ELEMENT(cell)); };
  text(mode_name(fp.get_fp_mode(atom)));
  text(fp_usage_text(fp, atom));
  text(fp_timing_text(fp, atom));
  std::vector<CGA_ENUM_DATA_ENUM> const own = fp.get_register_clock_params(atom, DB_IPORT_ALL_PORTS);
  bool const chain = fp.is_chainin_enabled(atom);
  // Loops over the family's parameters and not the atom's own, which gives each row the same
  // number of cells as the heading.
  for (CGA_ENUM_DATA_ENUM const param : family_params) text(fp_register_cell(fp, atom, own, chain, param));
  text(yes_no(fp.is_chainin_enabled(atom)));
  return row;
}

// Takes the optional columns from the first record: its type decides the data inputs and its
// pipeline list decides the stage columns. With 4 data inputs and 2 stages the heading has 4 + 4 +
// 2 + 6 = 16 columns.
std::vector<std::string> fixed_point_heading(s_cut_rpt_dsp_atoms_reg_pack_stats const& first,
                                             DATA_INPUTS_BY_TYPE& types) {
  std::vector<std::string> heading = {RDB_TBLE_HDR_NAME, RDB_TBLE_HDR_MODE, RDB_TBLE_HDR_LOCATION, RDB_TBLE_HDR_SIGN};
  auto const& has = types.of(first.atom);
  for (int i = 0; i < CUT_DSP_DATA_INPUT_COUNT; ++i)
    if (has[i]) heading.emplace_back(CUT_DSP_DATA_INPUTS[i].heading);
  std::size_t const stages = first.pipeline_status.size();
  // A single stage gets the plain pipeline heading, while two get numbered ones. With no stages
  // neither line adds a column.
  if (stages == 1) heading.emplace_back(RDB_TBLE_HDR_PIPELINE_REG);
  if (stages >= 2) heading.insert(heading.end(), {RDB_TBLE_HDR_PIPELINE_REG_ONE, RDB_TBLE_HDR_PIPELINE_REG_TWO});
  heading.insert(heading.end(), {RDB_TBLE_HDR_OUTPUT_REG, RDB_TBLE_HDR_SHIFT_REGISTER_CHAIN, RDB_TBLE_HDR_PRE_ADDER,
                                 RDB_TBLE_HDR_COEFFICIENT_STORAGE, RDB_TBLE_HDR_OUTPUT_ADDER_CHAIN,
                                 RDB_TBLE_HDR_OUTPUT_ACCUMULATOR});
  return heading;
}

// Lays out the cells in the order of fixed_point_heading, so a column added or moved in one
// function needs the same change in the other.
std::vector<std::string> fixed_point_row(MAC_FACADE const& facade, DATA_INPUTS_BY_TYPE& types,
                                         s_cut_rpt_dsp_atoms_reg_pack_stats const& record) {
  CDB_ATOM_NODE* atom = record.atom;
  if (!(atom != 0)) KINTERNAL_ERROR("atom != 0");
  if (!atom->is_mac()) KINTERNAL_ERROR("atom->is_mac()");
  HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
  std::vector<std::string> cells = {iname ? iname->get_short_hpath(HDB_HPATH_FORMAT_FULL) : "",
                                    mode_name(facade.get_basic_mode(atom)),
                                    CUT_RPT_UTILITY::get_atom_location_name(atom, false, false),
                                    sign_text(facade, atom)};
  // Uses the same type lookup that filled the record, so the statuses skipped here are the ones
  // left at "no port" because the type lacks the input. An input that exists but is unconnected
  // still gets its cell.
  auto const& has = types.of(atom);
  for (int i = 0; i < CUT_DSP_DATA_INPUT_COUNT; ++i)
    if (has[i]) cells.push_back(cut_convert_dsp_reg_pack_enum_to_rdb_string(record.port_status[i]));
  for (STATUS const status : record.pipeline_status) cells.push_back(cut_convert_dsp_reg_pack_enum_to_rdb_string(status));
  cells.push_back(cut_convert_dsp_reg_pack_enum_to_rdb_string(record.output_status));
  // These five values stand in the order of the last five headings: shift register chain,
  // pre-adder, coefficient storage, output adder chain and output accumulator.
  for (bool const used : {cut_get_mult_atom_input_cascaded(atom), facade.is_preadder_used(atom),
                          facade.is_coefficient_used(atom), facade.is_chainout_adder_used(atom),
                          facade.is_chainout_accum_used(atom)})
    cells.emplace_back(yes_no(used));
  return cells;
}

// Reports a failed table creation as an internal error at once, so the callers can add rows
// without testing the pointer.
RDB_TABLE_OBJECT* new_table(char const* name) {
  RDB_TABLE_OBJECT* table = rdb_create_table(name);
  if (!(table != NULL)) KINTERNAL_ERROR("table_object != NULL");
  return table;
}

template <class VISIT>
void for_each_atom(CDB_ATOM_NETLIST* netlist, VISIT visit) {
  // A null netlist is treated as an empty one, which lets the collecting and counting functions
  // pass theirs on without a test.
  if (!netlist) return;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) visit(atom);
}

// The family comes from the current device and not from a netlist or a caller's device info, so a
// current device must be set before the DSP prime counts are filled.
DEV_FAMILY_ENUM current_family() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!(device != nullptr)) KINTERNAL_ERROR("dev_device != nullptr");
  return device->get_basic_info()->get_family_enum();
}

// Shared by the filling and the printing of the rk_prime_mode_count counters, so both agree on
// which families use them.
bool is_rk_prime_family(DEV_FAMILY_ENUM family) {
  return family == DEV_FAMILY_KESTRAMO_TX || family == DEV_FAMILY_FREYAMO;
}

// Names and counts are read at the same index and zero counts are left out. Counts of 0, 3, 0
// therefore add one row, with the second name and "3".
void add_count_rows(RDB_TABLE_OBJECT* table, char const* const* names, int const* counts, int count) {
  for (int i = 0; i < count; ++i)
    if (counts[i] > 0) table->add_row(rdb_create_row(names[i], BREVANT::fmt_sprintf("%d", counts[i])));
}

void add_fixed_point_features(MAC_FACADE& facade, CDB_ATOM_NODE* atom, int* misc) {
  // The pre-adder and coefficient counters grow by the atom's multiplier elements, the two
  // chain-out counters by one for each atom. An atom with 2 elements that uses its pre-adder and
  // accumulator adds 2 to the first and 1 to the other.
  int const elements = static_cast<int>(facade.get_num_of_mult_elements(atom));
  if (facade.is_preadder_used(atom)) misc[CUT_DSP_MISC_PRE_ADDER] += elements;
  if (facade.is_coefficient_used(atom)) misc[CUT_DSP_MISC_COEFFICIENT_STORAGE] += elements;
  if (facade.is_chainout_adder_used(atom)) misc[CUT_DSP_MISC_OUTPUT_ADDER_CHAIN] += 1;
  if (facade.is_chainout_accum_used(atom)) misc[CUT_DSP_MISC_OUTPUT_ACCUMULATOR] += 1;
  // Multiplier signs are counted only for an atom at sub-location 0 of its mode; an atom at
  // another sub-location adds its features above but no signs.
  if (facade.get_mode_sub_location(atom) == 0)
    cut_get_multiplier_info_tmp(&facade, atom, &misc[CUT_DSP_MISC_SIGNED_MULT], &misc[CUT_DSP_MISC_UNSIGNED_MULT],
                                &misc[CUT_DSP_MISC_MIXED_SIGN_MULT], &misc[CUT_DSP_MISC_VARIABLE_SIGN_MULT]);
}

// An integer datum 1 of the element, 0 when the device lacks either.
int element_count(DEV_BASIC_INFO const* info, DEV_ELEMENT_ENUM element) {
  DEV_ELEMENT_DESC const* desc = info->get_element_by_enum(element);
  return desc && desc->is_valid_int_enum(DEV_ELEMENT_INT_AVAILABLE_COUNT)
             ? desc->get_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT)
             : 0;
}

// Sets the capacity figures and leaves used alone, so capacities can be worked out before or after
// the usage is counted.
void set_usage(CUT_USAGE_STAT_STRUCT& stat, float max_per_block, int available) {
  stat.max_per_block = max_per_block;
  stat.available = available;
}

std::string count_text(int count) {
  std::string text;
  cut_get_count_string(count, &text);
  return text;
}

}  // namespace

// Register packing.

e_cut_rpt_dsp_atom_port_reg_pack_status_enum cut_fill_in_input_port_registered_enum(CDB_ATOM_NODE* atom,
                                                                                   DB_INPUT_PORT_TYPE port,
                                                                                   unsigned short index) {
  if (!atom) KINTERNAL_ERROR("atom");
  // Builds a facade for this single question. reg_pack_record asks about many ports and calls
  // input_status directly with a facade it is given.
  return input_status(*new_mac_facade(), atom, port, index);
}

// "No port" falls to the default and prints as the "none" text, which keeps an input that does not
// exist or is unconnected apart from one whose register is not packed.
std::string cut_convert_dsp_reg_pack_enum_to_rdb_string(e_cut_rpt_dsp_atom_port_reg_pack_status_enum status) {
  switch (status) {
    case DSP_REG_PACKED:
      return RDB_YES;
    case DSP_REG_UNPACKED:
      return RDB_NO;
    default:
      return RDB_NONE;
  }
}

std::vector<s_cut_rpt_dsp_atoms_reg_pack_stats> CUT_RPT_UTILITY::get_dsp_atoms_reg_pack_stats(
    CDB_ATOM_NETLIST* netlist) {
  std::vector<s_cut_rpt_dsp_atoms_reg_pack_stats> records;
  if (!netlist) return records;
  // One facade and one type cache serve the whole walk; the records come out in flattening order
  // and hold fixed-point atoms only.
  auto const facade = new_mac_facade();
  DATA_INPUTS_BY_TYPE types;
  for_each_atom(netlist, [&](CDB_ATOM_NODE* atom) {
    if (atom->is_mac()) records.push_back(reg_pack_record(*facade, types, atom));
  });
  return records;
}

// Cell texts.

std::string cut_get_atom_mode_string(CDB_ATOM_NODE* atom) {
  if (!(atom != 0)) KINTERNAL_ERROR("atom != 0");
  // Both kinds of atom index the same mode name table, but their mode is read through different
  // utilities. An atom of neither kind gives an empty text.
  if (atom->is_mac()) return mode_name(new_mac_facade()->get_basic_mode(atom));
  if (atom->is_fp_mac()) return mode_name(CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_ENUM(0)).get_fp_mode(atom));
  return {};
}

std::string cut_get_mult_atom_sign(CDB_ATOM_NODE* atom) {
  // The early return comes before the CGA check, so asking about an atom that is no fixed-point
  // one works even where no CGA interface is available.
  if (!atom || !atom->is_mac()) return {};
  if (!(cut_get_cga() != 0)) KINTERNAL_ERROR("cga != 0");
  return sign_text(*new_mac_facade(), atom);
}

bool cut_get_mult_atom_input_cascaded(CDB_ATOM_NODE* atom) {
  if (!atom || !atom->is_mac()) return false;
  CGA_INTERFACE const* cga = cut_get_cga();
  if (!(cga != 0)) KINTERNAL_ERROR("cga != 0");
  bool ay_scan = false, by_scan = false;
  // A parameter that cannot be read is an internal error and is not taken as "not cascaded".
  // Either the AY or the BY scan input is enough for a true result.
  if (!cga->get_bool_data(atom, CGA_BOOL_AY_USE_SCAN_IN, &ay_scan)) KINTERNAL_ERROR("result");
  if (!cga->get_bool_data(atom, CGA_BOOL_BY_USE_SCAN_IN, &by_scan)) KINTERNAL_ERROR("Illegal MAC atom state");
  return ay_scan || by_scan;
}

std::string get_fp_mac_register_usage_status(CDB_ATOM_NODE* atom) {
  return fp_usage_text(CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_ENUM(0)), atom);
}

std::string get_fp_mac_register_is_timing_optimized_status(CDB_ATOM_NODE* atom) {
  return fp_timing_text(CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_ENUM(0)), atom);
}

// True for a multiplier at either end of a scan chain or in its middle: the first has only a
// successor and the last only a predecessor.
bool cut_mult_has_chain(CDB_ATOM_NODE* atom) {
  return CUT_MAC_UTIL::get_scan_in_mult(atom) != nullptr || CUT_MAC_UTIL::get_scan_out_mult(atom) != nullptr;
}

bool cut_mac_has_output_adder_chain(CDB_ATOM_NODE* atom) {
  return CUT_MAC_UTIL::get_chain_in_mac_out(atom) != nullptr || CUT_MAC_UTIL::get_chain_out_mac_out(atom) != nullptr;
}

CDB_ATOM_NODE* cut_get_mult_node(CDB_ATOM_NODE*, DB_INPUT_PORT_TYPE) { return nullptr; }

// Element counts.

int cut_get_mac_elements_used(CDB_ATOM_NODE* atom) {
  if (!(atom != 0)) KINTERNAL_ERROR("atom != 0");
  // A fixed-point atom counts as one element whatever its mode; other atoms, floating-point ones
  // included, count as 0.
  return atom->is_mac() ? 1 : 0;
}

int CUT_RPT_UTILITY::get_dsp_mac_elements_used_in_atom(CDB_ATOM_NODE* atom) { return cut_get_mac_elements_used(atom); }

int CUT_RPT_UTILITY::get_dsp_mac_elements_used(CDB_ATOM_NETLIST*) { return 0; }

// Estimates how many DSP blocks merging could free, by counting the fixed-point atoms whose
// estimated usage is below a full block.
int CUT_RPT_UTILITY::get_recoverable_dsp_count_by_dense_merging(CDB_ATOM_NETLIST* netlist) {
  auto const facade = new_mac_facade();
  int partly_used = 0;
  for_each_atom(netlist, [&](CDB_ATOM_NODE* atom) {
    if (atom->is_mac() && facade->get_usage_estimation(atom) < 1.0) ++partly_used;
  });
  // Two partly used blocks merged into one free one block, so the count is halved and rounded
  // down: 5 partly used atoms give 2. The result depends on the count alone and does not check
  // that a given pair could share a block.
  return partly_used >> 1;
}

// Detail tables.

RDB_TABLE_OBJECT* cut_collect_dsp_block_detail(CDB_ATOM_NETLIST* netlist) {
  debug_line("Entering CUT 28nm families and beyond DSP Block Details collection");
  std::vector<s_cut_rpt_dsp_atoms_reg_pack_stats> const records = CUT_RPT_UTILITY::get_dsp_atoms_reg_pack_stats(netlist);
  // Without fixed-point atoms the result is null and no table is created, so callers must be ready
  // for null. The check also protects records.front() below.
  if (records.empty()) {
    debug_line("Not displaying DSP Block Details table");
    return nullptr;
  }
  debug_line("Displaying DSP Block Details table");
  auto const facade = new_mac_facade();
  RDB_TABLE_OBJECT* table = new_table(RDB_TBLE_INT_DSP_BLOCK_DETAILS);
  // Rows follow each atom's own inputs and pipeline stages.
  table->set_uneven_rows(true);
  DATA_INPUTS_BY_TYPE types;
  // The heading must be added before the records' rows because it is the table's first row.
  table->add_row(rdb_create_row(fixed_point_heading(records.front(), types)));
  for (s_cut_rpt_dsp_atoms_reg_pack_stats const& record : records)
    table->add_row(rdb_create_row(fixed_point_row(*facade, types, record)));
  return table;
}

RDB_TABLE_OBJECT* cut_collect_fp_dsp_block_detail(CDB_ATOM_NETLIST* netlist) {
  debug_line("Entering CUT FP DSP Block Details collection");
  std::vector<CDB_ATOM_NODE*> const atoms = fp_mac_atoms(netlist);
  // Returns before the table is created, so a netlist without floating-point atoms leaves no empty
  // table behind.
  if (atoms.empty()) return nullptr;
  debug_line("Displaying FP DSP Block Details table");
  CUT_FP_MAC_UNIFIED_UTIL const fp(false, DEV_FAMILY_ENUM(0));
  RDB_TABLE_OBJECT* table = new_table(RDB_TBLE_FP_DSP_BLOCK_DETAILS);
  // Read once and used for both the heading and each row, which keeps the parameter columns
  // aligned.
  std::vector<CGA_ENUM_DATA_ENUM> const family_params = fp.get_all_register_clock_params();
  std::vector<std::string> heading = {RDB_TBLE_HDR_NAME, RDB_TBLE_HDR_MODE, RDB_TBLE_HDR_REG_USAGE,
                                      RDB_TBLE_HDR_REG_USE_OPTIMIZED_FOR_TIMING};
  auto const& names = ktl_get_translator<CGA_ENUM_DATA_ENUM>();
  for (CGA_ENUM_DATA_ENUM const param : family_params) {
    // A parameter without a user string still gets a heading cell, though an empty one; leaving it
    // out would shift the later headings against their cells.
    char const* name = names.get_user_string(param);
    heading.emplace_back(name ? name : "");
  }
  heading.emplace_back(RDB_TBLE_HDR_OUTPUT_ADDER_CHAIN);
  table->add_row(rdb_create_row(heading));
  for (CDB_ATOM_NODE* atom : atoms) table->add_mixed_row(fp_detail_row(fp, family_params, atom));
  return table;
}

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::collect_dsp_block_detail() { return collect_dsp_block_detail_new_fam(); }

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::collect_dsp_block_detail_new_fam() {
  return cut_collect_dsp_block_detail(m_atom_netlist);
}

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::collect_fp_dsp_block_detail() { return cut_collect_fp_dsp_block_detail(m_atom_netlist); }

// Summary table.

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::collect_dsp_block_summary(std::string const& name, bool flag) {
  return collect_dsp_block_summary_new_fam(name, flag);
}

// The flag is accepted for the interface but has no effect on the table.
RDB_TABLE_OBJECT* CUT_RPT_UTILITY::collect_dsp_block_summary_new_fam(std::string const& name, bool) {
  return cut_collect_dsp_block_summary(name, m_atom_netlist);
}

RDB_TABLE_OBJECT* cut_collect_dsp_block_summary(std::string const& name, CDB_ATOM_NETLIST* netlist) {
  DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
  DEV_BASIC_INFO* info = device ? device->get_basic_info() : nullptr;
  if (!(info != nullptr)) KINTERNAL_ERROR("dev_basic_info != nullptr");
  // The braces zero the counters. This is required for total_blocks, which both fill functions
  // increase and neither resets.
  CUT_DSP_SUMMARY_STATS stats{};
  // The device's elements, not the atoms found, decide which counts are taken.
  bool const prime = info->get_element_by_enum(DEV_ELEMENT_DSP_PRIME) != nullptr;
  bool const fixed = info->get_element_by_enum(DEV_ELEMENT_MAC) != nullptr;
  bool const floating = info->get_element_by_enum(DEV_ELEMENT_FP_MAC) != nullptr;
  if (msg_vdebug_is_enabled(2))
    msg_vdebug_impl(2, "%s",
                    BREVANT::fmt_format_checked("Doing CUT DSP Reports prime: {}, int: {}, float: {}", prime, fixed,
                                                floating)
                        .c_str());
  // The two fills are independent, so a device with both kinds of element runs both and
  // total_blocks ends up as their sum.
  if (prime) cut_fill_in_dsp_prime_summary_stats(info, netlist, &stats);
  if (fixed || floating) cut_fill_in_dsp_summary_stats(info, netlist, &stats);
  // With no DSP atom counted the result is null instead of a table holding nothing but its
  // heading.
  return stats.total_blocks > 0 ? cut_print_dsp_summary_stats(name, &stats) : nullptr;
}

void cut_fill_in_dsp_prime_summary_stats(DEV_BASIC_INFO* info, CDB_ATOM_NETLIST* netlist,
                                         CUT_DSP_SUMMARY_STATS* stats) {
  if (!stats) KINTERNAL_ERROR("dsp_stats");
  if (!info) KINTERNAL_ERROR("dev_basic_info");
  CUT_DSP_PRIME_UNIFIED_UTIL const prime(false, DEV_FAMILY_ENUM(0));
  DEV_FAMILY_ENUM const family = current_family();
  // At most one of the two flags is true. Only that family's counters are cleared and filled; for
  // other families the walk still adds to total_blocks but records no modes.
  bool const tensor = family == DEV_FAMILY_WYVREL, rk_tensor = is_rk_prime_family(family);
  if (tensor) std::fill(std::begin(stats->prime_mode_count), std::end(stats->prime_mode_count), 0);
  if (rk_tensor) std::fill(std::begin(stats->rk_prime_mode_count), std::end(stats->rk_prime_mode_count), 0);
  for_each_atom(netlist, [&](CDB_ATOM_NODE* atom) {
    if (!atom->is_dsp_prime()) return;
    if (tensor)
      ++counter_of(stats->prime_mode_count, CUT_DSP_PRIME_MODE_COUNT, prime.get_dsp_prime_mode(atom),
                   "mode >= 0 && mode < 14");
    if (rk_tensor)
      ++counter_of(stats->rk_prime_mode_count, CUT_RK_DSP_PRIME_MODE_COUNT, prime.get_rk_dsp_prime_mode(atom),
                   "mode >= 0 && mode < 3");
    ++stats->total_blocks;
  });
}

void cut_fill_in_dsp_summary_stats(DEV_BASIC_INFO* info, CDB_ATOM_NETLIST* netlist, CUT_DSP_SUMMARY_STATS* stats) {
  if (!stats) KINTERNAL_ERROR("dsp_stats");
  if (!info) KINTERNAL_ERROR("dev_basic_info");
  auto const facade = new_mac_facade();
  // The mode and feature counts start over on each call, while total_blocks is left as it is
  // because the DSP prime fill may already have added to it.
  std::fill(std::begin(stats->mode_count), std::end(stats->mode_count), 0);
  std::fill(std::begin(stats->misc_count), std::end(stats->misc_count), 0);
  for_each_atom(netlist, [&](CDB_ATOM_NODE* atom) {
    bool const fixed = atom->is_mac();
    if (!fixed && !atom->is_fp_mac()) return;
    // Fixed-point and floating-point atoms share one set of mode counters, both read through the
    // same facade. The feature counts below are taken for fixed-point atoms only.
    ++counter_of(stats->mode_count, CUT_DSP_MODE_COUNT, facade->get_basic_mode(atom), "mode >= 0 && mode < 37");
    ++stats->total_blocks;
    if (fixed) add_fixed_point_features(*facade, atom, stats->misc_count);
  });
}

// Adds to the caller's counters and does not reset them, so one set can collect over many atoms.
// The last, unnamed counter is never written.
void cut_get_multiplier_info_tmp(CUT_MAC_UNIFIED_UTIL* mac_util, CDB_ATOM_NODE* atom, int* signed_count,
                                 int* unsigned_count, int* mixed_count, int*) {
  if (!mac_util) KINTERNAL_ERROR("mac_util");
  int const count = summary_multiplier_count(*mac_util, atom);
  if (count < 0) KINTERNAL_ERROR("Unknown DSP basic mode!");
  CGA_INTERFACE const* cga = cut_get_cga();
  for (int multiplier = CUT_DSP_MULT_A; multiplier < count; ++multiplier) {
    bool x = false, y = false;
    cga->get_bool_data(atom, CUT_DSP_MULTIPLIER_SIGN_PARAMS[multiplier].x, &x);
    cga->get_bool_data(atom, CUT_DSP_MULTIPLIER_SIGN_PARAMS[multiplier].y, &y);
    // Each multiplier raises exactly one counter: both operands signed, both unsigned, or one of
    // each. An atom with A signed by signed and B signed by unsigned adds 1 to signed and 1 to
    // mixed.
    ++*(x && y ? signed_count : !x && !y ? unsigned_count : mixed_count);
  }
}

RDB_TABLE_OBJECT* cut_print_dsp_summary_stats(std::string const& name, CUT_DSP_SUMMARY_STATS* stats) {
  std::string table_name = name;
  table_name.append(" ").append(RDB_TBLE_DSP_BLOCK_SUMMARY);
  RDB_TABLE_OBJECT* table = rdb_create_table(table_name);
  table->add_row(rdb_create_row(RDB_TBLE_HDR_STAT_NAME, RDB_TBLE_HDR_NUM_USED));
  DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
  if (!(device != nullptr)) KINTERNAL_ERROR("dev_device != nullptr");
  DEV_BASIC_INFO const* info = device->get_basic_info();
  DEV_FAMILY_ENUM const family = info->get_family_enum();
  // Repeats the device and family tests of the filling functions, so that only the counters which
  // apply to this device are printed.
  if (info->get_element_by_enum(DEV_ELEMENT_DSP_PRIME)) {
    if (family == DEV_FAMILY_WYVREL)
      add_count_rows(table, CUT_DSP_PRIME_MODE_NAME, stats->prime_mode_count, CUT_DSP_PRIME_MODE_COUNT);
    if (is_rk_prime_family(family))
      add_count_rows(table, CUT_RK_DSP_PRIME_MODE_NAME, stats->rk_prime_mode_count, CUT_RK_DSP_PRIME_MODE_COUNT);
  }
  if (info->get_element_by_enum(DEV_ELEMENT_MAC) || info->get_element_by_enum(DEV_ELEMENT_FP_MAC))
    add_count_rows(table, CUT_DSP_MODE_NAME, stats->mode_count, CUT_DSP_MODE_COUNT);
  static char const* const k_total_name[] = {"Total number of DSP blocks"};
  // The total is passed as an array of one counter, so it follows the same rule as the others and
  // has no row when it is 0.
  add_count_rows(table, k_total_name, &stats->total_blocks, 1);
  add_count_rows(table, CUT_DSP_MISC_NAME, stats->misc_count, CUT_DSP_MISC_COUNT);
  // The footer depends on an exact match of the name passed in, which is also the start of the
  // table's title.
  if (name == "Synthesis") table->set_footer("Note: DSP block merging and most register packing occurs during the fitter.");
  return table;
}

// Classic statistics.

void cut_initialize_usage_stat(CUT_USAGE_STAT_STRUCT* usage_stat) {
  // A fresh stat has 0 used and -1 for both capacities. The -1 means "no figure" and is printed as
  // the "none" text by cut_get_count_string.
  if (!(usage_stat != 0)) KINTERNAL_ERROR("usage_stat != 0");
  *usage_stat = {0, -1.0f, -1};
}

// Brings a stats object back to its starting state, including the atom list and its count, so that
// it can be used for another collection.
void cut_initialize_dsp_block_stats(CUT_DSP_BLOCK_STATS* dsp_stats) {
  if (!(dsp_stats != 0)) KINTERNAL_ERROR("dsp_stats != 0");
  for (auto& mode : dsp_stats->usage)
    for (CUT_USAGE_STAT_STRUCT& stat : mode) cut_initialize_usage_stat(&stat);
  for (CUT_USAGE_STAT_STRUCT& stat : dsp_stats->misc) cut_initialize_usage_stat(&stat);
  dsp_stats->atoms.clear();
  dsp_stats->atom_count = 0;
}

// Multiplies the mode's factor by the width's. A mode factor of 2 and a width factor of 4 give 8
// elements for each use, and a 0 in either marks a combination that does not occur. Neither index
// is checked, so both must lie inside the classic tables.
int cut_get_element_usage(int mode, int width) {
  if (CUT_MAC_UTIL::mac_block_uses_18_bit_elements())
    return CUT_MODE_MAC_18_BIT_ELEMENT_COUNT[mode] * CUT_WIDTH_MAC_18_BIT_ELEMENT_COUNT[width];
  return CUT_MODE_MAC_ELEMENT_COUNT[mode] * CUT_WIDTH_MAC_ELEMENT_COUNT[width];
}

void cut_determine_device_resources(DEV_BASIC_INFO* info, CUT_DSP_BLOCK_STATS* dsp_stats) {
  if (!(dsp_stats != 0)) KINTERNAL_ERROR("dsp_stats != 0");
  // Without device info the stats keep their present values; after initialisation those are the -1
  // "no figure" marks.
  if (!info) return;
  int const blocks = element_count(info, DEV_ELEMENT_MAC);
  int const elements = element_count(info, DEV_ELEMENT_MAC_ELEMENT);
  // Integer division, guarded because a device without the element reports 0 blocks. With 128
  // elements in 16 blocks it gives 8.
  int const per_block = blocks == 0 ? 0 : elements / blocks;
  bool const of_18_bit = CUT_MAC_UTIL::mac_block_uses_18_bit_elements();
  for (int mode = 0; mode < CUT_CLASSIC_MODE_COUNT; ++mode)
    for (int width = 0; width < CUT_CLASSIC_WIDTH_COUNT; ++width) {
      CUT_USAGE_STAT_STRUCT& stat = dsp_stats->usage[mode][width];
      int const usage = cut_get_element_usage(mode, width);
      // Handled first because usage is the divisor below. Only available is set to 0, so
      // max_per_block keeps the value it had.
      if (usage == 0) {
        stat.available = 0;
        continue;
      }
      // Starts again from per_block for each combination, so a reduction for one mode or width
      // does not carry over to the next. The three conditions below exclude one another, so at
      // most one reduction is made.
      int adjusted = per_block;
      if (of_18_bit && mode == CUT_CLASSIC_SIMPLE_MULT && width == CUT_CLASSIC_WIDTH_12) adjusted -= 2;
      if (of_18_bit && mode == CUT_CLASSIC_SIMPLE_MULT && width == CUT_CLASSIC_WIDTH_18) adjusted -= 4;
      if (of_18_bit && mode == CUT_CLASSIC_LOOPBACK) adjusted -= 4;
      // Rounds down to whole uses in one block before multiplying by the blocks, because a use may
      // not be split between blocks. With 8 elements left, a usage of 3 and 16 blocks, 2 fit in a
      // block and 32 are available.
      int const fit = adjusted / usage;
      set_usage(stat, static_cast<float>(fit), fit * blocks);
    }
  // Clears the capacities of the misc rows first; the two rows that have real figures are set
  // afterwards and would be lost in the other order.
  for (CUT_USAGE_STAT_STRUCT& stat : dsp_stats->misc) set_usage(stat, -1.0f, -1);
  set_usage(dsp_stats->misc[CUT_CLASSIC_MISC_BLOCK], -1.0f, blocks);
  set_usage(dsp_stats->misc[CUT_CLASSIC_MISC_ELEMENT], static_cast<float>(per_block), elements);
}

bool cut_is_mode_width_combination_valid(int mode, int width) {
  // The table can only rule a combination out. One it allows must still pass the width and mode
  // support tests of the family below.
  if (!CUT_MODE_WIDTH_IS_VALID[mode][width]) return false;
  if (mode == CUT_CLASSIC_SIMPLE_MULT && width == CUT_CLASSIC_WIDTH_12 && !CUT_MAC_UTIL::is_12_bit_width_supported())
    return false;
  if (width == CUT_CLASSIC_WIDTH_36 && !CUT_MAC_UTIL::is_36_bit_width_supported()) return false;
  switch (mode) {
    case CUT_CLASSIC_MULT_ACCUM:
      return CUT_MAC_UTIL::is_accumulator_mode_supported();
    case CUT_CLASSIC_MULT_ACCUM_CHAIN_OUT:
      return CUT_MAC_UTIL::is_chain_out_supported() && CUT_MAC_UTIL::is_accumulator_mode_supported();
    // Both adder modes also refuse 9-bit operands when the block is built of 18-bit elements.
    case CUT_CLASSIC_TWO_MULT_ADD:
    case CUT_CLASSIC_FOUR_MULT_ADD:
      return CUT_MAC_UTIL::is_adder_mode_supported() &&
             (width != CUT_CLASSIC_WIDTH_9 || !CUT_MAC_UTIL::mac_block_uses_18_bit_elements());
    case CUT_CLASSIC_LOOPBACK:
      return CUT_MAC_UTIL::is_loopback_supported();
    case CUT_CLASSIC_FOUR_MULT_ADD_CHAIN_OUT:
      return CUT_MAC_UTIL::is_chain_out_supported();
    case CUT_CLASSIC_DYNAMIC:
      return CUT_MAC_UTIL::is_dynamic_mode_supported();
    case CUT_CLASSIC_SHIFT:
      return CUT_MAC_UTIL::is_shift_mode_supported();
    case CUT_CLASSIC_DOUBLE:
      return CUT_MAC_UTIL::is_double_mode_supported();
    // Modes without a case of their own, such as the simple multiplier, need nothing beyond the
    // width tests already passed.
    default:
      return true;
  }
}

bool cut_is_misc_stat_valid(int index, bool const* misc_stat_is_valid_array) {
  // The caller supplies the flags, and index is used unchecked, so the array must have an entry
  // for each misc statistic asked about.
  if (!(misc_stat_is_valid_array != 0)) KINTERNAL_ERROR("misc_stat_is_valid_array != 0");
  if (!misc_stat_is_valid_array[index]) return false;
  // The output adder chain also needs the family's chain-out.
  return index != CUT_CLASSIC_MISC_OUTPUT_ADDER_CHAIN || CUT_MAC_UTIL::is_chain_out_supported();
}

// Makes the plural in place by adding an "s", so "multiplier" becomes "multipliers". Calling it
// twice on the same text adds a second one.
void cut_get_stat_string(std::string* stat_name) {
  if (!(stat_name != 0)) KINTERNAL_ERROR("stat_name != 0");
  stat_name->append("s");
}

// Replaces the text instead of appending to it. Zero is a real count and prints as "0"; a negative
// number prints as the "none" text.
void cut_get_count_string(int count, std::string* count_string) {
  if (!(count_string != 0)) KINTERNAL_ERROR("count_string != 0");
  *count_string = count < 0 ? std::string(RDB_NONE) : std::to_string(count);
}

void cut_add_usage_stat_str(std::vector<std::string>* data_row, CUT_USAGE_STAT_STRUCT* usage_stat, bool used_only) {
  if (!(data_row != 0)) KINTERNAL_ERROR("data_row != 0");
  if (!(usage_stat != 0)) KINTERNAL_ERROR("usage_stat != 0");
  // The row starts with its name cell.
  if (data_row->empty()) KINTERNAL_ERROR("!data_row->empty()");
  data_row->push_back(count_text(usage_stat->used));
  // Stops after the used cell, so the row gets one cell instead of three; the heading of the table
  // must be chosen to match.
  if (used_only) return;
  // The cast drops any fraction and turns the -1.0 mark into -1, which then prints as "none". A
  // stat of 3 used, 2.0 for each block and 32 available adds the cells "3", "2" and "32".
  data_row->push_back(count_text(static_cast<int>(usage_stat->max_per_block)));
  data_row->push_back(count_text(usage_stat->available));
}

