// Clock buffers: parameters, clock inputs and select lines, clock selects, clock and
// global types, the outputs kept off core routing, and the making of buffers and terms.
#include "cut_clkbuf_util_sys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "delegating_store.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"

namespace {

using U = CUT_CLKBUF_UTIL;
using NB = NETLIST_BUILDER;

// Both the current device and the pad-to-pin lookup in the routing test are made from this string,
// so the pin name found there belongs to the die whose pad flags the test changes.
constexpr char const* PART = "DUS-D4-F484-C6";

// Clock buffers, clock selects and other atoms in a netlist named in a namespace of its
// own, which is the current one while the fixture lives.
class CutClkbufUtil : public ::testing::Test {
 protected:
  // The members, buf among them, are built before this body runs. Their names reach the namespace
  // through the name table handed to m_builder, not through the current namespace, which is set
  // here for the code under test.
  CutClkbufUtil() { hdb_set_current_namespace(&m_ns); }
  // A destructor body runs before the members are destroyed, so the current namespace is cleared
  // while m_ns still exists and no pointer to a dead namespace stays behind.
  ~CutClkbufUtil() override { hdb_set_current_namespace(nullptr); }

  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name) { return m_builder.atom(type, name); }
  // Starts from a WYSIWYG type where atom() starts from an atom type. Tests use it when the exact
  // primitive matters, for instance to get a buffer with one clock input and no select lines, or
  // when the answer depends on the primitive itself.
  CDB_ATOM_NODE* primitive(CDB_WYSIWYG_TYPE type, std::string const& name) {
    return m_builder.named(m_netlist.create_node(type), name);
  }
  CDB_ATOM_NODE* lcell(std::string const& name) { return atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, name); }
  // A fresh signal: the output of a logic cell of its own.
  CDB_ATOM_OTERM* signal(std::string const& name) { return NB::out(lcell(name), DB_COMB_OUT); }
  void drive(CDB_ATOM_OTERM* source, CDB_ATOM_NODE* sink, DB_INPUT_PORT_TYPE port, unsigned short index = 0) {
    NB::connect(source, NB::in(sink, port, index));
  }
  HDB_ASGN_CONTAINER& assignments() { return m_ns.get_assignments(); }

  HDB_NAMESPACE m_ns{"design"};  // declared first: names outlive the atoms
  CDB_ATOM_NETLIST m_netlist;
  // Holds the address of m_netlist and the name table of m_ns, so it has to be declared after
  // both.
  NETLIST_BUILDER m_builder{&m_netlist, m_ns.get_name_table()};
  // This initialiser calls atom(), which works through m_builder, so the member must stay below
  // m_builder: members are initialised in the order of their declaration.
  CDB_ATOM_NODE* buf = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "buf");  // four clocks, two select lines
};

// The platform's store, refusing reads and writes of one enumerated parameter.
class REFUSING_STORE : public DELEGATING_STORE {
 public:
  // Creating the object puts it in place as the current interface, and the interface it displaces
  // is kept for the destructor. Objects of this class must therefore end in the reverse order of
  // their creation, which block scopes give for free.
  explicit REFUSING_STORE(CGA_ENUM_DATA_ENUM refused) : m_refused(refused), m_previous(cga_set_current_interface(this)) {}
  ~REFUSING_STORE() override { cga_set_current_interface(m_previous); }
  using DELEGATING_STORE::get_enum_data;
  // A refused read returns false and leaves *value untouched, so the caller has to supply its own
  // fallback. Other parameters go on to the platform's store. The using-declaration above keeps
  // further overloads of the name visible, which this override would otherwise hide.
  bool get_enum_data(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, KTL_ENUM_BASE* value) const override {
    return id != m_refused && DELEGATING_STORE::get_enum_data(atom, id, value);
  }
  // A refused write returns false and the value never reaches the platform's store, so whatever
  // was stored before remains.
  bool set_enum_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) override {
    return id != m_refused && DELEGATING_STORE::set_enum_data(atom, id, value);
  }

 private:
  CGA_ENUM_DATA_ENUM m_refused;
  CGA_INTERFACE* m_previous;
};

