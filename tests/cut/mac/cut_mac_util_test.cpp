// The legacy static DSP utility: conversions and tables, family features, port widths
// and register settings, queries by WYSIWYG type and the members on legacy atoms.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_util_sys.h"
#include "delegating_store.h"
#include "dsym/dsym.h"
#include "hdb/hdb_option.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "test_compilation.h"

namespace {

// The precondition shared by many legacy members. It is compared as exact text, so it has to match
// the asserted expression character for character.
constexpr char k_mult_or_out[] = "mac_atom != 0 && (mac_atom->is_mac_mult() || mac_atom->is_mac_out())";

std::string mode_string(CUT_MAC_MODE_ENUM mode, CUT_MAC_WIDTH_ENUM width) {
  // The text is filled beforehand to show that the member replaces the string and does not append
  // to it.
  std::string text = "left over";
  CUT_MAC_UTIL::get_mode_user_string(&text, mode, width);
  return text;
}

TEST(CutMacUtil, WidthCodesAndModeNames) {
  EXPECT_EQ(CUT_MAC_UTIL::get_int_width(CUT_MAC_WIDTH_12), 12u);
  EXPECT_EQ(CUT_MAC_UTIL::get_width_enum(36), CUT_MAC_WIDTH_36);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_int_width(CUT_MAC_WIDTH_INVALID)), "Unknown MAC width enum");
  // Only real element widths convert; 16 is refused and not rounded to a neighbour such as 18.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_width_enum(16)), "Invalid MAC int width");
  struct CASE {
    CUT_MAC_MODE_ENUM mode;
    CUT_MAC_WIDTH_ENUM width;
    char const* name;
  };
  // The suffix does not always repeat the width passed in. Double with 9 bits reads 18-bit, the
  // 36-bit multiplier passed 9 still reads 36-bit, and Shift passed 36 reads 18-bit. An invalid
  // width drops the suffix for the two-multiplier adder, while Dynamic keeps 18-bit.
  for (CASE const& c : {CASE{CUT_MAC_MODE_FOUR_MULT_ADD, CUT_MAC_WIDTH_18, "Four-Multipliers Adder (18-bit)"},
                        CASE{CUT_MAC_MODE_DOUBLE, CUT_MAC_WIDTH_9, "Double (18-bit)"},
                        CASE{CUT_MAC_MODE_TWO_MULT_ADD, CUT_MAC_WIDTH_12, "Two-Multipliers Adder (12-bit)"},
                        CASE{CUT_MAC_MODE_TWO_MULT_ADD, CUT_MAC_WIDTH_INVALID, "Two-Multipliers Adder"},
                        CASE{CUT_MAC_MODE_DYNAMIC, CUT_MAC_WIDTH_INVALID, "Dynamic (18-bit)"},
                        CASE{CUT_MAC_MODE_SIMPLE_MULT_36, CUT_MAC_WIDTH_9, "Simple Multiplier (36-bit)"},
                        CASE{CUT_MAC_MODE_SHIFT, CUT_MAC_WIDTH_36, "Shift (18-bit)"}}) {
    EXPECT_EQ(mode_string(c.mode, c.width), c.name);
  }
  // The cast makes a mode value that the name table does not know, which ends in an internal error
  // and not in an empty name.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(mode_string(static_cast<CUT_MAC_MODE_ENUM>(11), CUT_MAC_WIDTH_18)), "Unknown MAC mode");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_mode_user_string(nullptr, CUT_MAC_MODE_SHIFT, CUT_MAC_WIDTH_18)),
            "mode_str != 0");
}

