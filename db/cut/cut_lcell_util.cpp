/*
 * Answers questions about logic cells: which inputs and outputs are in use, which mask belongs to
 * an output, and whether a cell is a wire, an inverter, a constant, a simple gate or a latch.
 * CUT_LCELL_READING gathers a cell's terms in one pass and reads its main mask on demand; the wire
 * and inverter tests work on such a reading. The other tests fetch a mask through
 * get_lutmask_at_oterm, which accepts only outputs that drive something, so callers check that
 * first. Null pointers and unsupported cell types mostly end in an internal error, while a cell
 * that merely fails a test gives false or null.
 */
#include "cut_lcell_util_sys.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <unordered_set>

#include "cdb_atom_node_sys.h"
#include "cut_lcell_sub_lut.h"
#include "dsym/dsym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression makes the call during static initialisation and gives the constant the
// value 0.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The eight data inputs a to h.
constexpr DB_INPUT_PORT_TYPE lcell_data_ports[] = {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D,
                                                   DB_DATA_E, DB_DATA_F, DB_DATA_G, DB_DATA_H};
// The data inputs a to f, input i of the main mask being the i-th.
constexpr unsigned k_main_mask_inputs = 6;

// Six-input masks of inputs a and b: a itself, not a, a and b, a xor b.
constexpr std::uint64_t k_mask_a = 0xAAAAAAAAAAAAAAAAull;
constexpr std::uint64_t k_mask_not_a = 0x5555555555555555ull;
// Bit n of a mask is the output for input setting n, with a as bit 0 of n and b as bit 1. The
// digit 8 is binary 1000, set just at n = 3, where both are 1; the digit 6 below is 0110, set at n
// = 1 and n = 2.
constexpr std::uint64_t k_mask_a_and_b = 0x8888888888888888ull;
constexpr std::uint64_t k_mask_a_xor_b = 0x6666666666666666ull;

constexpr char const* k_family_not_supported = "Family not supported in CUT_LCELL_UTIL";

// The data inputs of the family's lcell_comb: 8 for the Wyvrel cell, 7 for the
// Duskavel cell, 0 for a family with neither.
unsigned lut_inputs_of(DEV_FAMILY_ENUM family) {
  switch (family) {
    case DEV_FAMILY_KESTRAMO_LX:
    case DEV_FAMILY_KESTRAMO:
    case DEV_FAMILY_KESTRAMO_GX:
    case DEV_FAMILY_FREYAMO:
    case DEV_FAMILY_WYVREL:
    case DEV_FAMILY_KESTRAMO_TX:
      return 8;
    case DEV_FAMILY_OMBRISK10GX:
    case DEV_FAMILY_DUSKAVEL:
      return 7;
    default:
      return 0;
  }
}

bool is_supported_cell_type(CDB_WYSIWYG_TYPE type) {
  return type == CDB_WYVREL_LCELL_COMB_ENUM || type == CDB_DUSKAVEL_LCELL_COMB_ENUM;
}

void check_supported_cell_type(CDB_ATOM_NODE const* atom) {
  if (!is_supported_cell_type(atom->get_wysiwyg_type())) KINTERNAL_ERROR(k_family_not_supported);
}

// The wire test also reads the cells the Fermold flow inserts: made as Duskavel
// cells, they pass their one used input through as those do.
void check_wire_test_cell_type(CDB_ATOM_NODE const* atom) {
  CDB_WYSIWYG_TYPE const type = atom->get_wysiwyg_type();
  if (type != CDB_FERMOLD_LCELL_COMB_ENUM && type != CDB_FERMOLD_II_LCELL_COMB_ENUM) check_supported_cell_type(atom);
}

bool drives_something(CDB_ATOM_OTERM const* oterm) { return cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN); }

bool output_drives_something(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return drives_something(atom->get_output_term_by_type(port, 0));
}

// A term the cell does not have, given as null, counts as not connected.
bool input_is_connected(CDB_ATOM_ITERM const* iterm) { return iterm && iterm->is_connected(false); }

// The bit is tested only where it is legal for the cell; elsewhere it counts as clear.
bool bit_is_set(CDB_ATOM_NODE const* atom, CDB_ATOM_BITS_ENUM bit) { return atom->bit_is_legal(bit) && atom->test_bit(bit); }

// Told from the outputs in use, not from a mode flag: a cell whose sum output drives something is
// arithmetic even when its carry output does not.
bool in_arithmetic_mode(CDB_ATOM_NODE const* atom) {
  return output_drives_something(atom, DB_CARRY_OUT) || output_drives_something(atom, DB_SUM_OUT);
}

// Unlike the arithmetic test, this looks at the carry input too and ignores the sum output, so the
// last cell of a chain still belongs to it.
bool in_carry_chain(CDB_ATOM_NODE const* atom) {
  return output_drives_something(atom, DB_CARRY_OUT) || input_is_connected(atom->get_input_term_by_type(DB_CARRY_IN, 0));
}

bool is_tied_high(CDB_ATOM_ITERM const* iterm) { return iterm && iterm->is_logical_vcc(); }

// The six-input mask of input i itself, or of its complement, made once.
std::uint64_t input_mask_value(unsigned i, bool inverted) {
  // A function-local static, filled on the first call. For input 0 the pair is k_mask_a and
  // k_mask_not_a. The index is not checked, so i must be below 6.
  static auto const table = [] {
    std::array<std::array<std::uint64_t, 2>, k_main_mask_inputs> made{};
    for (unsigned k = 0; k < k_main_mask_inputs; ++k) {
      CDB_LUTMASK const input = CDB_LUTMASK::imask(k_main_mask_inputs, k);
      made[k] = {input.get_value(), (~input).get_value()};
    }
    return made;
  }();
  return table[i][inverted];
}

// An output that drives something; one without any load is told from its own record.
bool drives_any_load(CDB_ATOM_OTERM const* oterm) {
  // The raw fanout is asked first, so a null output or one without loads is answered without the
  // flattened connection test.
  return oterm && oterm->get_first_raw_fanout() && drives_something(oterm);
}

// The data inputs a to h are consecutive port types, so a usage is one of them by range.
constexpr bool data_ports_are_consecutive() {
  for (unsigned i = 0; i < std::size(lcell_data_ports); ++i) {
    if (lcell_data_ports[i] != DB_DATA_A + static_cast<int>(i)) return false;
  }
  return true;
}
// The range test below relies on this: a port type placed between data a and data h would
// otherwise be counted as a data input.
static_assert(data_ports_are_consecutive());
bool is_data_input_usage(DB_INPUT_PORT_TYPE usage) { return usage >= DB_DATA_A && usage <= DB_DATA_H; }