// Values other than the fallbacks are stored first, and read back to prove that they arrived. A
// later LOW or FALLING_EDGE can then come only from the fallback and not from the store.
TEST_F(CutClkbufUtil, RefusedReadsGiveTheDefaults) {
  U::set_clock_type(buf, CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK);
  U::set_ena_register_mode(buf, CDB_CLKBUF_REGISTER_MODE_ALWAYS_ENABLED);
  U::set_ena_register_power_up(buf, CDB_ATOM_REGISTER_POWER_UP_MODE_HIGH);
  EXPECT_EQ(U::get_clock_type(buf), CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK);
  EXPECT_EQ(U::get_ena_register_mode(buf), CDB_CLKBUF_REGISTER_MODE_ALWAYS_ENABLED);
  EXPECT_EQ(U::get_ena_register_power_up(buf), CDB_ATOM_REGISTER_POWER_UP_MODE_HIGH);
  {
    // The block ends the refusal of this parameter before the next store is installed, so that one
    // parameter at a time is unreadable.
    REFUSING_STORE const store(CGA_ENUM_CLOCK_TYPE);
    EXPECT_EQ(U::get_clock_type(buf), CDB_CLKBUF_CLOCK_TYPE_INVALID);
  }
  {
    REFUSING_STORE const store(CGA_ENUM_ENA_REGISTER_MODE);
    EXPECT_EQ(U::get_ena_register_mode(buf), CDB_CLKBUF_REGISTER_MODE_FALLING_EDGE);
  }
  // This store lives to the end of the test, because the writes below have to be refused as well
  // as the read.
  REFUSING_STORE const store(CGA_ENUM_ENA_REGISTER_POWER_UP);
  EXPECT_EQ(U::get_ena_register_power_up(buf), CDB_ATOM_REGISTER_POWER_UP_MODE_LOW);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::set_ena_register_power_up(buf, CDB_ATOM_REGISTER_POWER_UP_MODE_LOW)), "");
  // HIGH differs from the LOW that a refused read yields and cannot be written, so the setter
  // reports an error instead of dropping the request silently.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::set_ena_register_power_up(buf, CDB_ATOM_REGISTER_POWER_UP_MODE_HIGH)),
            "CLKBUF atom does not support setting the power up state of the enable registers");
}

// The first type has to be set before the atom is locked. After that the setter compares the
// wanted type with the current one: SECTOR_CLOCK equals it, while GLOBAL_CLOCK fails the
// comparison and leaves the stored type as it was.
TEST_F(CutClkbufUtil, ALockedBufferKeepsItsClockType) {
  U::set_clock_type(buf, CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK);
  buf->set_modifiable(false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::set_clock_type(buf, CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK)), "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::set_clock_type(buf, CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK)),
            "curr_clock_type == clock_type");
  EXPECT_EQ(U::get_clock_type(buf), CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK);
  // INVALID also differs from the stored SECTOR_CLOCK, so the lock's comparison would fail too.
  // The text expected is that of the check on the argument, which therefore has to come ahead of
  // the lock's.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::set_clock_type(buf, CDB_CLKBUF_CLOCK_TYPE_INVALID)),
            "clock_type != CDB_CLKBUF_CLOCK_TYPE_INVALID");
}

// The expected texts are the failed conditions as spelled in the code under test, down to 0
// against NULL, so rewording a condition there breaks a case here. Some functions test for null
// and for the kind of atom separately, while set_clock_type joins both in one condition.
TEST_F(CutClkbufUtil, ParameterAccessNeedsAClockBuffer) {
  CDB_ATOM_NODE* cell = lcell("cell");
  std::pair<std::string, std::string> const cases[] = {
      {INTERNAL_ERROR_TEXT(U::get_clock_type(nullptr)), "clkbuf_atom != 0"},
      {INTERNAL_ERROR_TEXT(U::get_clock_type(cell)), "clkbuf_atom->is_clkbuf()"},
      {INTERNAL_ERROR_TEXT(U::set_clock_type(cell, CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK)),
       "clkbuf_atom != 0 && clkbuf_atom->is_clkbuf()"},
      {INTERNAL_ERROR_TEXT(U::get_ena_register_mode(nullptr)), "atom != NULL"},
      {INTERNAL_ERROR_TEXT(U::set_ena_register_mode(cell, CDB_CLKBUF_REGISTER_MODE_FALLING_EDGE)),
       "atom->is_clkbuf()"},
      {INTERNAL_ERROR_TEXT(U::get_ena_register_power_up(cell)), "atom->is_clkbuf()"},
      {INTERNAL_ERROR_TEXT(U::set_ena_register_power_up(nullptr, CDB_ATOM_REGISTER_POWER_UP_MODE_LOW)),
       "atom != NULL"},
  };
  for (auto const& [seen, expected] : cases) EXPECT_EQ(seen, expected);
}

// The counts describe what the primitive offers, not what is connected: buf has no driven input
// here and still reports 4 clocks and 2 select lines. An atom of another kind counts 0, whereas
// null is an error.
TEST_F(CutClkbufUtil, PortCountsComeFromThePortMap) {
  CDB_ATOM_NODE* single = primitive(CDB_DUSKAVEL_CLKBUF_10000_ENUM, "single");
  EXPECT_EQ(U::get_max_num_inclks(buf), 4);
  EXPECT_EQ(U::get_max_num_clkselects(buf), 2);
  EXPECT_EQ(U::get_max_num_inclks(single), 1);
  EXPECT_EQ(U::get_max_num_clkselects(single), 0);
  EXPECT_EQ(U::get_max_num_inclks(lcell("cell")), 0) << "no clock input in the map";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_max_num_inclks(nullptr)), "atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_max_num_clkselects(nullptr)), "atom != NULL");
}

