// The physical check of arithmetic LUT masks, and the developer's self test of the
// logic-cell utilities on a test design.
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_lcell_util_sys.h"
#include "cut_msgs.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "kcu/kcu_chip_entry.h"
#include "khd/khd_db_entries.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

// Checks that a logic cell used in arithmetic has a LUT mask that can be built physically, and
// runs a name-driven self test of the logic-cell utilities. The check takes one cell and returns a
// verdict, posting a message or raising an internal error on a bad mask. The self test is called
// once per cell: configuration switches choose the mode, and the cell's unit name chooses the test
// within it. State that lives across calls remembers which numbered tests have run and which
// sources the creation test has collected, so the order in which cells arrive affects the result.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression exists for its side effect: the call runs during static initialization and
// the variable just stores 0.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
// Turns on the physical check of arithmetic LUT masks.
bool const wyvrel_arith_physical_lutmask = cfg_is_on("wyvrel_arith_physical_lutmask", true);

// The text goes through "%s" because it contains design names, and a percent sign in one must not
// be read as a format directive.
void debug_line(std::string const& text) { msg_vdebug_impl(2, "%s", text.c_str()); }

// A name the user's design gave, not one the tool made up.
bool is_user_name(HDB_INSTANCE_NAME const* name) {
  // Either flag is enough to disqualify a name, and a null name counts as not the user's.
  return name && !name->check_flag(HDB_INSTANCE_NAME_FLAG_SYNTHESIZED | HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED);
}

// One connected arithmetic port suffices: a driven carry-in, or fanout on carry-out or sum-out. A
// port that is absent or unconnected doesn't count, so a cell with all three idle is treated as
// plain logic.
bool is_in_arithmetic_use(CDB_ATOM_NODE const* cell) {
  CDB_ATOM_ITERM const* carry_in = cell->get_input_term_by_type(DB_CARRY_IN, 0);
  if (carry_in && carry_in->get_source(CDB_TRAVERSE::LOCAL)) return true;
  for (DB_OUTPUT_PORT_TYPE port : {DB_CARRY_OUT, DB_SUM_OUT}) {
    CDB_ATOM_OTERM const* oterm = cell->get_output_term_by_type(port, 0);
    if (oterm && oterm->has_fanout(CDB_TRAVERSE::LOCAL)) return true;
  }
  return false;
}

// --- The self test ---

constexpr unsigned k_num_tests = 100;

// Creation entries and test numbers index the same bits: bit 3 stands for "buf3" in creation mode
// and for test 3 in rotation or inversion mode. The source pointers are kept from one call to
// later ones, so those terminals must stay alive until the last creation test has used them.
struct SELF_TEST_STATE {
  std::bitset<k_num_tests> seen;
  // The sources taken from the buffers of the cell-creation test, in order.
  std::vector<CDB_ATOM_OTERM*> src_list;
};

// The state is built on the first call and nothing here resets it, so a number runs at most once
// per process, even over several designs.
SELF_TEST_STATE& self_test_state() {
  static SELF_TEST_STATE state;
  return state;
}

// A nameless cell yields an empty string, which matches neither the "buf" nor the "bel"/"lc_"
// prefixes and so takes no part in the numbered tests.
std::string unit_name_of(CDB_ATOM_NODE const* cell) {
  HDB_INSTANCE_NAME const* name = cell->get_instance_name();
  return name ? name->get_unit_name() : "";
}

std::string unit_name_of(CDB_ATOM_OTERM const* oterm) {
  HDB_INSTANCE_NAME const* name = oterm->get_instance_name();
  return name ? name->get_unit_name() : "";
}

char const* logic_type_name(CUT_LCELL_UTIL::LOGIC_TYPE type) {
  // Indexed directly by the enum value, so the order must follow LOGIC_TYPE, with COMPLEX last at
  // index 7; the check below relies on that.
  static constexpr char const* names[] = {"CONSTANT", "WIRE", "INVERTER", "AND", "OR", "NAND", "NOR", "COMPLEX"};
  if (type > CUT_LCELL_UTIL::COMPLEX) KINTERNAL_ERROR("result==COMPLEX");
  return names[type];
}