// A combinational cell outside any carry chain with one connected data input (a to f)
// whose mask is that input itself: that input.
CDB_ATOM_ITERM* wire_input(CUT_LCELL_READING& cell) {
  // The term tests come before the mask, which is read only for a cell that can still be a wire.
  // The combinational output has to exist but need not drive anything.
  if (!cell.get_comb_out() || cell.in_carry_chain() || cell.in_arithmetic_mode()) return nullptr;
  // With no connected input, main_input_with_mask answers null by itself, so only two or more need
  // turning away here.
  if (cell.get_num_connected_main_inputs() >= 2) return nullptr;
  return cell.main_input_with_mask(false);
}

// A driving combinational output outside any carry chain whose mask is the complement
// of a connected data input (a to f): that input.
CDB_ATOM_ITERM* inverter_input(CUT_LCELL_READING& cell) {
  // Differs from the wire test: the output must drive something, and other inputs may be
  // connected, as the mask alone shows that they do not matter.
  if (!drives_something(cell.get_comb_out()) || cell.in_carry_chain()) return nullptr;
  return cell.main_input_with_mask(true);
}

// A combinational output that drives something, and the value of its mask.
bool driving_comb_output_mask(CDB_ATOM_OTERM const* oterm, std::uint64_t* value) {
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  KASSERT(atom!=0);
  // These tests keep get_lutmask_at_oterm from raising its errors for other cells and for outputs
  // without loads; an unsupported cell type still raises one. The value is written only when the
  // answer is true.
  if (!atom->is_lcell_comb() || !oterm->is_used_as(DB_COMB_OUT) || !drives_something(oterm)) return false;
  CDB_LUTMASK const mask = CUT_LCELL_UTIL::get_lutmask_at_oterm(oterm);
  *value = mask.get_value();
  return true;
}

// The logic-cell test must precede the chain and arithmetic tests in effect: for other atoms it
// ends the expression. Cells made by the user, in shared or extended mode, or marked as virtual
// I/O are turned away. The last test makes sure that there is a combinational output to fetch.
bool is_constant_cell_candidate(CDB_ATOM_NODE const* node) {
  return !node->is_user_lcell() && CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb(node) &&
         !CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain(node) && !CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(node) &&
         !bit_is_set(node, CDB_ATOM_BITS_SHARED_ARITH) && !bit_is_set(node, CDB_ATOM_BITS_EXTENDED_LUT) &&
         (!node->bit_is_legal(CDB_ATOM_BITS_29) || node->test_bit(CDB_ATOM_BITS_29)) &&
         !node->test_bit(CDB_ATOM_BITS_VIRTUAL_IO) && node->implements(DB_COMB_OUT);
}

CDB_ATOM_OTERM const* constant_cell_output(CDB_ATOM_NODE const* node) {
  return is_constant_cell_candidate(node) ? node->get_output_term_by_type(DB_COMB_OUT, 0) : nullptr;
}

// Moves the inputs the mask depends on to the lowest places, keeping their order, and
// answers how many there are.
unsigned pack_dependent_inputs(CDB_LUTMASK& mask) {
  // Works on the caller's mask in place. Example with four inputs and a dependence on inputs 1 and
  // 3: the first round swaps 2 with 3 and 0 with 1, leaving 0 and 2; the second swaps 1 with 2,
  // leaving 0 and 1; the third finds input 2 independent, and the answer is 2.
  unsigned const n = mask.get_num_inputs();
  unsigned k = 0;
  for (; k < n; ++k) {
    // Runs j from n - 2 down to k. Only an independent input directly below a dependent one is
    // swapped, so two dependent inputs never pass each other and their order holds.
    for (unsigned j = n - 1; j-- > k;) {
      if (mask.is_independent_of(j) && mask.depends_on(j + 1)) mask.switch_inputs(j, j + 1);
    }
    // If place k is still independent after the round, no dependent input is left above it.
    if (mask.is_independent_of(k)) break;
  }
  for (unsigned i = k; i < n; ++i) KASSERT(mask.is_independent_of(i));
  return k;
}

// Expects the k dependent inputs in the lowest places, so the first 2^k bits tell the whole
// function. For k = 2, all is 0xF and top is 0x8: 0x8 is AND, 0xE is OR, 0x7 is NAND and 0x1 is
// NOR. Anything else, such as XOR (0x6) or an AND with one input inverted (0x2), is COMPLEX.
CUT_LCELL_UTIL::LOGIC_TYPE gate_type(std::uint64_t value, unsigned k) {
  std::uint64_t const all = CDB_LUTMASK::full(k);
  // For k = 6 the shift is 63, the highest a 64-bit value allows, so k must not exceed 6.
  std::uint64_t const top = std::uint64_t{1} << ((1u << k) - 1);
  std::uint64_t const table = value & all;
  if (table == top) return CUT_LCELL_UTIL::AND;
  if (table == (all & ~std::uint64_t{1})) return CUT_LCELL_UTIL::OR;
  if (table == (all & ~top)) return CUT_LCELL_UTIL::NAND;
  if (table == 1) return CUT_LCELL_UTIL::NOR;
  return CUT_LCELL_UTIL::COMPLEX;
}

// A cell that uses a port or mode from these three lists does more than a plain LUT, and
// cut_lcell_oterm_is_simple_lut_output then refuses its output.
constexpr DB_INPUT_PORT_TYPE s_illegal_input_port_types[] = {DB_IPORT_107, DB_IPORT_108, DB_IPORT_169, DB_CARRY_IN,
                                                             DB_IPORT_4,   DB_IPORT_29,  DB_SHARE_IN};
constexpr DB_OUTPUT_PORT_TYPE s_illegal_output_port_types[] = {DB_OPORT_44, DB_OPORT_45, DB_CARRY_OUT,
                                                               DB_OPORT_2,  DB_SUM_OUT,  DB_SHARE_OUT};
constexpr CDB_ATOM_BITS_ENUM s_illegal_atom_bits[] = {CDB_ATOM_BITS_28,           CDB_ATOM_BITS_2,
                                                      CDB_ATOM_BITS_7,            CDB_ATOM_BITS_SHARED_ARITH,
                                                      CDB_ATOM_BITS_EXTENDED_LUT, CDB_ATOM_BITS_EXTENDED_LUT};

bool uses_illegal_input(CDB_ATOM_NODE const* atom) {
  return std::any_of(std::begin(s_illegal_input_port_types), std::end(s_illegal_input_port_types),
                     [atom](DB_INPUT_PORT_TYPE port) {
                       // The port is looked up only on a cell that implements it.
                       return atom->implements(port) && input_is_connected(atom->get_input_term_by_type(port, 0));
                     });
}

bool uses_illegal_output(CDB_ATOM_NODE const* atom) {
  return std::any_of(std::begin(s_illegal_output_port_types), std::end(s_illegal_output_port_types),
                     [atom](DB_OUTPUT_PORT_TYPE port) { return atom->implements(port) && output_drives_something(atom, port); });
}