// The four clock inputs cover three states: input 0 has a term without a source, input 1 is tied
// to VCC, and inputs 2 and 3 are driven by logic cells. Just the last two count, hence 2.
TEST_F(CutClkbufUtil, UsedClockInputsAreDrivenBySignals) {
  NB::in(buf, DB_IN_CLK, 0);
  NB::in(buf, DB_IN_CLK, 1)->set_vcc();
  drive(signal("a"), buf, DB_IN_CLK, 2);
  drive(signal("b"), buf, DB_IN_CLK, 3);
  EXPECT_EQ(U::get_num_inclks_used(buf), 2);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_num_inclks_used(lcell("cell"))), "clkbuf != 0 && clkbuf->is_clkbuf()");
}

TEST_F(CutClkbufUtil, APureBufferPassesClockInputZeroAlone) {
  drive(signal("clk"), buf, DB_IN_CLK, 1);
  NB::in(buf, DB_CLKBUF_ENABLE)->set_vcc();
  EXPECT_FALSE(U::is_pure_clkbuf(buf)) << "its only clock is input 1";

  CDB_ATOM_NODE* pure = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "pure");
  drive(signal("clk0"), pure, DB_IN_CLK, 0);
  // A select line tied to ground does not spoil a pure buffer, since it keeps clock input 0
  // chosen.
  NB::in(pure, DB_CLOCK_SELECT, 1)->set_gnd();
  EXPECT_TRUE(U::is_pure_clkbuf(pure));
  drive(signal("ena"), pure, DB_CLKBUF_ENABLE);
  EXPECT_FALSE(U::is_pure_clkbuf(pure)) << "an enable at work";
  // With the register mode ALWAYS_ENABLED the enable signal no longer matters, so the buffer is
  // pure again although the signal stays connected.
  U::set_ena_register_mode(pure, CDB_CLKBUF_REGISTER_MODE_ALWAYS_ENABLED);
  EXPECT_TRUE(U::is_pure_clkbuf(pure));
  U::set_ena_register_power_up(pure, CDB_ATOM_REGISTER_POWER_UP_MODE_HIGH);
  EXPECT_FALSE(U::is_pure_clkbuf(pure)) << "an enable powering up high";
  {
    // The stored power-up is still HIGH, but the read fails and the getter falls back to LOW, as
    // RefusedReadsGiveTheDefaults shows.
    REFUSING_STORE const store(CGA_ENUM_ENA_REGISTER_POWER_UP);
    EXPECT_TRUE(U::is_pure_clkbuf(pure)) << "an unreadable power-up passes";
  }
  NB::in(pure, DB_CLOCK_SELECT, 0)->set_vcc();
  EXPECT_FALSE(U::is_pure_clkbuf(pure)) << "a select line at VCC";
  EXPECT_FALSE(U::is_pure_clkbuf(lcell("cell")));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_pure_clkbuf(nullptr)), "clkbuf != 0");
}

TEST_F(CutClkbufUtil, SelectLinesOfOneSignalAgreeThroughTheirInversions) {
  CDB_ATOM_OTERM* select = signal("select");
  drive(select, buf, DB_CLOCK_SELECT, 0);
  drive(select, buf, DB_CLOCK_SELECT, 1);
  buf->get_input_term_by_type(DB_CLOCK_SELECT, 1)->set_invert(true);
  bool const expected[] = {false, true, true, false};
  for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(U::check_if_inclk_is_selectable(buf, k), expected[k]) << k;
  EXPECT_EQ(U::find_selectable_inclks(buf), 0b0110u);

  CDB_ATOM_NODE* tied = atom(CDB_ATOM_DUSKAVEL_CLKSELECT_ENUM, "tied");
  NB::in(tied, DB_CLOCK_SELECT, 0)->set_vcc();
  NB::in(tied, DB_CLOCK_SELECT, 1)->set_gnd();
  EXPECT_EQ(U::find_selectable_inclks(tied), 0b0010u);
  CDB_ATOM_NODE* unconnected = atom(CDB_ATOM_DUSKAVEL_CLKSELECT_ENUM, "unconnected");
  EXPECT_EQ(U::find_selectable_inclks(unconnected), 0b0001u);
  EXPECT_EQ(U::find_selectable_inclks(primitive(CDB_DUSKAVEL_CLKBUF_10418_ENUM, "no_lines")), 0b11u)
      << "no select lines";

  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::check_if_inclk_is_selectable(lcell("cell"), 0)),
            "atom != NULL && (atom->is_clkbuf() || atom->is_clkselect())");
  // Asking about a single input needs select lines in the port map and fails on a primitive
  // without them, whereas find_selectable_inclks above copes with such a primitive and returns a
  // mask.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::check_if_inclk_is_selectable(primitive(CDB_DUSKAVEL_CLKBUF_10000_ENUM, "one"), 0)),
            "port_map.port_type_index == DB_CLOCK_SELECT");
}

