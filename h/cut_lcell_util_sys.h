#pragma once
// CUT_LCELL_UTIL: the static utility over logic cells (lcell_comb atoms) and their LUT
// masks: which families it serves and how wide their LUTs are, the numbering of a
// cell's LUT inputs, the first predicates on a cell, reading and writing its masks
// and the mask behind each output, and the recognition of wire, inverter and constant
// cells and of the logic type at an output.
//
// The mask functions serve two cell types, told apart by the WYSIWYG type: the
// seven-input lcell_comb of the Duskavel generation and the eight-input one of the
// Wyvrel generation; any other lcell_comb is an internal error. Missing or
// unconnected terms count as not connected: the predicates answer false (or null).
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"
#include "lutmask/cdb_lutmask.h"

class CDB_ATOM_HIERARCHY;
class CDB_ATOM_ITERM;
class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CGA_INTERFACE;
class DEV_FK_INFO;
class HDB_INSTANCE_NAME;
struct WYS_ATOM_TYPE_INFO;

// The LUT data inputs a to g of a cell, in input order.
inline constexpr DB_INPUT_PORT_TYPE CUT_LCELL_LUT_INPUT_PORT_TYPES[] = {
    DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F, DB_DATA_G};
inline constexpr unsigned CUT_LCELL_MAX_LUT_INPUT_PORT_TYPES = std::size(CUT_LCELL_LUT_INPUT_PORT_TYPES);
// Every input a cell's functions can read; a port's position here is its LUT variable
// number (data inputs 0 to 6, share input 7, carry input 8).
inline constexpr DB_INPUT_PORT_TYPE CUT_LCELL_GENERAL_LUT_INPUT_PORT_TYPES[] = {
    DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F, DB_DATA_G, DB_SHARE_IN, DB_CARRY_IN};

// The bit of each LUT variable in the index of a 512-entry truth table (1 shifted by
// the variable number), set when the library loads.
CUT_EXPORT extern std::uint32_t const c_dataa, c_datab, c_datac, c_datad, c_datae, c_dataf, c_datag,
    c_sharein, c_cin;

// A latch built in a LUT: the data inputs that preset, clear and enable it, each the
// input-port bound when no input plays the role, with the polarity of each role.
struct CUT_EXPORT CUT_LCELL_LATCH_INFO {
  CUT_LCELL_LATCH_INFO() { init(); }
  void init();

  DB_INPUT_PORT_TYPE m_preset_port, m_clear_port, m_enable_port;
  bool m_preset_polarity, m_clear_polarity, m_enable_polarity;
};

// One reading of a logic cell for the tests a pass asks of every LUT (the wire and
// inverter tests, the LUT-input count, the arithmetic and carry-chain tests): the
// combinational, sum and carry outputs, the carry input, the data inputs a to f and
// every input used as a data input a to h, each term read once, in one pass over the
// atom's input slots; the main mask when a test first needs it. The tests of
// CUT_LCELL_UTIL that take a reading answer as those that take the atom, with the same
// internal errors. Any atom may be read: one that is no lcell_comb answers as those
// tests answer for it. Make one per atom visited; the atom must keep its terms, their
// connections and its mask while the reading is used.
class CUT_EXPORT CUT_LCELL_READING {
 public:
  explicit CUT_LCELL_READING(CDB_ATOM_NODE const* atom);

  CDB_ATOM_NODE const* get_atom() const { return m_atom; }
  bool is_lcell_comb() const { return m_is_lcell_comb; }
  // What was read, without the tests' checks of the cell type.
  CDB_ATOM_OTERM const* get_comb_out() const { return m_comb_out; }
  // The carry output drives something or the carry input is connected.
  bool in_carry_chain() const { return m_carry_out_drives || m_carry_in_connected; }
  // The carry or sum output drives something.
  bool in_arithmetic_mode() const { return m_carry_out_drives || m_sum_out_drives; }
  // Connected inputs used as data inputs a to h.
  unsigned get_num_lut_inputs() const { return m_num_lut_inputs; }
  // Connected data inputs a to f, by port.
  unsigned get_num_connected_main_inputs() const { return m_num_connected_main; }
  // The first connected data input a to f whose own mask (or its complement) is the
  // main mask, or null.
  CDB_ATOM_ITERM* main_input_with_mask(bool inverted);