bool has_illegal_bit(CDB_ATOM_NODE const* atom) {
  return std::any_of(std::begin(s_illegal_atom_bits), std::end(s_illegal_atom_bits),
                     [atom](CDB_ATOM_BITS_ENUM bit) { return bit_is_set(atom, bit); });
}

// The bit that a variable has in the index of a full truth table: the variable at place 3 has the
// mask 8.
std::uint32_t variable_mask(DB_INPUT_PORT_TYPE port) { return std::uint32_t{1} << CUT_LCELL_UTIL::get_input_index(port); }

}  // namespace

// The port-map places of the ports a cell reading reads, for one catalogue entry: the
// slot of each at index 0 (NOT_MAPPED where the map has none, the term then being
// looked up the general way), and by input slot the data input a to f or the carry
// input it holds; the outputs are read at their slots.
struct CUT_LCELL_READING::TYPE_SLOTS {
  static constexpr std::uint16_t NOT_MAPPED = CDB_ATOM_TERM_PLACE::FIND;
  static constexpr std::uint8_t NO_ROLE = 0xFF;
  // One above the roles 0 to 5 of the data inputs, so a single comparison with k_main_inputs tells
  // a data input from both the carry input and NO_ROLE.
  static constexpr std::uint8_t CARRY_IN_ROLE = k_main_inputs;
  enum OUTPUT_ROLE : std::uint8_t { COMB_OUT_ROLE, SUM_OUT_ROLE, CARRY_OUT_ROLE };

  explicit TYPE_SLOTS(WYS_ATOM_TYPE_INFO const& type) : info(&type) {
    input_roles.fill(NO_ROLE);
    auto const input_slot = [&](DB_INPUT_PORT_TYPE port) { return CDB_ATOM_NODE::port_map_slot(type, true, port, 0); };
    auto const output_slot = [&](DB_OUTPUT_PORT_TYPE port) { return CDB_ATOM_NODE::port_map_slot(type, false, port, 0); };
    for (unsigned i = 0; i < k_main_inputs; ++i) main_inputs[i] = input_slot(CUT_LCELL_LUT_INPUT_PORT_TYPES[i]);
    carry_in = input_slot(DB_CARRY_IN);
    comb_out = output_slot(DB_COMB_OUT);
    sum_out = output_slot(DB_SUM_OUT);
    carry_out = output_slot(DB_CARRY_OUT);
    // set_role may turn a slot into NOT_MAPPED, so the roles must be set before inputs_mapped is
    // worked out below.
    for (unsigned i = 0; i < k_main_inputs; ++i) set_role(input_roles, main_inputs[i], i);
    set_role(input_roles, carry_in, CARRY_IN_ROLE);
    inputs_mapped = carry_in != NOT_MAPPED;
    for (std::uint16_t slot : main_inputs) inputs_mapped = inputs_mapped && slot != NOT_MAPPED;
  }
  // Roles by slot for the first ROLE_SLOTS input slots; an input the map places beyond
  // them is looked up the general way (NOT_MAPPED).
  static constexpr unsigned ROLE_SLOTS = 32;
  using ROLES = std::array<std::uint8_t, ROLE_SLOTS>;
  static void set_role(ROLES& roles, std::uint16_t& slot, unsigned role) {
    // A slot past the end of the role table is demoted to the general lookup, which also keeps the
    // write below within the array.
    if (slot >= ROLE_SLOTS) slot = NOT_MAPPED;
    if (slot == NOT_MAPPED) return;
    roles[slot] = static_cast<std::uint8_t>(role);
  }
  // A cell can have more input slots than the table has places; those beyond it carry no role.
  static std::uint8_t role_of(ROLES const& roles, unsigned slot) { return slot < ROLE_SLOTS ? roles[slot] : NO_ROLE; }
  bool outputs_mapped() const { return comb_out != NOT_MAPPED && sum_out != NOT_MAPPED && carry_out != NOT_MAPPED; }

  // Serves as the key: known_type_slots compares this address, so the type record must live as
  // long as the slots do.
  WYS_ATOM_TYPE_INFO const* info;
  std::uint16_t main_inputs[k_main_inputs];
  std::uint16_t carry_in, comb_out, sum_out, carry_out;
  bool inputs_mapped;  // every input read sits at a slot of the map
  ROLES input_roles;
};

// The places of the cells the utility serves are made once: a reading finds its type's
// among them, and makes its own for any other type.
CUT_LCELL_READING::TYPE_SLOTS const* CUT_LCELL_READING::known_type_slots(WYS_ATOM_TYPE_INFO const& type) {
  // Built on the first call and constant from then on, so pointers to its elements stay valid for
  // callers.
  static std::vector<TYPE_SLOTS> const known = [] {
    std::vector<TYPE_SLOTS> made;
    for (CDB_ATOM_TYPE atom_type : {CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, CDB_ATOM_WYVREL_LCELL_COMB_ENUM}) {
      made.emplace_back(wys_atom_type_info(atom_type));
    }
    for (CDB_WYSIWYG_TYPE cell : {CDB_FERMOLD_LCELL_COMB_ENUM, CDB_FERMOLD_II_LCELL_COMB_ENUM,
                                  CDB_VELTRONA_LCELL_COMB_ENUM, CDB_VELTRONA_II_LCELL_COMB_ENUM}) {
      // A cell type without a catalogue entry is passed over.
      if (WYS_ATOM_TYPE_INFO const* info = wys_atom_type_info_by_wysiwyg(cell)) made.emplace_back(*info);
    }
    return made;
  }();
  for (TYPE_SLOTS const& slots : known) {
    // Compares addresses, not contents. A type that is not found costs only the making of its own
    // slots in the constructor.
    if (slots.info == &type) return &slots;
  }
  return nullptr;
}

// A null atom is an internal error. For an atom that is not a combinational logic cell no term is
// read, and the members keep their initial values.
CUT_LCELL_READING::CUT_LCELL_READING(CDB_ATOM_NODE const* atom) : m_atom(atom) {
  if (!atom) KINTERNAL_ERROR("CUT_LCELL_READING was passed a null atom pointer");
  if (!atom->is_lcell_comb()) return;
  m_is_lcell_comb = true;
  WYS_ATOM_TYPE_INFO const& type = atom->get_type_info();
  m_supported_cell_type = is_supported_cell_type(type.wysiwyg);
  if (TYPE_SLOTS const* known = known_type_slots(type)) {
    read_inputs(*known);
    read_outputs(*known);
    return;
  }
  // Lives just for this constructor; the reading keeps the terms it found and no pointer to the
  // slots.
  TYPE_SLOTS const own(type);
  read_inputs(own);
  read_outputs(own);
}