// The result rests on clock input 0 as well as on the select lines. Grounded lines choose input 0:
// if nothing drives it the selection counts as used, and once a clock is connected there it does
// not. A signal on a select line makes it used again.
TEST_F(CutClkbufUtil, SelectLinesAtGroundSelectAnUnconnectedClockInput) {
  NB::in(buf, DB_CLOCK_SELECT, 0)->set_gnd();
  NB::in(buf, DB_CLOCK_SELECT, 1)->set_gnd();
  EXPECT_TRUE(U::does_clkbuf_use_clkselect(buf)) << "clock input 0 unconnected";
  drive(signal("clk"), buf, DB_IN_CLK, 0);
  EXPECT_FALSE(U::does_clkbuf_use_clkselect(buf));
  drive(signal("select"), buf, DB_CLOCK_SELECT, 1);
  EXPECT_TRUE(U::does_clkbuf_use_clkselect(buf));
  EXPECT_FALSE(U::does_clkbuf_use_clkselect(primitive(CDB_DUSKAVEL_CLKBUF_10000_ENUM, "one")));
  EXPECT_FALSE(U::does_clkbuf_use_clkselect(atom(CDB_ATOM_DUSKAVEL_CLKSELECT_ENUM, "select_atom")));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::does_clkbuf_use_clkselect(nullptr)), "atom!=0");
}

// The search has three outcomes: the clock select that drives clock input 0, the atom itself when
// it does its own selecting, or null. A source at input 0 that is not a clock select, such as a
// logic cell, yields null.
TEST_F(CutClkbufUtil, TheClockSelectSteeringABuffer) {
  CDB_ATOM_NODE* selector = atom(CDB_ATOM_DUSKAVEL_CLKSELECT_ENUM, "selector");
  CDB_ATOM_NODE* one = primitive(CDB_DUSKAVEL_CLKBUF_10000_ENUM, "one");
  EXPECT_EQ(U::find_clkselect_atom(one), nullptr) << "clock input 0 absent";
  drive(NB::out(selector, DB_CLOCK_OUT), one, DB_IN_CLK);
  EXPECT_EQ(U::find_clkselect_atom(one), selector);
  CDB_ATOM_NODE* from_logic = primitive(CDB_DUSKAVEL_CLKBUF_10000_ENUM, "from_logic");
  drive(signal("clk"), from_logic, DB_IN_CLK);
  EXPECT_EQ(U::find_clkselect_atom(from_logic), nullptr);

  drive(signal("clk0"), buf, DB_IN_CLK, 0);
  EXPECT_EQ(U::find_clkselect_atom(buf), nullptr) << "select lines unused";
  // Clock input 0 still comes from a logic cell, so the buffer returned is found through its own
  // select line and not through its source.
  drive(signal("select"), buf, DB_CLOCK_SELECT, 0);
  EXPECT_EQ(U::find_clkselect_atom(buf), buf);
  EXPECT_EQ(U::find_clkselect_atom(selector), selector);
  EXPECT_EQ(U::find_clkselect_atom(lcell("cell")), nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::find_clkselect_atom(nullptr)), "atom != NULL");
}

TEST_F(CutClkbufUtil, ExternalClockOutputsUseTheEnableOnTwoPrimitives) {
  std::pair<CDB_WYSIWYG_TYPE, bool> const cases[] = {
      {CDB_DUSKAVEL_CLKBUF_10335_ENUM, true},  {CDB_DUSKAVEL_CLKBUF_10509_ENUM, true},
      {CDB_DUSKAVEL_CLKBUF_10000_ENUM, false}, {CDB_DUSKAVEL_CLKBUF_10371_ENUM, false},
      {CDB_DUSKAVEL_CLKBUF_10418_ENUM, false}, {CDB_DUSKAVEL_CLKBUF_10461_ENUM, false},
      {CDB_DUSKAVEL_CLKBUF_10481_ENUM, false},
  };
  for (auto const& [type, uses_enable] : cases)
    EXPECT_EQ(U::cut_can_extclk_output_use_enable(primitive(type, "buffer")), uses_enable) << type;
  // buf passes the is_clkbuf() check, but it was made from an atom type and its WYSIWYG type is
  // none of those handled, so it gets the error for unexpected types. The logic cell fails
  // earlier, at the check itself.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::cut_can_extclk_output_use_enable(buf)), "Unexpected CDB_WYSIWYG_TYPE enum.");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::cut_can_extclk_output_use_enable(lcell("cell"))), "atom->is_clkbuf()");
}

