#pragma once
// CUT_ATOM_UTIL: the static, stateless utilities over atoms of the atom netlist.
//
// Navigation (cut_atom_util.cpp): from an atom or a term to the atom that drives it or
// that it drives. An input term is usable when it is connected (raw connections count
// in RAW) and not tied to a constant without a driver; a driver is usable when it has
// fan-out in the mode. The largest output port type (dsym_get_max_enum) matches every
// driver; any other output type matches a driver used as that type. Filters may be
// null (accept every atom). Every walk answers null when nothing qualifies.
//
// Port names (cut_atom_util.cpp): sizes and names of the ports of a primitive's port
// map, for physical implementation 1.
//
// Fan-out collection (cut_atom_util_fanout.cpp): the loads of an output port, narrowed
// by the input port type they are fed through, their basic type or a filter, looking
// through I/O delay chains where asked; and chains of like atoms in series. The largest
// output and input port types and basic type mean any where a member says so. Results
// are appended in fan-out order, duplicates kept.
//
// Classification (cut_atom_util_predicates.cpp): core and periphery placement classes,
// register marks and kinds, control roles of input terms, BTI and calibration needs,
// the compiler-generated mark and device tests.
//
// Transceiver banks (cut_atom_util_transceiver.cpp): the banks of the device's
// transceiver data pins that are bonded out, and the BTI mitigation setting each bank
// takes from the assignments on its pins.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "acf/acf_variables.h"
#include "cdb/cdb_traverse.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"
#include "ksym/ksym.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class HDB_INSTANCE_NAME;
struct CDB_WYSIWYG_PORT_MAP;

// The control role of an input term.
enum CUT_ATOM_CTRL_PORT_ENUM : int {
  CUT_ATOM_CTRL_PORT_CLK = 0,
  CUT_ATOM_CTRL_PORT_CLKEN = 1,
  CUT_ATOM_CTRL_PORT_RDEN = 2,
  CUT_ATOM_CTRL_PORT_WREN = 3,
  CUT_ATOM_CTRL_PORT_OE = 4,
  CUT_ATOM_CTRL_PORT_SCLR = 5,
  CUT_ATOM_CTRL_PORT_CLR = 6,
  CUT_ATOM_CTRL_PORT_ALOAD = 7,
  CUT_ATOM_CTRL_PORT_SLOAD = 8,
  CUT_ATOM_CTRL_PORT_INVERTA = 9,
  CUT_ATOM_CTRL_PORT_PRESET = 10,
  CUT_ATOM_CTRL_PORT_SPRESET = 11,
  CUT_ATOM_CTRL_PORT_ADDNSUB = 12,
  CUT_ATOM_CTRL_PORT_NONE = 13,
};

// What one transceiver block instance's pins say about BTI mitigation.
struct _QUAD_DOWN_BOND_INFO_ {
  std::string inst_name;
  // The bank and top block id of the first pad recorded for the instance.
  std::string bank;
  std::uint32_t top_blc_gid = 0;
  // Names of the pads whose assignment is on, and of those where it is off or unset.
  std::vector<std::string> bti_on_pads;
  std::vector<std::string> bti_off_pads;
  // False when the pads disagree; the bank's setting is off only when every pad found
  // in the design has it off.
  bool setting_valid = true;
  bool setting_on = true;
};

class CUT_EXPORT CUT_ATOM_UTIL {
 public:
  using ATOM_FILTER = bool (*)(CDB_ATOM_NODE*);

  CUT_ATOM_UTIL() = delete;

