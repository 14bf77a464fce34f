// The logical PLL atom: its mode bits, port maps of its two primitives and the settings it keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_pll_parameters.h"
#include "cga/cga_interface.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "wys/wys_info.h"

namespace {

// Fetches the current interface again at each call and returns a reference, so a set and the get
// after it reach the same object as long as the current interface stays the same.
CGA_INTERFACE& store() { return *cga_current_interface(); }

// Checked one by one on each PLL type in the next test; CDB_ATOM_BITS_21 is later also tried on a
// logic cell, which must refuse it.
CDB_ATOM_BITS_ENUM const PLL_MODE_BITS[] = {CDB_ATOM_BITS_18, CDB_ATOM_BITS_20, CDB_ATOM_BITS_21, CDB_ATOM_BITS_45};

// Each bit goes through the same cycle: legal, set, read, cleared, read. A bit is cleared before
// the next is set, so a bit that reads back true can't owe that to its neighbour in the list.
TEST(PllAtom, TheFourModeBitsAreLegalOnBothPllBasicTypes) {
  CDB_ATOM_NETLIST netlist;
  // Types of basic type 228 (the logical and the generic PLL) and of 199 (an I/O PLL).
  for (CDB_ATOM_TYPE type : {CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM, CDB_ATOM_VELTRONAV_PLL_ENUM, CDB_ATOM_DUSKAVEL_IOPLL_ENUM}) {
    CDB_ATOM_NODE* pll = netlist.create_node(type);
    // Puts the atom type into the message of a failure below, since the same checks run for three
    // types.
    SCOPED_TRACE(pll->get_atom_type_debug_string());
    EXPECT_TRUE(pll->is_pll());
    for (CDB_ATOM_BITS_ENUM bit : PLL_MODE_BITS) {
      // Legality comes first because set_bit raises an internal error for a bit the atom type
      // refuses.
      EXPECT_TRUE(pll->bit_is_legal(bit)) << dsym_enum_to_string(bit);
      pll->set_bit(bit);
      EXPECT_TRUE(pll->test_bit(bit));
      pll->set_bit(bit, false);
      EXPECT_FALSE(pll->test_bit(bit));
    }
  }
}

TEST(PllAtom, SettingABitThePllDoesNotAllowIsAnInternalError) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* pll = netlist.create_node(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM);
  EXPECT_FALSE(pll->bit_is_legal(CDB_ATOM_BITS_INPUT));
  // The message is compared whole, so it must name both the refused bit and the atom type by their
  // enumerators.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(pll->set_bit(CDB_ATOM_BITS_INPUT)),
            "Atom bit CDB_ATOM_BITS_INPUT is not legal for CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM");
  // The bit is legal on the PLLs above and refused here, so legality depends on the atom's type
  // and not on the bit alone.
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_FALSE(cell->bit_is_legal(CDB_ATOM_BITS_21)) << "a mode bit only PLLs carry";
}

// Width of a port in a primitive's map; 0 when the map has no entry for it.
int input_width(CDB_WYSIWYG_TYPE type, DB_INPUT_PORT_TYPE port) {
  // The lookup returns an entry even for a port the map lacks, so the index in the entry has to be
  // compared with the port asked for. Without that comparison the size of an unrelated entry could
  // pass for a width.
  CDB_WYSIWYG_PORT_MAP const entry = WYS_INFO::get_input_port_map_value(type, port, 1);
  return entry.port_type_index == port ? entry.size : 0;
}
int output_width(CDB_WYSIWYG_TYPE type, DB_OUTPUT_PORT_TYPE port) {
  // Outputs have their own enumeration and their own lookup, but the same comparison decides
  // whether the entry counts. DB_OPORT_PLL_ENABLE0 gives 1 for the full primitive and 0 for the
  // single-clock one.
  CDB_WYSIWYG_PORT_MAP const entry = WYS_INFO::get_output_port_map_value(type, port, 1);
  return entry.port_type_index == port ? entry.size : 0;
}

