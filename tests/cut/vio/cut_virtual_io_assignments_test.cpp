// Which pins the settings make virtual: assignments, groups, wildcards and the pin rules.
#include <gtest/gtest.h>

#include <string>

#include "cfg_test_value.h"
#include "cut_atom_io_sys.h"
#include "stdout_capture.h"
#include "cut_virtual_io_util_impl.h"
#include "cut_virtual_io_util_sys.h"
#include "vio_fixture.h"

namespace {

using vio_fixture::DESIGN;

// Runs the virtual pin conversion on small designs and compares the returned count, the warnings
// printed and the marks left on atoms and assignments. A test fills a DESIGN with pads and
// assignments first, then calls convert() inside stdout_of(), which captures the messages. The
// family given to the facade varies from test to test, while the first argument of
// create_virtual_ios stays the same. The later tests go past the facade to the implementation, for
// warning ownership, reader suffixes and atom names, and end with the lookup of a user's own
// assignment.
int convert(DEV_FAMILY_ENUM family, DESIGN& design) {
  CUT_VIRTUAL_IO_UTIL facade(family);
  return facade.create_virtual_ios(DEV_FAMILY_WYVREL, design.netlist(), design.ns(), nullptr, nullptr);
}

// A family without virtual pins finds and counts them and converts none.
TEST(VirtualIoAssignments, AFamilyWithoutVirtualPinsCountsAndConvertsNothing) {
  DESIGN design;
  design.pad("p_on");
  // The mixed case shows that the value is compared without regard to case.
  design.assign("p_on", "oN");
  design.pad("p_off");
  design.assign("p_off", "OFF");
  design.pad("p_tln");
  design.assign("p_tln", "on", ACF_VARIABLE_TLN_VIRTUAL_PIN);
  // An assignment on a group name has to reach its members, so bus stands for the two pads b0 and
  // b1.
  HDB_INSTANCE_NAME* bus = design.ns()->get_name_table()->create_path("bus");
  for (char const* member : {"b0", "b1"}) bus->add_member(design.pad(member)->get_instance_name());
  HDB_ASSIGNMENT* bus_assignment = design.assign("bus");
  design.pad("sub|led1");
  design.pad("sub|led2");
  design.pad("sub|other");
  design.assign("sub|led*");
  unsigned const atoms = design.netlist()->size();

  // Starting from -1 keeps a conversion that did not run from passing as a result of zero.
  int count = -1;
  std::string const out = stdout_of([&] { count = convert(DEV_FAMILY_FREYAMO, design); });
  // The six are p_on, p_tln, the bus members b0 and b1, and the wildcard matches sub|led1 and
  // sub|led2. The pad assigned OFF and sub|other are not counted.
  EXPECT_EQ(count, 6);
  EXPECT_EQ(out,
            "Warning (15724): Ignoring Virtual Pin assignment(s) -- current device does not support Virtual Pin "
            "assignment\n");
  // Pins were counted, yet the number of atoms must stay the same because this family converts
  // none.
  EXPECT_EQ(design.netlist()->size(), atoms);
  EXPECT_TRUE(bus_assignment->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));
}

// The pad has no assignment and the assignment has no atom, so nothing is counted. The general
// warning about an unsupported device must then stay away, and the flag stays clear because the
// name matched nothing.
TEST(VirtualIoAssignments, AnAssignmentMatchingNoAtomIsTheOneWarningPosted) {
  DESIGN design;
  design.pad("p");
  HDB_ASSIGNMENT* ghost = design.assign("ghost");
  int count = -1;
  std::string const out = stdout_of([&] { count = convert(DEV_FAMILY_FREYAMO, design); });
  EXPECT_EQ(count, 0);
  EXPECT_EQ(out, "Warning (15751): Ignored Virtual Pin assignment to \"ghost\".\n");
  EXPECT_FALSE(ghost->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));
}