void CUT_LCELL_READING::read_inputs(TYPE_SLOTS const& slots) {
  // Counted in locals, which the writes of the terms read cannot alias.
  unsigned lut_inputs = 0, connected_main = 0;
  bool carry_in_connected = false;
  // One pass over the input slots answers three questions: how many data inputs a to h are
  // connected, which of a to f are, and whether the carry input is.
  m_atom->for_each_iterm_slot([&](unsigned slot, CDB_ATOM_ITERM* iterm) {
    if (!iterm->is_connected(false)) return;
    // Counted by usage, not by role, so g and h are included. With a, b and g connected this count
    // is 3 while connected_main is 2.
    lut_inputs += is_data_input_usage(iterm->get_any_usage_as());
    std::uint8_t const role = TYPE_SLOTS::role_of(slots.input_roles, slot);
    if (role == TYPE_SLOTS::CARRY_IN_ROLE) {
      carry_in_connected = true;
    } else if (role < k_main_inputs) {
      m_main_inputs[role] = iterm;
      ++connected_main;
    }
  });
  m_num_lut_inputs = lut_inputs;
  m_num_connected_main = connected_main;
  m_carry_in_connected = carry_in_connected;
  if (slots.inputs_mapped) return;
  // Ports outside the type's map, looked up the general way.
  for (unsigned i = 0; i < k_main_inputs; ++i) {
    // Inputs at a mapped slot were handled in the pass above; skipping them here keeps them from
    // being counted twice.
    if (slots.main_inputs[i] != TYPE_SLOTS::NOT_MAPPED) continue;
    CDB_ATOM_ITERM* iterm = m_atom->get_input_term_by_type(CUT_LCELL_LUT_INPUT_PORT_TYPES[i], 0);
    if (!input_is_connected(iterm)) continue;
    m_main_inputs[i] = iterm;
    ++m_num_connected_main;
  }
  if (slots.carry_in == TYPE_SLOTS::NOT_MAPPED) {
    m_carry_in_connected = input_is_connected(m_atom->get_input_term_by_type(DB_CARRY_IN, 0));
  }
}

// The outputs are read either all by slot or all by lookup: one port missing from the map sends
// the three of them the general way.
void CUT_LCELL_READING::read_outputs(TYPE_SLOTS const& slots) {
  CDB_ATOM_OTERM const* by_role[3] = {};
  if (slots.outputs_mapped()) {
    unsigned const num_slots = m_atom->get_num_oterm_slots();
    // The map may name a slot this cell does not have; that output is then null, as for a missing
    // port.
    auto const at = [&](unsigned slot) { return slot < num_slots ? m_atom->get_oterm_slot(slot) : nullptr; };
    by_role[TYPE_SLOTS::COMB_OUT_ROLE] = at(slots.comb_out);
    by_role[TYPE_SLOTS::SUM_OUT_ROLE] = at(slots.sum_out);
    by_role[TYPE_SLOTS::CARRY_OUT_ROLE] = at(slots.carry_out);
  } else {
    by_role[TYPE_SLOTS::COMB_OUT_ROLE] = m_atom->get_output_term_by_type(DB_COMB_OUT, 0);
    by_role[TYPE_SLOTS::SUM_OUT_ROLE] = m_atom->get_output_term_by_type(DB_SUM_OUT, 0);
    by_role[TYPE_SLOTS::CARRY_OUT_ROLE] = m_atom->get_output_term_by_type(DB_CARRY_OUT, 0);
  }
  m_comb_out = by_role[TYPE_SLOTS::COMB_OUT_ROLE];
  // drives_any_load accepts null, so a missing sum or carry output counts as not driving. A
  // missing combinational output stays null in m_comb_out.
  m_sum_out_drives = drives_any_load(by_role[TYPE_SLOTS::SUM_OUT_ROLE]);
  m_carry_out_drives = drives_any_load(by_role[TYPE_SLOTS::CARRY_OUT_ROLE]);
}

void CUT_LCELL_READING::report_unsupported_cell_type() { KINTERNAL_ERROR(k_family_not_supported); }

// The mask is read on the first call and kept, so a change of the atom's mask after that does not
// show in this reading.
std::uint64_t CUT_LCELL_READING::main_mask() {
  if (!m_mask_read) m_mask = CDB_LUTMASK(k_main_mask_inputs, CUT_LCELL_UTIL::get_lutmask(m_atom)).get_value();
  m_mask_read = true;
  return m_mask;
}

// At most one input can match: the inputs' masks are distinct.
CDB_ATOM_ITERM* CUT_LCELL_READING::main_input_with_mask(bool inverted) {
  // Without a connected input there is nothing to return, and the mask is not read.
  if (m_num_connected_main == 0) return nullptr;
  std::uint64_t const mask = main_mask();
  for (unsigned i = 0; i < k_main_inputs; ++i) {
    // The input must also be connected: a mask that equals an open input gives null.
    if (m_main_inputs[i] && mask == input_mask_value(i, inverted)) return m_main_inputs[i];
  }
  return nullptr;
}

bool is_a_lut_input(CDB_ATOM_ITERM const* iterm) {
  KASSERT(iterm!=0);
  return is_data_input_usage(iterm->get_any_usage_as());
}

// Each constant has one bit set, at the place get_input_index gives the variable. They are filled
// in by function calls during static initialisation, so static initialisers in other source files
// must not rely on them.
std::uint32_t const c_dataa = variable_mask(DB_DATA_A);
std::uint32_t const c_datab = variable_mask(DB_DATA_B);
std::uint32_t const c_datac = variable_mask(DB_DATA_C);
std::uint32_t const c_datad = variable_mask(DB_DATA_D);
std::uint32_t const c_datae = variable_mask(DB_DATA_E);
std::uint32_t const c_dataf = variable_mask(DB_DATA_F);
std::uint32_t const c_datag = variable_mask(DB_DATA_G);
std::uint32_t const c_sharein = variable_mask(DB_SHARE_IN);
std::uint32_t const c_cin = variable_mask(DB_CARRY_IN);

bool CUT_LCELL_UTIL::family_is_supported(DEV_FAMILY_ENUM family) {
  // Families 45 to 49 have no logic cells of these generations.
  return family < 45 || family > 49;
}

// Counts the cell's data inputs, not the inputs of its main mask, which max_lutmask_inputs gives
// as 6 even for cells with 7 or 8. An unlisted family is an internal error.
unsigned CUT_LCELL_UTIL::max_lut_inputs(DEV_FAMILY_ENUM family) {
  unsigned const inputs = lut_inputs_of(family);
  if (inputs == 0) KINTERNAL_ERROR("Family not supported by CUT_LCELL_UTIL::max_lut_inputs");
  return inputs;
}

// Takes the cell type from the number of data inputs. Unlike max_lut_inputs it answers an unlisted
// family with an empty value, so a caller can ask without knowing.
std::optional<CDB_ATOM_TYPE> CUT_LCELL_UTIL::lcell_comb_atom_type(DEV_FAMILY_ENUM family) {
  switch (lut_inputs_of(family)) {
    case 8:
      return CDB_ATOM_WYVREL_LCELL_COMB_ENUM;
    case 7:
      return CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM;
    default:
      return std::nullopt;
  }
}