  // --- Navigation ---
  static CDB_ATOM_NODE* get_atom_via_iterm_oterm(CDB_ATOM_ITERM const* iterm, DB_OUTPUT_PORT_TYPE otype,
                                                 CDB_TRAVERSE mode);
  static CDB_ATOM_NODE* get_atom_via_iterm(CDB_ATOM_ITERM const* iterm, CDB_TRAVERSE mode);
  // The driver of the atom's input (type, index). With through_luts, a driving wire or
  // inverter cell gives the atom that drives that cell, when there is one.
  static CDB_ATOM_NODE* get_atom_via_atom_iterm_oterm(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE itype,
                                                      DB_OUTPUT_PORT_TYPE otype, unsigned short index,
                                                      bool through_luts, ATOM_FILTER filter, CDB_TRAVERSE mode);
  static CDB_ATOM_NODE* get_atom_via_atom_iterm(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE itype,
                                                unsigned short index, bool through_luts, ATOM_FILTER filter,
                                                CDB_TRAVERSE mode);
  // The same, continuing through delay chains (their data input) to the first atom that
  // is none; the filter applies at every step, and a ring of delay chains gives null.
  static CDB_ATOM_NODE* get_atom_via_atom_iterm_skip_delay_chains(CDB_ATOM_NODE const* atom,
                                                                  DB_INPUT_PORT_TYPE itype, unsigned short index,
                                                                  bool through_luts, ATOM_FILTER filter,
                                                                  CDB_TRAVERSE mode);
  // The driver of a wire or inverter cell's passed input.
  static CDB_ATOM_NODE* get_atom_driving_wirelut_or_inverter_lut(CDB_ATOM_NODE const* atom, CDB_TRAVERSE mode);
  // The first atom of that element driving one of the atom's inputs (in port-map order)
  // through an output term of exactly that type.
  static CDB_ATOM_NODE* get_atom_via_driver_atom_oterm(CDB_ATOM_NODE const* atom, DEV_ELEMENT_ENUM element,
                                                       DB_OUTPUT_PORT_TYPE otype, CDB_TRAVERSE mode);
  // The first fan-out atom of that element of the atom's output (type, 0) that takes it
  // on an input term of exactly that type.
  static CDB_ATOM_NODE* get_atom_via_driver_atom_iterm(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype,
                                                       DEV_ELEMENT_ENUM element, DB_INPUT_PORT_TYPE itype,
                                                       CDB_TRAVERSE mode);
  // The one fan-out atom taking the output term on a connected input used as the type
  // and passing the filter; two such atoms are an internal error.
  static CDB_ATOM_NODE* get_atom_via_oterm_iterm(CDB_ATOM_OTERM const* oterm, DB_INPUT_PORT_TYPE itype,
                                                 ATOM_FILTER filter, CDB_TRAVERSE mode);
  // False when two or more such fan-out atoms exist; true without a filter.
  static bool check_legal_oterm(CDB_ATOM_OTERM const* oterm, DB_INPUT_PORT_TYPE itype, ATOM_FILTER filter,
                                CDB_TRAVERSE mode);
  // The term (type, 0) when the atom implements the type and the term is usable
  // (input) or has fan-out in FLATTEN (output).
  static CDB_ATOM_ITERM* get_input_term_by_type(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE itype);
  static CDB_ATOM_OTERM* get_output_term_by_type(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype);
  // Appends the first receive (transmit) data output of a PLD-PCS interface atom that
  // has fan-out; nothing when none has.
  static void get_rx_pld_pcs_if_atom_oterms_with_fanout(CDB_ATOM_NODE const* atom,
                                                        std::vector<CDB_ATOM_OTERM*>* oterms);
  static void get_tx_pld_pcs_if_atom_oterms_with_fanout(CDB_ATOM_NODE const* atom,
                                                        std::vector<CDB_ATOM_OTERM*>* oterms);
  // The first clock-data-recovery PLL fed by a reference-clock multiplexer.
  static CDB_ATOM_NODE* get_cdrpll_atom_driven_by_refclk_mux(CDB_ATOM_NODE const* atom);

  // Transceiver walks this build does not serve: null (0) for every atom.
  static CDB_ATOM_NODE* get_rx_pll_from_rx_pma(CDB_ATOM_NODE const*) { return nullptr; }
  static CDB_ATOM_NODE* get_clock_divider_from_tx_pma(CDB_ATOM_NODE const*) { return nullptr; }
  static CDB_ATOM_NODE* get_cmu_pll_from_tx_pma(CDB_ATOM_NODE const*) { return nullptr; }
  static CDB_ATOM_NODE* get_cmu_from_tx_pma(CDB_ATOM_NODE const*) { return nullptr; }
  static CDB_ATOM_NODE* get_cmu_from_rx_pma(CDB_ATOM_NODE const*) { return nullptr; }
  static CDB_ATOM_NODE* get_rx_pcs_from_rx_pma(CDB_ATOM_NODE const*) { return nullptr; }
  static CDB_ATOM_NODE* get_tx_pcs_from_tx_pma(CDB_ATOM_NODE const*) { return nullptr; }
  static CDB_ATOM_NODE* get_hip_from_rx_pcs(CDB_ATOM_NODE const*) { return nullptr; }
  static CDB_ATOM_NODE* get_hip_from_tx_pcs(CDB_ATOM_NODE const*) { return nullptr; }
  static CDB_ATOM_NODE* get_clock_divider_from_cmu_pll(CDB_ATOM_NODE const*) { return nullptr; }
  static unsigned get_hssi_atom_data_rate(CDB_ATOM_NODE const*) { return 0; }