// The pin rules of the families of separate pad and buffer atoms.
TEST(VirtualIoAssignments, AnEnabledDifferentialOutputGetsBothWarningsUnderOneSummary) {
  DESIGN design;
  CDB_ATOM_NODE* pad = design.output_pin("q");
  CDB_ATOM_NODE* obuf = CUT_ATOM_IO::get_output_buffer(pad);
  CDB_ATOM_NODE* enable = design.lcell("enable");
  // A driven enable makes the output an enabled one, and the load on the complement output below
  // makes it differential. The pin thus breaks two rules at once.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(enable, DB_COMB_OUT), NETLIST_BUILDER::in(obuf, DB_OUTPUT_ENABLE));
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(obuf, DB_OPORT_BUF_DATAOUT_BAR),
                           NETLIST_BUILDER::in(design.lcell("load"), DB_DATA_A));
  HDB_ASSIGNMENT* assignment = design.assign("q");

  int count = -1;
  std::string const out = stdout_of([&] { count = convert(DEV_FAMILY_WYVREL, design); });
  EXPECT_EQ(count, 0);
  // Both rules are checked even though the first already refuses the pin. Two warnings are grouped
  // as indented lines under a summary that gives their number.
  EXPECT_EQ(out,
            "Warning (15752): Ignored 2 Virtual Pin logic option assignments\n"
            "    Warning (15728): Ignored Virtual Pin assignment on output enabled pin \"q\"\n"
            "    Warning (15745): Ignored Virtual Pin assignment on differential I/O pin \"q\". \n");
  EXPECT_FALSE(pad->test_bit(CDB_ATOM_BITS_VIRTUAL_IO));
  // Refused, the name still matched: no unmatched warning, and the assignment is marked.
  EXPECT_TRUE(assignment->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));
}

// Tying the enable to VCC is accepted and the pin is converted, whereas the next test shows that
// the same input tied to ground is refused. What matters is the constant's value, not merely that
// the input is constant.
TEST(VirtualIoAssignments, AnEnableTiedToItsDefaultIsNoEnable) {
  DESIGN design;
  CDB_ATOM_NODE* pad = design.output_pin("q");
  NETLIST_BUILDER::in(CUT_ATOM_IO::get_output_buffer(pad), DB_OUTPUT_ENABLE)->set_vcc();
  design.assign("q");
  int count = -1;
  std::string const out = stdout_of([&] { count = convert(DEV_FAMILY_WYVREL, design); });
  EXPECT_EQ(count, 1);
  EXPECT_EQ(occurrences(out, "Warning"), 0) << out;
}

TEST(VirtualIoAssignments, RefusalsOfPadsAndBuffers) {
  struct CASE {
    char const* what;
    // A plain function pointer is enough because the lambdas capture nothing. The design is passed
    // in for the case that needs an extra atom as a driver.
    void (*make)(DESIGN&, CDB_ATOM_NODE* pad);
    char const* warning;
  };
  CASE const cases[] = {
      {"enable tied low", [](DESIGN&, CDB_ATOM_NODE* pad) {
         // A constant, but not the default one, so it gets the same warning as a driven enable.
         NETLIST_BUILDER::in(CUT_ATOM_IO::get_output_buffer(pad), DB_OUTPUT_ENABLE)->set_gnd();
       }, "Warning (15728)"},
      {"termination control", [](DESIGN& d, CDB_ATOM_NODE* pad) {
         NETLIST_BUILDER::connect(NETLIST_BUILDER::out(d.lcell("t"), DB_COMB_OUT),
                                  NETLIST_BUILDER::in(CUT_ATOM_IO::get_output_buffer(pad),
                                                      DB_DYNAMIC_TERMINATION_CONTROL_IN));
       }, "Warning (15750): Ignored Virtual Pin assignment on Termination Control pin \"q\". "},
      {"bidirectional pad", [](DESIGN&, CDB_ATOM_NODE* pad) { pad->set_bit(CDB_ATOM_BITS_BIDIR); },
       "Warning (15721): Ignored Virtual Pin assignment made to bidirectional pin \"q\""},
  };
  for (CASE const& c : cases) {
    DESIGN design;
    CDB_ATOM_NODE* pad = design.output_pin("q");
    c.make(design, pad);
    design.assign("q");
    int count = -1;
    std::string const out = stdout_of([&] { count = convert(DEV_FAMILY_WYVREL, design); });
    EXPECT_EQ(count, 0) << c.what;
    // The expected text may be just the start of a message, so occurrences are counted instead of
    // comparing the whole output.
    EXPECT_EQ(occurrences(out, c.warning), 1) << c.what << "\n" << out;
  }
}

