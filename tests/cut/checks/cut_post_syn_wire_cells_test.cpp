/*
 * Tests the insertion of wire LUT cells at two levels. Through insert(), a map from source terms
 * to destination terms goes to cut_insert_wire_lcells, which makes one cell for a source, moves
 * that source's destinations onto it and returns the number of cells made. A null source stands
 * for a constant, and the invert flag picks the opposite function in either case. The last two
 * tests call cut_make_wire_lcell directly, to see how family, source and inversion decide the type
 * and mask of a single cell.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cfg_test_value.h"
#include "checks_fixture.h"
#include "cut_debug_output.h"
#include "cut_lcell_util_sys.h"
#include "cut_post_syn_util.h"
#include "cut_post_syn_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "mem/mem_segment.h"
#include "post_syn_fixture.h"
#include "numbered_name.h"

namespace {

using checks_fixture::CHIP;

// Bit i of a mask is the output for input pattern i, and data A is the pattern's lowest bit.
// Copying A gives 0 for pattern 0 and 1 for pattern 1, so each hex digit is 1010, or A; its
// complement, 5, inverts A.
constexpr std::uint64_t k_data_a = 0xAAAAAAAAAAAAAAAAull;
constexpr std::uint64_t k_not_data_a = 0x5555555555555555ull;
constexpr std::uint64_t k_all_ones = ~0ull;

// Insertions into the fixture's design.
class WIRE_CELLS : public post_syn_fixture::DESIGN {
 protected:
  // The map is passed on by address and used only during the call, so a test may hand in a
  // temporary. The result counts cells, not destinations.
  int insert(CUT_WIRE_LCELL_MAP const& map, bool invert, DEV_FAMILY_ENUM family = DEV_FAMILY_DUSKAVEL) {
    return cut_insert_wire_lcells(&m_facade, &map, invert, family, false, m_chip.netlist(), nullptr);
  }
  // A missing name turns into a visible text, so a failed comparison prints it and the test does
  // not crash on a null pointer.
  static std::string path_of(HDB_INSTANCE_NAME const* name) { return name ? name->get_hierarchy_path() : "<none>"; }
};

TEST_F(WIRE_CELLS, AnEmptyMapMakesNothing) {
  CUT_WIRE_LCELL_MAP const map;
  EXPECT_EQ(insert(map, false), 0);
  EXPECT_EQ(m_chip.netlist()->size(), 0u);
}

TEST_F(WIRE_CELLS, TheDestinationsOfOneSourceShareOneInverterInTheirOrder) {
  CDB_ATOM_OTERM* s = source("share|s");
  CDB_ATOM_NODE* load = lcell("share|load");
  CUT_WIRE_LCELL_MAP map;
  std::vector<CDB_ATOM_ITERM*> dests;
  // The ports are deliberately out of alphabetical order, so the fanout check below can tell the
  // order of adding from the order of the ports.
  for (DB_INPUT_PORT_TYPE port : {DB_DATA_C, DB_DATA_A, DB_DATA_B}) {
    dests.push_back(driven(load, port, s, true));
    // The same key is added three times and each entry is kept, which is how one source carries
    // several destinations.
    map.emplace(s, dests.back());
  }
  EXPECT_EQ(insert(map, true), 1);

  CDB_ATOM_OTERM const* cell_out = dests[0]->get_source();
  ASSERT_NE(cell_out, nullptr);
  CDB_ATOM_NODE const* cell = cell_out->get_atom();
  EXPECT_EQ(cell->get_atom_type(), CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  EXPECT_EQ(path_of(cell->get_instance_name()), "share|s|~_wirecell");
  EXPECT_EQ(cell_out->get_instance_name(), cell->get_instance_name());
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutmask(cell), k_not_data_a);
  EXPECT_EQ(cell->get_input_term_by_type(DB_DATA_A)->get_source(), s);
  // Walks the new cell's fanout list in step with dests, so both membership and order are checked:
  // C, then A, then B.
  CDB_ATOM_ITERM const* fanout = cell_out->get_first_raw_fanout();
  for (CDB_ATOM_ITERM const* dest : dests) {
    EXPECT_EQ(fanout, dest) << "moved in the order they were added";
    // The inversion has moved into the cell's mask, so the flag on the destination has to be
    // cleared or the signal would be inverted twice.
    EXPECT_FALSE(dest->is_inverted());
    EXPECT_EQ(dest->get_connect_state(), 2);
    // Once the list has run out the pointer stays null, so a list that is too short fails the
    // comparison and is not dereferenced.
    fanout = fanout ? fanout->get_next_raw_fanout() : nullptr;
  }
  // The source had three fanouts before the insertion; its single one now is data A of the new
  // cell.
  EXPECT_EQ(s->get_number_of_raw_fanouts(), 1u) << "the source drives only the new cell";

  // A later pass for the same source counts on.
  CDB_ATOM_ITERM* later = driven(lcell("share|later"), DB_DATA_A, s, false);
  CUT_WIRE_LCELL_MAP const again{{s, later}};
  // The earlier inverter is not reused: this call makes a second cell that copies its input, and
  // since "~_wirecell" is taken its name ends in "_1".
  EXPECT_EQ(insert(again, false), 1);
  EXPECT_EQ(driver_path(later), "share|s|~_wirecell_1");
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutmask(later->get_source()->get_atom()), k_data_a);
}

TEST_F(WIRE_CELLS, SourcesAreServedInPathOrderConstantsFirst) {
  CDB_ATOM_OTERM* b = source("order|b");
  CDB_ATOM_OTERM* a = source("order|a");
  CDB_ATOM_NODE* load = lcell("order|load");
  CDB_ATOM_ITERM* from_b = driven(load, DB_DATA_A, b, false);
  CDB_ATOM_ITERM* from_a = driven(load, DB_DATA_B, a, false);
  CDB_ATOM_ITERM* tied = load->create_input_term(DB_DATA_C);
  tied->set_vcc();
  // b was created before a and is listed first, and the constant comes last, so neither creation
  // order nor listing order would give the result expected below.
  CUT_WIRE_LCELL_MAP const map{{b, from_b}, {a, from_a}, {nullptr, tied}};
  // New atoms are appended to the netlist, so remembering the last one lets the loop below visit
  // just the inserted cells, in the order they were made.
  CDB_ATOM_NODE* last_before = m_chip.netlist()->get_last_atom();
  EXPECT_EQ(insert(map, false), 3);
  std::vector<std::string> made;
  for (CDB_ATOM_NODE* atom = last_before->get_next_in_netlist(); atom; atom = atom->get_next_in_netlist())
    made.push_back(path_of(atom->get_instance_name()));
  EXPECT_EQ(made,
            (std::vector<std::string>{"order|~KORVANE_CREATED_VCC|~I", "order|a|~_wirecell", "order|b|~_wirecell"}));
  EXPECT_FALSE(tied->is_tied_to_constant()) << "the tie became a real connection";
  EXPECT_EQ(driver_path(tied), "order|~KORVANE_CREATED_VCC|~I");
}

TEST_F(WIRE_CELLS, AnInvertedConstantIsAZeroCellUnderTheDestinationsParent) {
  CDB_ATOM_NODE* load = lcell("gnd|u|load");
  CDB_ATOM_ITERM* tied = load->create_input_term(DB_DATA_D);
  tied->set_gnd();
  // A null source with invert set asks for the opposite of constant one, so the cell gets mask 0
  // and the GND name.
  EXPECT_EQ(insert(CUT_WIRE_LCELL_MAP{{nullptr, tied}}, true), 1);
  CDB_ATOM_NODE const* cell = tied->get_source()->get_atom();
  // The constant has no source to be named after, so the cell goes under the destination's parent:
  // "gnd|u|load" leads to "gnd|u".
  EXPECT_EQ(path_of(cell->get_instance_name()), "gnd|u|~KORVANE_CREATED_GND|~I");
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutmask(cell), 0u);
  EXPECT_EQ(cell->get_number_of_fanin(), 0u) << "a constant cell has no input";
  EXPECT_FALSE(tied->is_inverted());
  EXPECT_FALSE(tied->is_tied_to_constant());
}

TEST_F(WIRE_CELLS, TheNamingSwitchesChooseTheBase) {
  struct CASE {
    char const* key;
    bool constant;
    char const* expected;
  } const cases[] = {
      {"scl_new_const_node_naming", true, "base0|load|~_wirecell"},
      {"scl_use_dest_name_when_insert_wire_lcells", false, "base1|load|~_wirecell"},
  };
  int n = 0;
  for (CASE const& c : cases) {
    // Each case gets its own hierarchy, so a name made in one round cannot push a "_1" onto the
    // next.
    std::string const prefix = numbered("base", n++);
    // The two switches work in opposite directions: the constant case takes the destination's name
    // when its switch is off, the driven case when its switch is on. Tests that set neither get
    // the created VCC name or the source's name.
    CFG_TEST_VALUE const value(c.key, c.constant ? "off" : "on");
    CDB_ATOM_NODE* load = lcell(prefix + "|load");
    CDB_ATOM_OTERM* s = c.constant ? nullptr : source(prefix + "|s");
    CDB_ATOM_ITERM* dest = s ? driven(load, DB_DATA_A, s, false) : load->create_input_term(DB_DATA_A);
    if (!s) dest->set_vcc();
    EXPECT_EQ(insert(CUT_WIRE_LCELL_MAP{{s, dest}}, false), 1);
    EXPECT_EQ(driver_path(dest), c.expected) << c.key;
  }
}

TEST_F(WIRE_CELLS, ABlackBoxDestinationGetsACreatedWireName) {
  CFG_TEST_VALUE const value("scl_use_dest_name_when_insert_wire_lcells", "on");
  CDB_ATOM_OTERM* s = source("box|s");
  CDB_ATOM_NODE* box = m_chip.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box|u|inst");
  CDB_ATOM_ITERM* dest = driven(box, DB_DATA_IN, s, false);
  EXPECT_EQ(insert(CUT_WIRE_LCELL_MAP{{s, dest}}, false), 1);
  // The switch asks for the destination's name, but a black box's own name is not used: the cell
  // is put under its parent, "box|u", with a created wire name between.
  EXPECT_EQ(driver_path(dest), "box|u|~KORVANE_CREATED_WIRE|~_wirecell");
}

TEST_F(WIRE_CELLS, AProtectedCellIsMarkedDontModify) {
  CFG_TEST_VALUE const value("scl_protect_inserted_wire_cell", "on");
  // Protection and the debug line about the insertion have separate switches; this one is needed
  // only for the text checked below.
  CFG_TEST_VALUE const verbose("cut_insert_wire_lcells_verbose", "on");
  CDB_ATOM_OTERM* s = source("protect|s");
  CDB_ATOM_ITERM* dest = driven(lcell("protect|load"), DB_DATA_A, s, false);
  CUT_DEBUG_OUTPUT const debug;
  testing::internal::CaptureStdout();
  insert(CUT_WIRE_LCELL_MAP{{s, dest}}, false);
  std::string const out = testing::internal::GetCapturedStdout();
  // The mark is a bit on the new cell's atom, so it is looked up through the destination's new
  // source.
  EXPECT_TRUE(dest->get_source()->get_atom()->test_bit(CDB_ATOM_BITS_42));
  EXPECT_NE(out.find("Debug (CUT): cut_insert_wire_lcells: inserting wire protect|s|~_wirecell between "
                     "protect|s->protect|load\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Debug (CUT): Marking protect|s|~_wirecell as DONT_MOD\n"), std::string::npos) << out;
}

TEST_F(WIRE_CELLS, BadDestinationsAreInternalErrors) {
  CDB_ATOM_OTERM* s = source("bad|s");
  // The term exists but is neither driven nor tied, so it fails the connection check even though
  // the map names a source for it.
  CDB_ATOM_ITERM* unconnected = lcell("bad|load")->create_input_term(DB_DATA_A);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(insert(CUT_WIRE_LCELL_MAP{{s, nullptr}}, false)), "dest != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(insert(CUT_WIRE_LCELL_MAP{{s, unconnected}}, false)), "::cdb_is_connected(dest)");
  // The name has no "|", so the atom has no parent. A constant cell is named under its
  // destination's parent, which makes this tie impossible to serve.
  CDB_ATOM_NODE* top_level = m_chip.lcell("bad_top_level");
  CDB_ATOM_ITERM* tied = top_level->create_input_term(DB_DATA_A);
  tied->set_vcc();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(insert(CUT_WIRE_LCELL_MAP{{nullptr, tied}}, false)), "parent_iname");
}

TEST(MakeWireLcell, TheFamilyChoosesTheCell) {
  struct CASE {
    DEV_FAMILY_ENUM family;
    CDB_ATOM_TYPE type;
  } const cases[] = {{DEV_FAMILY_OMBRISK10GX, CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM},
                     {DEV_FAMILY_DUSKAVEL, CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM},
                     {DEV_FAMILY_KESTRAMO_LX, CDB_ATOM_WYVREL_LCELL_COMB_ENUM},
                     {DEV_FAMILY_KESTRAMO, CDB_ATOM_WYVREL_LCELL_COMB_ENUM},
                     {DEV_FAMILY_KESTRAMO_GX, CDB_ATOM_WYVREL_LCELL_COMB_ENUM},
                     {DEV_FAMILY_FREYAMO, CDB_ATOM_WYVREL_LCELL_COMB_ENUM},
                     {DEV_FAMILY_WYVREL, CDB_ATOM_WYVREL_LCELL_COMB_ENUM},
                     {DEV_FAMILY_KESTRAMO_TX, CDB_ATOM_WYVREL_LCELL_COMB_ENUM}};
  CHIP chip;
  for (CASE const& c : cases) {
    // The family's number goes into the name, so the cells of the eight cases do not share one.
    HDB_INSTANCE_NAME* name = chip.name("family|" + std::to_string(c.family));
    CDB_ATOM_OTERM* out = cut_make_wire_lcell(c.family, MEM_SEGMENT::get_default_segment(), name, nullptr, false,
                                              nullptr, chip.netlist());
    EXPECT_EQ(out->get_atom()->get_atom_type(), c.type) << c.family;
    EXPECT_EQ(out->get_port_type(), DB_COMB_OUT);
    EXPECT_EQ(out->get_atom()->get_parent_netlist(), chip.netlist());
  }
  // A family that matches no cell type raises an internal error and does not fall back to a
  // default cell.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_make_wire_lcell(DEV_FAMILY_GENERIC, nullptr, chip.name("family|x"), nullptr, false,
                                                    nullptr, chip.netlist())),
            "Unsupported family");
}

TEST(MakeWireLcell, TheMaskFollowsSourceAndInversion) {
  struct CASE {
    bool source, invert;
    // With a source the cell copies or inverts data A; without one it is a constant, one normally
    // and zero when inverted.
    std::uint64_t mask;
  } const cases[] = {{true, false, k_data_a}, {true, true, k_not_data_a}, {false, false, k_all_ones}, {false, true, 0}};
  CHIP chip;
  CDB_ATOM_OTERM* s = chip.lcell("mask|s")->create_output_term(DB_COMB_OUT);
  for (CASE const& c : cases) {
    CDB_ATOM_OTERM* out = cut_make_wire_lcell(DEV_FAMILY_WYVREL, nullptr, chip.name("mask|cell"),
                                              c.source ? s : nullptr, c.invert, nullptr, chip.netlist());
    CDB_ATOM_NODE const* cell = out->get_atom();
    EXPECT_EQ(CUT_LCELL_UTIL::get_lutmask(cell), c.mask) << c.source << c.invert;
    // The input term is made only when there is a source, so a constant cell has no fanin at all.
    EXPECT_EQ(cell->get_number_of_fanin(), c.source ? 1u : 0u);
    EXPECT_EQ(cell->get_instance_name(), out->get_instance_name());
  }
}

}  // namespace
