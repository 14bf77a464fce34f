/*
 * Exercises the helpers of CUT_UTIL and a few free functions on small netlists built by hand,
 * comparing exact strings, flags and placement state. DESIGN supplies a netlist and the name table
 * its atoms draw from, and comb_out() finds or makes the output term that a test wires from. Error
 * paths are checked by running the call inside INTERNAL_ERROR_TEXT and comparing the text of the
 * failed condition. Several results depend on process-wide state, namely the current device,
 * configuration values and the root's facade, so tests hold these in scoped objects where they can
 * and otherwise undo them by hand before ending.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base_fixture.h"
#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "current_device.h"
#include "cut_util_internal.h"
#include "cut_util_sys.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "khd/khd_root.h"
#include "msg/msg_post.h"
#include "msg/msg_system.h"
#include "wys/wys_info.h"

namespace {

using base_fixture::stdout_of;

// A netlist whose atoms take names of the namespace's table.
class DESIGN {
 public:
  // The namespace is attached before any atom can be made through this class, so the netlist and
  // the names from name() share one table.
  DESIGN() { m_netlist->set_namespace(&m_ns); }
  CDB_ATOM_NETLIST* netlist() { return m_netlist.get(); }
  HDB_NAMESPACE& ns() { return m_ns; }
  // Creates the atom in the netlist passed as `in`, or in the design's own when that is null. The
  // name comes from m_ns either way, so an atom inside a box's child netlist can still be looked
  // up by a name of the same table.
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& path, CDB_ATOM_NETLIST* in = nullptr) {
    CDB_ATOM_NODE* atom = (in ? in : m_netlist.get())->create_node(type);
    atom->set_instance_name(name(path));
    return atom;
  }
  // The device element matters here because marketing names are looked up through it; a cell
  // without one reads as "<name not available>" once a device exists.
  CDB_ATOM_NODE* lcell(std::string const& path, CDB_ATOM_NETLIST* in = nullptr) {
    CDB_ATOM_NODE* cell = atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, path, in);
    cell->set_device_element({DEV_ELEMENT_LCELL});
    return cell;
  }
  HDB_INSTANCE_NAME* name(std::string const& path) { return m_ns.get_name_table()->create_path(path); }

 private:
  HDB_NAMESPACE m_ns{"design"};  // declared first: names outlive the atoms
  std::unique_ptr<CDB_ATOM_NETLIST> m_netlist = std::make_unique<CDB_ATOM_NETLIST>();
};

// Looks for the term before creating it, so repeated calls on one cell refer to the same output.
// Tests rely on this to name the term in one statement and wire or dump it in another.
CDB_ATOM_OTERM* comb_out(CDB_ATOM_NODE* cell) {
  CDB_ATOM_OTERM* term = cell->get_output_term_by_type(DB_COMB_OUT);
  return term ? term : cell->create_output_term(DB_COMB_OUT);
}

TEST(CutUtilNames, TheSourceOfAnInputReadsAsTheUserSeesIt) {
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  DESIGN design;
  CDB_ATOM_NODE* driver = design.lcell("top|drv");
  // The output term gets a name other than its cell's, so the expected texts show which of the two
  // is printed: the source reads as the term, the node type as the cell.
  comb_out(driver)->set_instance_name(design.name("top|drv~q"));
  CDB_ATOM_NODE* sink = design.lcell("top|snk");
  CDB_ATOM_ITERM* driven = sink->create_input_term(DB_DATA_A);
  driven->insert_fanin(comb_out(driver));
  // Inversion at the input appears as a "!" in front of the source name.
  driven->set_invert(true);
  CDB_ATOM_ITERM* tied = sink->create_input_term(DB_DATA_B);
  tied->set_gnd();

  std::string text;
  cut_get_source_user_string(&text, driven, false);
  EXPECT_EQ(text, "driven by !top|drv~q");
  cut_get_source_user_string(&text, tied, false);
  EXPECT_EQ(text, "driven by GND");
  CDB_ATOM_ITERM* clear = design.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "top|ff")->create_input_term(DB_IPORT_CLEAR);
  clear->set_gnd();  // an active-low port: the tie reads as VCC
  cut_get_source_user_string(&text, clear, false);
  EXPECT_EQ(text, "driven by VCC");
  cut_get_source_user_string(&text, sink->create_input_term(DB_DATA_C), true);
  EXPECT_EQ(text, "not connected");
  // A null term is accepted and reads the same as an existing term that has neither a fan-in nor a
  // tie.
  cut_get_source_user_string(&text, nullptr, true);
  EXPECT_EQ(text, "not connected");

  CDB_ATOM_NODE* ram = design.atom(CDB_ATOM_WYVREL_RAM_ENUM, "top|ram");
  // The RAM is put on the logic cell element, so the text below calls it an adaptive logic module:
  // the wording follows the device element, not the atom type.
  ram->set_device_element({DEV_ELEMENT_LCELL});
  CDB_ATOM_OTERM* data_out = ram->create_output_term(DB_PORT_A_DATA_OUT, 3);
  data_out->set_instance_name(design.name("top|ram~q3"));
  CDB_ATOM_ITERM* from_bus = sink->create_input_term(DB_DATA_D);
  from_bus->insert_fanin(data_out);
  // With the last argument true, the port and the node are added after the source name. The output
  // term was made with index 3, which gives portadataout[3].
  cut_get_source_user_string(&text, from_bus, true);
  EXPECT_EQ(text, "driven by top|ram~q3 which is portadataout[3] output port of Adaptive logic module type node top|ram");

  // The port name is read from the WYSIWYG map, so the expected message follows that map if a port
  // is renamed there.
  std::string const port = WYS_INFO::get_output_port_map_value(driver->get_wysiwyg_type(), DB_COMB_OUT, 1).port_name;
  std::string const marketing = CUT_UTIL::get_marketing_name(driver);
  EXPECT_EQ(marketing, "Adaptive logic module");
  // The message belongs to the caller, hence the unique_ptr.
  std::unique_ptr<MSG_I> const msg(CUT_UTIL::get_source_signal_message(sink, DB_DATA_A, 0));
  EXPECT_EQ(msg->get_msg_text(), "Input port dataa of node \"top|snk\" is driven by !top|drv~q which is " + port +
                                     " output port of " + marketing + " type node top|drv");
  // Both ends of the connection are recorded as locations, first the node with the input and then
  // the atom driving it.
  EXPECT_TRUE(msg->has_gen_location_node(MSG_GEN_LOC_NODE::NETLIST_NODE_KIND, sink->get_id()));
  EXPECT_TRUE(msg->has_gen_location_node(MSG_GEN_LOC_NODE::NETLIST_NODE_KIND, driver->get_id()));
  std::unique_ptr<MSG_I> const constant(CUT_UTIL::get_source_signal_message(sink, DB_DATA_B, 0));
  EXPECT_EQ(constant->get_msg_text(), "Input port datab of node \"top|snk\" is driven by GND");
  // A tied input has no driving atom, so the cell that drives the other input must not turn up as
  // a location of this message.
  EXPECT_FALSE(constant->has_gen_location_node(MSG_GEN_LOC_NODE::NETLIST_NODE_KIND, driver->get_id()));
}

TEST(CutUtilNames, MarketingNames) {
  DESIGN design;
  EXPECT_EQ(CUT_UTIL::get_marketing_name(DEV_ELEMENT_LCELL), "");  // no device
  // A black box gets its name without a device, so this check can stand before the device is made.
  // Moving CURRENT_DEVICE up would break the empty answer expected above.
  CDB_ATOM_NODE* box = design.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box");
  EXPECT_EQ(CUT_UTIL::get_marketing_name(box), "Boundary Port");
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  EXPECT_EQ(CUT_UTIL::get_marketing_name(DEV_ELEMENT_LCELL), "Adaptive logic module");
  CDB_ATOM_NODE* cell = design.lcell("cell");
  // The generic element and a missing element give different placeholders, so a caller can tell
  // the two states apart.
  cell->set_device_element({dsym_get_generic_dev_element_enum()});
  EXPECT_EQ(CUT_UTIL::get_marketing_name(cell), "N/A");
  cell->set_device_element({});
  EXPECT_EQ(CUT_UTIL::get_marketing_name(cell), "<name not available>");  // not given an element
}

TEST(CutUtilNames, WithoutADeviceTheCompilationsFamilyMakesOne) {
  DESIGN design;
  CDB_ATOM_NODE* cell = design.lcell("cell");
  {
    // The value is on only within this block. After it, the same call gets past the device
    // condition and stops at the missing facade instead, which shows the order of the two
    // conditions.
    CFG_TEST_VALUE const forbid("cut_util_dont_create_device_when_null", "on");
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_UTIL::get_marketing_name(cell)), "device != NULL");
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_UTIL::get_marketing_name(cell)), "facade != NULL");
  CMP_FACADE facade("/work/designs/chip", "");
  facade.set_family(DEV_FAMILY_WYVREL);
  // With a facade on the root, the call can take the family from it and make a device, which stays
  // current after the call returns.
  KHD_ROOT::get()->set_facade(&facade);
  EXPECT_EQ(CUT_UTIL::get_marketing_name(cell), "Adaptive logic module");
  ASSERT_NE(DMGR_UTILITY::get_current_device(), nullptr);
  EXPECT_EQ(DMGR_UTILITY::get_current_device()->get_basic_info()->get_family_enum(), DEV_FAMILY_WYVREL);
  // The device was made by the call under test, so no scoped object here destroys it. Left in
  // place, it would upset tests that start without a device, such as the empty name expected in
  // MarketingNames. The root is reset because the facade is a local of this test.
  DMGR_UTILITY::destroy_device();
  KHD_ROOT::get()->reset();
}

TEST(CutUtilNames, AtomsByNameAndByInstanceName) {
  DESIGN design;
  CDB_ATOM_NODE* top = design.lcell("Top");
  CDB_ATOM_BLACKBOX* box = design.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "u1")->as_blackbox();
  // The inner atom lives in the box's child netlist but carries its full path. Finding it from the
  // top netlist shows that the search goes down into boxes.
  CDB_ATOM_NODE* inner = design.lcell("u1|inner", box->create_child_netlist());
  EXPECT_EQ(CUT_UTIL::find_atom_by_name(design.netlist(), "u1|inner"), inner);
  EXPECT_EQ(CUT_UTIL::find_atom_by_name(design.netlist(), "Top"), top);
  // Lookup is case sensitive: "Top" is found above, "top" is not.
  EXPECT_EQ(CUT_UTIL::find_atom_by_name(design.netlist(), "top"), nullptr);
  EXPECT_EQ(CUT_UTIL::find_atom_by_name(design.netlist(), "u1"), nullptr);  // a box is no leaf
  EXPECT_EQ(CUT_UTIL::find_atom_by_instance_name(design.netlist(), inner->get_instance_name()), inner);
  // This name exists in the table, since name() creates it, but no atom carries it, so the answer
  // is null rather than an error.
  EXPECT_EQ(CUT_UTIL::find_atom_by_instance_name(design.netlist(), design.name("elsewhere")), nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_UTIL::find_atom_by_name(nullptr, "Top")), "atom_netlist != 0");
}

TEST(CutUtilNames, DuplicateNamesForTheChecksTests) {
  DESIGN design;
  CDB_ATOM_NODE* a = design.lcell("a");
  CMP_FACADE facade("/work/designs/chip", "");
  // The facade gets the design's own namespace, so facade and atoms work with one name table.
  facade.set_revision_namespace(&design.ns(), false);
  // The function refuses to run unless the configuration value is on, which keeps duplicates out
  // of ordinary runs.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_UTIL::create_duplicate_atom_names(&facade, design.netlist())),
            "::cfg_is_on(\"test_duplicate_names\")");
  CFG_TEST_VALUE const on("test_duplicate_names", "on");
  CUT_UTIL::create_duplicate_atom_names(&facade, design.netlist());
  EXPECT_EQ(a->get_instance_name()->get_hierarchy_path(), "a");  // one atom: nothing to do
  // With a second atom there is something to duplicate. Both atoms end up with the very same name
  // object, so the check below compares pointers and not only paths.
  CDB_ATOM_NODE* b = design.lcell("b");
  CUT_UTIL::create_duplicate_atom_names(&facade, design.netlist());
  EXPECT_EQ(a->get_instance_name(), b->get_instance_name());
  EXPECT_EQ(a->get_instance_name()->get_hierarchy_path(), "duplicate");
}

TEST(CutUtilNames, FanoutDumpAndPinNames) {
  DESIGN design;
  CDB_ATOM_NODE* driver = design.lcell("drv");
  comb_out(driver)->set_instance_name(design.name("drv"));
  std::ostringstream alone;
  debug_dump_oterm_fanouts(comb_out(driver), alone);
  // The header is 56 dashes and the term's name, closed by a blank line. Without fan-outs nothing
  // comes between the name and that blank line.
  EXPECT_EQ(alone.str(), std::string(56, '-').append("\n\tOTERM_NAME: drv\n\n"));
  // Fan-outs are numbered from 0 in the order they were connected, so s0 has to be wired before s1
  // for the expected dump.
  design.lcell("s0")->create_input_term(DB_DATA_A)->insert_fanin(comb_out(driver));
  design.lcell("s1")->create_input_term(DB_DATA_B)->insert_fanin(comb_out(driver));
  std::ostringstream both;
  debug_dump_oterm_fanouts(comb_out(driver), both);
  EXPECT_EQ(both.str(), std::string(56, '-').append("\n\tOTERM_NAME: drv\n\tFANOUT #0: s0\n\tFANOUT #1: s1\n\n"));

  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  std::string name;
  CUT_UTIL::find_pin_user_name(0, &name);
  EXPECT_EQ(name, DMGR_UTILITY::get_current_device()->get_pkg_info()->get_pin_string_data(0, DEV_PIN_STRING_NAME));
  // 1u << 30 is 1073741824, far more than the pins of a package. Such an index gives "Unknown"
  // rather than an internal error.
  CUT_UTIL::find_pin_user_name(1u << 30, &name);
  EXPECT_EQ(name, "Unknown");
}

TEST(CutUtilNames, PinsReservedAsTristatedInputsSkipTheLocationCheck) {
  HDB_CHIP chip;
  chip.get_assignments().add_assignment(ACF_VARIABLE_PIN_RESERVATION, "As input tri-stated", "pin_a");
  chip.get_assignments().add_assignment(ACF_VARIABLE_PIN_RESERVATION, "AS_INPUT_TRI_STATED", "pin_b", "src");
  EXPECT_TRUE(skip_wirepeek_pin_w_msg(&chip, "pin_a"));
  EXPECT_FALSE(skip_wirepeek_pin_w_msg(&chip, "pin_b"));  // made from a source
  // A pin without any reservation is not skipped.
  EXPECT_FALSE(skip_wirepeek_pin_w_msg(&chip, "pin_c"));
}

TEST(CutUtilNames, MigrationPinsArePosted) {
  msg_initialize();
  {
    // The block ends this device before the next one is made, so the two are never current
    // together.
    CURRENT_DEVICE const device("DUS-D4-F484-C6");  // no migration target
    EXPECT_EQ(stdout_of([] { CUT_UTIL::report_migration_io_info(); }), "");
  }
  CURRENT_DEVICE const device("WYV-A7-F780-C5");
  std::string const out = stdout_of([] { CUT_UTIL::report_migration_io_info(); });
  EXPECT_NE(out.find("Info (15820): Selected device migration path implemented "), std::string::npos) << out;
  // The four leading spaces are part of the match: the pin line is expected to be indented beneath
  // the path line.
  EXPECT_NE(out.find("    Info (15818): Pin \"PIN_"), std::string::npos) << out;
}

TEST(CutUtilOps, CrcDivisorsArePowersOfTwoInTheDevicesRange) {
  msg_initialize();
  struct CASE {
    char const* part;
    std::vector<int> legal;
    std::vector<int> illegal;
  };
  // A divisor must pass two conditions. In the first row the range is 1 to 256, so 3 and 6 fail as
  // no powers of two, 512 as too large, and 0 and -4 as too small. In the second row 1 and 256 are
  // powers of two but lie outside the device's range, while 2 and 128 are accepted.
  CASE const cases[] = {
      {"FRE-F1-U484-C7", {1, 2, 4, 8, 16, 32, 64, 128, 256}, {0, -4, 3, 6, 512}},  // no items 44 and 45
      {"DUS-D4-F484-C6", {2, 128}, {1, 256}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.part);
    CURRENT_DEVICE const device(c.part);
    for (int divisor : c.legal) EXPECT_TRUE(CUT_UTIL::check_crc_clock_divisor(divisor, nullptr)) << divisor;
    for (int divisor : c.illegal) {
      // stdout_of returns the captured text, so the verdict leaves the lambda by reference.
      // Starting from true means the check below cannot pass unless the call really ran.
      bool legal = true;
      std::string const out = stdout_of([&] { legal = CUT_UTIL::check_crc_clock_divisor(divisor, nullptr); });
      EXPECT_FALSE(legal) << divisor;
      EXPECT_NE(out.find("Error (21094): Illegal ERROR_CHECK_FREQUENCY_DIVISOR value (" + std::to_string(divisor) + ")"),
                std::string::npos)
          << out;
    }
  }
}

TEST(CutUtilOps, SpecialAssemblerTermsOfRamAddresses) {
  DESIGN design;
  CUT_UTIL const util(DEV_FAMILY_WYVREL, nullptr);
  CDB_ATOM_NODE* ram = design.atom(CDB_ATOM_WYVREL_RAM_ENUM, "ram");
  ram->set_device_element({DEV_ELEMENT_PER_PORT_EAB});  // widths per port
  ASSERT_TRUE(cga_current_interface()->set_uint_data(ram, CGA_UINT_PORT_A_ADDRESS_WIDTH, 10));
  ASSERT_TRUE(cga_current_interface()->set_uint_data(ram, CGA_UINT_PORT_A_ADDRESS2_WIDTH, 1));
  // With a width of 10, bits 0 to 9 are in use. Index 10, the first one past the width, is special
  // and index 9 is not. The second address port has a width of 1, so its index 1 is special.
  EXPECT_TRUE(util.is_special_iterm_for_asm(ram->create_input_term(DB_IPORT_PORT_A_ADDRESS, 10)));
  EXPECT_FALSE(util.is_special_iterm_for_asm(ram->create_input_term(DB_IPORT_PORT_A_ADDRESS, 9)));
  EXPECT_TRUE(util.is_special_iterm_for_asm(ram->create_input_term(DB_IPORT_PORT_A_ADDRESS2, 1)));
  // Write enables and the other RAM ports without an address width are special.
  for (DB_INPUT_PORT_TYPE port : {DB_IPORT_37, DB_IPORT_PORT_A_WRITE_ENABLE, DB_IPORT_PORT_B_WRITE_ENABLE})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(EXPECT_TRUE(util.is_special_iterm_for_asm(ram->create_input_term(port, 0)))), "");
  // Data and byte-enable inputs keep their own mark, at any index.
  for (DB_INPUT_PORT_TYPE port : {DB_IPORT_PORT_A_DATA_IN, DB_IPORT_PORT_B_DATA_IN, DB_IPORT_PORT_A_BYTE_ENABLE,
                                  DB_IPORT_PORT_B_BYTE_ENABLE})
    EXPECT_FALSE(util.is_special_iterm_for_asm(ram->create_input_term(port, 20)));
  ram->set_device_element({});  // one width for both ports
  // The width now comes from the shared parameter. It is 9 instead of 10, so index 9, an ordinary
  // bit in the per-port checks, becomes special and 8 is the last ordinary one.
  ASSERT_TRUE(cga_current_interface()->set_uint_data(ram, CGA_UINT_ADDRESS_WIDTH, 9));
  // The term with index 9 was created by the per-port checks, so it is fetched here instead of
  // created again.
  EXPECT_TRUE(util.is_special_iterm_for_asm(ram->get_input_term_by_type(DB_IPORT_PORT_A_ADDRESS, 9)));
  EXPECT_FALSE(util.is_special_iterm_for_asm(ram->create_input_term(DB_IPORT_PORT_A_ADDRESS, 8)));
  CDB_ATOM_ITERM* other = design.lcell("cell")->create_input_term(DB_DATA_A);
  EXPECT_FALSE(util.is_special_iterm_for_asm(other));
}

TEST(CutUtilOps, MaximumIoRates) {
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  double const rate = CUT_UTIL::get_max_io_rate(static_cast<DEV_IO_STANDARD_ENUM>(44), DTM_HPAD, true);
  DTM_KEY_PATH const path{DTM_MAX_IO_RATE_INPUT, 288, DTM_IO_STANDARD, DTM_HPAD, DTM_HIO, DTM_DEFAULT_LOAD,
                          DTM_DEFAULT_SLEW};
  // Rules out that the two sides agree below merely because both are zero.
  EXPECT_GT(rate, 0);
  // The expected rate is read from the timing model along the path spelled out above, so the test
  // does not depend on a particular number.
  EXPECT_EQ(rate, DMGR_UTILITY::retrieve_dtm_root_node(false)->get_value(path));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_UTIL::get_max_io_rate(DEV_IO_STANDARD_NONE, DTM_PAD, true)),
            "(hio_vio_enum == DTM_HPAD) || (hio_vio_enum == DTM_VPAD)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_UTIL::get_max_io_rate(static_cast<DEV_IO_STANDARD_ENUM>(2), DTM_HPAD, true)),
            "unknown IO standard");
}

TEST(CutUtilOps, DanglingInputPins) {
  DESIGN design;
  CDB_ATOM_NODE* pin = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin");
  pin->set_bit(CDB_ATOM_BITS_INPUT);
  // The output term exists but has no fan-out, and that already counts as dangling.
  CDB_ATOM_OTERM* out = pin->create_output_term(DB_OPORT_PAD_DATAOUT);
  EXPECT_TRUE(CUT_UTIL::is_pure_dangling_input_pin(pin));
  EXPECT_TRUE(CUT_UTIL::is_dangling_input_pin(pin));
  design.lcell("sink")->create_input_term(DB_DATA_A)->insert_fanin(out);
  EXPECT_FALSE(CUT_UTIL::is_pure_dangling_input_pin(pin));
  EXPECT_FALSE(CUT_UTIL::is_dangling_input_pin(pin));

  CDB_ATOM_NODE* bidir = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "bidir");
  bidir->set_bit(CDB_ATOM_BITS_INPUT);
  // The input bit alone does not make a pure input pin: with the bidirectional bit set as well,
  // the answer is false although nothing is connected.
  bidir->set_bit(CDB_ATOM_BITS_BIDIR);
  EXPECT_FALSE(CUT_UTIL::is_pure_dangling_input_pin(bidir));
  EXPECT_FALSE(CUT_UTIL::is_pure_dangling_input_pin(design.lcell("cell")));
}

TEST(CutUtilOps, NamesFlaggedAndAtomsUnplaced) {
  DESIGN design;
  CDB_ATOM_NODE* cell = design.lcell("cell");
  HDB_INSTANCE_NAME* out_name = design.name("cell~out");
  HDB_INSTANCE_NAME* partner = design.name("partner");
  // The partner is reachable only through the output's name, so its flag below shows that flagging
  // follows partner links.
  out_name->set_partner(partner);
  comb_out(cell)->set_instance_name(out_name);
  CUT_UTIL::add_flag_to_all_atom_names(cell, HDB_INSTANCE_NAME_FLAG_SYNTHESIZED);
  EXPECT_TRUE(out_name->is_synthesized());
  EXPECT_TRUE(partner->is_synthesized());
  EXPECT_FALSE(cell->get_instance_name()->is_synthesized());  // no hierarchy-name parameter
  CDB_ATOM_NODE* ram = design.atom(CDB_ATOM_KESTRAMO_RAM_ENUM, "ram");
  HDB_INSTANCE_NAME* logical = design.name("logical");
  // The RAM holds its logical name as an id in a parameter, not as a name object, so the id has to
  // be resolved before the name can be flagged.
  ASSERT_TRUE(cga_current_interface()->set_hdbid_data(ram, CGA_HDBID_LOGICAL_NAME_ID, logical->get_id()));
  CUT_UTIL::add_flag_to_all_atom_names(ram, HDB_INSTANCE_NAME_FLAG_SYNTHESIZED);
  EXPECT_TRUE(logical->is_synthesized());

  // Made outside any netlist, this atom has no namespace to resolve names in, which is the failure
  // expected here. For the same reason the test must destroy it itself.
  CDB_ATOM_NODE* loose = CDB_ATOM_FACTORY::create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_UTIL::add_flag_to_all_atom_names(loose, 0)), "m_namespace != nullptr");
  CDB_ATOM_FACTORY::destroy_node(loose);

  // The cell is placed first, so that the cleared state below is the work of
  // unplace_postfit_node().
  cell->set_location(11, 4);
  CUT_UTIL::unplace_postfit_node(cell, true);
  EXPECT_FALSE(cell->is_placed());
  EXPECT_EQ(cell->get_location_element(), 0);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_UTIL::unplace_postfit_node(nullptr, false)), "node");
}

TEST(CutUtilOps, ConstantAnswersAndUserStrings) {
  DESIGN design;
  CDB_ATOM_NODE* cell = design.lcell("cell");
  EXPECT_FALSE(CUT_UTIL::is_hps_hhp_atom(cell));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_UTIL::is_hps_hhp_atom(nullptr)), "atom != 0");
  EXPECT_FALSE(CUT_UTIL::is_dqs(cell));
  EXPECT_FALSE(CUT_UTIL::is_kic_dangling_lcell(cell));
  // Both functions accept a null argument.
  EXPECT_EQ(CUT_UTIL::old_get_dqs_period(nullptr) + CUT_UTIL::old_get_dqs_phase_shift(nullptr), 0);
  EXPECT_EQ(CUT_UTIL::get_user_string(CDB_MGR_PROGRAMMING_MODE_JTAG), "JTAG");
}

TEST(CutUtilOps, RandomPicksStayInRange) {
  EXPECT_EQ(my_rand(0), 0);
  // The limit itself is a permitted result, so a limit of 1 may give 0 or 1. The last value,
  // 2147483646, is the largest limit for which limit + 1 still fits in a 32-bit int.
  for (int limit : {1, 7, 1000, 2147483646}) {
    for (int i = 0; i < 200; ++i) {
      int const r = my_rand(limit);
      EXPECT_GE(r, 0);
      EXPECT_LE(r, limit);
    }
  }
  std::string text = "abc";
  // Taking index 1 out of "abc" leaves "ac" with size 2, so index 2, valid before, is now the
  // first one out of range.
  EXPECT_EQ(pop_char_from_string(text, 1), 'b');
  EXPECT_EQ(text, "ac");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(pop_char_from_string(text, 2)), "idx >= 0 && idx < static_cast<int>(name.size())");
  // The string's address only serves as a recognisable pointer value and is compared, not used as
  // an atom. With nulls on both sides, getting it back proves that index 1 was taken.
  std::list<CDB_ATOM_NODE*> atoms{nullptr, reinterpret_cast<CDB_ATOM_NODE*>(&text), nullptr};
  EXPECT_EQ(pop_atom_from_netlist(atoms, 1), reinterpret_cast<CDB_ATOM_NODE*>(&text));
  EXPECT_EQ(atoms.size(), 2u);
}

}  // namespace