 private:
  friend class CUT_LCELL_UTIL;
  // The internal error of the tests for a logic cell of a type they do not serve (a
  // cell of the Wyvrel or Duskavel type is served).
  void check_supported_cell_type() const {
    if (!m_supported_cell_type) report_unsupported_cell_type();
  }
  static void report_unsupported_cell_type();
  static constexpr unsigned k_main_inputs = 6;
  // Where the ports read sit in the port map of the cell's type (cut_lcell_util.cpp).
  struct TYPE_SLOTS;
  static TYPE_SLOTS const* known_type_slots(WYS_ATOM_TYPE_INFO const& type);
  void read_inputs(TYPE_SLOTS const& slots);
  void read_outputs(TYPE_SLOTS const& slots);
  std::uint64_t main_mask();

  CDB_ATOM_NODE const* m_atom;
  bool m_is_lcell_comb = false;
  bool m_supported_cell_type = false;
  bool m_carry_in_connected = false;
  bool m_carry_out_drives = false;
  bool m_sum_out_drives = false;
  bool m_mask_read = false;
  unsigned m_num_connected_main = 0;
  unsigned m_num_lut_inputs = 0;
  CDB_ATOM_OTERM const* m_comb_out = nullptr;
  CDB_ATOM_ITERM* m_main_inputs[k_main_inputs] = {};  // the connected ones
  std::uint64_t m_mask = 0;
};

class CUT_EXPORT CUT_LCELL_UTIL {
 public:
  enum LOGIC_TYPE : std::uint32_t { CONSTANT = 0, WIRE, INVERTER, AND, OR, NAND, NOR, COMPLEX };

  // Families and LUT widths; the width queries are internal errors for a family that
  // has no logic cells of these generations.
  static bool family_is_supported(DEV_FAMILY_ENUM family);
  static unsigned max_lut_inputs(DEV_FAMILY_ENUM family);
  static unsigned max_lutmask_inputs(DEV_FAMILY_ENUM family);
  // The family's lcell_comb: the Wyvrel cell (atom type 45) for the eight-input
  // families, the Duskavel cell (9) for the seven-input ones; none for any other.
  static std::optional<CDB_ATOM_TYPE> lcell_comb_atom_type(DEV_FAMILY_ENUM family);
  static bool requires_fk_id(DEV_FAMILY_ENUM family);
  // -1 for a logic cell or a flip-flop; any other atom is an internal error.
  static int get_fk_id_from_atom_properties(DEV_FK_INFO const* dev_fk_info, CDB_ATOM_NODE const* lcell, int);
  // The LUT variable number of a port (internal error for a port that is none).
  static unsigned get_input_index(DB_INPUT_PORT_TYPE port);

  static bool atom_is_lcell_or_lcell_comb(CDB_ATOM_NODE const* atom);
  // The sum or carry output drives something.
  static bool atom_is_arithmetic_mode_lcell(CDB_ATOM_NODE const* atom);
  // The carry output drives something or the carry input is connected.
  static bool atom_is_lcell_in_carry_chain(CDB_ATOM_NODE const* atom);
  // Connected inputs used as data inputs a to h.
  static unsigned get_num_lut_inputs(CDB_ATOM_NODE const* atom);
  // The same three of a cell read once (CUT_LCELL_READING).
  // Inline: a pass asks them of every logic cell.
  static bool atom_is_arithmetic_mode_lcell(CUT_LCELL_READING const& cell) {
    if (!cell.is_lcell_comb()) return false;
    cell.check_supported_cell_type();
    return cell.in_arithmetic_mode();
  }
  static bool atom_is_lcell_in_carry_chain(CUT_LCELL_READING const& cell) {
    if (!cell.is_lcell_comb()) return false;
    cell.check_supported_cell_type();
    return cell.in_carry_chain();
  }
  static unsigned get_num_lut_inputs(CUT_LCELL_READING const& cell) { return cell.get_num_lut_inputs(); }
  // Every data input that some output's function depends on is connected.
  static bool all_lutmask_inputs_connected(CDB_ATOM_NODE const* atom);

  // The cell's masks (main: 6 inputs, adder: 5, share: 4), read through the atom.
  static std::uint64_t get_lutmask(CDB_ATOM_NODE const* node);
  static std::uint64_t get_lutmask(CDB_ATOM_NODE const* node, CDB_LUTMASK mask);
  static std::uint64_t get_adder_lutmask(CDB_ATOM_NODE const* node, bool as_adder_function);
  static std::uint64_t get_share_lutmask(CDB_ATOM_NODE const* node);
  // The mask behind an output that drives something: the main mask at the
  // combinational output, the adder mask at the sum and carry outputs, the share mask
  // at the share output.
  static CDB_LUTMASK get_lutmask_at_oterm(CDB_ATOM_OTERM const* oterm);
  // The sum mask is written as the main mask.
  static bool set_lutmask(CDB_ATOM_NODE* node, CDB_LUTMASK const& mask, bool flag);
  static bool set_sum_lutmask(CDB_ATOM_NODE* node, CDB_LUTMASK const& mask, bool flag);
  static bool set_carry_lutmask(CDB_ATOM_NODE* node, CDB_LUTMASK const& mask, bool flag);