  // --- Fan-out collection ---
  // The loads of output (type, index) fed through the input type and of the basic type
  // (each may be any). Any output type walks every connected output term, constant ties
  // left out. With skip_delay_chains a delay chain on the way (fed through its data
  // input) is looked through.
  static void get_atoms_via_atom_oterm_iterm_type(CDB_ATOM_NODE const* start, DB_OUTPUT_PORT_TYPE otype,
                                                  DB_INPUT_PORT_TYPE itype, CDB_ATOM_BASIC_TYPE btype,
                                                  std::vector<CDB_ATOM_NODE*>* atoms, unsigned short index,
                                                  bool skip_delay_chains, CDB_TRAVERSE mode);
  // The same for every bit of the output port.
  static void get_atoms_via_atom_oterm_iterm_type(CDB_ATOM_NODE const* start, DB_OUTPUT_PORT_TYPE otype,
                                                  DB_INPUT_PORT_TYPE itype, CDB_ATOM_BASIC_TYPE btype,
                                                  std::vector<CDB_ATOM_NODE*>* atoms, CDB_TRAVERSE mode);
  static void get_atoms_via_atom_oterm_iterm_type_skip_delay_chains(CDB_ATOM_NODE const* start,
                                                                    DB_OUTPUT_PORT_TYPE otype,
                                                                    DB_INPUT_PORT_TYPE itype,
                                                                    CDB_ATOM_BASIC_TYPE btype,
                                                                    std::vector<CDB_ATOM_NODE*>* atoms,
                                                                    unsigned short index, CDB_TRAVERSE mode);
  static void get_atoms_via_atom_oterm_iterm_type_skip_delay_chains(CDB_ATOM_NODE const* start,
                                                                    DB_OUTPUT_PORT_TYPE otype,
                                                                    DB_INPUT_PORT_TYPE itype,
                                                                    CDB_ATOM_BASIC_TYPE btype,
                                                                    std::vector<CDB_ATOM_NODE*>* atoms,
                                                                    CDB_TRAVERSE mode);
  // The atom at the first fan-out when that fan-out qualifies (connected, no constant
  // tie, accepted by the filter); else null.
  static CDB_ATOM_NODE* get_atom_via_atom_oterm(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype,
                                                unsigned short index, ATOM_FILTER filter, CDB_TRAVERSE mode);
  // The one load of output (type, 0) fed through the input type (and passing the filter,
  // or of the basic type); two are an internal error.
  static CDB_ATOM_NODE* get_atom_via_atom_oterm_iterm(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype,
                                                      DB_INPUT_PORT_TYPE itype, ATOM_FILTER filter,
                                                      CDB_TRAVERSE mode);
  static CDB_ATOM_NODE* get_atom_via_atom_oterm_iterm_type(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype,
                                                           DB_INPUT_PORT_TYPE itype, CDB_ATOM_BASIC_TYPE btype,
                                                           CDB_TRAVERSE mode);
  // Every load of output (type, index) that the filter accepts.
  static void get_atoms_via_atom_oterm(std::vector<CDB_ATOM_NODE*>& atoms, CDB_ATOM_NODE const* atom,
                                       DB_OUTPUT_PORT_TYPE otype, unsigned short index, ATOM_FILTER filter,
                                       CDB_TRAVERSE mode);
  // The same with delay chains replaced by their loads, through up to five in a row;
  // the filter applies to the whole vector, what it held before included.
  static void get_atoms_via_atom_oterm_skip_delay_chains(std::vector<CDB_ATOM_NODE*>& atoms,
                                                         CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype,
                                                         unsigned short index, ATOM_FILTER filter,
                                                         CDB_TRAVERSE mode);
  // Clears the vector and fills it with the chain of atoms of the seed's basic type
  // connected through (otype -> itype, index): farthest driver first, farthest load
  // last. Answers the seed's index; a ring ends where the walk meets a collected atom.
  static int get_atoms_of_same_type_connected_in_series(CDB_ATOM_NODE* seed, DB_INPUT_PORT_TYPE itype,
                                                        DB_OUTPUT_PORT_TYPE otype, std::vector<CDB_ATOM_NODE*>* atoms,
                                                        unsigned short index, unsigned short, ATOM_FILTER filter,
                                                        CDB_TRAVERSE mode);