TEST(CutMacUtil, ElementCounts) {
  EXPECT_EQ(CUT_MAC_UTIL::get_num_elements_for_mode(CUT_MAC_MODE_SIMPLE_MULT_36), 4u);
  EXPECT_EQ(CUT_MAC_UTIL::get_num_elements_for_mode(CUT_MAC_MODE_MULT_ACCUM), 2u);
  EXPECT_EQ(CUT_MAC_UTIL::get_num_elements_for_mode(CUT_MAC_MODE_SIMPLE_MULT), 1u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_num_elements_for_mode(static_cast<CUT_MAC_MODE_ENUM>(11))),
            "Unsupported MAC_OUT mode");
  // The last two arguments tell whether the block is built of 18-bit elements and whether 12-bit
  // width is allowed.
  auto const half = [](CUT_MAC_MODE_ENUM mode, CUT_MAC_WIDTH_ENUM width, bool uses_18, bool twelve) {
    return CUT_MAC_UTIL::get_num_mac_elements_per_mac_half_block(mode, width, uses_18, twelve);
  };
  // Loopback gives 2 on 18-bit elements although the width is 9; with the same mode and 18-bit
  // width but without 18-bit elements, the count below is 4.
  EXPECT_EQ(half(CUT_MAC_MODE_MULT_LOOPBACK, CUT_MAC_WIDTH_9, true, false), 2u);
  // A 12-bit width counts 3 only while the last flag is set. The same call without the flag,
  // further down, is an internal error.
  EXPECT_EQ(half(CUT_MAC_MODE_SIMPLE_MULT, CUT_MAC_WIDTH_12, true, true), 3u);
  EXPECT_EQ(half(CUT_MAC_MODE_SIMPLE_MULT, CUT_MAC_WIDTH_18, true, false), 2u);
  // A 36-bit width is accepted for the two-multiplier adder, whereas the simple multiplier refuses
  // it below as an unknown base width.
  EXPECT_EQ(half(CUT_MAC_MODE_TWO_MULT_ADD, CUT_MAC_WIDTH_36, true, false), 4u);
  EXPECT_EQ(half(CUT_MAC_MODE_MULT_LOOPBACK, CUT_MAC_WIDTH_18, false, false), 4u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(half(CUT_MAC_MODE_SIMPLE_MULT, CUT_MAC_WIDTH_12, true, false)), "Unknown base width");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(half(CUT_MAC_MODE_SIMPLE_MULT, CUT_MAC_WIDTH_36, true, false)), "Unknown base width");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(half(static_cast<CUT_MAC_MODE_ENUM>(11), CUT_MAC_WIDTH_18, true, false)),
            "Unknown MAC mode");
  // The invalid width is caught by the precondition, before mode or base width is looked at, hence
  // the different message.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(half(CUT_MAC_MODE_SHIFT, CUT_MAC_WIDTH_INVALID, false, false)),
            "mac_mode != CUT_MAC_MODE_INVALID && mac_width != CUT_MAC_WIDTH_INVALID");
}

TEST(CutMacUtil, ObservableAndScanOutPorts) {
  // The casts let the test give ports by number where it uses no enumerator name.
  auto const in = [](int port) { return static_cast<DB_INPUT_PORT_TYPE>(port); };
  auto const out = [](int port) { return static_cast<DB_OUTPUT_PORT_TYPE>(port); };
  // The largest value of the enum stands for no port, so callers must compare with it before they
  // use the result.
  DB_OUTPUT_PORT_TYPE const none = dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>();
  // The two flags select the stage to observe, and at most one may be set. Data input a maps to
  // 495 with the second flag, to 138 with neither, and is an error with both.
  EXPECT_EQ(CUT_MAC_UTIL::get_observable_port_type(in(553), true, false), out(500));
  EXPECT_EQ(CUT_MAC_UTIL::get_observable_port_type(DB_DATA_A, false, true), out(495));
  EXPECT_EQ(CUT_MAC_UTIL::get_observable_port_type(DB_DATA_A, false, false), out(138));
  EXPECT_EQ(CUT_MAC_UTIL::get_observable_port_type(DB_DATA_C, false, false), none);
  EXPECT_EQ(CUT_MAC_UTIL::get_observable_port_type(DB_DATA_B, true, false), none);
  EXPECT_EQ(CUT_MAC_UTIL::get_observable_port_type(in(552), false, true), out(509));
  EXPECT_EQ(CUT_MAC_UTIL::get_observable_port_type(DB_CLOCK, false, false), none);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_observable_port_type(DB_DATA_A, true, true)),
            "!is_pipeline || !is_output_register");
  EXPECT_EQ(CUT_MAC_UTIL::get_scan_out_port_type_for_input_port(in(276)), out(107));
  EXPECT_EQ(CUT_MAC_UTIL::get_scan_out_port_type_for_input_port(DB_DATA_A), out(106));
  // An input without a scan-out port is an internal error here, while the observable-port query
  // answers such an input with the no-port value.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_scan_out_port_type_for_input_port(DB_DATA_C)),
            "Cannot get a scan out port type for this port");
}