// Both buffers hang on the same PLL, so the output port that feeds the clock input decides, not
// the kind of the source atom. A buffer with no source is simply not a feedback buffer, while null
// is an error.
TEST_F(CutClkbufUtil, APllFeedbackBufferTakesThePllsFeedbackOutput) {
  CDB_ATOM_NODE* pll = atom(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM, "pll");
  CDB_ATOM_NODE* clock = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "clock");
  drive(NB::out(pll, DB_OPORT_PLL_FEEDBACK_OUT), buf, DB_IN_CLK);
  drive(NB::out(pll, DB_OPORT_PLL_IO_CLOCK0), clock, DB_IN_CLK);
  EXPECT_TRUE(U::is_pll_clock_feedback_clkbuf(buf));
  EXPECT_FALSE(U::is_pll_clock_feedback_clkbuf(clock));
  EXPECT_FALSE(U::is_pll_clock_feedback_clkbuf(atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "unconnected")));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_pll_clock_feedback_clkbuf(nullptr)), "atom != NULL");
}

TEST_F(CutClkbufUtil, GlobalTypesOfClockTypes) {
  // AUTO carries no global type of its own, so the answer is taken from the first input the buffer
  // drives, and is NON_GLOBAL_CLOCK when it drives nothing.
  U::set_clock_type(buf, CDB_CLKBUF_CLOCK_TYPE_AUTO);
  EXPECT_EQ(U::find_global_type_for_clkbuf(buf), CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK) << "no fan-out";
  CDB_ATOM_NODE* sink = lcell("sink");
  drive(NB::out(buf, DB_CLOCK_OUT), sink, DB_DATA_A);
  sink->get_input_term_by_type(DB_DATA_A)->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_SECTOR_CLOCK);
  EXPECT_EQ(U::find_global_type_for_clkbuf(buf), CDB_ATOM_ITERM_GLOBAL_TYPE_SECTOR_CLOCK) << "its first fan-out's";
  std::pair<CDB_CLKBUF_CLOCK_TYPE_ENUM, CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM> const cases[] = {
      {CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK},
      {CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_REGIONAL_CLOCK},
      {CDB_CLKBUF_CLOCK_TYPE_NON_GLOBAL_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK},
      {CDB_CLKBUF_CLOCK_TYPE_PERIPHERY_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_PERIPHERY_CLOCK},
      {CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_SECTOR_CLOCK},
      {CDB_CLKBUF_CLOCK_TYPE_ROW_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_ROW_CLOCK},
  };
  // The sink's input stays marked SECTOR_CLOCK throughout the loop. A buffer set to GLOBAL_CLOCK
  // must still give the global type GLOBAL_CLOCK, which shows that an explicit clock type wins
  // over the fan-out.
  for (auto const& [clock_type, global_type] : cases) {
    U::set_clock_type(buf, clock_type);
    EXPECT_EQ(U::find_global_type_for_clkbuf(buf), global_type) << clock_type;
    // This pair does not convert back: the global type NON_GLOBAL_CLOCK returns the caller's
    // default, which would be AUTO here.
    if (clock_type != CDB_CLKBUF_CLOCK_TYPE_NON_GLOBAL_CLOCK) {
      EXPECT_EQ(U::convert_from_iterm_global_type(global_type, CDB_CLKBUF_CLOCK_TYPE_AUTO), clock_type) << global_type;
    }
  }
  U::set_clock_type(buf, CDB_CLKBUF_CLOCK_TYPE_TEST_CLOCK);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::find_global_type_for_clkbuf(buf)), "Unknown global type");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::find_global_type_for_clkbuf(lcell("cell"))), "atom->is_clkbuf()");
}

TEST_F(CutClkbufUtil, ClockTypesOfGlobalTypes) {
  // PERIPHERY_CLOCK is passed as the default because neither global type names it, so seeing it
  // returned proves that the default was used.
  for (CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM chosen_by_default :
       {CDB_ATOM_ITERM_GLOBAL_TYPE_NONE, CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK})
    EXPECT_EQ(U::convert_from_iterm_global_type(chosen_by_default, CDB_CLKBUF_CLOCK_TYPE_PERIPHERY_CLOCK),
              CDB_CLKBUF_CLOCK_TYPE_PERIPHERY_CLOCK);
  // The default does not cover these values: they raise an error although a usable clock type is
  // passed along.
  for (CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM unknown :
       {CDB_ATOM_ITERM_GLOBAL_TYPE_1, CDB_ATOM_ITERM_GLOBAL_TYPE_2, CDB_ATOM_ITERM_GLOBAL_TYPE_4,
        CDB_ATOM_ITERM_GLOBAL_TYPE_7, CDB_ATOM_ITERM_GLOBAL_TYPE_8, CDB_ATOM_ITERM_GLOBAL_TYPE_9})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(U::convert_from_iterm_global_type(unknown, CDB_CLKBUF_CLOCK_TYPE_AUTO)),
              "Unknown global type")
        << unknown;
}