unsigned CUT_LCELL_UTIL::max_lutmask_inputs(DEV_FAMILY_ENUM family) {
  switch (family) {
    case DEV_FAMILY_OMBRISK10GX:
    case DEV_FAMILY_KESTRAMO_LX:
    case DEV_FAMILY_KESTRAMO:
    case DEV_FAMILY_KESTRAMO_GX:
    case DEV_FAMILY_FREYAMO:
    case DEV_FAMILY_WYVREL:
    case DEV_FAMILY_DUSKAVEL:
    case DEV_FAMILY_KESTRAMO_TX:
      return k_main_mask_inputs;
    default:
      KINTERNAL_ERROR("Unexpected family encountered");
  }
}

bool CUT_LCELL_UTIL::requires_fk_id(DEV_FAMILY_ENUM family) {
  // The structured-ASIC families 38 to 40.
  return family >= 38 && family <= 40;
}

// Logic cells and flip-flops get -1, meaning no identifier; any other atom is an internal error.
// The device information is checked for null and otherwise not used.
int CUT_LCELL_UTIL::get_fk_id_from_atom_properties(DEV_FK_INFO const* dev_fk_info, CDB_ATOM_NODE const* lcell, int) {
  KASSERT(lcell != 0);
  KASSERT(dev_fk_info != 0);
  if (lcell->is_lcell_comb() || lcell->is_ff()) return -1;
  KINTERNAL_ERROR("get_fk_id_from_atom_properties() called for non LCELL atom");
}

// The place of the port in the general list is also its bit number in a truth-table index, so
// reordering that list renumbers the tables. A port outside the list fails the assertion.
unsigned CUT_LCELL_UTIL::get_input_index(DB_INPUT_PORT_TYPE port) {
  auto const* begin = std::begin(CUT_LCELL_GENERAL_LUT_INPUT_PORT_TYPES);
  auto const* end = std::end(CUT_LCELL_GENERAL_LUT_INPUT_PORT_TYPES);
  auto const* at = std::find(begin, end, port);
  bool const found = at != end;
  KASSERT(found);
  return static_cast<unsigned>(at - begin);
}

bool CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb(..) was passed a null atom pointer");
  return atom->is_lcell_comb();
}

bool CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(..) was passed a null atom pointer");
  // Other atoms get false before the cell type is checked, so only a logic cell of an unsupported
  // type raises the error.
  if (!atom->is_lcell_comb()) return false;
  check_supported_cell_type(atom);
  return in_arithmetic_mode(atom);
}

bool CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain(..) was passed a null atom pointer");
  if (!atom->is_lcell_comb()) return false;
  check_supported_cell_type(atom);
  return in_carry_chain(atom);
}

// Counts connected data inputs a to h by the usage of each term, the same number a
// CUT_LCELL_READING collects, but without making a reading.
unsigned CUT_LCELL_UTIL::get_num_lut_inputs(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("CUT_LCELL_UTIL::get_num_lut_inputs(..) was passed a null atom pointer");
  if (!atom->is_lcell_comb()) return 0;
  unsigned count = 0;
  atom->for_each_iterm_slot([&count](unsigned, CDB_ATOM_ITERM const* iterm) {
    count += is_data_input_usage(iterm->get_any_usage_as()) && iterm->is_connected(false);
  });
  return count;
}

// Only inputs that some output's function depends on have to be connected; a data input that no
// mask uses may stay open. One missing or open input ends the search with false.
bool CUT_LCELL_UTIL::all_lutmask_inputs_connected(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != nullptr);
  for (CDB_ATOM_OTERM const* oterm : atom->oterms()) {
    for (DB_INPUT_PORT_TYPE port : lcell_data_ports) {
      if (!atom->does_oterm_depend_on_iport(oterm, port, 0)) continue;
      CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port, 0);
      if (!iterm || !iterm->is_connected(true)) return false;
    }
  }
  return true;
}

std::uint64_t CUT_LCELL_UTIL::get_lutmask(CDB_ATOM_NODE const* node) {
  KASSERT(node);
  return node->get_lutmask();
}

std::uint64_t CUT_LCELL_UTIL::get_lutmask(CDB_ATOM_NODE const* node, CDB_LUTMASK mask) {
  KASSERT(node);
  return node->get_lutmask(mask);
}

std::uint64_t CUT_LCELL_UTIL::get_adder_lutmask(CDB_ATOM_NODE const* node, bool as_adder_function) {
  KASSERT(node);
  return node->get_adder_lutmask(as_adder_function);
}

std::uint64_t CUT_LCELL_UTIL::get_share_lutmask(CDB_ATOM_NODE const* node) {
  KASSERT(node);
  return node->get_share_lutmask();
}

// The number of inputs follows from the mask's size: 64 bits give 6 inputs, the adder mask's two
// sub-LUTs of 16 bits give 5, and the share mask's 16 bits give 4.
CDB_LUTMASK CUT_LCELL_UTIL::get_lutmask_at_oterm(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) KINTERNAL_ERROR("CUT_LCELL_UTIL::get_lutmask_at_oterm(..) was passed a null oterm pointer");
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  KASSERT(atom!=0);
  if (!atom_is_lcell_or_lcell_comb(atom)) {
    KINTERNAL_ERROR("CUT_LCELL_UTIL::get_lutmask_at_oterm(..) called for a non-lcell oterm");
  }
  // Must come before any mask is read. Callers in this code test the connection first or have
  // already found a load of the output.
  if (!drives_something(oterm)) {
    KINTERNAL_ERROR("When calling CUT_LCELL_UTIL::get_lutmask_at_oterm(..), it should only be called for oterms "
                    "with fanout, due to lutmask mapping issues");
  }
  check_supported_cell_type(atom);
  if (oterm->is_used_as(DB_COMB_OUT)) return CDB_LUTMASK(k_main_mask_inputs, get_lutmask(atom));
  // Sum and carry share one mask, which describes the adder's operands and not the sum or carry
  // function itself.
  if (oterm->is_used_as(DB_SUM_OUT) || oterm->is_used_as(DB_CARRY_OUT)) {
    return CDB_LUTMASK(5, get_adder_lutmask(atom, true));
  }
  if (oterm->is_used_as(DB_SHARE_OUT)) return CDB_LUTMASK(4, get_share_lutmask(atom));
  KINTERNAL_ERROR("Unexpected Duskavel Lcell oterm usage encountered in CUT_LCELL_UTIL");
}

bool CUT_LCELL_UTIL::set_lutmask(CDB_ATOM_NODE* node, CDB_LUTMASK const& mask, bool flag) {
  KASSERT(node);
  return node->set_lutmask(mask, flag);
}