  // --- Whole netlists (cut_atom_util_netlist.cpp), walked FLATTEN ---
  // Appends the atoms of the type (any for the largest) that the filter accepts to an
  // empty vector.
  static void get_atoms_by_type(std::vector<CDB_ATOM_NODE*>& atoms, CDB_ATOM_NETLIST* netlist, CDB_ATOM_TYPE type,
                                ATOM_FILTER filter);
  // An I/O atom needing calibration, or an atom of an element kind that the current
  // device's transceiver data says needs it; false without such data.
  static bool design_has_hssi_or_IOs_that_require_calibration(CDB_ATOM_NETLIST* netlist);

  // --- Port names ---
  // A port the primitive does not have is an internal error.
  static unsigned get_port_size(CDB_WYSIWYG_TYPE type, DB_INPUT_PORT_TYPE port);
  static unsigned get_port_size(CDB_WYSIWYG_TYPE type, DB_OUTPUT_PORT_TYPE port);
  // "name[index]" for a bus port, "name" otherwise.
  static std::string get_port_name(CDB_WYSIWYG_TYPE type, DB_INPUT_PORT_TYPE port, unsigned index);
  static std::string get_port_name(CDB_WYSIWYG_TYPE type, DB_OUTPUT_PORT_TYPE port, unsigned index);
  static std::string get_base_port_name(CDB_WYSIWYG_TYPE type, DB_INPUT_PORT_TYPE port);
  static std::string get_base_port_name(CDB_WYSIWYG_TYPE type, DB_OUTPUT_PORT_TYPE port);
  static std::string get_port_name(CDB_WYSIWYG_TYPE type, CDB_WYSIWYG_PORT_MAP const& port, unsigned index,
                                   bool base_name);

  // --- Placement classes ---
  static bool is_hierarchical(CDB_ATOM_BASIC_TYPE type);
  static bool is_hierarchical(CDB_ATOM_NODE const* atom);
  static bool must_be_in_core(CDB_ATOM_BASIC_TYPE type);
  static bool can_be_in_core(CDB_ATOM_BASIC_TYPE type);
  static bool must_be_in_periphery(CDB_ATOM_BASIC_TYPE type);
  static bool can_be_in_periphery(CDB_ATOM_BASIC_TYPE type);
  static bool must_be_in_core(CDB_ATOM_NODE const* atom);
  static bool can_be_in_core(CDB_ATOM_NODE const* atom);
  static bool must_be_in_periphery(CDB_ATOM_NODE const* atom);
  static bool can_be_in_periphery(CDB_ATOM_NODE const* atom);

  // --- Registers --- (the mark tests answer false for a null atom)
  static bool is_lab_marked_reg(CDB_ATOM_NODE const* atom);
  static bool is_mlab_marked_reg(CDB_ATOM_NODE const* atom);
  static bool is_lut_marked_reg(CDB_ATOM_NODE const* atom);
  static bool is_hle_marked_reg(CDB_ATOM_NODE const* atom);
  static bool is_vlrg_marked_reg(CDB_ATOM_NODE const* atom);
  static bool is_vlrg_marked_reg_with_place_check(CDB_ATOM_NODE const* atom, bool placed);
  // Every mark above at once, the atom's type and mode read once.
  struct REGISTER_MARKS {
    bool lab = false, mlab = false, lut = false, hle = false, vlrg = false;
  };
  static REGISTER_MARKS get_register_marks(CDB_ATOM_NODE const* atom);
  static bool is_latch_marked_reg(CDB_ATOM_NODE const* atom);
  static bool is_latch_marked_reg_with_place_check(CDB_ATOM_NODE const* atom, bool placed);
  static bool is_coplaced_reg(CDB_ATOM_NODE const* atom);
  static bool is_placeable_by_fitter(CDB_ATOM_NODE const* atom);
  static bool is_periphery_input_ff(CDB_ATOM_NODE const* atom);
  static bool is_periphery_output_ff(CDB_ATOM_NODE const* atom);
  static bool is_periphery_ff(CDB_ATOM_NODE const* atom);
  // A flip-flop without atom bit 41. Sets *bypassed to false and *data_port to the data
  // input's symbol whatever the answer.
  static bool is_simple_register(CDB_ATOM_NODE const* ff, bool* bypassed, KSYM* data_port);
  static bool is_a_latch(CDB_ATOM_NODE const* atom);