// The fixture part's die, with one block of each clock resource added.
class CutClkbufUtilDevice : public CutClkbufUtil {
 protected:
  // A new block takes the next free global id, so the count is read before the block is added;
  // read afterwards it would be one too high. With 50 blocks present, the new one gets id 50 and
  // first coordinate 1050, which keeps added blocks apart from one another.
  unsigned add_block(DEV_ELEMENT_ENUM element) {
    DYGR_PLACE_INFO& place = DMGR_UTILITY::get_current_device()->get_die_info()->place();
    unsigned const gid = place.get_block_count();
    place.add_block(DEV_LOCATION(element, 1000 + gid, 0, 0), DEV_ILLEGAL_GLOBAL_ID);
    return gid;
  }
  // The device hands out its pad table as const. The cast lets a test change flags in that very
  // table, which the code under test then reads through the current device.
  DEV_PAD& pad(int id) {
    return const_cast<DEV_PAD_INFO*>(DMGR_UTILITY::get_current_device()->get_pad_info())->pads()[id];
  }

  // add_block() and pad() reach the die through the current device, so tests that call them need
  // this fixture and not the base one. As a member of the derived class it is built after the
  // base's netlist and destroyed before it.
  CURRENT_DEVICE const m_device{PART};
};

TEST_F(CutClkbufUtilDevice, ClockTypesOfDeviceResources) {
  std::pair<DEV_ELEMENT_ENUM, CDB_CLKBUF_CLOCK_TYPE_ENUM> const cases[] = {
      {DEV_ELEMENT_PLL, CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK},
      {DEV_ELEMENT_GCLK_BUFFER, CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK},
      {DEV_ELEMENT_GCLK_SELECT, CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK},
      {DEV_ELEMENT_GCLK_CONTROL, CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK},
      {DEV_ELEMENT_GCLK_ENABLE, CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK},
      {DEV_ELEMENT_RCLK_BUFFER, CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK},
      {DEV_ELEMENT_RCLK_SELECT, CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK},
      {DEV_ELEMENT_RCLK_CONTROL, CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK},
      {DEV_ELEMENT_LOCAL_CLOCK_BUFFER, CDB_CLKBUF_CLOCK_TYPE_NON_GLOBAL_CLOCK},
      {DEV_ELEMENT_SCLK_BUFFER, CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK},
      {DEV_ELEMENT_TEST_CLOCK_BUFFER, CDB_CLKBUF_CLOCK_TYPE_TEST_CLOCK},
  };
  // Several elements share a clock type, so the table is checked in one direction: a block of the
  // element is added and its id looked up.
  for (auto const& [element, clock_type] : cases)
    EXPECT_EQ(U::find_clock_type_for_gid(add_block(element)), clock_type) << element;
  DYGR_PLACE_INFO const& place = *m_device.device().get_die_info()->get_place_info();
  // LAB, MAC and MEDIUM_EAB use sites that the die already has. A LAB counts as a regional clock
  // source even though it is no clock resource, while the other two raise an error.
  EXPECT_EQ(U::find_clock_type_for_gid(place.get_gid_of_site(DEV_ELEMENT_LAB, 0)), CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK);
  for (DEV_ELEMENT_ENUM other : {DEV_ELEMENT_MAC, DEV_ELEMENT_MEDIUM_EAB})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(U::find_clock_type_for_gid(place.get_gid_of_site(other, 0))),
              "Unknown CLKBUF physical implementation")
        << other;
}

TEST_F(CutClkbufUtil, GlobalTypesToSetOnInputTerms) {
  CDB_ATOM_ITERM* inclk = NB::in(buf, DB_IN_CLK);
  inclk->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK);
  EXPECT_FALSE(U::need_to_set_global_on_iterm(inclk)) << "the buffer drives nothing";
  // The input's global type is unchanged; giving the buffer a fan-out is what turns the answer to
  // true.
  drive(NB::out(buf, DB_CLOCK_OUT), lcell("sink"), DB_DATA_A);
  EXPECT_TRUE(U::need_to_set_global_on_iterm(inclk));

  // This cell drives nothing either, yet the answer follows the global type alone, so the fan-out
  // condition applies to the input of a buffer. Type 1 needs setting although
  // convert_from_iterm_global_type knows no clock type for it.
  CDB_ATOM_ITERM* data = NB::in(lcell("cell"), DB_DATA_A);
  std::pair<CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM, bool> const cases[] = {
      {CDB_ATOM_ITERM_GLOBAL_TYPE_NONE, false},          {CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK, false},
      {CDB_ATOM_ITERM_GLOBAL_TYPE_4, false},             {CDB_ATOM_ITERM_GLOBAL_TYPE_8, false},
      {CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK, true},   {CDB_ATOM_ITERM_GLOBAL_TYPE_1, true},
      {CDB_ATOM_ITERM_GLOBAL_TYPE_ROW_CLOCK, true},
  };
  for (auto const& [global_type, needed] : cases) {
    data->set_global_type(global_type);
    EXPECT_EQ(U::need_to_set_global_on_iterm(data), needed) << global_type;
  }
}

