#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cdb/cdb_constraints_mgr.h"
#include "cdb/cga_atm_file.h"
#include "cdb_netlist_sys.h"
#include "cfg_test_value.h"
#include "checks_fixture.h"
#include "cut_atom_dumper_impl.h"
#include "cut_atom_dumper_sys.h"
#include "cut_debug_output.h"
#include "fio/fio_path.h"
#include "gen/gen_profile.h"
#include "internal_error_catcher.h"
#include "ksym/ksym.h"
#include "temp_dir.h"
#include "test_compilation.h"
#include "ver/ver_version.h"

namespace {

using checks_fixture::CHIP;
using ATOMS = std::vector<CDB_ATOM_NODE const*>;

std::string header() { return std::string("Version:\n\t") + ver_get_full_version_for_reports(true) + "\n\n"; }
std::string const banner = "\n****************************\n******Individual Atoms******\n****************************\n\n";

std::string device_options(CDB_CHIP_DB_ENTRY const& chip) {
  std::ostringstream out;
  chip.dump_chip_device_options(out);
  return out.str();
}

std::string block_of(CDB_ATOM_NODE const* atom) { return "- ATOM ------------------------\n" + atom->dump() + "\n"; }

// The atoms of the list whose blocks the dump holds, in the dump's order.
ATOMS order_in(std::string const& text, ATOMS atoms) {
  std::erase_if(atoms, [&](CDB_ATOM_NODE const* atom) { return text.find(block_of(atom)) == std::string::npos; });
  std::sort(atoms.begin(), atoms.end(), [&](CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b) {
    return text.find(block_of(a)) < text.find(block_of(b));
  });
  return atoms;
}

CDB_ATOM_NETLIST* box_in(CHIP& chip, CDB_ATOM_NETLIST* in, std::string const& path) {
  return chip.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, path, in)->as_blackbox()->create_child_netlist();
}

void add_constraint(CDB_ATOM_NETLIST* netlist, CDB_ATOM_NODE* atom) {
  CDB_NETLIST_CONSTRAINTS& set = CDB_CONSTRAINTS_MGR::edit(netlist);
  int const id = set.add_constraint(KSYM::use(KSYM::use_namespace("TEST_DUMPER_CONSTRAINT"), "keep"), "kept", -1);
  set.add_target(id, set.add_target_group(id, "to"), atom, CDB_TARGET_ORIGINAL_TYPE_CELL);
}

// Runs the statement with the dumper's debug lines and answers them.
template <class RUN>
std::string debug_lines_of(RUN run) {
  CUT_DEBUG_OUTPUT const debug;
  testing::internal::CaptureStdout();
  run();
  return testing::internal::GetCapturedStdout();
}

TEST(AtomDumper, ADumperWithoutAChipCannotDumpTheCurrentNetlist) {
  TEMP_DIR dir;
  CUT_ATOM_DUMPER dumper(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(dumper.dump_current_atom_netlist(FIO_PATH(dir.file("x.dump")), true, true)), "m_chip");
  dumper.dump_atom_netlist(FIO_PATH(dir.file("none.dump")), nullptr, true, true);
  EXPECT_EQ(dir.read("none.dump").rfind("Version:\n\t", 0), 0u);
  EXPECT_EQ(dir.read("none.dump").find("Individual Atoms"), std::string::npos);
}

TEST(AtomDumper, TopAtomsComeFirstThenTheChildPushedLast) {
  TEMP_DIR dir;
  CHIP chip;
  chip.lcell("top_atom");
  chip.lcell("a|in_a", chip.box("a"));
  chip.lcell("b|in_b", chip.box("b"));
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, true);
  std::string const text = dir.read("n.dump");
  auto const at = [&](char const* name) { return text.find(std::string("\"") + name + "\""); };
  ASSERT_NE(at("a|in_a"), std::string::npos) << text;
  EXPECT_LT(at("top_atom"), at("b|in_b"));
  EXPECT_LT(at("b|in_b"), at("a|in_a"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("n.dump.constraints")));  // no constraints
}