bool CUT_LCELL_UTIL::set_sum_lutmask(CDB_ATOM_NODE* node, CDB_LUTMASK const& mask, bool flag) {
  KASSERT(node);
  return node->set_lutmask(mask, flag);
}

bool CUT_LCELL_UTIL::set_carry_lutmask(CDB_ATOM_NODE* node, CDB_LUTMASK const& mask, bool flag) {
  KASSERT(node);
  return node->set_carry_lutmask(mask, flag);
}

CDB_ATOM_ITERM* CUT_LCELL_UTIL::get_wire_lut_iterm(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("CUT_LCELL_UTIL::get_wire_lut_iterm(..) was passed a null atom pointer");
  if (!atom->is_lcell_comb()) return nullptr;
  // The wider check, which also lets the Fermold cells through; get_inverter_lut_iterm uses the
  // narrow one and raises an error for them.
  check_wire_test_cell_type(atom);
  CUT_LCELL_READING cell(atom);
  return wire_input(cell);
}

// Makes one reading for both tests, so the terms are walked once and the mask is read at most
// once.
CUT_LCELL_UTIL::WIRE_TESTS CUT_LCELL_UTIL::test_wire_and_inverter(CDB_ATOM_NODE const* atom, bool with_inverter) {
  if (!atom) KINTERNAL_ERROR("CUT_LCELL_UTIL::get_wire_lut_iterm(..) was passed a null atom pointer");
  if (!atom->is_lcell_comb()) return WIRE_TESTS{};
  CUT_LCELL_READING cell(atom);
  return test_wire_and_inverter(cell, with_inverter);
}

CUT_LCELL_UTIL::WIRE_TESTS CUT_LCELL_UTIL::test_wire_and_inverter(CUT_LCELL_READING& cell, bool with_inverter) {
  WIRE_TESTS tests;
  if (!cell.is_lcell_comb()) return tests;
  check_wire_test_cell_type(cell.get_atom());
  // Asking for the inverter test narrows the accepted cell types: a Fermold cell passes the check
  // above but raises an error here.
  if (with_inverter) check_supported_cell_type(cell.get_atom());
  tests.wire = wire_input(cell) != nullptr;
  tests.inverter = with_inverter && inverter_input(cell) != nullptr;
  return tests;
}

// Leaves out wires that the user placed, either as a logic cell of the design or by insertion.
bool CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(..) was passed a null atom pointer");
  return atom_is_wire_lut(atom) && !atom->is_user_lcell() && !atom->is_user_inserted();
}

bool CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) KINTERNAL_ERROR("CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(..) was passed a null oterm pointer");
  return atom_is_wire_lut_used_for_routing(oterm->get_atom());
}

bool CUT_LCELL_UTIL::atom_is_router_created_wire(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("CUT_LCELL_UTIL::atom_is_router_created_wire(..) was passed a null atom pointer");
  // The mark is tested first, so the wire test, which raises an error for unsupported cell types,
  // runs only on cells that carry it.
  return bit_is_set(atom, CDB_ATOM_BITS_ROUTER_CREATED) && atom_is_wire_lut(atom);
}

// Walks forward from an output through router-created wires, following the first load at each
// step. For a source A, wires w1 and w2 and a load B in a row, a start at the output of A ends at
// the output of w2. An output that drives nothing, or whose first load is no such wire, comes back
// unchanged.
CDB_ATOM_OTERM* CUT_LCELL_UTIL::get_oterm_from_non_router_created_wire(CDB_ATOM_OTERM* oterm) {
  std::unordered_set<CDB_ATOM_OTERM const*> seen;  // filled only once the walk passes a wire
  while (drives_something(oterm)) {
    CDB_ATOM_ITERM const* dest_iterm = oterm->get_first_fanout(CDB_TRAVERSE::FLATTEN);
    KASSERT(dest_iterm != 0);
    CDB_ATOM_NODE const* wire = dest_iterm->get_atom();
    if (!atom_is_router_created_wire(wire)) break;
    CDB_ATOM_OTERM* next = wire->get_output_term_by_type(DB_COMB_OUT, 0);
    // The current output is noted before the next one is looked up, so a wire that feeds itself is
    // caught as well. In a ring of w1 and w2, a start at w1 moves to w2, sees w1 again and returns
    // the output of w2.
    seen.insert(oterm);
    if (seen.count(next)) break;  // a ring of wires
    oterm = next;
  }
  return oterm;
}

// The backward counterpart: from an input it steps to the source and, while that is a
// router-created wire, to the wire's own input. With A, w1, w2 and B in a row, a start at the
// input of B ends at the input of w1, the one that A drives.
CDB_ATOM_ITERM* CUT_LCELL_UTIL::get_iterm_from_non_router_created_wire(CDB_ATOM_ITERM* iterm) {
  std::unordered_set<CDB_ATOM_ITERM const*> seen;  // filled only once the walk passes a wire
  // A null, open or constant input has no source cell to follow and is returned as it is.
  while (iterm && iterm->is_connected(false) && !iterm->is_vcc_or_gnd()) {
    CDB_ATOM_OTERM const* source_oterm = iterm->get_source(CDB_TRAVERSE::FLATTEN);
    KASSERT(source_oterm != 0);
    CDB_ATOM_NODE const* wire = source_oterm->get_atom();
    if (!atom_is_router_created_wire(wire)) break;
    CDB_ATOM_ITERM* next = get_wire_lut_iterm(wire);
    seen.insert(iterm);
    if (seen.count(next)) break;  // a ring of wires
    iterm = next;
  }
  return iterm;
}

// Returns the input that the cell inverts, or null. Atoms that are not combinational logic cells
// give null before the type check.
CDB_ATOM_ITERM* CUT_LCELL_UTIL::get_inverter_lut_iterm(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("CUT_LCELL_UTIL::atom_is_inverter_lut(..) was passed a null atom pointer");
  if (!atom->is_lcell_comb()) return nullptr;
  check_supported_cell_type(atom);
  CUT_LCELL_READING cell(atom);
  return inverter_input(cell);
}

bool CUT_LCELL_UTIL::atom_is_inverter_lut(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("CUT_LCELL_UTIL::atom_is_inverter_lut(..) was passed a null atom pointer");
  return get_inverter_lut_iterm(atom) != nullptr;
}

// True for a mask of all ones, and for two masks that become 1 through inputs tied high: a itself
// with a high, and a and b with both high. Other ways to reach a constant 1 are not recognised;
// the mask of a or b gives false even with both inputs high.
bool CUT_LCELL_UTIL::oterm_is_comb_vcc(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) KINTERNAL_ERROR("CUT_LCELL_UTIL::oterm_is_comb_vcc(..) was passed a null oterm pointer");
  std::uint64_t value = 0;
  if (!driving_comb_output_mask(oterm, &value)) return false;
  if (value == CDB_LUTMASK::full(k_main_mask_inputs)) return true;
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  if (!is_tied_high(atom->get_input_term_by_type(DB_DATA_A, 0))) return false;
  if (is_tied_high(atom->get_input_term_by_type(DB_DATA_B, 0))) return value == k_mask_a_and_b || value == k_mask_a;
  return value == k_mask_a;
}