TEST_F(CutClkbufUtil, CoreClockTypesRequiredOfElementOutputs) {
  struct CASE {
    // Adding 0x10000 to an enumerator gives an int, so the field is one and the loop casts it
    // back. The added bit lies above the low 16, so that case must give the same result as the
    // plain element.
    int element;
    DB_OUTPUT_PORT_TYPE port;
    CDB_CLKBUF_CLOCK_TYPE_ENUM clock_type;
  };
  CASE const cases[] = {
      {DEV_ELEMENT_HPS_3342, DB_OPORT_PLL_SCLKOUT, CDB_CLKBUF_CLOCK_TYPE_AUTO},
      {DEV_ELEMENT_HPS_3365, DB_OPORT_24783, CDB_CLKBUF_CLOCK_TYPE_AUTO},
      {DEV_ELEMENT_SECTOR_CLOCK_SOURCE_65, DB_OPORT_15, CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK},
      {DEV_ELEMENT_SECTOR_CLOCK_SOURCE_65, DB_OPORT_4436, CDB_CLKBUF_CLOCK_TYPE_INVALID},
      {DEV_ELEMENT_CORE_CLOCK_SOURCE_3390, DB_OPORT_4436, CDB_CLKBUF_CLOCK_TYPE_AUTO},
      {DEV_ELEMENT_CORE_CLOCK_SOURCE_3390, DB_OPORT_6237, CDB_CLKBUF_CLOCK_TYPE_INVALID},
      {DEV_ELEMENT_SECTOR_CLOCK_SOURCE_65 + 0x10000, DB_OPORT_15, CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK},  // 16 bits
  };
  for (CASE const& c : cases)
    EXPECT_EQ(U::get_oterm_required_core_clock_type(DEV_ELEMENT_ENUM(c.element), c.port), c.clock_type)
        << c.element << " " << c.port;
  // A port number that the element has no entry for means no requirement, reported as INVALID and
  // not as an error.
  EXPECT_EQ(U::get_oterm_required_core_clock_type(DEV_ELEMENT_HPS_3342, static_cast<DB_OUTPUT_PORT_TYPE>(100)),
            CDB_CLKBUF_CLOCK_TYPE_INVALID);

  CDB_ATOM_NODE* source = lcell("source");
  source->set_device_element({DEV_ELEMENT_SECTOR_CLOCK_SOURCE_65});
  CDB_ATOM_OTERM* out = NB::out(source, DB_COMB_OUT);
  EXPECT_EQ(U::get_oterm_required_core_clock_type(out), CDB_CLKBUF_CLOCK_TYPE_INVALID);
  // The overload for an output term takes the element from its atom and the port from the term's
  // usage. Before this call the usage names no port with a requirement; afterwards it matches the
  // SECTOR_CLOCK case in the table above.
  out->set_usage_as(DB_OPORT_15);
  EXPECT_EQ(U::get_oterm_required_core_clock_type(out), CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK) << "by its usage";
  // The source is a logic cell, not a clock buffer, so the required clock type by itself keeps the
  // output off core routing.
  EXPECT_TRUE(U::oterm_must_not_use_core_routing(out));
}

TEST_F(CutClkbufUtilDevice, OutputsKeptOffCoreRouting) {
  EXPECT_TRUE(U::oterm_must_not_use_core_routing(NB::out(buf, DB_CLOCK_OUT)));
  EXPECT_FALSE(U::oterm_must_not_use_core_routing(signal("logic")));

  // An input buffer behind a pad placed on a pin of a transceiver's dedicated clock pad.
  int const pad_id = 5;
  std::string const pin = DEV_PART_MANAGER::get_pad_pin_name(DEV_PART_MANAGER::get_part_enum_by_string(PART), pad_id);
  // A search with rfind from position 0 can match only at the start, so this tests for a prefix.
  // The test stops here if the pad has no pin name of that form, since the location assignment
  // below depends on it.
  ASSERT_EQ(pin.rfind("PIN_", 0), 0u);
  CDB_ATOM_NODE* ibuf = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf");
  drive(NB::out(atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "clk_pad"), DB_OPORT_PAD_DATAOUT), ibuf, DB_IPORT_IBUF_DATAIN);
  // The assignment ties the pad atom to the device through its name: from the input buffer back to
  // clk_pad, from that name to the pin, and from the pin to pad 5, whose flags decide the checks
  // that follow.
  ASSERT_NE(assignments().add_assignment(ACF_VARIABLE_LOCATION, pin, "clk_pad"), nullptr);
  CDB_ATOM_OTERM* data = NB::out(ibuf, DB_OPORT_BUF_DATAOUT);
  EXPECT_FALSE(U::oterm_must_not_use_core_routing(data)) << "an ordinary pad";
  pad(pad_id).set_bool_data(DEV_PAD_BOOL_IS_HSSI_TX, true);
  EXPECT_FALSE(U::oterm_must_not_use_core_routing(data)) << "no dedicated clock";
  // Both flags are needed: the transceiver flag set before was not enough on its own.
  pad(pad_id).set_bool_data(DEV_PAD_BOOL_IS_DEDICATED_CLOCK, true);
  EXPECT_TRUE(U::oterm_must_not_use_core_routing(data));
  EXPECT_FALSE(U::oterm_must_not_use_core_routing(NB::out(ibuf, DB_OPORT_BUF_DATAOUT_BAR))) << "not its data output";

  // Created straight from the netlist, without the builder, so the pad has no name and its
  // location cannot be looked up. The buffer it feeds does have a name, so the error concerns the
  // pad.
  CDB_ATOM_NODE* unnamed_source = m_netlist.create_node(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM);
  CDB_ATOM_NODE* fed_unnamed = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "fed_unnamed");
  drive(NB::out(unnamed_source, DB_OPORT_PAD_DATAOUT), fed_unnamed, DB_IPORT_IBUF_DATAIN);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::oterm_must_not_use_core_routing(NB::out(fed_unnamed, DB_OPORT_BUF_DATAOUT))),
            "ipad_name");
}