TEST(AtomDumper, AnAtomsBlockIsTheOneTheNetlistDumpWrites) {
  TEMP_DIR dir;
  CHIP chip;
  CDB_ATOM_NODE* first = chip.lcell("first");
  chip.lcell("second");
  CUT_ATOM_DUMPER dumper(nullptr);
  std::ostringstream block;
  dumper.dump_atom(block, first);
  EXPECT_EQ(block.str().rfind("- ATOM ", 0), 0u) << block.str();
  EXPECT_EQ(block.str().find("second"), std::string::npos);
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, false);
  EXPECT_NE(dir.read("n.dump").find(block.str()), std::string::npos);
}

// The file's head: the version text, the device options only when asked for and a
// chip entry exists, and the banner only with a netlist.
TEST(AtomDumper, TheHeadHoldsTheVersionAndTheDeviceOptionsWhenAskedAndAChipExists) {
  TEMP_DIR dir;
  CHIP chip;
  CDB_ATOM_NODE* atom = chip.lcell("cell");
  std::string const options = device_options(*chip.entry());
  ASSERT_FALSE(options.empty());
  struct CASE {
    CDB_CHIP_DB_ENTRY* chip;
    bool netlist;
    bool device_options;
    std::string expected;
  };
  CASE const cases[] = {
      {nullptr, false, true, header()},
      {nullptr, true, true, header() + banner + block_of(atom)},
      {chip.entry(), false, true, header() + options},
      {chip.entry(), false, false, header()},
      {chip.entry(), true, true, header() + options + banner + block_of(atom)},
      {chip.entry(), true, false, header() + banner + block_of(atom)},
  };
  for (CASE const& c : cases) {
    CUT_ATOM_DUMPER(c.chip).dump_atom_netlist(FIO_PATH(dir.file("n.dump")), c.netlist ? chip.netlist() : nullptr,
                                              c.device_options, true);
    EXPECT_EQ(dir.read("n.dump"), c.expected) << (c.chip ? "chip" : "no chip") << c.netlist << c.device_options;
  }
}

TEST(AtomDumper, WithoutANetlistTheDumpSaysItSkips) {
  TEMP_DIR dir;
  std::string const file = dir.file("n.dump");
  std::string const lines =
      debug_lines_of([&] { CUT_ATOM_DUMPER(nullptr).dump_atom_netlist(FIO_PATH(file), nullptr, false, true); });
  EXPECT_EQ(lines,
            "Debug (CUT): Dumping atom netlist to " + file + "\n" +
                "Debug (CUT): Atom Netlist does not exist...skipping dump.\n");
}

TEST(AtomDumper, WithoutHierarchyTheAtomsKeepTheNetlistsOrder) {
  TEMP_DIR dir;
  CHIP chip;
  ATOMS const atoms{chip.lcell("z"), chip.lcell("m"), chip.lcell("a")};
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, false);
  EXPECT_EQ(order_in(dir.read("n.dump"), atoms), atoms);
}

// The child netlists from a stack: B (pushed last) first, B's own child before A.
TEST(AtomDumper, ChildNetlistsComeFromAStackAndTheSwitchKeepsToTheGivenNetlist) {
  TEMP_DIR dir;
  CHIP chip;
  CDB_ATOM_NODE* top = chip.lcell("top");
  CDB_ATOM_NETLIST* a = chip.box("a");
  CDB_ATOM_NETLIST* b = chip.box("b");
  CDB_ATOM_NODE* in_a = chip.lcell("a|x", a);
  CDB_ATOM_NODE* in_b = chip.lcell("b|x", b);
  CDB_ATOM_NODE* in_b2 = chip.lcell("b|c|x", box_in(chip, b, "b|c"));
  ATOMS const all{top, in_a, in_b, in_b2};
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, false);
  EXPECT_EQ(order_in(dir.read("n.dump"), all), (ATOMS{top, in_b, in_b2, in_a}));

  CFG_TEST_VALUE const local("cut_atom_dumper_traverse_through_blackboxes", "off");
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, false);
  EXPECT_EQ(order_in(dir.read("n.dump"), all), ATOMS{top});
  CUT_ATOM_DUMPER(chip.entry()).dump_atom_netlist(FIO_PATH(dir.file("b.dump")), b, false, false);
  EXPECT_EQ(order_in(dir.read("b.dump"), all), ATOMS{in_b});
}