// True for an all-zero mask and for three tied-input cases: not a with a high, a xor b with both
// high (1 xor 1 is 0), and a itself with a tied to ground.
bool CUT_LCELL_UTIL::oterm_is_comb_gnd(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) KINTERNAL_ERROR("CUT_LCELL_UTIL::oterm_is_comb_gnd(..) was passed a null oterm pointer");
  std::uint64_t value = 0;
  if (!driving_comb_output_mask(oterm, &value)) return false;
  if (value == 0) return true;
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  CDB_ATOM_ITERM const* data_a = atom->get_input_term_by_type(DB_DATA_A, 0);
  // The remaining cases all depend on data a, so without that input none of them can apply.
  if (!data_a) return false;
  if (is_tied_high(data_a)) {
    bool const both_high = is_tied_high(atom->get_input_term_by_type(DB_DATA_B, 0));
    if (value == k_mask_not_a || (both_high && value == k_mask_a_xor_b)) return true;
  }
  return data_a->is_logical_gnd() && value == k_mask_a;
}

bool CUT_LCELL_UTIL::node_is_comb_vcc(CDB_ATOM_NODE const* node) {
  if (!node) KINTERNAL_ERROR("CUT_LCELL_UTIL::node_is_comb_vcc(..) was passed a null node pointer");
  // Null when the node is not a plain combinational cell, and the answer is then false. The node
  // test is thus stricter than the output test, which does not look at the cell's modes.
  CDB_ATOM_OTERM const* comb_out = constant_cell_output(node);
  return comb_out && oterm_is_comb_vcc(comb_out);
}

bool CUT_LCELL_UTIL::node_is_comb_gnd(CDB_ATOM_NODE const* node) {
  if (!node) KINTERNAL_ERROR("CUT_LCELL_UTIL::node_is_comb_gnd(..) was passed a null node pointer");
  CDB_ATOM_OTERM const* comb_out = constant_cell_output(node);
  return comb_out && oterm_is_comb_gnd(comb_out);
}

bool CUT_LCELL_UTIL::node_is_comb_gnd_or_vcc(CDB_ATOM_NODE const* node) {
  if (!node) KINTERNAL_ERROR("CUT_LCELL_UTIL::node_is_comb_gnd_or_vcc(..) was passed a null node pointer");
  return node_is_comb_gnd(node) || node_is_comb_vcc(node);
}

// Classifies the function of an output by the inputs it really depends on: none is CONSTANT, one
// is WIRE or INVERTER, and for more gate_type compares the packed table. A six-input mask that
// uses only c and e is thus judged as a two-input gate.
CUT_LCELL_UTIL::LOGIC_TYPE CUT_LCELL_UTIL::get_logic_type_at_oterm(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) KINTERNAL_ERROR("CUT_LCELL_UTIL::get_logic_type_at_oterm(..) was passed a null oterm pointer");
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  KASSERT(atom!=0);
  if (!atom_is_lcell_or_lcell_comb(atom)) {
    KINTERNAL_ERROR("CUT_LCELL_UTIL::get_logic_type_at_oterm(..) called for a non-lut oterm");
  }
  if (!drives_something(oterm)) {
    KINTERNAL_ERROR("When calling CUT_LCELL_UTIL::get_logic_type_at_oterm(..), it should only be called for oterms "
                    "with fanout, due to lutmask mapping issues");
  }
  check_supported_cell_type(atom);
  // Settled before the mask is read: in extended mode the mask is not a plain function of six
  // inputs, and for sum and carry it holds the operands and not the output.
  if (atom->test_bit(CDB_ATOM_BITS_EXTENDED_LUT) || oterm->is_used_as(DB_SUM_OUT) || oterm->is_used_as(DB_CARRY_OUT)) {
    return COMPLEX;
  }
  // A local copy, since packing reorders its inputs; the cell keeps its own mask.
  CDB_LUTMASK mask = get_lutmask_at_oterm(oterm);
  unsigned const n = mask.get_num_inputs();
  KASSERT(mask.get_num_inputs()<=6);
  unsigned const k = pack_dependent_inputs(mask);
  if (k == 0) return CONSTANT;
  // After packing the one input sits at place 0. A function that depends on a single input is
  // either that input or its complement, so failing the comparison means INVERTER.
  if (k == 1) return mask == CDB_LUTMASK::imask(n, 0) ? WIRE : INVERTER;
  return gate_type(mask.get_value(), k);
}

bool cut_lcell_oterm_is_simple_lut_output(CDB_ATOM_OTERM const* oterm) {
  // A null output is simply not a LUT output here, unlike in the class's own tests, where it is an
  // internal error.
  if (!oterm || oterm->is_registered()) return false;
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  return atom->is_lcell_comb() && !uses_illegal_input(atom) && !uses_illegal_output(atom) && !has_illegal_bit(atom);
}

void CUT_LCELL_LATCH_INFO::init() {
  // The highest port value stands for a role that was not found; callers can tell from it whether
  // the latch has a preset, clear or enable.
  m_preset_port = m_clear_port = m_enable_port = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();
  m_preset_polarity = m_clear_polarity = m_enable_polarity = false;
}