  // --- Terms ---
  static bool is_iterm_clock(CDB_ATOM_ITERM const* iterm);
  static CUT_ATOM_CTRL_PORT_ENUM get_signal_usage_enum(CDB_ATOM_ITERM const* iterm);
  // Whether a clear term is synchronous; the INI switch "cut_sclear_detection_use_mac_util"
  // (read once) says whether a DSP block's clear type is read through the DSP facade.
  static bool is_clear_iterm_sclear(CDB_ATOM_ITERM const* iterm);
  static bool is_clear_iterm_sclear_thread_safe(CDB_ATOM_ITERM const* iterm, bool use_dsp_facade);
  // The report database's name of a control role (cut_atom_util_usage_names.cpp); values
  // past the last role are none.
  static std::string get_signal_usage(CUT_ATOM_CTRL_PORT_ENUM usage);
  static std::string get_signal_usage(CDB_ATOM_ITERM const* iterm);

  // --- Settings, calibration, flags and device ---
  static bool get_acf_bool_option(HDB_INSTANCE_NAME* source, ACF_VARIABLE_TYPE_ENUM variable,
                                  DEV_FAMILY_ENUM family);
  static bool is_bti_mitigation_enabled(bool include_rx);
  static bool is_hssi_global_bti_mitigation_enabled();
  // Stores the atom into *calibrated (when given) for the PLL-like kinds that need it.
  static bool is_calibration_required_for_emif_io_atom(CDB_ATOM_NODE const* atom,
                                                       CDB_ATOM_NODE const** calibrated);
  static bool check_cmp_generated_flag(CDB_ATOM_NODE const* atom);
  static bool is_device_using_pexo1();
  // Sets the compiler-generated mark on the atom's name and on every output term's
  // name; a null atom or a missing name is an internal error.
  static void set_atom_with_cmp_generated_flag(CDB_ATOM_NODE* atom);

  // Debug line at level 2: how many of the netlist's registers (black boxes entered,
  // bypassed registers left out) carry no compiler-generated mark, in all and among
  // VLRG registers. Does nothing unless debug output is on and the INI switch
  // "cut_print_ff_preserve_debug" (default on) is; with
  // "cut_ff_preserve_debug_sanify_check" (default off) it also counts registers whose
  // name holds a tilde.
  static void check_preserved_ffs_from_rtl(CDB_ATOM_NETLIST const* atom_netlist, std::string const& label);

  // Whether the clock-data-recovery PLL runs in BTI mitigation mode (and so has no
  // generated clock): its bool "enable_idle_rx_channel_support" when its type defines
  // it, else its enumerated parameter of that name set to TRUE, else false. A true
  // answer writes a debug line when `report` is not 0.
  static bool is_cdr_pll_atom_in_BTI_mode(CDB_ATOM_NODE* atom, int report);

  // --- Transceiver banks ---
  // Replaces the set's content by the banks that have a transceiver data pin bonded out
  // in the current device's package; always true.
  static bool rk_get_bonded_out_quads(std::set<std::string>& quads);
  // Replaces the map's content by one record per transceiver block instance of the
  // current device, keyed by instance name; false (the map empty) without a design
  // namespace. Debug lines with the INI switch "hssi_debug_msg".
  static bool rk_get_info_for_hssi_powered_down_quads(std::unordered_map<std::string, _QUAD_DOWN_BOND_INFO_>& quads);
};

// Appends to atom_vec each atom whose input term of kind iport is fed, across hierarchy
// levels, by the start atom's output (oport, index), once per such term and in fan-out
// order; basic_type limits them to atoms of that basic type unless it is the bound.
// The legality checks' walk, beside CUT_ATOM_UTIL's members of the same name.
CUT_EXPORT void get_atoms_via_atom_oterm_iterm_type(CDB_ATOM_NODE* start_atom, DB_OUTPUT_PORT_TYPE oport,
                                                    DB_INPUT_PORT_TYPE iport, CDB_ATOM_BASIC_TYPE basic_type,
                                                    std::vector<CDB_ATOM_NODE*>* atom_vec, unsigned short index);