  // Exchanges the input terms at ports a and b (both LUT variables) and rewrites the
  // main mask so that every used output keeps its function; false, with the cell
  // unchanged, when no mask does. Only the Veltrona II lcell_comb is accepted (any
  // other type is an internal error); one whose outputs drive something is left
  // unchanged (false). The INI switch "cut_lcell_util_report_msg" writes a debug line
  // per call.
  static bool rotate_inputs_if_possible(CDB_ATOM_NODE* cell, DB_INPUT_PORT_TYPE a, DB_INPUT_PORT_TYPE b);

  // Wire cells: a combinational cell outside any carry chain with one connected data
  // input (a to f) whose mask is that input itself. The answer is that input. The
  // test also reads the Fermold cells (WYSIWYG types 10011 and 10401) as Duskavel cells.
  static CDB_ATOM_ITERM* get_wire_lut_iterm(CDB_ATOM_NODE const* atom);
  static bool atom_is_wire_lut(CDB_ATOM_NODE const* atom) { return get_wire_lut_iterm(atom) != nullptr; }
  // The wire test and, with `with_inverter`, the inverter test of one cell, its terms
  // and mask read once: the answers of atom_is_wire_lut and atom_is_inverter_lut (the
  // inverter false when not asked), and the same internal errors.
  struct WIRE_TESTS {
    bool wire = false;
    bool inverter = false;
  };
  static WIRE_TESTS test_wire_and_inverter(CDB_ATOM_NODE const* atom, bool with_inverter);
  static WIRE_TESTS test_wire_and_inverter(CUT_LCELL_READING& cell, bool with_inverter);
  // A wire cell that neither the user made nor a user tool inserted.
  static bool atom_is_wire_lut_used_for_routing(CDB_ATOM_NODE const* atom);
  static bool atom_is_wire_lut_used_for_routing(CDB_ATOM_OTERM const* oterm);
  // A wire cell with the router-created mark.
  static bool atom_is_router_created_wire(CDB_ATOM_NODE const* atom);
  // The output at the far end of the router-created wires the output feeds through
  // its first fan-out; the walk stops where a ring of such wires closes.
  static CDB_ATOM_OTERM* get_oterm_from_non_router_created_wire(CDB_ATOM_OTERM* oterm);
  // The input of the first router-created wire of the chain that ends at the input,
  // or the input itself; null when a wire on the way passes nothing through.
  static CDB_ATOM_ITERM* get_iterm_from_non_router_created_wire(CDB_ATOM_ITERM* iterm);

  // Inverter cells: a combinational output that drives something, outside any carry
  // chain, whose mask is the complement of a connected data input (a to f).
  static CDB_ATOM_ITERM* get_inverter_lut_iterm(CDB_ATOM_NODE const* atom);
  static bool atom_is_inverter_lut(CDB_ATOM_NODE const* atom);

  // A driving combinational output that is constant: by its mask, or by a mask that
  // follows data a (and b) where those inputs are tied to constants.
  static bool oterm_is_comb_vcc(CDB_ATOM_OTERM const* oterm);
  static bool oterm_is_comb_gnd(CDB_ATOM_OTERM const* oterm);
  // The same for a plain synthesized cell (no user cell, no arithmetic or special
  // mode, not a virtual pin) at its combinational output.
  static bool node_is_comb_vcc(CDB_ATOM_NODE const* node);
  static bool node_is_comb_gnd(CDB_ATOM_NODE const* node);
  static bool node_is_comb_gnd_or_vcc(CDB_ATOM_NODE const* node);

  // The function at an output that drives something, by the inputs it depends on.
  static LOGIC_TYPE get_logic_type_at_oterm(CDB_ATOM_OTERM const* oterm);

  // A plain LUT output (cut_lcell_oterm_is_simple_lut_output) that feeds one of its
  // cell's data inputs (the last in the order a to g) through a mask that holds that
  // feedback while an enable input says so, possibly forced high or low by other
  // inputs. The roles found are written into the info, which is reset only once a
  // feedback is found.
  static bool oterm_is_fed_by_latch(CDB_ATOM_OTERM const* oterm, CUT_LCELL_LATCH_INFO* info);