void test_logic_types(CDB_ATOM_NODE const* cell, std::string const& name) {
  if (!CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb(cell)) {
    debug_line(BREVANT::fmt_sprintf("CUT_LCELL_UTIL Test: Atom %s not eligible for logic type test.", name.c_str()));
    return;
  }
  for (CDB_ATOM_OTERM const* oterm : cell->oterms()) {
    // Unconnected outputs are passed over, so a cell may log several lines or none.
    if (!cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN)) continue;
    char const* type = logic_type_name(CUT_LCELL_UTIL::get_logic_type_at_oterm(oterm));
    debug_line(BREVANT::fmt_sprintf("CUT_LCELL_UTIL Test:  %15s (%20s)  type= %s", name.c_str(),
                                    unit_name_of(oterm).c_str(), type));
  }
}

// The test number of a rotation or inversion test cell ("bel..." or "lc_...", the
// number in its last two characters), or -1 for a cell that takes no part.
long test_number(std::string const& name) {
  std::string_view const view = name;
  // The prefix test also guarantees at least three characters, which keeps the size() - 2 below
  // inside the string.
  if (!view.starts_with("bel") && !view.starts_with("lc_")) return -1;
  // Base 10 makes "lc_08" test 8 rather than a bad octal number. Text that doesn't parse gives 0,
  // so "lc_ab" counts as test 0, while "lc_-3" gives -3 and is skipped with a message.
  long const n = std::strtol(name.c_str() + name.size() - 2, nullptr, 10);
  if (n < 0 || n >= static_cast<long>(k_num_tests)) {
    debug_line(BREVANT::fmt_sprintf("CUT_LCELL_UTIL Test: Atom %s skipped: test number %ld is outside 0 to 99.",
                                    name.c_str(), n));
    return -1;
  }
  return n;
}

// The data inputs that rotation test n exchanges.
struct ROTATION_PAIR {
  DB_INPUT_PORT_TYPE a, b;
};

// Looks up the two ports by test number: test 0 gives {12, 13}, and test 16 gives the same pair
// with its sides exchanged. Numbers from 32 to 99 are valid tests but have no row, so both sides
// become the enum's maximum value.
ROTATION_PAIR rotation_pair(unsigned n) {
  static constexpr unsigned char pairs[32][2] = {
      {12, 13}, {12, 14}, {12, 15}, {12, 16}, {12, 17}, {13, 14}, {13, 15}, {13, 16},
      {13, 17}, {14, 15}, {14, 16}, {14, 17}, {15, 16}, {15, 17}, {16, 17}, {12, 18},
      {13, 12}, {14, 18}, {12, 13}, {12, 14}, {15, 17}, {12, 15}, {12, 17}, {2, 12},
      {12, 13}, {12, 14}, {13, 14}, {12, 17}, {12, 17}, {12, 17}, {15, 17}, {15, 17}};
  if (n >= 32) return {dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), dsym_get_max_enum<DB_INPUT_PORT_TYPE>()};
  return {static_cast<DB_INPUT_PORT_TYPE>(pairs[n][0]), static_cast<DB_INPUT_PORT_TYPE>(pairs[n][1])};
}

void test_rotation(CDB_ATOM_NODE* cell, unsigned n) {
  ROTATION_PAIR const pair = rotation_pair(n);
  // Whether the exchange is possible is decided by the utility; a refusal is logged as an outcome,
  // not treated as an error.
  bool const rotated = CUT_LCELL_UTIL::rotate_inputs_if_possible(cell, pair.a, pair.b);
  debug_line(BREVANT::fmt_sprintf(rotated ? "CUT_LCELL_UTIL Test: Lcell %i rotated" : "CUT_LCELL_UTIL Test: Lcell %i NOT rotated",
                                  static_cast<int>(n)));
}