// The chip entry of a compilation whose namespace is the current one.
class CURRENT_COMPILATION : public TEST_COMPILATION {
 public:
  explicit CURRENT_COMPILATION(DEV_FAMILY_ENUM device_family = DEV_FAMILY_INVALID)
      : TEST_COMPILATION(device_family) {
    // The base class is fully built when this body runs, so its facade can already supply the
    // namespace.
    hdb_set_current_namespace(facade().get_design_namespace());
  }
  // The body runs before the base class is destroyed, so the current pointer is cleared while the
  // namespace still exists.
  ~CURRENT_COMPILATION() { hdb_set_current_namespace(nullptr); }
};

TEST(CutMacUtil, FamilyFeaturesByTheChipEntrysFamily) {
  // No compilation exists yet, so there is no chip entry to ask and the query ends in its
  // precondition.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::is_chain_out_supported()), "db_entries != 0");
  {
    CURRENT_COMPILATION compilation;
    compilation.chip()->set_part_enum(DEV_PART_FER_E1_F256_C8);
    EXPECT_FALSE(CUT_MAC_UTIL::is_chain_out_supported()) << "family 39";
    // The part set above decided the first answer. It goes back to 0 so that the next answers come
    // from the user family.
    compilation.chip()->set_part_enum(0);
    compilation.chip()->set_user_family_enum(DEV_FAMILY_WYVREL);
    EXPECT_TRUE(CUT_MAC_UTIL::is_chain_out_supported()) << "family 52";
    EXPECT_FALSE(CUT_MAC_UTIL::mac_block_uses_18_bit_elements()) << "no device: the chip entry's family";
    compilation.chip()->set_user_family_enum(DEV_FAMILY_DUSKAVEL);
    EXPECT_TRUE(CUT_MAC_UTIL::mac_block_uses_18_bit_elements());
  }
  {
    // Device and chip entry disagree on purpose. The Duskavel entry alone gave true in the block
    // above, so the false here can only come from the Wyvrel device.
    CURRENT_COMPILATION compilation(DEV_FAMILY_WYVREL);
    compilation.chip()->set_user_family_enum(DEV_FAMILY_DUSKAVEL);
    EXPECT_FALSE(CUT_MAC_UTIL::mac_block_uses_18_bit_elements()) << "the current device's family wins";
  }
  // The braced list needs one common pointer type, so a query can join it only if it is not
  // overloaded and has the same signature as the others.
  for (auto query : {&CUT_MAC_UTIL::is_loopback_supported, &CUT_MAC_UTIL::is_12_bit_width_supported,
                     &CUT_MAC_UTIL::is_dynamic_mode_supported, &CUT_MAC_UTIL::is_shift_mode_supported,
                     &CUT_MAC_UTIL::is_double_mode_supported, &CUT_MAC_UTIL::is_36_bit_width_supported,
                     &CUT_MAC_UTIL::is_adder_mode_supported, &CUT_MAC_UTIL::is_accumulator_mode_supported,
                     &CUT_MAC_UTIL::is_independent_mac_half_blocks_supported,
                     &CUT_MAC_UTIL::is_mixed_modes_in_one_dsp_block_supported,
                     &CUT_MAC_UTIL::is_four_mults_on_accumulator_supported,
                     &CUT_MAC_UTIL::is_using_strict_clocking_scheme, &CUT_MAC_UTIL::is_operand_swapping_supported,
                     &CUT_MAC_UTIL::is_scan_chain_fanout_restricted, &CUT_MAC_UTIL::scan_chain_must_be_registered,
                     &CUT_MAC_UTIL::scan_chain_must_have_same_mode}) {
    // Both compilations are gone by now, so these queries answer without a chip entry, unlike
    // is_chain_out_supported above.
    EXPECT_FALSE(query());
  }
}