  // A snapshot of which input term sits at each data port of an lcell_comb, taken
  // before a tool moves the terms among the data ports; its state type is the atom
  // type of the cell it was taken from.
  class CUT_EXPORT INPUT_STATE {
   public:
    virtual ~INPUT_STATE() = default;
    std::uint16_t get_state_type() const { return m_state_type; }

   protected:
    explicit INPUT_STATE(std::uint16_t state_type) : m_state_type(state_type) {}

   private:
    std::uint16_t m_state_type;
  };
  // Snapshots of the cell's own terms, or of the terms listed (one per data port, a
  // first); a cell that is no Duskavel or Wyvrel lcell_comb leaves the state as it was.
  static void get_input_state(CDB_ATOM_NODE const* cell, std::unique_ptr<INPUT_STATE>& state);
  static void get_input_state(CDB_ATOM_NODE const* cell, std::vector<CDB_ATOM_ITERM*>& iterms,
                              std::unique_ptr<INPUT_STATE>& state);
  // Re-expresses the mask (or the cell's own main mask) for the terms' new places so
  // that the cell computes the same function of the same signals. Moves the cell's
  // mode cannot follow are internal errors, with the mask unchanged; inputs absent
  // from the snapshot take the free places in ascending order.
  static void update_lutmask_after_rotation_from_state(CDB_ATOM_NODE* cell, CDB_LUTMASK& mask,
                                                       std::unique_ptr<INPUT_STATE>& state);
  static void update_lutmask_after_rotation_from_state(CDB_ATOM_NODE* cell, std::unique_ptr<INPUT_STATE>& state);
  // Masks are never kept by a map of inputs: an internal error on any lcell_comb.
  static void update_lutmask_from_lutmask_map(CDB_ATOM_NODE* cell);

  // Inversions folded into the LUT masks. An output's inversion folds when the term is
  // the combinational output and the only used one; an input's when, with the
  // inversions already on the cell, the masks can still give every used output its
  // function of the inverted signals (the Duskavel cell asks the sub-LUT solver where
  // no direct flip of the main mask does). The procedures clear the flags they fold;
  // inversions they cannot fold are internal errors.
  static bool oterm_inversion_may_be_absorbed_by_lut(CDB_ATOM_OTERM const* oterm);
  static void process_inverted_lut_output(CDB_ATOM_NODE* cell);
  static bool iterm_inversion_may_be_absorbed_by_lut(CDB_ATOM_ITERM const* iterm);
  static void process_inverted_lut_inputs(CDB_ATOM_NODE* cell);

  // Replaces a cell's main mask by 0, or by the OR of its data inputs a to f that have
  // a term (in arithmetic mode: a, b, c with d in the low half and with f in the high
  // half, four inputs each), so that every data input still counts as used. Other
  // atoms are left alone; only six-input LUT architectures are served.
  enum CLEAR_OP : std::uint32_t { CLEAR_OP_ZERO = 0, CLEAR_OP_OR_INPUTS = 1, MAX_CLEAR_OP = 2 };
  static void clear_lutmask(CDB_ATOM_NODE* cell, CLEAR_OP op);
  // Every logic cell of the flattened netlist.
  static void clear_all_lutmasks_in_netlist(CDB_ATOM_NETLIST* netlist, CLEAR_OP op);

  // New lcell_comb cells of the family (the Duskavel or Wyvrel type by family) with a
  // combinational output named like the cell, the data inputs the function needs and
  // a six-input main mask; the name is shared by the cell and its output. The
  // hierarchy must be null. The cell is added to the netlist when one is given (and
  // is the caller's otherwise); its output drives the fanout and the source drives its
  // data a when given.
  static CDB_ATOM_NODE* create_gnd_lcell_atom(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name,
                                              CDB_ATOM_HIERARCHY* hierarchy, CDB_ATOM_ITERM* fanout,
                                              CDB_ATOM_NETLIST* netlist);
  static CDB_ATOM_NODE* create_vcc_lcell_atom(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name,
                                              CDB_ATOM_HIERARCHY* hierarchy, CDB_ATOM_ITERM* fanout,
                                              CDB_ATOM_NETLIST* netlist);
  static CDB_ATOM_NODE* create_wire_lcell_atom(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name,
                                               CDB_ATOM_HIERARCHY* hierarchy, CDB_ATOM_OTERM* source,
                                               CDB_ATOM_ITERM* fanout, CDB_ATOM_NETLIST* netlist);
  static CDB_ATOM_NODE* create_inverter_lcell_atom(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name,
                                                   CDB_ATOM_HIERARCHY* hierarchy, CDB_ATOM_OTERM* source,
                                                   CDB_ATOM_ITERM* fanout, CDB_ATOM_NETLIST* netlist);
  // A cell of data inputs a up to the n-th computing the n-input truth table (bit j the
  // output for input combination j), repeated over the inputs above n. With
  // invert_active_low the table is read as the function of the signals before the
  // inversion of the active-low inputs. The cell is in no netlist.
  static CDB_ATOM_NODE* create_specified_lcell_atom(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name,
                                                    CDB_ATOM_HIERARCHY* hierarchy, unsigned n_inputs,
                                                    std::uint64_t table, bool invert_active_low,
                                                    CDB_ATOM_ITERM* fanout);