TEST(AtomDumper, SortingOrdersByPathToTheRootWithUnnamedAtomsAsUnnamed) {
  TEMP_DIR dir;
  CHIP chip;
  CDB_ATOM_NODE* zeta = chip.lcell("zeta");
  CDB_ATOM_NODE* unnamed = chip.netlist()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* alpha = chip.lcell("alpha");
  CDB_ATOM_NODE* beta = chip.lcell("mid|beta", chip.box("mid"));
  CFG_TEST_VALUE const sort("cut_atom_dumper_sort_netlist_by_atom_hpath", "on");
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, false);
  EXPECT_EQ(order_in(dir.read("n.dump"), {zeta, unnamed, alpha, beta}), (ATOMS{unnamed, alpha, beta, zeta}));

  EXPECT_TRUE(cut_order_atom_nodes_by_hpath(unnamed, alpha));  // "<unnamed>" < "alpha"
  EXPECT_FALSE(cut_order_atom_nodes_by_hpath(zeta, beta));
  EXPECT_FALSE(cut_order_atom_nodes_by_hpath(alpha, alpha));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_order_atom_nodes_by_hpath(nullptr, alpha)), "atom_node1");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_order_atom_nodes_by_hpath(alpha, nullptr)), "atom_node2");
}

TEST(AtomDumper, AnEmptyConstraintSetWritesNoSideFileAskedOrNot) {
  TEMP_DIR dir;
  CHIP chip;
  chip.lcell("cell");
  for (bool const asked : {true, false}) {
    CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, asked);
    EXPECT_FALSE(std::filesystem::exists(dir.file("n.dump.constraints")));
  }
  add_constraint(chip.netlist(), chip.lcell("other"));
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, false);
  EXPECT_FALSE(std::filesystem::exists(dir.file("n.dump.constraints")));  // not asked
}

// A path the dumper cannot write (here a directory): the debug line, no dump, and the
// side file all the same.
TEST(AtomDumper, AnUnwritablePathGivesTheDebugLineAndStillTheSideFile) {
  TEMP_DIR dir;
  CHIP chip;
  add_constraint(chip.netlist(), chip.lcell("cell"));
  std::string const path = dir.file("taken");
  std::filesystem::create_directory(path);
  std::string const lines = debug_lines_of(
      [&] { CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(path), true, true); });
  EXPECT_EQ(lines, "Debug (CUT): Dumping atom netlist to " + path + "\nDebug (CUT): Atom dumper could not write to \"" +
                       path + "\".  Read-only?\n");
  EXPECT_TRUE(std::filesystem::is_directory(path));
  std::ostringstream expected;
  CDB_CONSTRAINTS_MGR::get(chip.netlist()).dump(expected);
  EXPECT_EQ(dir.read("taken.constraints"), expected.str());
  EXPECT_NE(expected.str().find("kept"), std::string::npos);
}