// A store that holds the legacy unsigned width parameters for any atom.
class LEGACY_WIDTH_STORE : public DELEGATING_STORE {
 public:
  LEGACY_WIDTH_STORE() : m_previous(cga_set_current_interface(this)) {}
  // Puts the former store back before the width map is destroyed. Nested stores must therefore go
  // in the reverse order of their creation.
  ~LEGACY_WIDTH_STORE() override { cga_set_current_interface(m_previous); }
  bool get_uint_data(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id, unsigned* value) const override {
    // Atom and parameter together form the key, so one parameter on two atoms gives two entries.
    auto const it = m_widths.find({atom, id});
    if (it == m_widths.end()) return base().get_uint_data(atom, id, value);
    *value = it->second;
    return true;
  }
  bool set_uint_data(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM id, unsigned const& value) override {
    // The value stays in this map and is not passed on to the base store, and a second write
    // replaces the first.
    m_widths[{atom, id}] = value;
    return true;
  }
  // Flattens the entries of one atom to plain parameter numbers, so that a test can compare
  // everything written with a literal map and notice an extra write too.
  std::map<int, unsigned> written(CDB_ATOM_NODE const* atom) const {
    std::map<int, unsigned> found;
    for (auto const& [key, width] : m_widths)
      if (key.first == atom) found[key.second] = width;
    return found;
  }

 private:
  CGA_INTERFACE* m_previous;
  std::map<std::pair<CDB_ATOM_NODE const*, CGA_UINT_DATA_ENUM>, unsigned> m_widths;
};

TEST(CutMacUtil, PortWidthsOfImplementedPorts) {
  // Has to exist before the first width is written, since the setters go through the current
  // store.
  LEGACY_WIDTH_STORE store;
  NETLIST_BUILDER netlist;
  CDB_ATOM_NODE* cell = netlist.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");    // data inputs 12 to 15
  CDB_ATOM_NODE* delay = netlist.atom(CDB_ATOM_DUSKAVEL_DELAY_CHAIN_ENUM, "dc");  // output 3
  CDB_ATOM_NODE* dsp = netlist.atom(CDB_ATOM_WYVREL_MAC_ENUM, "dsp");             // clear, clock, enable, chain-in
  CUT_MAC_UTIL::set_input_port_width(cell, DB_DATA_A, 18);
  CUT_MAC_UTIL::set_input_port_adjusted_width(cell, DB_DATA_C, 9);
  CUT_MAC_UTIL::set_output_port_width(delay, DB_DATA_OUT, 36);
  CUT_MAC_UTIL::set_input_port_adjusted_width(dsp, DB_CLOCK, 2);
  // The plain setter writes the 18 of data input a to two parameters, 20 and 27, whereas the
  // adjusted setter writes the 9 of data input c to parameter 34 only.
  EXPECT_EQ(store.written(cell), (std::map<int, unsigned>{{20, 18}, {27, 18}, {34, 9}}));
  EXPECT_EQ(store.written(delay), (std::map<int, unsigned>{{24, 36}, {31, 36}}));
  // One entry, because the adjusted setter was used; the plain setter fails on this atom further
  // down.
  EXPECT_EQ(store.written(dsp), (std::map<int, unsigned>{{22, 2}}));
  EXPECT_EQ(CUT_MAC_UTIL::get_input_port_width(cell, DB_DATA_A), 18u);
  EXPECT_EQ(CUT_MAC_UTIL::get_input_port_original_width(cell, DB_DATA_A), 18u);
  // Nothing was written through this port. It reads the 2 that was stored for the clock in
  // parameter 22.
  EXPECT_EQ(CUT_MAC_UTIL::get_input_port_width(dsp, DB_IPORT_8), 2u) << "clock and enable share their width";
  EXPECT_EQ(CUT_MAC_UTIL::get_output_port_width(delay, DB_DATA_OUT), 36u);
  EXPECT_EQ(CUT_MAC_UTIL::get_output_bank_width(delay, DB_DATA_OUT), 36u);
  // A fixed width needs no stored value, and the setter refuses such a port instead of ignoring
  // the call.
  EXPECT_EQ(CUT_MAC_UTIL::get_input_port_width(cell, DB_DATA_E), 1u) << "a port of fixed width";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::set_input_port_width(cell, DB_DATA_E, 2)),
            "Cannot set port width for a non-variable port.");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::set_input_port_width(dsp, DB_CLOCK, 2)), k_mult_or_out)
      << "written first, then the legacy test of the original width";
  // The port is implemented, so the query goes on to the legacy test of the atom type and fails
  // there; a port that is not implemented would give 0.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_input_port_width(dsp, DB_IPORT_CHAININ)), k_mult_or_out);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_input_port_original_width(dsp, DB_IPORT_CLEAR)), k_mult_or_out);
}