TEST(VirtualIoAssignments, ADifferentialInputBufferIsRefused) {
  DESIGN design;
  CDB_ATOM_NODE* pad = design.input_pin("d");
  CDB_ATOM_NODE* ibuf = CUT_ATOM_IO::get_input_buffer(pad);
  // Driving the negative data input from a second pad is what makes the input buffer differential.
  // That pad has no assignment of its own and adds no warning.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(design.pad("d_n"), DB_OPORT_PAD_DATAOUT),
                           NETLIST_BUILDER::in(ibuf, DB_NDATA));
  design.assign("d");
  int count = -1;
  std::string const out = stdout_of([&] { count = convert(DEV_FAMILY_DUSKAVEL, design); });
  EXPECT_EQ(count, 0);
  // A single refusal is printed on its own, without the summary line used when there are several.
  EXPECT_EQ(out, "Warning (15745): Ignored Virtual Pin assignment on differential I/O pin \"d\". \n");
}

TEST(VirtualIoAssignments, WithAllPinsVirtualEveryNamedAtomIsTried) {
  // With this setting on, no assignment is needed for an atom to be considered. It has to be set
  // before the conversion runs.
  CFG_TEST_VALUE const all_pins("scl_all_pins_are_virtual", "on");
  DESIGN design;
  design.pad("a");
  design.pad("b");
  design.lcell("c1");
  design.lcell("c2");
  int count = -1;
  std::string const out = stdout_of([&] { count = convert(DEV_FAMILY_FREYAMO, design); });
  // Only the two pads count. The logic cells are tried as well, and each is refused with its own
  // warning, indented under a summary.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(occurrences(out, "    Warning (15720): Ignored Virtual Pin assignment to node \"c1\""), 1) << out;
  EXPECT_EQ(occurrences(out, "    Warning (15720): Ignored Virtual Pin assignment to node \"c2\""), 1) << out;
  // The pads were found, but this family cannot convert them, so the unsupported-device warning
  // appears as well.
  EXPECT_EQ(occurrences(out, "Warning (15724)"), 1) << out;
}

// Each pin here consists of a pad and a buffer. The setting makes both candidates, but only the
// pads are counted, and the buffers draw no warning, unlike the logic cells in the previous test.
TEST(VirtualIoAssignments, InMultiAtomFamiliesBuffersAreSkippedSilently) {
  CFG_TEST_VALUE const all_pins("kxd_all_pins_are_virtual", "on");
  DESIGN design;
  design.input_pin("a");
  design.output_pin("b");
  int count = -1;
  std::string const out = stdout_of([&] { count = convert(DEV_FAMILY_KESTRAMO, design); });
  EXPECT_EQ(count, 2);
  EXPECT_EQ(occurrences(out, "Warning"), 0) << out;
}

TEST(VirtualIoAssignments, AnAssignmentToThePrimaryOutputTermNameMatchesThePin) {
  DESIGN design;
  CDB_ATOM_NODE* pad = design.input_pin("p");
  HDB_INSTANCE_NAME* term_name = design.ns()->get_name_table()->create_path("p_out");
  // The pad is named p and its output term p_out. The assignment names only the term, so a match
  // must come from the term's name.
  NETLIST_BUILDER::out(pad, DB_OPORT_PAD_DATAOUT)->set_instance_name(term_name);
  design.assign("p_out");
  std::string const out = stdout_of([&] { EXPECT_EQ(convert(DEV_FAMILY_WYVREL, design), 1); });
  EXPECT_EQ(occurrences(out, "Warning"), 0) << out;
}

TEST(VirtualIoAssignments, TheImplementationFreesWarningsItStillHolds) {
  DESIGN design;
  design.assign("ghost");
  auto impl = std::make_unique<CUT_VIRTUAL_IO_UTIL_IMPL>(DEV_FAMILY_WYVREL);
  // Calls the search step alone, so the warning about the unmatched name is stored but not yet
  // posted.
  EXPECT_EQ(impl->find_virtual_ios_by_assignments(design.netlist(), design.ns()), 0);
  EXPECT_EQ(impl->get_ignore_warning_count(), 1u);
  impl.reset();  // the leak checker of the sanitizer build sees a warning left behind
}