// No pad drives these input buffers, so the answer has to come from what their data output feeds.
TEST_F(CutClkbufUtil, InputBuffersFeedingTransceiverReferenceClockSelects) {
  CDB_ATOM_NODE* ibuf = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf");
  CDB_ATOM_OTERM* data = NB::out(ibuf, DB_OPORT_BUF_DATAOUT);
  CDB_ATOM_NODE* lc = atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_LC_REFCLK_SELECT_MUX_ENUM, "lc");
  drive(data, lc, DB_IPORT_PMA_RX_BUF_REFCLK_IN);
  EXPECT_FALSE(U::oterm_must_not_use_core_routing(data)) << "another input of the multiplexer";
  // The output now feeds two inputs of the multiplexer, and one reference clock input among them
  // is enough.
  drive(data, lc, DB_IPORT_PMA_REFCLK_SELECT_IN0);
  EXPECT_TRUE(U::oterm_must_not_use_core_routing(data));

  // A second buffer is used so that the connection to the first multiplexer cannot account for the
  // answer.
  CDB_ATOM_NODE* other = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "other");
  drive(NB::out(other, DB_OPORT_BUF_DATAOUT), atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_REFCLK_SELECT_MUX_ENUM, "cdr"),
        DB_IPORT_PMA_REFCLK_SELECT_IN10);
  EXPECT_TRUE(U::oterm_must_not_use_core_routing(NB::out(other, DB_OPORT_BUF_DATAOUT)));
}

TEST_F(CutClkbufUtil, BuffersAndTheirTermsAreMadeOnce) {
  CDB_ATOM_NODE* made = U::create_clkbuf_atom(nullptr, CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK, DEV_FAMILY_DUSKAVEL);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_atom_type(), CDB_ATOM_DUSKAVEL_CLKBUF_ENUM);
  EXPECT_EQ(U::get_clock_type(made), CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK);

  CDB_ATOM_ITERM* inclk = U::create_iterm_on_clkbuf_atom(made, DB_IN_CLK, 1);
  ASSERT_NE(inclk, nullptr);
  EXPECT_EQ(inclk->get_port_index(), 1);
  EXPECT_EQ(made->get_input_term_by_type(DB_IN_CLK, 1), inclk);
  EXPECT_FALSE(inclk->use_delay_chain(8));
  inclk->set_delay_chain(8, 2);
  // Asking again for a term that exists returns the same term, but for a clock input the call also
  // clears the delay chain set just before.
  EXPECT_EQ(U::create_iterm_on_clkbuf_atom(made, DB_IN_CLK, 1), inclk);
  EXPECT_FALSE(inclk->use_delay_chain(8)) << "a clock input leaves its delay chain";
  // The same steps on the enable show the contrast: the term is reused and its delay chain setting
  // survives.
  CDB_ATOM_ITERM* enable = U::create_iterm_on_clkbuf_atom(made, DB_CLKBUF_ENABLE, 0);
  enable->set_delay_chain(8, 2);
  EXPECT_EQ(U::create_iterm_on_clkbuf_atom(made, DB_CLKBUF_ENABLE, 0), enable);
  EXPECT_TRUE(enable->use_delay_chain(8)) << "only clock inputs";

  CDB_ATOM_OTERM* out = U::create_oterm_on_clkbuf_atom(made, DB_CLOCK_OUT);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(made->get_output_term_by_type(DB_CLOCK_OUT), out);
  EXPECT_EQ(U::create_oterm_on_clkbuf_atom(made, DB_CLOCK_OUT), out);
  // The atom was not made through m_netlist, so the test destroys it itself, after the last use of
  // the atom and its terms.
  CDB_ATOM_FACTORY::destroy_node(made);
}

}  // namespace