TEST(CutMacUtil, PortsAnAtomDoesNotImplementHaveNoWidthOrRegister) {
  NETLIST_BUILDER netlist;
  CDB_ATOM_NODE* dsp = netlist.atom(CDB_ATOM_WYVREL_MAC_ENUM, "dsp");
  // The premise of the test: if this block implemented data input a, the checks below would reach
  // the legacy atom tests instead of the early answers.
  ASSERT_FALSE(dsp->implements(DB_DATA_A));
  EXPECT_EQ(CUT_MAC_UTIL::get_input_port_width(dsp, DB_DATA_A), 0u);
  EXPECT_EQ(CUT_MAC_UTIL::get_output_port_width(dsp, DB_DATA_OUT), 0u);
  // The value -1 means that there is no clock, which keeps it apart from clock index 0.
  EXPECT_EQ(CUT_MAC_UTIL::get_input_port_clock(dsp, DB_DATA_A), -1);
  EXPECT_FALSE(CUT_MAC_UTIL::is_input_port_registered(dsp, DB_DATA_A));
  EXPECT_FALSE(CUT_MAC_UTIL::control_signal_has_output_register(dsp, DB_DATA_A));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::set_input_port_width(dsp, DB_DATA_A, 18)), "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::set_output_port_clock(dsp, DB_DATA_OUT, 1)), "");
  // The clock port is implemented, so the early answer does not apply and the type of the atom is
  // tested.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::is_input_port_registered(dsp, DB_CLOCK)), "node is not MAC atom");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_output_register_clock(dsp, DB_CLOCK)), k_mult_or_out);
}

TEST(CutMacUtil, TheClockAtomBehindAClkBit) {
  NETLIST_BUILDER netlist;
  CDB_ATOM_NODE* dsp = netlist.atom(CDB_ATOM_WYVREL_MAC_ENUM, "dsp");
  CDB_ATOM_NODE* clock = netlist.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "clock");
  // The last argument is the bit of the clock port, and the query takes the same number as its
  // index.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(clock, DB_COMB_OUT), NETLIST_BUILDER::in(dsp, DB_CLOCK, 0));
  NETLIST_BUILDER::in(dsp, DB_CLOCK, 1)->set_gnd();
  // This only makes the terminal, so bit 2 exists without a driver while bit 3 does not exist at
  // all. Both give null.
  NETLIST_BUILDER::in(dsp, DB_CLOCK, 2);
  EXPECT_EQ(CUT_MAC_UTIL::get_clock_node_from_mac_index(dsp, 0), clock);
  EXPECT_EQ(CUT_MAC_UTIL::get_clock_node_from_mac_index(dsp, 1), nullptr) << "tied to GND";
  EXPECT_EQ(CUT_MAC_UTIL::get_clock_node_from_mac_index(dsp, 2), nullptr) << "unconnected";
  EXPECT_EQ(CUT_MAC_UTIL::get_clock_node_from_mac_index(dsp, 3), nullptr) << "missing";
  // A null result stands for a missing clock only; a null atom is an internal error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_clock_node_from_mac_index(nullptr, 0)), "mac_atom != 0");
}

TEST(CutMacUtil, DspAtomsByWysiwygType) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* wyvrel = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  CDB_ATOM_NODE* duskavel = netlist.create_node(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  CDB_ATOM_NODE* kestramo = netlist.create_node(CDB_ATOM_KESTRAMO_MAC_ENUM);
  CDB_ATOM_NODE* fp = netlist.create_node(CDB_ATOM_DUSKAVEL_FP_MAC_ENUM);
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_EQ(CUT_MAC_UTIL::get_num_pipeline_register_in_the_mac(wyvrel), 2u);
  EXPECT_EQ(CUT_MAC_UTIL::get_num_pipeline_register_in_the_mac(duskavel), 1u);
  EXPECT_EQ(CUT_MAC_UTIL::get_num_pipeline_register_in_the_mac(kestramo), 0u);
  EXPECT_EQ(CUT_MAC_UTIL::get_num_pipeline_register_in_the_mac(fp), 1u);
  // An atom that is no DSP block fails the type test, while a null atom is caught by a separate
  // check with its own text.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_num_pipeline_register_in_the_mac(cell)),
            "mac_atom->is_mac_mult() || mac_atom->is_mac_out() || mac_atom->is_mac() || mac_atom->is_fp_mac()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_num_pipeline_register_in_the_mac(nullptr)), "mac_atom != 0");
  // The number of pipeline registers does not settle this question: Duskavel has one and answers
  // true, Wyvrel has two and answers false.
  EXPECT_TRUE(CUT_MAC_UTIL::is_pipeline_register_in_the_mac_out(duskavel));
  EXPECT_FALSE(CUT_MAC_UTIL::is_pipeline_register_in_the_mac_out(wyvrel));
  // The count above accepts a floating-point block, but the precondition of this query does not
  // list that type.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::is_pipeline_register_in_the_mac_out(fp)),
            "mac_atom != 0 && (mac_atom->is_mac_mult() || mac_atom->is_mac_out() || mac_atom->is_mac())");
  EXPECT_EQ(CUT_MAC_UTIL::get_num_mac_elements_per_mac_block(wyvrel), 8u);
}