TEST(VirtualIoAssignments, ReaderSuffixesLeaveTheUserPath) {
  struct CASE {
    char const* path;
    char const* user_path;
    bool removed;
  };
  CASE const cases[] = {
      {"a|b_I~I", "a|b_I", true},  {"c_I_I_I", "c", true}, {"x|y", "x|y", false},
      {"d~I_I", "d", true},        {"e_J", "e_J", false},
  };
  HDB_NAME_TABLE names("|top");
  for (CASE const& c : cases) {
    // Preset to the opposite of the expected answer, so the test fails if the function leaves the
    // flag untouched.
    bool removed = !c.removed;
    EXPECT_EQ(CUT_VIRTUAL_IO_UTIL_IMPL::remove_I_from_end_of_vkm_atom(names.create_path(c.path), &removed),
              c.user_path)
        << c.path;
    EXPECT_EQ(removed, c.removed) << c.path;
  }
  // Paths of fewer than three characters are never shortened.
  HDB_NAME_TABLE unnamed;
  // Starts as true so that the function has to clear it itself.
  bool removed = true;
  EXPECT_EQ(CUT_VIRTUAL_IO_UTIL_IMPL::remove_I_from_end_of_vkm_atom(unnamed.create_path("_I"), &removed), "I");
  EXPECT_FALSE(removed);
}

TEST(VirtualIoAssignments, TheAtomNameIsTheNameOfItsReaderFreePath) {
  DESIGN design;
  // The user's path is entered in the name table first, because the test compares name objects by
  // address and not by text.
  HDB_INSTANCE_NAME* user = design.ns()->get_name_table()->create_path("u|pin");
  CDB_ATOM_NODE* read = design.lcell("u|pin_I_I");
  CDB_ATOM_NODE* plain = design.lcell("u|other");
  EXPECT_EQ(CUT_VIRTUAL_IO_UTIL_IMPL::get_atom_name(read, design.ns()), user);
  // Without a reader suffix there is nothing to strip, and the atom's own instance name comes
  // back.
  EXPECT_EQ(CUT_VIRTUAL_IO_UTIL_IMPL::get_atom_name(plain, design.ns()), plain->get_instance_name());
}

TEST(VirtualIoAssignments, AUserAssignmentIsFoundOnTheNameOrItsLinkedName) {
  DESIGN design;
  HDB_NAME_TABLE* names = design.ns()->get_name_table();
  HDB_INSTANCE_NAME* own = names->create_path("own");
  HDB_INSTANCE_NAME* linked = names->create_path("linked");
  HDB_INSTANCE_NAME* off = names->create_path("off");
  HDB_INSTANCE_NAME* none = names->create_path("none");
  // The linked name has no assignment itself; the ON assignment sits on its partner, so the lookup
  // has to follow the link.
  linked->set_partner(names->create_path("partner"));
  design.ns()->get_assignments().add_assignment(ACF_VARIABLE_VIRTUAL_PIN, "ON", "own");
  HDB_OPTION* partner = design.ns()->get_assignments().add_assignment(ACF_VARIABLE_VIRTUAL_PIN, "ON", "partner");
  design.ns()->get_assignments().add_assignment(ACF_VARIABLE_VIRTUAL_PIN, "OFF", "off");
  EXPECT_TRUE(CUT_VIRTUAL_IO_UTIL::has_user_vio_assignment(own));
  EXPECT_TRUE(CUT_VIRTUAL_IO_UTIL::has_user_vio_assignment(linked));
  // Finding the assignment through the partner also marks it as matched, so the query has a side
  // effect on the assignment.
  EXPECT_TRUE(partner->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));
  // An assignment with the value OFF counts the same as having none.
  EXPECT_FALSE(CUT_VIRTUAL_IO_UTIL::has_user_vio_assignment(off));
  EXPECT_FALSE(CUT_VIRTUAL_IO_UTIL::has_user_vio_assignment(none));
}

}  // namespace