// Inverts each connected data input a to g whose inversion the LUT can absorb (judged
// with the inversions already set), then folds them all into the masks.
void test_inversions(CDB_ATOM_NODE* cell) {
  for (int k = 0; k < static_cast<int>(CUT_LCELL_MAX_LUT_INPUT_PORT_TYPES); ++k) {
    DB_INPUT_PORT_TYPE const port = CUT_LCELL_LUT_INPUT_PORT_TYPES[k];
    if (!cell->implements(port)) continue;
    CDB_ATOM_ITERM* iterm = cell->get_input_term_by_type(port, 0);
    if (!cdb_is_connected(iterm, false) || !CUT_LCELL_UTIL::iterm_inversion_may_be_absorbed_by_lut(iterm)) continue;
    // Set at once rather than after the loop, so that the absorption check for the next port sees
    // this inversion.
    iterm->set_invert(true);
    CDB_ATOM_OTERM const* src = iterm->get_source(CDB_TRAVERSE::FLATTEN);
    if (!src) KINTERNAL_ERROR("src!=0");
    CDB_ATOM_NODE const* src_atom = src->get_atom();
    if (!src_atom) KINTERNAL_ERROR("src_atom!=0");
    if (!CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb(src_atom)) KINTERNAL_ERROR("atom_is_lcell_or_lcell_comb(src_atom)");
    debug_line(BREVANT::fmt_sprintf("CUT_LCELL_UTIL Test: Input %i inverted", k));
  }
  // Runs once after the loop, so several inverted inputs are folded in together.
  CUT_LCELL_UTIL::process_inverted_lut_inputs(cell);
}

// The cell-creation test of a buffer "buf0" to "buf9" or "bufa": its entry, or -1.
int creation_entry(std::string const& name) {
  if (name.size() < 4 || name.compare(0, 3, "buf") != 0) return -1;
  char const c = name[3];
  if (c >= '0' && c <= '9') return c - '0';
  return c == 'a' ? 10 : -1;
}

// What each creation entry inserts: a specified cell of that many inputs and truth
// table, or (inputs < 0) one of the fixed cells.
struct CREATION {
  int inputs;
  std::uint64_t table;
};
// Negative values keep the fixed cells apart from specified cells, for which 0 is a legitimate
// input count.
enum FIXED_CELL : int { FIXED_GND = -1, FIXED_VCC = -2, FIXED_WIRE = -3, FIXED_INVERTER = -4 };
constexpr CREATION k_creations[] = {{FIXED_GND, 0},       {FIXED_VCC, 0},   {FIXED_WIRE, 0},     {FIXED_INVERTER, 0},
                                    {0, 0xF0},            {1, 0xF5},        {2, 0xF2},           {3, 0xFAE},
                                    {4, 0xF0CAE},         {5, 0xFAAAA0CAE}, {6, 0x1}};

std::string creation_line(int entry, std::string const& name) {
  static constexpr char const* fixed[] = {"GND", "VCC", "wire", "inverter"};
  CREATION const creation = k_creations[entry];
  // Maps -1 to -4 onto indices 0 to 3, so the names must follow the order of FIXED_CELL;
  // FIXED_WIRE, -3, gives index 2.
  std::string const what = creation.inputs < 0 ? fixed[-creation.inputs - 1]
                                               : BREVANT::fmt_sprintf("specified %d-input", creation.inputs);
  return BREVANT::fmt_sprintf("CUT_LCELL_UTIL Test: Inserted %s lcell before %s.", what.c_str(), name.substr(0, 4).c_str());
}

// Walks from the facade through the design namespace and chip entry to the netlist, with an
// internal error naming whichever link is null.
CDB_ATOM_NETLIST* compilation_netlist() {
  CMP_FACADE const* facade = KCU_FACADE_UTIL::get_instance()->get_facade();
  if (!facade) KINTERNAL_ERROR("facade");
  HDB_NAMESPACE const* cap_inst = facade->get_design_namespace();
  if (!cap_inst) KINTERNAL_ERROR("cap_inst");
  CDB_DB_ENTRIES const* db_entries = CDB_CMP_ENTRY::get_db_entries(cap_inst);
  if (!db_entries) KINTERNAL_ERROR("db_entries");
  CDB_CHIP_DB_ENTRY* chip_entry = db_entries->get_chip_db_entry();
  if (!chip_entry) KINTERNAL_ERROR("chip_entry");
  CDB_ATOM_NETLIST* netlist = chip_entry->get_atom_netlist();
  if (!netlist) KINTERNAL_ERROR("netlist!=0");
  return netlist;
}