// A single Wyvrel block serves the whole table because it is neither a legacy multiplier atom nor
// a legacy output atom, so each member stops at its own type test.
TEST(CutMacUtil, MembersOnLegacyAtomsEndInTheirPrecondition) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* dsp = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  struct CASE {
    // Returning void drops the result, which lets members with different return types share one
    // table.
    std::function<void()> call;
    char const* text;
  };
  // The lambdas delay the calls until the loop runs them inside the error catcher; called while
  // the table is being built, the first one would raise its error outside it.
  CASE const cases[] = {
      {[&] { CUT_MAC_UTIL::get_mode(dsp); }, "mac_atom->is_mac_mult()"},
      {[&] { CUT_MAC_UTIL::get_mode(nullptr); }, "mac_atom != 0"},
      {[&] { CUT_MAC_UTIL::is_chain_out_supported(dsp); }, k_mult_or_out},
      {[&] { CUT_MAC_UTIL::is_output_prog_invert(dsp, DB_DATA_OUT, 0); }, k_mult_or_out},
      {[&] { CUT_MAC_UTIL::get_num_mac_blocks_needed_for_list_of_slices({dsp}, nullptr); }, k_mult_or_out},
      {[&] { CUT_MAC_UTIL::is_upgrade_width(dsp); }, "mac_out != 0 && mac_out->is_mac_out()"},
      {[&] { CUT_MAC_UTIL::is_using_scan_chain(dsp); }, "mac_mult != 0 && mac_mult->is_mac_mult()"},
      {[&] { CUT_MAC_UTIL::get_base_width_enum(dsp); }, "node is not MAC atom"},
      {[&] { CUT_MAC_UTIL::is_input_port_internally_grounded(dsp, DB_DATA_A, DB_DATA_B); },
       "node is not MAC_OUT atom"},
      {[&] { CUT_MAC_UTIL::get_round_mode(dsp); }, "dead code"},
      {[&] { CUT_MAC_UTIL::get_chain_in_mac_out(dsp); }, "node != 0 && node->is_mac_out()"},
      {[&] { CUT_MAC_UTIL::get_scan_out_mult(dsp); }, "node != 0 && node->is_mac_mult()"},
      {[&] { CUT_MAC_UTIL::set_dynamic_mode(dsp, true); }, "mac_mult->is_mac_mult()"},
      {[&] { CUT_MAC_UTIL::is_second_adder_registered(dsp); }, "node->is_mac_out()"},
      {[&] { CUT_MAC_UTIL::get_mult_input_port_for_mac_out(dsp, DB_DATA_A); },
       "(mac_mult != NULL) && (mac_mult->is_mac_mult())"},
  };
  for (CASE const& c : cases) EXPECT_EQ(INTERNAL_ERROR_TEXT(c.call()), c.text);
  // Starts at a value other than zero to show that the member writes the count even when there is
  // nothing to count.
  int count = 7;
  // An empty list holds no atom to test, so it gives zero blocks, whereas the list with the Wyvrel
  // block in the table fails the type test.
  EXPECT_EQ(CUT_MAC_UTIL::get_num_mac_blocks_needed_for_list_of_slices({}, &count), 0u);
  EXPECT_EQ(count, 0);
}

}  // namespace