// Compares the two primitives port by port. A 0 in the table means that the primitive's map
// doesn't offer the port, as with the enable, SCLKOUT and DPA outputs of the single-clock one.
TEST(PllAtom, PortMapsOfTheTwoPrimitives) {
  struct CASE {
    DB_OUTPUT_PORT_TYPE port;
    int full;    // the logical PLL
    int single;  // its single-clock primitive
  };
  // These nine outputs, DB_CLOCK and the six one-bit inputs below make 16 ports, which is the map
  // size asserted in the next test. A port added to the map changes both places.
  CASE const outputs[] = {
      {DB_OPORT_PLL_IO_CLOCK0, 10, 1}, {DB_OPORT_PLL_IO_CLOCK1, 4, 4}, {DB_OPORT_PLL_CLKBAD, 2, 2},
      {DB_OPORT_PLL_ENABLE0, 1, 0},    {DB_OPORT_PLL_ENABLE1, 1, 0},   {DB_OPORT_PLL_SCLKOUT, 2, 0},
      {DB_OPORT_PLL_DPA_CLOCK, 1, 0},  {DB_OPORT_LOCKED, 1, 1},        {DB_OPORT_PLL_FEEDBACK_OUT, 1, 1},
  };
  for (CASE const& c : outputs) {
    SCOPED_TRACE(dsym_enum_to_string(c.port));
    EXPECT_EQ(output_width(CDB_WYVREL_LOGICAL_PLL_ENUM, c.port), c.full);
    EXPECT_EQ(output_width(CDB_WYVREL_LOGICAL_PLL_SINGLE_CLOCK_ENUM, c.port), c.single);
  }
  EXPECT_EQ(input_width(CDB_WYVREL_LOGICAL_PLL_ENUM, DB_CLOCK), 2);
  for (DB_INPUT_PORT_TYPE port : {DB_IPORT_PLL_REFCLK_IN0, DB_IPORT_182, DB_IPORT_PLL_SCAN_RECONFIG,
                                  DB_IPORT_PLL_PHASE_RECONFIG, DB_IPORT_PLL_SCAN_DATA, DB_IPORT_PLL_SCAN_ENABLE})
    EXPECT_EQ(input_width(CDB_WYVREL_LOGICAL_PLL_ENUM, port), 1) << dsym_enum_to_string(port);
  EXPECT_EQ(output_width(CDB_WYVREL_LOGICAL_PLL_ENUM, DB_OPORT_PLL_OUTCLK), 0) << "the generic PLL's clock output";
}

// Every port of the logical PLL's map has a row, so it prints by name and not by number.
TEST(PllAtom, EveryPortOfTheMapIsNamed) {
  // The map is one array with the inputs first and the outputs after them, so the number of inputs
  // is also the index of the first output.
  CDB_WYSIWYG_PORT_MAP const* map = WYS_INFO::get_port_map(CDB_WYVREL_LOGICAL_PLL_ENUM, 1);
  unsigned const inputs = WYS_INFO::get_maximum_input(CDB_WYVREL_LOGICAL_PLL_ENUM, 1);
  unsigned const size = WYS_INFO::get_port_map_size(CDB_WYVREL_LOGICAL_PLL_ENUM, 1);
  // A different size ends the test before the loop, because the port list itself has then changed.
  ASSERT_EQ(size, 16u);
  for (unsigned i = 0; i < size; ++i) {
    int const port = map[i].port_type_index;
    // The index is a plain number that doesn't say which enumeration it belongs to. The position
    // in the array decides: entries below the input count are read as input ports, the rest as
    // output ports.
    std::string const name = i < inputs ? dsym_enum_to_string(static_cast<DB_INPUT_PORT_TYPE>(port))
                                        : dsym_enum_to_string(static_cast<DB_OUTPUT_PORT_TYPE>(port));
    // A value without a name prints as its decimal digits. An output port 22 with no row would
    // give "22", equal to to_string(22), and fail here.
    EXPECT_NE(name, std::to_string(port)) << map[i].port_name;
  }
}

// The node is created from a primitive instead of an atom type. The atom type is derived from the
// primitive, and the node still remembers which primitive it was made from.
TEST(PllAtom, AnAtomOfTheSingleClockPrimitiveIsALogicalPll) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* pll = netlist.create_node(CDB_WYVREL_LOGICAL_PLL_SINGLE_CLOCK_ENUM);
  EXPECT_EQ(pll->get_atom_type(), CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM);
  EXPECT_EQ(pll->get_wysiwyg_type(), CDB_WYVREL_LOGICAL_PLL_SINGLE_CLOCK_ENUM);
  EXPECT_GE(static_cast<int>(pll->get_wysiwyg_type()), 20000) << "apart from the catalogue's primitives";
  EXPECT_TRUE(pll->is_pll());
  // Parameters are looked up through the atom type, so the single-clock primitive gets those of
  // the logical PLL without a table of its own.
  EXPECT_TRUE(store().is_defined(pll, CGA_KIND_INT, CGA_INT_NUM_OF_INCLK)) << "its atom type's parameters";
}