  // --- Carry chains (cut_lcell_carry_chain.cpp) ---
  // Links run backward through the share and carry inputs and forward through the
  // carry and share outputs (an output with exactly one fan-out), to logic cells and
  // logic modules only. The chain is the farthest predecessors first, the atom, then
  // its successors; an atom in shared-arithmetic mode may appear twice. False when a
  // walk meets an atom it has already met (a loop); the chain then holds what was
  // collected up to there.
  static bool get_atoms_in_chain(CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_NODE*>& chain);
  // An lcell_comb whose carry or share input is connected or whose carry or share
  // output drives something.
  static bool is_atom_part_of_chain(CDB_ATOM_NODE const* atom);
  // Its carry input is driven by a carry output (or a register output) and its carry
  // output drives exactly one carry input (or a register data input). With `post`
  // every violation is posted.
  static bool carry_chain_atom_legally_connected(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family, bool post);
  // Every atom of the chain legally connected, for the current device's family.
  static bool carry_chain_connections_are_legal(std::vector<CDB_ATOM_NODE*> const& chain, bool post);
  // At most 4 distinct input signals a cell and 6 a pair of neighbouring cells, and the
  // chain's connections legal.
  static bool arithmetic_legal_carry_chain(std::vector<CDB_ATOM_NODE*> const& chain, bool post);

  // The assembler's LUT mask of a LUT-RAM's initial content: one 64-deep LUT-RAM, or
  // up to two 32-deep ones, lutram0 in the low half and lutram1 in the high half.
  static std::uint64_t get_lutram_assembler_lutmask(CDB_ATOM_NODE* lutram0, CDB_ATOM_NODE* lutram1);
  static unsigned get_num_lcell_combs_needed_for_lutram(CDB_ATOM_NODE* atom);
  static unsigned get_num_lcell_combs_needed_for_lutreg(CDB_ATOM_NODE* atom);
  // Two cells that must share one logic module: more than nine LUT inputs between
  // them, or (extended) data e or f in use and neither excluded by its parameter.
  static bool is_slm_atoms_pair(CDB_ATOM_NODE const* alpha, CDB_ATOM_NODE const* beta, CGA_INTERFACE* cga,
                                bool extended);

  // Posts one error per output whose function depends on missing or unconnected data
  // inputs, in the atom's output-term order.
  static void post_lutmask_unconnected_input_error_msg(CDB_ATOM_NODE const* atom);
  // What the logic-cell predicates say about the atom, and each used output's mask.
  static std::string debug_output(CDB_ATOM_NODE* atom);

  // The adder of a Wyvrel cell in arithmetic use needs the two low quarters of its
  // mask disjoint; false, with the error posted, for a user's cell that breaks it.
  static bool physical_arith_lutmask_check(CDB_ATOM_NODE const* cell);
  // The developer's self test of these utilities on a test design, chosen by INI
  // switches and driven by the cells' names.
  static void run_lcell_util_test(CDB_ATOM_NODE* cell);
};

// The snapshot of a cell with N data ports: the Duskavel cell (7, state type 9) and
// the Wyvrel cell (8, state type 45). Entry k is the term at data port a + k, null
// where the cell had none.
template <unsigned N>
class CUT_EXPORT LCELL_COMB_INPUT_STATE : public CUT_LCELL_UTIL::INPUT_STATE {
  static_assert(N == 7 || N == 8);

 public:
  static constexpr std::uint16_t STATE_TYPE =
      N == 7 ? CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM : CDB_ATOM_WYVREL_LCELL_COMB_ENUM;
  LCELL_COMB_INPUT_STATE() : INPUT_STATE(STATE_TYPE) {}

  std::array<CDB_ATOM_ITERM*, N> m_iterms{};
};

// An output of a combinational cell with no arithmetic, chain or special input,
// output or mode in use, and not registered.
CUT_EXPORT bool cut_lcell_oterm_is_simple_lut_output(CDB_ATOM_OTERM const* oterm);