namespace {

// The order matters: oterm_is_fed_by_latch fills its port and polarity arrays in the same order
// and indexes them by role.
enum LATCH_ROLE : unsigned { LATCH_PRESET, LATCH_CLEAR, LATCH_ENABLE, NUM_LATCH_ROLES };

// The working record of latch recognition: per role (preset, clear, enable) its LUT
// position, whether it was found, and its polarity.
struct CUT_LCELL_LATCH_LUT_INDEX_INFO {
  // Meaningful only for a role whose m_found is true, since 0 is also a valid position.
  unsigned m_index[NUM_LATCH_ROLES] = {};
  bool m_found[NUM_LATCH_ROLES] = {};
  bool m_polarity[NUM_LATCH_ROLES] = {};
};

// Declared ahead because this function and latch_with_constant_role call each other, with one
// input fewer at each level.
bool cut_lcell_lutmask_is_latch(CDB_LUTMASK mask, unsigned feedback, CUT_LCELL_LATCH_LUT_INDEX_INFO* info);

// Input i forces the output to a constant (preset or clear) at one of its values: the
// role is recorded and the function at its other value must be a latch in turn. The
// roles the rest finds are numbered there without input i, so those at i or above
// move up one.
bool latch_with_constant_role(LATCH_ROLE role, CDB_LUTMASK const& rest, bool polarity, unsigned i,
                              unsigned rest_feedback, CUT_LCELL_LATCH_LUT_INDEX_INFO* info) {
  info->m_index[role] = i;
  info->m_found[role] = true;
  info->m_polarity[role] = polarity;
  // What remains is the feedback alone, so the cell holds its value whenever this input does not
  // force it. That is accepted as a latch without an enable.
  if (rest == CDB_LUTMASK::imask(rest.get_num_inputs(), rest_feedback)) return true;
  // Kept so that the roles found by the call below can be told from earlier ones, whose positions
  // are numbered differently.
  bool found_before[NUM_LATCH_ROLES];
  std::copy(std::begin(info->m_found), std::end(info->m_found), found_before);
  if (!cut_lcell_lutmask_is_latch(rest, rest_feedback, info)) return false;
  for (unsigned other = 0; other < NUM_LATCH_ROLES; ++other) {
    // With i = 1, position 0 in the rest is still input 0, but position 1 is really input 2 and
    // moves up. Each level corrects for the one input it removed, so the outermost positions refer
    // to the full mask.
    if (other != role && !found_before[other] && info->m_found[other] && info->m_index[other] >= i) {
      ++info->m_index[other];
    }
  }
  return true;
}

// Depth first over the inputs in ascending order: the first input that presets, then
// clears, then enables the latch takes that role.
bool cut_lcell_lutmask_is_latch(CDB_LUTMASK mask, unsigned feedback, CUT_LCELL_LATCH_LUT_INDEX_INFO* info) {
  if (!info) KINTERNAL_ERROR("lut_index_info != NULL");
  unsigned const n = mask.get_num_inputs();
  for (unsigned i = 0; i < n; ++i) {
    // The feedback takes no control role itself, and an input without influence cannot have one.
    if (i == feedback || mask.is_independent_of(i)) continue;
    // c0 and c1 become the function with input i fixed at its two values, each with one input
    // fewer. A polarity of true means that the role acts in c0: c0 is the forced constant for
    // preset and clear, and c1 is the holding half for the enable.
    CDB_LUTMASK c0 = mask, c1 = mask;
    c0.make_independent_of(i);
    c1.make_independent_of_bar(i);
    // Removing input i moves a feedback above it down by one. Since i is not the feedback, the
    // subtraction never starts from 0.
    unsigned const rest_feedback = feedback < i ? feedback : feedback - 1;
    // The function that returns the feedback unchanged, which is how a latch holds its value.
    CDB_LUTMASK const hold = CDB_LUTMASK::imask(n - 1, rest_feedback);
    if (!info->m_found[LATCH_PRESET] && (c0.is_vcc() || c1.is_vcc())) {
      if (latch_with_constant_role(LATCH_PRESET, c0.is_vcc() ? c1 : c0, c0.is_vcc(), i, rest_feedback, info)) {
        return true;
      }
    } else if (!info->m_found[LATCH_CLEAR] && (c0.is_gnd() || c1.is_gnd())) {
      if (latch_with_constant_role(LATCH_CLEAR, c0.is_gnd() ? c1 : c0, c0.is_gnd(), i, rest_feedback, info)) {
        return true;
      }
    } else if ((c0 == hold && c1.is_independent_of(rest_feedback)) ||
               (c1 == hold && c0.is_independent_of(rest_feedback))) {
      info->m_index[LATCH_ENABLE] = i;
      info->m_found[LATCH_ENABLE] = true;
      info->m_polarity[LATCH_ENABLE] = c1 == hold;
      return true;
    }
  }
  std::fill(std::begin(info->m_found), std::end(info->m_found), false);
  return false;
}

// The last data input a to g that the output itself drives, or null.
CDB_ATOM_ITERM const* feedback_iterm(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm, unsigned* position) {
  CDB_ATOM_ITERM const* feedback = nullptr;
  for (unsigned k = 0; k < CUT_LCELL_MAX_LUT_INPUT_PORT_TYPES; ++k) {
    DB_INPUT_PORT_TYPE const port = CUT_LCELL_LUT_INPUT_PORT_TYPES[k];
    CDB_ATOM_ITERM const* iterm = atom->implements(port) ? atom->get_input_term_by_type(port, 0) : nullptr;
    // The source is taken through the flattened connection, so a feedback that passes hierarchy
    // levels is still seen. The position is written only along with a match.
    if (iterm && iterm->get_source(CDB_TRAVERSE::FLATTEN) == oterm) {
      feedback = iterm;
      *position = k;
    }
  }
  return feedback;
}

}  // namespace

// Recognises a latch built from a LUT whose output returns to one of its own data inputs, and
// reports which ports preset, clear and enable it. The early exits leave the caller's record
// untouched; once init has run, a false answer leaves it in its reset state.
bool CUT_LCELL_UTIL::oterm_is_fed_by_latch(CDB_ATOM_OTERM const* oterm, CUT_LCELL_LATCH_INFO* info) {
  if (!oterm || !info) KINTERNAL_ERROR("oterm != NULL && latch_info != NULL");
  if (!cut_lcell_oterm_is_simple_lut_output(oterm)) return false;
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  unsigned position = 0;
  CDB_ATOM_ITERM const* feedback = feedback_iterm(atom, oterm, &position);
  // Without a feedback nothing can be held. A feedback also shows that the output has a load,
  // which get_lutmask_at_oterm demands.
  if (!feedback) return false;
  CDB_LUTMASK mask = get_lutmask_at_oterm(oterm);
  info->init();
  // A feedback on an input the mask does not have (data g of a six-input mask) holds
  // nothing.
  if (position >= mask.get_num_inputs()) return false;
  // The mask is read as the feedback's own signal.
  if (feedback->is_inverted() == atom->is_active_high(feedback->get_port_type())) mask.invert_input(position);
  CUT_LCELL_LATCH_LUT_INDEX_INFO index_info;
  if (!cut_lcell_lutmask_is_latch(mask, position, &index_info)) return false;
  DB_INPUT_PORT_TYPE* const ports[] = {&info->m_preset_port, &info->m_clear_port, &info->m_enable_port};
  bool* const polarities[] = {&info->m_preset_polarity, &info->m_clear_polarity, &info->m_enable_polarity};
  for (unsigned role = 0; role < NUM_LATCH_ROLES; ++role) {
    // A role that was not found keeps the port value given by init.
    if (!index_info.m_found[role]) continue;
    if (index_info.m_index[role] >= CUT_LCELL_MAX_LUT_INPUT_PORT_TYPES) {
      KINTERNAL_ERROR("index >= 0 && index < static_cast<unsigned int>(CUT_LCELL_MAX_LUT_INPUT_PORT_TYPES)");
    }
    *ports[role] = CUT_LCELL_LUT_INPUT_PORT_TYPES[index_info.m_index[role]];
    *polarities[role] = index_info.m_polarity[role];
  }
  return true;
}