// Writes one setting of each scalar, vector, string and enum kind and reads it back. The returned
// bool tells whether the store accepted the call; the value itself comes through the pointer.
TEST(PllAtom, SettingsReadAndWrite) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* pll = netlist.create_node(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM);
  int value = -1;
  EXPECT_TRUE(store().set_int_data(pll, CGA_INT_NUM_OF_INCLK, 2));
  EXPECT_TRUE(store().get_int_data(pll, CGA_INT_NUM_OF_INCLK, &value));
  EXPECT_EQ(value, 2);
  // The variable still holds 2 from the previous read, so a read that succeeds without writing it
  // would fail the comparison with 1.
  EXPECT_TRUE(store().set_int_data(pll, CGA_INT_PRIMARY_CLOCK, 1));
  EXPECT_TRUE(store().get_int_data(pll, CGA_INT_PRIMARY_CLOCK, &value));
  EXPECT_EQ(value, 1);
  bool flag = false;
  EXPECT_TRUE(store().set_bool_data(pll, CGA_BOOL_BOOST_BANDWIDTH_SETTING, true));
  EXPECT_TRUE(store().get_bool_data(pll, CGA_BOOL_BOOST_BANDWIDTH_SETTING, &flag));
  EXPECT_TRUE(flag);
  // The vector is written whole but read one element at a time with a zero-based index: index 1 of
  // {800, 1200} gives 1200.
  EXPECT_TRUE(store().set_int_vec_data(pll, CGA_INT_VEC_INCLK_INPUT_PERIOD, std::vector<int>{800, 1200}));
  EXPECT_TRUE(store().get_int_vec_data(pll, CGA_INT_VEC_INCLK_INPUT_PERIOD, 1, &value));
  EXPECT_EQ(value, 1200);
  std::string const file = "scan.mif";
  std::string read;
  EXPECT_TRUE(store().set_string_data(pll, CGA_STRING_SCAN_CHAIN_MIF_FILE, file));
  EXPECT_TRUE(store().get_string_data(pll, CGA_STRING_SCAN_CHAIN_MIF_FILE, &read));
  EXPECT_EQ(read, file);
  // Enum settings travel as plain integers, so the same int variable serves; it holds 1200 before
  // this read.
  EXPECT_TRUE(store().set_enum_data(pll, CGA_ENUM_PLL_TYPE, 1));
  EXPECT_TRUE(store().get_enum_data(pll, CGA_ENUM_PLL_TYPE, &value));
  EXPECT_EQ(value, 1);
}

TEST(PllAtom, TheParametersTheUtilitiesUseAreDefined) {
  struct CASE {
    CGA_KIND kind;
    std::vector<int> ids;
  };
  std::vector<int> ints;
  // Both ends are included, so an enumerator added between these two is checked as well and must
  // be defined for the logical PLL.
  for (int id = CGA_INT_NUM_OF_INCLK; id <= CGA_INT_PLL_CLOCK_OFFSET; ++id) ints.push_back(id);
  ints.insert(ints.end(), {CGA_INT_TEST_INPUT_COMP_DELAY, CGA_INT_TEST_FEEDBACK_COMP_DELAY});
  std::vector<int> bools{CGA_BOOL_USE_VCO_BYPASS, CGA_BOOL_EXTERNAL_LOOP_DIVIDER_2};
  for (int id = CGA_BOOL_USER_SPECIFIED_AS_ADVANCED; id <= CGA_BOOL_BOOST_BANDWIDTH_SETTING; ++id) bools.push_back(id);
  // An id has a meaning only together with its kind, so every row carries both. A kind may appear
  // in more than one row, as CGA_KIND_INT does.
  CASE const cases[] = {
      {CGA_KIND_INT, ints},
      {CGA_KIND_BOOL, bools},
      {CGA_KIND_INT_VEC, {CGA_INT_VEC_INCLK_INPUT_PERIOD}},
      {CGA_KIND_STRING, {CGA_STRING_SCAN_CHAIN_MIF_FILE}},
      {CGA_KIND_ENUM, {CGA_ENUM_COMPENSATE_CLOCK, CGA_ENUM_PLL_TYPE, CGA_ENUM_SCAN_CHAIN, CGA_ENUM_RX_OUTCLOCK_RESOURCE}},
      {CGA_KIND_OBJECT, {CGA_OBJECT_INTERNAL_PARAMETERS}},
      {CGA_KIND_INT, {CGA_INT_MULTIPLY_FACTOR}},  // a setting the type had before
  };
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* pll = netlist.create_node(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM);
  for (CASE const& c : cases)
    for (int id : c.ids) EXPECT_TRUE(store().is_defined(pll, c.kind, id)) << cga_kind_name(c.kind) << " " << id;
}

TEST(PllAtom, TheRealInternalRecordIsObjectZero) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* pll = netlist.create_node(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS read;
  // The read comes before the first write on purpose: an unset object answers false instead of
  // handing out a default record.
  EXPECT_FALSE(store().get_object_data(pll, CGA_OBJECT_INTERNAL_PARAMETERS, &read))
      << "unset: readers take the shared empty record";
  // A separate object from the one read into, so 6 and 2 can only get there through the store.
  CDB_ATOM_PLL_INTERNAL_PARAMETERS record;
  record.scalars().m = 6;
  record.scalars().n = 2;
  // Without a successful write and read the two comparisons below would only look at the defaults
  // of an untouched record, so a failure stops the test.
  ASSERT_TRUE(store().set_object_data(pll, CGA_OBJECT_INTERNAL_PARAMETERS, &record));
  ASSERT_TRUE(store().get_object_data(pll, CGA_OBJECT_INTERNAL_PARAMETERS, &read));
  EXPECT_EQ(read.get_m(), 6);
  EXPECT_EQ(read.get_n(), 2);
}

}  // namespace