TEST(AtomDumper, DebugNamesComeFromTheHookElseFromTheIds) {
  CHIP chip;
  CDB_ATOM_NODE* atom = chip.lcell("top|cell");
  CDB_ATOM_OTERM* oterm = atom->create_output_term(DB_DATA_OUT, 2);
  ASSERT_FALSE(CUT_ATOM_DUMPER_OLD_IMPL::use_name_ids_for_debug_names());
  std::string const id = std::to_string(atom->get_id());
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*atom), "n_" + id);
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*oterm), "n_" + id + "_2");
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::get_eco_debug_name(*oterm),
            "top|cell_[" + std::string(oterm->get_port_symbol().cname()) + "]_2");

  std::function<std::string(unsigned int)> const hook = [](unsigned int name_id) {
    return "hooked_" + std::to_string(name_id);
  };
  cut_dump_atom_set_debug_name_fn(&hook);
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*atom),
            "hooked_" + std::to_string(atom->get_instance_name()->get_id()));
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*oterm), "hooked_0");  // the term has no name
  std::function<std::string(unsigned int)> const empty;
  cut_dump_atom_set_debug_name_fn(&empty);
  EXPECT_THROW(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*atom), std::bad_function_call);
  cut_dump_atom_set_debug_name_fn(nullptr);
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*atom), "n_" + id);
}

TEST(AtomDumper, TheOptionsAreReadOnceWhenTheDumperIsMade) {
  CUT_ATOM_DUMPER_OLD_IMPL const defaults(nullptr);
  EXPECT_FALSE(defaults.options().test_mode_dump);
  EXPECT_TRUE(defaults.options().traverse_through_blackboxes);
  EXPECT_TRUE(defaults.options().dump_attributes);
  EXPECT_EQ(defaults.util(), nullptr);
  CFG_TEST_VALUE const hide("cut_atom_dumper_hide_atom_id", "on");
  CFG_TEST_VALUE const attributes("cut_dump_atom_attributes", "off");
  CUT_ATOM_DUMPER_OLD_IMPL const changed(nullptr);
  EXPECT_TRUE(changed.options().hide_atom_id);
  EXPECT_FALSE(changed.options().dump_attributes);
  EXPECT_FALSE(defaults.options().hide_atom_id);
  CHIP chip;
  EXPECT_NE(CUT_ATOM_DUMPER_OLD_IMPL(chip.entry()).util(), nullptr);
}

TEST(AtomDumper, OutsideACompilationTheFreeFunctionDumpsWithoutAChip) {
  TEMP_DIR dir;
  CHIP chip;
  CDB_ATOM_NODE* atom = chip.lcell("cell");
  cut_dump_atom_netlist(FIO_PATH(dir.file("n.dump")), chip.netlist(), true, false);
  EXPECT_EQ(dir.read("n.dump"), header() + banner + block_of(atom));
}

TEST(AtomDumper, InACompilationTheFreeFunctionDumpsWithItsChip) {
  TEMP_DIR dir;
  TEST_COMPILATION compilation;
  cut_dump_atom_netlist(FIO_PATH(dir.file("n.dump")), nullptr, true, false);
  EXPECT_EQ(dir.read("n.dump"), header() + device_options(*compilation.chip()));
}

class AtomDumperTestMode : public testing::Test {
 protected:
  TEMP_DIR m_dir;
  CURRENT_DIRECTORY m_here{m_dir.path()};
  CFG_TEST_VALUE m_test_mode{"cut_atom_dumper_test_mode_dump", "on"};
  CHIP m_chip;
};

TEST_F(AtomDumperTestMode, TheThreeTermListsAppearInTheWorkingDirectory) {
  m_chip.lcell("cell");
  CUT_ATOM_DUMPER(m_chip.entry()).dump_current_atom_netlist(FIO_PATH(m_dir.file("n.dump")), false, false);
  for (char const* name : {"test_file_i.txt", "test_file_o.txt", "test_file_pins.txt"})
    EXPECT_TRUE(std::filesystem::is_regular_file(m_dir.file(name))) << name;
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::test_file_i, nullptr);  // closed after the dump
  EXPECT_NE(m_dir.read("n.dump").find("Individual Atoms"), std::string::npos);
}