// The family the cells are made for: the current device's, else the compilation's.
DEV_FAMILY_ENUM current_family() {
  if (DEV_DEVICE const* device = DMGR_UTILITY::get_current_device()) return device->get_basic_info()->get_family_enum();
  CMP_FACADE const* facade = KCU_FACADE_UTIL::get_instance()->get_facade();
  if (!facade) KINTERNAL_ERROR("facade");
  return facade->get_family();
}

// Builds the entry's cell with dataa as the input it is to drive. The ground and VCC cells ignore
// src, the wire and inverter take it as their input, and specified cells draw on src_list instead.
CDB_ATOM_NODE* create_cell(int entry, HDB_INSTANCE_NAME* name, CDB_ATOM_OTERM* src, CDB_ATOM_ITERM* dataa,
                           std::vector<CDB_ATOM_OTERM*> const& src_list) {
  DEV_FAMILY_ENUM const family = current_family();
  CREATION const creation = k_creations[entry];
  switch (creation.inputs) {
    case FIXED_GND: return CUT_LCELL_UTIL::create_gnd_lcell_atom(family, name, nullptr, dataa, nullptr);
    case FIXED_VCC: return CUT_LCELL_UTIL::create_vcc_lcell_atom(family, name, nullptr, dataa, nullptr);
    case FIXED_WIRE: return CUT_LCELL_UTIL::create_wire_lcell_atom(family, name, nullptr, src, dataa, nullptr);
    case FIXED_INVERTER: return CUT_LCELL_UTIL::create_inverter_lcell_atom(family, name, nullptr, src, dataa, nullptr);
    default: break;
  }
  auto const n_inputs = static_cast<unsigned>(creation.inputs);
  // The list must already hold enough sources: "bufa" needs six, so at least five other creation
  // tests must have run before it.
  if (src_list.size() < n_inputs) KINTERNAL_ERROR("src_list.size() >= n_inputs");
  CDB_ATOM_NODE* atom = CUT_LCELL_UTIL::create_specified_lcell_atom(family, name, nullptr, n_inputs, creation.table,
                                                                    true, dataa);
  if (!atom) return nullptr;
  for (unsigned k = 0; k < n_inputs; ++k) {
    // Inputs are fed from the front of the list, the oldest sources first. A three-input cell
    // created fifth gets sources 0 to 2, not the one just taken from its own buffer.
    src_list[k]->insert_fanout(atom->get_input_term_by_type(CUT_LCELL_LUT_INPUT_PORT_TYPES[k], 0));
  }
  return atom;
}

// Takes the buffer's data a away from its source and puts the entry's new cell there.
void test_lcell_creation(CDB_ATOM_NODE* cell, int entry, std::string const& name, SELF_TEST_STATE& state) {
  CDB_ATOM_NETLIST* netlist = compilation_netlist();
  CDB_ATOM_ITERM* dataa = cell->get_input_term_by_type(DB_DATA_A, 0);
  // The buffer needs a real driver, since that driver is recorded as a source for this and later
  // cells; a constant input won't do.
  if (!cdb_is_connected(dataa) || dataa->is_vcc_or_gnd()) {
    KINTERNAL_ERROR("::cdb_is_connected(dataa) && !dataa->is_vcc_or_gnd()");
  }
  CDB_ATOM_OTERM* src = dataa->get_source(CDB_TRAVERSE::FLATTEN);
  if (!src) KINTERNAL_ERROR("src!=0");
  // The source has to be fetched before the disconnect, which removes the link to it, and pushed
  // before create_cell, so that a one-input cell can be made even by the first buffer.
  state.src_list.push_back(src);
  dataa->disconnect_from_source(2);
  HDB_INSTANCE_NAME* iname = cell->get_instance_name();
  if (!iname) KINTERNAL_ERROR("iname!=0");
  HDB_INSTANCE_NAME* new_iname = HDB_INSTANCE_NAME::create_synthesized_name(iname, "_new", true, true, nullptr);
  if (!new_iname) KINTERNAL_ERROR("new_iname!=0");
  CDB_ATOM_NODE* new_atom = create_cell(entry, new_iname, src, dataa, state.src_list);
  debug_line(creation_line(entry, name));
  state.seen.set(static_cast<unsigned>(entry));
  if (!new_atom) KINTERNAL_ERROR("new_atom!=0");
  // The new cell joins the netlist last, once it is wired and known not to be null.
  netlist->add_node(new_atom, false);
}

}  // namespace