TEST_F(AtomDumperTestMode, ATermListThatCannotBeOpenedIsAnInternalError) {
  std::filesystem::create_directory(m_dir.file("test_file_o.txt"));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_DUMPER(m_chip.entry())
                                    .dump_current_atom_netlist(FIO_PATH(m_dir.file("n.dump")), false, false)),
            "test_file_i!=0 && test_file_o!=0 && test_file_pins!=0");
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::test_file_i, nullptr);
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("n.dump")));
}

// A family whose atoms keep their parameters in the store: the store's own file,
// unless the user switch asks for the text dump.
class StoreFamilyDumper : public testing::Test {
 protected:
  StoreFamilyDumper() {
    m_chip.entry()->set_user_family_enum(DEV_FAMILY_WYVREL);
    m_atom = m_chip.lcell("cell");
  }
  std::string store_file() {
    std::string const path = m_dir.file("expected.atm");
    cga_write_atm_file(path.c_str(), nullptr, m_chip.entry(), DEV_FAMILY_WYVREL, &m_chip.ns(), m_chip.netlist(),
                       CGA_ATM_FILE_INTENDED_USE_DEBUG_DUMP, CGA_ATM_FILE_CONTENT_TYPE_FULL, false, false);
    return m_dir.read("expected.atm");
  }
  void dump(bool device_options) {
    CUT_ATOM_DUMPER(m_chip.entry()).dump_current_atom_netlist(FIO_PATH(m_path), device_options, true);
  }

  TEMP_DIR m_dir;
  std::string m_path = m_dir.file("n.dump");
  CHIP m_chip;
  CDB_ATOM_NODE* m_atom = nullptr;
};

TEST_F(StoreFamilyDumper, TheStoreWritesItsFileAndTheDeviceOptionsChangeNothing) {
  ASSERT_FALSE(store_file().empty());
  unsigned const scopes = GEN_PROFILE_BINS::get_bin("CUT", "CUT_ATOM_DUMPER_IMPL::dump_atom_netlist").count;
  dump(true);
  EXPECT_EQ(m_dir.read("n.dump"), store_file());
  dump(false);
  EXPECT_EQ(m_dir.read("n.dump"), store_file());
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "CUT_ATOM_DUMPER_IMPL::dump_atom_netlist").count, scopes + 2);
  EXPECT_EQ(GEN_PROFILE_BINS::get_open_count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(m_path + ".constraints"));
}

TEST_F(StoreFamilyDumper, TheSideFileIsWrittenAsByTheTextDump) {
  add_constraint(m_chip.netlist(), m_atom);
  dump(false);
  std::ostringstream expected;
  CDB_CONSTRAINTS_MGR::get(m_chip.netlist()).dump(expected);
  EXPECT_EQ(m_dir.read("n.dump.constraints"), expected.str());
}

TEST_F(StoreFamilyDumper, TheUserSwitchAsksForTheTextDump) {
  CFG_TEST_VALUE const text("dump_text_netlist_of_store_families", "on");
  dump(true);
  EXPECT_EQ(m_dir.read("n.dump"), header() + device_options(*m_chip.entry()) + banner + block_of(m_atom));
}

TEST_F(StoreFamilyDumper, WithoutANameManagerTheStoreDumpIsAnInternalError) {
  hdb_set_current_namespace(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(dump(false)), "name_mgr != 0");
  EXPECT_EQ(GEN_PROFILE_BINS::get_open_count(), 0u);
}

// The store's file has no form for one atom: the text block, as a text dumper writes it.
TEST_F(StoreFamilyDumper, OneAtomGetsTheTextBlock) {
  CUT_ATOM_DUMPER store_dumper(m_chip.entry());
  std::ostringstream block;
  store_dumper.dump_atom(block, m_atom);
  store_dumper.dump_atom(block, nullptr);
  EXPECT_EQ(block.str(), block_of(m_atom));
  std::ostringstream text_block;
  CUT_ATOM_DUMPER(nullptr).dump_atom(text_block, m_atom);
  EXPECT_EQ(block.str(), text_block.str());
}

}  // namespace