// Returns true for anything outside the check: other atom types, the switch being off, or no
// arithmetic use. The switch is read during static initialization, so later configuration changes
// have no effect here.
bool CUT_LCELL_UTIL::physical_arith_lutmask_check(CDB_ATOM_NODE const* cell) {
  KASSERT(cell != nullptr);
  if (cell->get_atom_type() != CDB_ATOM_WYVREL_LCELL_COMB_ENUM || !wyvrel_arith_physical_lutmask) return true;
  if (!is_in_arithmetic_use(cell)) return true;
  std::uint64_t const mask = get_lutmask(cell);
  // Bits 0 to 15 are F0 and bits 16 to 31 are F1; the mask passes if no position is 1 in both.
  // 0xFF0000FF compares 0xFF00 with 0x00FF and passes, while 0x00010001 overlaps in bit 0 and
  // fails. Higher bits are ignored.
  if ((((mask >> 16) & mask) & 0xFFFF) == 0) return true;
  std::string const hpath = cell->get_string_hpath();
  // A bad mask on a cell the tool named, or on one with no name, is an internal error; on a
  // user-named cell it becomes a message pointing at the cell.
  if (!is_user_name(cell->get_instance_name())) {
    KINTERNAL_ERROR(BREVANT::fmt_sprintf("Found an lcell atom with an illegal arithmetic lutmask that was generated "
                                         "by Korvane. Atom %d, name: %s",
                                         static_cast<int>(cell->get_id()), hpath.c_str()));
  }
  MSG_POST* msg = MSG_CUT::E::LCELL_COMB_ILLEGAL_ARITH_LUTMASK(hpath, static_cast<int>(cell->get_id()),
                                                               "P = F0 ^ F1, G = F0 & F1");
  cdb_add_msg_location(msg, cell, false);
  msg_post(msg, nullptr);
  return false;
}

// The modes exclude each other: logic type wins over creation, and creation over the numbered
// tests, where the inversion switch replaces rotation. Logic-type mode doesn't consult the seen
// bits, so it reports a cell each time it is passed in.
void CUT_LCELL_UTIL::run_lcell_util_test(CDB_ATOM_NODE* cell) {
  static CFG_READ_ONCE_SWITCH const do_logic_type("cut_lcell_util_test_logic_type", false);
  static CFG_READ_ONCE_SWITCH const do_inversions("cut_lcell_util_test_inversions", false);
  static CFG_READ_ONCE_SWITCH const do_lcell_creation("cut_lcell_util_test_lcell_creation", false);
  KASSERT(cell != nullptr);
  SELF_TEST_STATE& state = self_test_state();
  std::string const name = unit_name_of(cell);
  if (do_logic_type.is_on()) {
    test_logic_types(cell, name);
  } else if (do_lcell_creation.is_on()) {
    int const entry = creation_entry(name);
    if (entry >= 0 && !state.seen.test(static_cast<unsigned>(entry))) test_lcell_creation(cell, entry, name, state);
  } else {
    long const n = test_number(name);
    if (n < 0 || state.seen.test(static_cast<unsigned>(n))) return;
    do_inversions.is_on() ? test_inversions(cell) : test_rotation(cell, static_cast<unsigned>(n));
    // Marked whatever the outcome, so a refused rotation also uses up its number, and a later cell
    // with the same last two digits is skipped.
    state.seen.set(static_cast<unsigned>(n));
  }
}
