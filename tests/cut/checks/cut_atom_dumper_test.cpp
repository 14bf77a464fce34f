/*
 * Runs the atom netlist dumper on small netlists in temporary directories and compares the files,
 * the captured output and single atom blocks with texts built here. A text dump is put together in
 * a fixed order: version header, device options, banner, then a block for each atom, with a
 * constraints side file beside it when one is due. block_of() renders one atom through the same
 * dumper and is the yardstick for the content and order of whole files, while later tests cut such
 * a block apart with lines_of() and section_of(). Switches must be set before a dumper is
 * constructed, because it reads its options then. The debug name hook, the current namespace and
 * the atom mod manager are global state.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "amm/amm_atom_mod_manager.h"
#include "cdb/cdb_constraints_mgr.h"
#include "cdb/cdb_ram_enums.h"
#include "cga/cga_interface.h"
#include "cdb/cga_atm_file.h"
#include "cdb_netlist_sys.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_instance_name.h"
#include "cfg_test_value.h"
#include "checks_fixture.h"
#include "cut_atom_dumper_impl.h"
#include "cut_atom_dumper_sys.h"
#include "cut_parameter_util_sys.h"
#include "cut_debug_output.h"
#include "current_device.h"
#include "cut_util_sys.h"
#include "ktl/ktl_enum_translator.h"
#include "fio/fio_path.h"
#include "gen/gen_profile.h"
#include "internal_error_catcher.h"
#include "ksym/ksym.h"
#include "lutmask/cdb_lutmask.h"
#include "numbered_name.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "test_compilation.h"
#include "ver/ver_version.h"
#include "wys/wys_info.h"
#include "wys/wys_words.h"

namespace {

using checks_fixture::CHIP;
using ATOMS = std::vector<CDB_ATOM_NODE const*>;

// Asks the running program for its version text, so the expected files stay right when the version
// changes.
std::string header() { return std::string("Version:\n\t") + ver_get_full_version_for_reports(true) + "\n\n"; }
std::string const banner = "\n****************************\n******Individual Atoms******\n****************************\n\n";

// The expected text comes from the chip entry itself, so the tests check whether and where the
// options appear in a dump, not what they say.
std::string device_options(CDB_CHIP_DB_ENTRY const& chip) {
  std::ostringstream out;
  chip.dump_chip_device_options(out);
  return out.str();
}

// The atom's block as a dumper for the chip entry writes it on its own.
std::string block_of(CDB_CHIP_DB_ENTRY* chip, CDB_ATOM_NODE const* atom) {
  // Each call makes a new dumper, which reads the switches in force at that moment. A test can
  // therefore compare the same atom's block before and after it sets a switch.
  std::ostringstream out;
  CUT_ATOM_DUMPER(chip).dump_atom(out, atom);
  return out.str();
}

// The atoms of the list whose blocks (by a dumper of the chip entry) the dump holds,
// in the dump's order.
ATOMS order_in(CHIP& chip, std::string const& text, ATOMS atoms) {
  // The search is for the whole block. Blocks of different atoms differ at least in their atom id,
  // so the position found belongs to the right atom, and an atom that was not dumped gives npos.
  auto const at = [&](CDB_ATOM_NODE const* atom) { return text.find(block_of(chip.entry(), atom)); };
  // Atoms missing from the dump are dropped before the sort; otherwise they would stay at the end
  // of the list as if they had been dumped last.
  std::erase_if(atoms, [&](CDB_ATOM_NODE const* atom) { return at(atom) == std::string::npos; });
  std::sort(atoms.begin(), atoms.end(), [&](CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b) { return at(a) < at(b); });
  return atoms;
}

// The blackbox atom goes into the netlist given, and the answer is the new netlist beneath it.
// This gives a second level of hierarchy, such as b|c inside b.
CDB_ATOM_NETLIST* box_in(CHIP& chip, CDB_ATOM_NETLIST* in, std::string const& path) {
  return chip.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, path, in)->as_blackbox()->create_child_netlist();
}

void add_constraint(CDB_ATOM_NETLIST* netlist, CDB_ATOM_NODE* atom) {
  CDB_NETLIST_CONSTRAINTS& set = CDB_CONSTRAINTS_MGR::edit(netlist);
  int const id = set.add_constraint(KSYM::use(KSYM::use_namespace("TEST_DUMPER_CONSTRAINT"), "keep"), "kept", -1);
  // The target group is created on the constraint first, because the atom is added as a member of
  // that group. The value "kept" is what the tests later look for in the side file.
  set.add_target(id, set.add_target_group(id, "to"), atom, CDB_TARGET_ORIGINAL_TYPE_CELL);
}

// Runs the statement with the dumper's debug lines and answers them.
template <class RUN>
std::string debug_lines_of(RUN run) {
  CUT_DEBUG_OUTPUT const debug;
  // The capture takes in the whole standard output, so a test that compares the result for
  // equality also fails on an unexpected extra line.
  testing::internal::CaptureStdout();
  run();
  return testing::internal::GetCapturedStdout();
}

TEST(AtomDumper, ADumperWithoutAChipCannotDumpTheCurrentNetlist) {
  TEMP_DIR dir;
  CUT_ATOM_DUMPER dumper(nullptr);
  // A dumper may be built without a chip, but this method is given no netlist to work on and stops
  // with an internal error that names m_chip. The method below is handed its netlist, here null,
  // and still writes the head of the file.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(dumper.dump_current_atom_netlist(FIO_PATH(dir.file("x.dump")), true, true)), "m_chip");
  dumper.dump_atom_netlist(FIO_PATH(dir.file("none.dump")), nullptr, true, true);
  // rfind with position 0 asks whether the text starts with the part; a match further on does not
  // count. The same form is used throughout this file.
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
  // The name line goes on with " -- " and the uniqueness, so the trailing space stops a name from
  // matching as the beginning of a longer one.
  auto const at = [&](char const* name) { return text.find(std::string("\tATOM_NAME: ") + name + " "); };
  // This one atom needs its own presence check. A missing name gives npos, the largest value, and
  // would pass as the right side of the last comparison; a missing top_atom or b|in_b would make a
  // comparison fail by itself.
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
  // This dumper has no chip while the one that writes the file has one. The texts can still agree
  // because the cell has no fanout, so both show the skip line in place of parameters.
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
  // Each case switches the chip, the netlist and the request for options separately. The whole
  // file is compared, so a part in the wrong place fails as well as a missing one; a single atom
  // keeps block order out of it.
  struct CASE {
    CDB_CHIP_DB_ENTRY* chip;
    bool netlist;
    bool device_options;
    std::string expected;
  };
  CASE const cases[] = {
      {nullptr, false, true, header()},
      {nullptr, true, true, header() + banner + block_of(nullptr, atom)},
      {chip.entry(), false, true, header() + options},
      {chip.entry(), false, false, header()},
      {chip.entry(), true, true, header() + options + banner + block_of(chip.entry(), atom)},
      {chip.entry(), true, false, header() + banner + block_of(chip.entry(), atom)},
  };
  for (CASE const& c : cases) {
    // The same file name serves each case, so text left over from the case before would break the
    // equality.
    CUT_ATOM_DUMPER(c.chip).dump_atom_netlist(FIO_PATH(dir.file("n.dump")), c.netlist ? chip.netlist() : nullptr,
                                              c.device_options, true);
    EXPECT_EQ(dir.read("n.dump"), c.expected) << (c.chip ? "chip" : "no chip") << c.netlist << c.device_options;
  }
}

TEST(AtomDumper, WithoutANetlistTheDumpSaysItSkips) {
  TEMP_DIR dir;
  std::string const file = dir.file("n.dump");
  // The line that names the target file comes before the netlist is looked at, so it appears even
  // though nothing but the head can be written.
  std::string const lines =
      debug_lines_of([&] { CUT_ATOM_DUMPER(nullptr).dump_atom_netlist(FIO_PATH(file), nullptr, false, true); });
  EXPECT_EQ(lines,
            "Debug (CUT): Dumping atom netlist to " + file + "\n" +
                "Debug (CUT): Atom Netlist does not exist...skipping dump.\n");
}

TEST(AtomDumper, WithoutHierarchyTheAtomsKeepTheNetlistsOrder) {
  TEMP_DIR dir;
  CHIP chip;
  // The names are created in falling alphabetical order, so a dumper that sorted them would be
  // noticed.
  ATOMS const atoms{chip.lcell("z"), chip.lcell("m"), chip.lcell("a")};
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, false);
  EXPECT_EQ(order_in(chip, dir.read("n.dump"), atoms), atoms);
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
  // The walk: top leaves a and b on the stack; b is popped, dumps in_b and pushes b|c; b|c is
  // popped and dumps in_b2; a comes last.
  EXPECT_EQ(order_in(chip, dir.read("n.dump"), all), (ATOMS{top, in_b, in_b2, in_a}));

  CFG_TEST_VALUE const local("cut_atom_dumper_traverse_through_blackboxes", "off");
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, false);
  EXPECT_EQ(order_in(chip, dir.read("n.dump"), all), ATOMS{top});
  CUT_ATOM_DUMPER(chip.entry()).dump_atom_netlist(FIO_PATH(dir.file("b.dump")), b, false, false);
  // Started at b, the dump also leaves out in_b2 one level below. The switch limits the walk to
  // the netlist that was passed in, whichever level that is.
  EXPECT_EQ(order_in(chip, dir.read("b.dump"), all), ATOMS{in_b});
}

TEST(AtomDumper, SortingOrdersByPathToTheRootWithUnnamedAtomsAsUnnamed) {
  TEMP_DIR dir;
  CHIP chip;
  CDB_ATOM_NODE* zeta = chip.lcell("zeta");
  // Created without an instance name; it sorts under the text "<unnamed>", and '<' comes before
  // the letters in character order.
  CDB_ATOM_NODE* unnamed = chip.netlist()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* alpha = chip.lcell("alpha");
  CDB_ATOM_NODE* beta = chip.lcell("mid|beta", chip.box("mid"));
  CFG_TEST_VALUE const sort("cut_atom_dumper_sort_netlist_by_atom_hpath", "on");
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, false);
  // beta lives in the box netlist yet stands between two atoms of the top netlist, because its
  // path "mid|beta" lies between "alpha" and "zeta". The sort covers the atoms of the whole
  // hierarchy together and not each netlist by itself.
  EXPECT_EQ(order_in(chip, dir.read("n.dump"), {zeta, unnamed, alpha, beta}), (ATOMS{unnamed, alpha, beta, zeta}));

  EXPECT_TRUE(cut_order_atom_nodes_by_hpath(unnamed, alpha));  // "<unnamed>" < "alpha"
  EXPECT_FALSE(cut_order_atom_nodes_by_hpath(zeta, beta));
  // An atom must not come before itself: std::sort requires a strict order, and a comparison that
  // answered true here would give it undefined behaviour.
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
  // From here on the constraint set is not empty, so the absent side file below is due to the
  // false argument alone. Both a request and at least one constraint are needed.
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
  // The directory takes the dump's own name, while the side file's name, the same path with
  // ".constraints" added, stays free.
  std::filesystem::create_directory(path);
  std::string const lines = debug_lines_of(
      [&] { CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(path), true, true); });
  EXPECT_EQ(lines, "Debug (CUT): Dumping atom netlist to " + path + "\nDebug (CUT): Atom dumper could not write to \"" +
                       path + "\".  Read-only?\n");
  EXPECT_TRUE(std::filesystem::is_directory(path));
  std::ostringstream expected;
  CDB_CONSTRAINTS_MGR::get(chip.netlist()).dump(expected);
  EXPECT_EQ(dir.read("taken.constraints"), expected.str());
  // Guards the comparison above, which would also hold if both texts were empty.
  EXPECT_NE(expected.str().find("kept"), std::string::npos);
}

// The dump and its side file replace files of an earlier dump whole and leave nothing
// beside them; a link (out of the directory) or a named pipe at their names is left as
// it is, never written through or waited on.
TEST(AtomDumper, TheDumpAndItsSideFileReplaceOldFilesAndLeaveWhatIsNoRegularFileAlone) {
  // The field written tells whether the two names must be regular files after the dump. The
  // lambdas return void because ASSERT_EQ leaves its function with a plain return.
  struct CASE {
    char const* what;
    void (*plant)(std::string const& path, std::string const& outside);
    bool written;
  } const cases[] = {
      {"old files", [](std::string const& p, std::string const&) { std::ofstream(p) << "an older dump\n"; }, true},
      {"links", [](std::string const& p, std::string const& o) { std::filesystem::create_symlink(o, p); }, false},
      {"pipes", [](std::string const& p, std::string const&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // The link's target lies in a directory of its own, so the listing of the dump directory
    // further down holds nothing but what was planted or written there.
    TEMP_DIR outside;
    outside.write("kept", "kept\n");
    TEMP_DIR dir;
    CHIP chip;
    add_constraint(chip.netlist(), chip.lcell("cell"));
    std::vector<std::string> const names = {"n.dump", "n.dump.constraints"};
    // Both names are occupied before the dump. Opening a named pipe for writing normally waits for
    // a reader, so a dumper that simply opened it would hang the test instead of failing it.
    for (std::string const& name : names) c.plant(dir.file(name), outside.file("kept"));
    CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, true);
    std::vector<std::string> left;
    for (auto const& entry : std::filesystem::directory_iterator(dir.path())) {
      left.push_back(entry.path().filename().string());
      // symlink_status looks at the entry itself. A status that follows links would see the
      // regular file "kept" behind a link and take the link for a written dump.
      EXPECT_EQ(std::filesystem::is_regular_file(std::filesystem::symlink_status(entry.path())), c.written)
          << left.back();
    }
    std::sort(left.begin(), left.end());
    // Equality with the two names also shows that no temporary file stays behind in the directory.
    EXPECT_EQ(left, names);
    EXPECT_EQ(outside.read("kept"), "kept\n");
    // The content checks make sense for written files alone; reading a planted pipe here could
    // block.
    if (!c.written) continue;
    EXPECT_NE(dir.read("n.dump").find("Individual Atoms"), std::string::npos);
    EXPECT_NE(dir.read("n.dump.constraints").find("kept"), std::string::npos);
  }
}

TEST(AtomDumper, DebugNamesComeFromTheHookElseFromTheIds) {
  CHIP chip;
  CDB_ATOM_NODE* atom = chip.lcell("top|cell");
  CDB_ATOM_OTERM* oterm = atom->create_output_term(DB_DATA_OUT, 2);
  // Precondition: the hook is global, and one left over from another test would change the names
  // expected below.
  ASSERT_FALSE(CUT_ATOM_DUMPER_OLD_IMPL::use_name_ids_for_debug_names());
  std::string const id = std::to_string(atom->get_id());
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*atom), "n_" + id);
  // The term's name is the atom's name followed by the term index, here the 2 given when the term
  // was created. The name in the next check is built from the instance name and the port symbol
  // instead.
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*oterm), "n_" + id + "_2");
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::get_eco_debug_name(*oterm),
            "top|cell_[" + std::string(oterm->get_port_symbol().cname()) + "]_2");

  std::function<std::string(unsigned int)> const hook = [](unsigned int name_id) {
    return numbered("hooked_", name_id);
  };
  cut_dump_atom_set_debug_name_fn(&hook);
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*atom),
            numbered("hooked_", atom->get_instance_name()->get_id()));
  // A term without an instance name still goes through the hook, with name id 0; it does not fall
  // back to the name made from ids.
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*oterm), "hooked_0");  // the term has no name
  std::function<std::string(unsigned int)> const empty;
  cut_dump_atom_set_debug_name_fn(&empty);
  // A pointer to an empty function counts as a hook that is set, so it gets called, and
  // std::function throws on the call. A null pointer is what removes the hook.
  EXPECT_THROW(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*atom), std::bad_function_call);
  // This also has to happen before the test ends: the hook is a local object, and the global
  // setting would otherwise outlast it.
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
  // This dumper was made before the switch was set and keeps the value it read then. Code that
  // changes a switch needs a new dumper to see the effect.
  EXPECT_FALSE(defaults.options().hide_atom_id);
  CHIP chip;
  EXPECT_NE(CUT_ATOM_DUMPER_OLD_IMPL(chip.entry()).util(), nullptr);
}

TEST(AtomDumper, OutsideACompilationTheFreeFunctionDumpsWithoutAChip) {
  TEMP_DIR dir;
  CHIP chip;
  CDB_ATOM_NODE* atom = chip.lcell("cell");
  cut_dump_atom_netlist(FIO_PATH(dir.file("n.dump")), chip.netlist(), true, false);
  // Device options were asked for and a CHIP object exists in the test, yet the file has none: the
  // free function takes its chip from a compilation, and there is none here.
  EXPECT_EQ(dir.read("n.dump"), header() + banner + block_of(nullptr, atom));
}

TEST(AtomDumper, InACompilationTheFreeFunctionDumpsWithItsChip) {
  TEMP_DIR dir;
  TEST_COMPILATION compilation;
  cut_dump_atom_netlist(FIO_PATH(dir.file("n.dump")), nullptr, true, false);
  // No netlist is passed, so the banner is missing. The device options are the proof that the
  // compilation's chip was found.
  EXPECT_EQ(dir.read("n.dump"), header() + device_options(*compilation.chip()));
}

class AtomDumperTestMode : public testing::Test {
 protected:
  // The order of these members matters. They are built from top to bottom, so the directory exists
  // before m_here uses its path, and they are destroyed in reverse, so m_here goes before the
  // directory does.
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
  // The pointer is a static member shared by every dumper, so a value left in it after a dump
  // would be seen by the next one.
  EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::test_file_i, nullptr);  // closed after the dump
  EXPECT_NE(m_dir.read("n.dump").find("Individual Atoms"), std::string::npos);
}

// A term list that is refused gives one warning naming it, and the dump goes on without
// term lists: none is left in the directory, the link's target is not written.
TEST_F(AtomDumperTestMode, ARefusedTermListIsAWarningAndTheDumpGoesOnWithoutThem) {
  m_dir.write("target", "kept\n");
  // Each case blocks a different one of the three names. The two lists that could be written must
  // be gone as well, whichever one is refused.
  struct CASE {
    char const* name;
    void (*make)(std::string const& path, std::string const& target);
    char const* reason;
  } const cases[] = {
      {"test_file_i.txt", [](std::string const& p, std::string const& t) { std::filesystem::create_symlink(t, p); },
       "it is a symbolic link"},
      {"test_file_o.txt", [](std::string const& p, std::string const&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "it is a named pipe"},
      {"test_file_pins.txt", [](std::string const& p, std::string const&) { std::filesystem::create_directory(p); },
       "it is a directory"},
  };
  m_chip.lcell("cell");
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(m_dir.file(c.name), m_dir.file("target"));
    std::string const out = stdout_of([&] {
      CUT_ATOM_DUMPER(m_chip.entry()).dump_current_atom_netlist(FIO_PATH(m_dir.file("n.dump")), false, false);
    });
    // The count covers the whole output, so a second warning about the other two lists would fail
    // here.
    EXPECT_EQ(occurrences(out, "Warning"), 1) << out;
    EXPECT_EQ(occurrences(out, std::string("Cannot write the debug file \"") + c.name + "\": " + c.reason), 1) << out;
    EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::test_file_i, nullptr);
    EXPECT_EQ(CUT_ATOM_DUMPER_OLD_IMPL::test_file_pins, nullptr);
    EXPECT_NE(m_dir.read("n.dump").find("Individual Atoms"), std::string::npos);
    for (char const* name : {"test_file_i.txt", "test_file_o.txt", "test_file_pins.txt"}) {
      // The blocked name still holds what the case planted and is left out. The conversion to
      // std::string is needed because comparing two char pointers would compare addresses.
      if (name != std::string(c.name)) {
        EXPECT_FALSE(std::filesystem::exists(m_dir.file(name))) << name;
      }
    }
    // Frees the name for the next case, which expects to find its two other names absent.
    // remove_all deletes a link itself and does not follow it, so the target survives for the last
    // check.
    std::filesystem::remove_all(m_dir.file(c.name));
  }
  EXPECT_EQ(m_dir.read("target"), "kept\n");
}

// A family whose atoms keep their parameters in the store: the store's own file,
// unless the user switch asks for the text dump.
class StoreFamilyDumper : public testing::Test {
 protected:
  StoreFamilyDumper() {
    // The family on the chip entry is what selects the store's file format; the tests that leave
    // it alone get the text dump.
    m_chip.entry()->set_user_family_enum(DEV_FAMILY_WYVREL);
    m_atom = m_chip.lcell("cell");
  }
  // Calls the store's writer directly for the same chip and netlist, so the expected content
  // follows the store's format without being spelled out here. It goes to a separate file and
  // leaves n.dump untouched.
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
  // The count belongs to the process and may already include dumps by other tests, so the test
  // remembers it and expects an increase of two for its two dumps.
  unsigned const scopes = GEN_PROFILE_BINS::get_bin("CUT", "CUT_ATOM_DUMPER_IMPL::dump_atom_netlist").count;
  dump(true);
  EXPECT_EQ(m_dir.read("n.dump"), store_file());
  dump(false);
  EXPECT_EQ(m_dir.read("n.dump"), store_file());
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "CUT_ATOM_DUMPER_IMPL::dump_atom_netlist").count, scopes + 2);
  EXPECT_EQ(GEN_PROFILE_BINS::get_open_count(), 0u);
  // dump() asks for the side file each time, but this netlist has no constraints.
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
  // With the switch on, the file has the full text layout again, and the device options that made
  // no difference to the store's file now count.
  EXPECT_EQ(m_dir.read("n.dump"), header() + device_options(*m_chip.entry()) + banner + block_of(m_chip.entry(), m_atom));
}

TEST_F(StoreFamilyDumper, WithoutANameManagerTheStoreDumpIsAnInternalError) {
  hdb_set_current_namespace(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(dump(false)), "name_mgr != 0");
  // The internal error leaves the dump early, and the profile scope has to be closed on that way
  // out too; an open one would distort later measurements.
  EXPECT_EQ(GEN_PROFILE_BINS::get_open_count(), 0u);
}

// The store's file has no form for one atom: the text block, as a text dumper writes it.
TEST_F(StoreFamilyDumper, OneAtomGetsTheTextBlock) {
  CUT_ATOM_DUMPER store_dumper(m_chip.entry());
  std::ostringstream block;
  store_dumper.dump_atom(block, m_atom);
  // A null atom adds nothing and is no error, which is why the stream must still equal the block
  // of the one real atom.
  store_dumper.dump_atom(block, nullptr);
  EXPECT_EQ(block.str(), block_of(m_chip.entry(), m_atom));
  std::ostringstream text_block;
  CUT_ATOM_DUMPER_OLD_IMPL(m_chip.entry()).dump_atom(text_block, m_atom);
  EXPECT_EQ(block.str(), text_block.str());
}

// The atom block.

std::vector<std::string> lines_of(std::string const& text) {
  // getline drops the line ends, so a text that ends in "\n\n\n" gives its last line and two empty
  // strings, the "", "" seen in many expectations. Whether the very last line end is there cannot
  // be seen from the result.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the block from the "\tINPUTS" line on, up to (not with) the line that
// starts with `until` ("" for the end).
std::vector<std::string> section_of(std::string const& block, std::string const& from, std::string const& until) {
  std::vector<std::string> const all = lines_of(block);
  // The start must match a whole line, while the end is matched by its beginning. If the start is
  // missing the result is empty; if the end is missing the section runs to the end of the block.
  auto first = std::find(all.begin(), all.end(), from);
  auto last = until.empty() ? all.end() : std::find_if(first, all.end(), [&](std::string const& line) {
    return line.rfind(until, 0) == 0;
  });
  return {first, last};
}

// Builds the head of a named atom that has not been placed, hence the GID of -1 and the empty
// location. The caller gives the name line because its uniqueness text depends on the output
// terms. The atom must have an instance name, which is used without a check.
std::string header_lines(CDB_ATOM_NODE const& atom, std::string const& name_line, std::string const& type) {
  std::string path;
  atom.get_instance_name()->get_hpath_to_root(&path);
  return "- ATOM ------------------------\n" + name_line + "\n\tPath to Root: " + path + "\n\tAtom Id: " +
         std::to_string(atom.get_id()) + "\n\tAtom Type: " + type + "\n\tATOM GID: -1\n\tATOM LOCATION: \n\tATOM HDB_ID: " +
         std::to_string(atom.get_instance_name()->get_id()) + "\n\n";
}

std::string const skip_line = "\t\t(Skipping parameters for lcell or lcell comb with no fanout)";

// Creates a new input term on the load with each call, so callers that connect a load several
// times pass a different index each time.
CDB_ATOM_ITERM* connect(CDB_ATOM_OTERM* source, CDB_ATOM_NODE* load, unsigned short index = 0) {
  CDB_ATOM_ITERM* iterm = load->create_input_term(DB_DATA_IN, index);
  iterm->insert_fanin(source);
  return iterm;
}

TEST(AtomBlock, WithoutAChipTheBlockHasGenericNamesAndSkipsTheParameters) {
  CHIP chip;
  CDB_ATOM_NODE* cell = chip.lcell("top|cell");
  CDB_ATOM_OTERM* out = cell->create_output_term(DB_DATA_OUT);
  CDB_ATOM_NODE* ff = chip.atom(CDB_ATOM_WYVREL_FF_ENUM, "top|ff");
  // The register gives the cell a connected output, so the missing chip and not a missing fanout
  // is what makes the block skip the parameters.
  connect(out, ff);
  std::string const port = out->get_port_symbol().cname();
  // A logic cell carries its FK id, which the block shows before its terms.
  std::string const expected = header_lines(*cell, "\tATOM_NAME: top|cell -- UNIQUE", "wyvrel_lcell_comb") +
                               "\tFK ID = 0\n\n\tINPUTS (Driven By):\n\tOUTPUTS (Int. Connections):\n\t\t0: [" + port +
                               "]\tNO NAME\tLIT INDEX 0 FANOUTS 1 (LOCAL FANOUTS 1)\n\n\tPARAMETER LIST:\n" + skip_line +
                               "\n\n\n";
  EXPECT_EQ(lines_of(block_of(nullptr, cell)), lines_of(expected));
  // The comparison by lines above gives a readable report on failure; this one also covers the
  // final line end, which lines_of() cannot show.
  EXPECT_EQ(block_of(nullptr, cell), expected);
  EXPECT_EQ(section_of(block_of(nullptr, ff), "\tPARAMETER LIST:", ""),
            (std::vector<std::string>{"\tPARAMETER LIST:", skip_line, "", ""}));
}

TEST(AtomBlock, ALogicCellWithoutAConnectedOutputSkipsItsParametersUnlessTheSwitchIsOn) {
  CHIP chip;
  CDB_ATOM_NODE* cell = chip.lcell("cell");
  // The output term exists but drives nothing. As the block is made with a chip, the lack of a
  // load alone causes the skip here.
  cell->create_output_term(DB_DATA_OUT);
  EXPECT_EQ(section_of(block_of(chip.entry(), cell), "\tPARAMETER LIST:", ""),
            (std::vector<std::string>{"\tPARAMETER LIST:", skip_line, "", ""}));
  CFG_TEST_VALUE const show("cut_atom_dumper_show_params_of_atoms_without_fanout", "on");
  std::vector<std::string> const shown = section_of(block_of(chip.entry(), cell), "\tPARAMETER LIST:", "");
  ASSERT_GT(shown.size(), 2u);
  // The parameters themselves are not pinned; it is enough that an indented line stands where the
  // skip line was.
  EXPECT_NE(shown[1], skip_line);
  EXPECT_EQ(shown[1].rfind("\t\t", 0), 0u);
}

TEST(AtomBlock, TheHeaderNamesTheAtomAndItsUniqueness) {
  CHIP chip;
  CDB_ATOM_NODE* named = chip.lcell("named");
  // With no output term there is nothing to judge the name by. An output term that carries the
  // atom's own name makes it non-unique, as below, and a term without a name leaves it unique, as
  // in the first block test.
  EXPECT_EQ(lines_of(block_of(nullptr, named))[1], "\tATOM_NAME: named -- UNKNOWN UNIQUENESS");
  named->create_output_term(DB_DATA_OUT)->set_instance_name(named->get_instance_name());
  EXPECT_EQ(lines_of(block_of(nullptr, named))[1], "\tATOM_NAME: named -- NON-UNIQUE");

  CDB_ATOM_NODE* unnamed = chip.netlist()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  std::vector<std::string> const lines = lines_of(block_of(nullptr, unnamed));
  EXPECT_EQ(lines[1], "***** NO NAME *****");
  EXPECT_EQ(lines[2], "\tAtom Id: " + std::to_string(unnamed->get_id()));  // no path to the root
  // An atom without a name has no path line, so the lines after it move up by one and this one is
  // found at 6 instead of 7.
  EXPECT_EQ(lines[6], "\tATOM HDB_ID: 0");

  CFG_TEST_VALUE const hide("cut_atom_dumper_hide_atom_id", "on");
  CFG_TEST_VALUE const no_gid("asm_dump_netlist_with_gid", "off");
  // The two switches remove more than the id and the GID: the expected text goes straight from the
  // type to the FK ID, so the location and HDB_ID lines go along with the GID.
  EXPECT_EQ(block_of(nullptr, unnamed).rfind(
                "- ATOM ------------------------\n***** NO NAME *****\n\tAtom Type: wyvrel_lcell_comb\n\n\tFK ID = 0\n\n\tINPUTS",
                0),
            0u);
}

// The name records between the atom id and the type: `records` names get a record, each
// pointing at the next name, and the chain goes on to `names` names in all.
struct NAME_LOCATIONS_CASE {
  char const* title;
  int names;
  int records;
  std::vector<std::string> lines;
};

TEST(AtomBlock, TheNameLocationsFollowTheChainOfTheOutputTermsName) {
  std::vector<NAME_LOCATIONS_CASE> const cases = {
      {"no record", 1, 0, {}},
      {"a record and no next name", 1, 1, {"\tLocation 0 : f0.v:10"}},
      {"the next name without a record", 3, 1, {"\tLocation 0 : f0.v:10"}},
      {"three records", 3, 3, {"\tLocation 0 : f0.v:10", "\tLocation 1 : f1.v:11", "\tLocation 2 : f2.v:12"}},
      {"at most five",
       7,
       7,
       {"\tLocation 0 : f0.v:10", "\tLocation 1 : f1.v:11", "\tLocation 2 : f2.v:12", "\tLocation 3 : f3.v:13",
        "\tLocation 4 : f4.v:14"}},
  };
  // Answers the lines strictly between the id and the type, which is where name locations are
  // printed; an empty list means that the two lines follow each other directly.
  auto const between_id_and_type = [](std::string const& block) {
    std::vector<std::string> lines = lines_of(block);
    auto const starting = [](char const* prefix) {
      return [prefix](std::string const& line) { return line.rfind(prefix, 0) == 0; };
    };
    auto const id = std::find_if(lines.begin(), lines.end(), starting("\tAtom Id: "));
    auto const type = std::find_if(id, lines.end(), starting("\tAtom Type: "));
    return std::vector<std::string>(id + 1, type);
  };
  for (NAME_LOCATIONS_CASE const& test : cases) {
    SCOPED_TRACE(test.title);
    CHIP chip;
    CDB_ATOM_NODE* cell = chip.lcell("cell");
    // The atom's own name has a record too: the list starts at its output term's name.
    cell->get_instance_name()->set_location("cell.v:1");
    CDB_ATOM_OTERM* out = cell->create_output_term(DB_DATA_OUT);
    char const* const names[] = {"n0", "n1", "n2", "n3", "n4", "n5", "n6"};
    char const* const texts[] = {"f0.v:10", "f1.v:11", "f2.v:12", "f3.v:13", "f4.v:14", "f5.v:15", "f6.v:16"};
    std::vector<HDB_INSTANCE_NAME*> chain;
    for (int i = 0; i < test.names; ++i) chain.push_back(cell->get_instance_name()->create_child(names[i]));
    // Each record points at the next name, and the last name's record points at nothing. With 3
    // names and 1 record, n0 holds "f0.v:10" and points at n1, which has no record, so the list
    // stops after Location 0.
    for (int i = 0; i < test.records; ++i) chain[i]->set_location(texts[i], i + 1 < test.names ? chain[i + 1] : nullptr);
    out->set_instance_name(chain[0]);
    // The records are already in place, so the empty result shows that they are printed on request
    // only.
    EXPECT_EQ(between_id_and_type(block_of(nullptr, cell)), std::vector<std::string>{});
    CFG_TEST_VALUE const locations("abo_locations", "on");
    EXPECT_EQ(between_id_and_type(block_of(nullptr, cell)), test.lines);
  }
}

TEST(AtomBlock, WithoutAnOutputTermTheAtomHasNoNameLocations) {
  CHIP chip;
  CDB_ATOM_NODE* cell = chip.lcell("cell");
  // The atom's own name has a location, which is not used as a substitute when there is no output
  // term to start from.
  cell->get_instance_name()->set_location("cell.v:1");
  CFG_TEST_VALUE const locations("abo_locations", "on");
  EXPECT_EQ(block_of(nullptr, cell).find("\tLocation "), std::string::npos);
}

TEST(AtomBlock, APlacedAtomShowsItsLocations) {
  CHIP chip;
  CDB_ATOM_NODE* cell = chip.lcell("cell");
  cell->set_location(0, 3);
  cell->set_placement_coordinates(2, 4.5);
  cell->set_device_element(CDB_DEVICE_ELEMENT{7});
  CFG_TEST_VALUE const element("asm_dump_netlist_with_element", "on");
  std::vector<std::string> const lines = lines_of(block_of(nullptr, cell));
  ASSERT_GT(lines.size(), 14u);
  EXPECT_EQ(lines[5], "\tATOM GID: 3");
  // Only the label is checked, as this test sets no current device; the next test has one and pins
  // the full site name.
  EXPECT_EQ(lines[6].rfind("\tATOM LOCATION: ", 0), 0u);
  EXPECT_EQ(lines[7], "\tATOM HDB_ID: " + std::to_string(cell->get_instance_name()->get_id()));
  EXPECT_EQ(lines[8], "\tAPL LOCATION: x: 2 y: 4.5");  // its own line end, then the element's
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], "\tATOM DEV ELEMENT: 7");
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(lines[12], "\tFK ID = 0");
  EXPECT_EQ(lines[14], "\tINPUTS (Driven By):");
}

// A placed atom whose design gives no implementation is dumped at its site's element, and
// its location is the name of its logic site (the location index alone would name a block).
TEST(AtomBlock, ThePlacedAtomsElementLineAndLocationAgreeWithItsSite) {
  CURRENT_DEVICE const device("DUS-D4-F484-C6");
  CHIP chip;
  CDB_ATOM_NODE* cell = chip.lcell("cell");
  cell->set_location(DEV_ELEMENT_LCELL, 3);
  CFG_TEST_VALUE const element("asm_dump_netlist_with_element", "on");
  std::string const block = block_of(nullptr, cell);
  EXPECT_NE(block.find("\tATOM DEV ELEMENT: " + std::to_string(DEV_ELEMENT_LCELL) + "\n"), std::string::npos) << block;
  EXPECT_NE(block.find("\tATOM LOCATION: LCELL_X1_Y0_N3\n"), std::string::npos) << block;
}

TEST(AtomBlock, ARegisterShowsItsImplementationAndPowerUp) {
  CHIP chip;
  CDB_ATOM_NODE* ff = chip.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "ff");
  ff->set_physical_implementation(DEV_PHYS_IMPL_LAB_FF);
  ff->set_powers_up(true);
  std::string const block = block_of(nullptr, ff);
  EXPECT_NE(block.find("\tAtom Type: duskavel_ff (LAB_FF)\n"), std::string::npos) << block;
  // The implementation is shown in two places that need not agree: LAB_FF stands in the type line
  // while this line says UNKNOWN, whereas IO_OE_FF below appears in both.
  EXPECT_NE(block.find("\n\n\tPHYS IMPL = UNKNOWN\n\n\tpower up = high\n\tpower up dont_care = false\n\n\tINPUTS"),
            std::string::npos)
      << block;
  ff->set_physical_implementation(DEV_PHYS_IMPL_IO_OE_FF);
  // Adds a second mark to the type line; it comes before the implementation.
  ff->set_wysiwyg(true);
  EXPECT_NE(block_of(nullptr, ff).find("\tAtom Type: duskavel_ff (WYSIWYG) (IO_OE_FF)\n"), std::string::npos);
  EXPECT_NE(block_of(nullptr, ff).find("\tPHYS IMPL = IO_OE_FF\n\n"), std::string::npos);
}

TEST(AtomBlock, ParameterValuesPrintByType) {
  using PARAM = CUT_ATOM_PARAMETER;
  // The LUT mask is told from other integers by its name and printed in hexadecimal with at least
  // four digits: 5 gives 0005, and 0x12345 keeps its five digits. The plain integer 12 stays
  // decimal, and the enumeration prints its text, not its 3.
  std::vector<PARAM> const list{
      PARAM(WYS_DV_LCELL_LUT_MASK, 5, PARAM::INTEGER),
      PARAM(WYS_DV_LCELL_LUT_MASK, 0x12345, PARAM::INTEGER),
      PARAM("count", 12, PARAM::INTEGER),
      PARAM("on", 1, PARAM::BOOLEAN),
      PARAM("mode", 3, "single_port"),
      PARAM("bits", "0101", PARAM::BIT_VECTOR),
  };
  std::ostringstream out;
  CUT_ATOM_DUMPER_OLD_IMPL::write_parameter_list(out, list);
  EXPECT_EQ(lines_of(out.str()), (std::vector<std::string>{
                                     "\t\tlut_mask                       = 0005",
                                     "\t\tlut_mask                       = 12345",
                                     "\t\tcount                          = 12",
                                     std::string("\t\ton                             = ") + WYS_DV_TRUE,
                                     "\t\tmode                           = single_port",
                                     "\t\tbits                           = 0101",
                                 }));
  std::ostringstream empty;
  CUT_ATOM_DUMPER_OLD_IMPL::write_parameter_list(empty, {});
  EXPECT_EQ(empty.str(), "\t\tEMPTY!!\n");
  // A default-made parameter has no type that could be printed, and the writer stops with an
  // internal error instead of leaving a gap in the list.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_DUMPER_OLD_IMPL::write_parameter_list(empty, {PARAM()})), "Bad Atom!");
}

TEST(AtomBlock, TheAssignmentsComeBeforeTheBlocksLastLineEnd) {
  CHIP chip;
  CDB_ATOM_NODE* cell = chip.lcell("cell");
  std::string const plain = block_of(nullptr, cell);
  ASSERT_EQ(plain.substr(plain.size() - 3), "\n\n\n");  // the parameter block's and the block's own
  CFG_TEST_VALUE const assignments("cut_dump_atom_assignments", "on");
  // One line end is cut from the plain block, the assignments go in, and their text brings its own
  // line end plus the block's last one. So the block ends in three line ends with or without
  // assignments.
  EXPECT_EQ(block_of(nullptr, cell), plain.substr(0, plain.size() - 1) + "\tASSIGNMENTS:\n\t\tEMPTY!!\n\n\n");
  chip.settings().add_assignment(ACF_VARIABLE_KEEP_FEED_THROUGH_NODE, "on", "cell", "src");
  // This assignment is aimed at another atom and must not turn up in the block of "cell".
  chip.settings().add_assignment(ACF_VARIABLE_MAX_FANOUT_LIMIT, "25", "other");
  std::string const name = acf_variable_type_to_string(ACF_VARIABLE_KEEP_FEED_THROUGH_NODE);
  EXPECT_EQ(section_of(block_of(nullptr, cell), "\tASSIGNMENTS:", ""),
            (std::vector<std::string>{"\tASSIGNMENTS:", "\t\t" + name + ": on (from src , to cell)", "", ""}));
}

TEST(AtomBlock, AssignmentsNeedTheDesignsNameManager) {
  CHIP chip;
  CDB_ATOM_NODE* cell = chip.lcell("cell");
  CFG_TEST_VALUE const assignments("cut_dump_atom_assignments", "on");
  // The namespace is removed after the cell got its name, so the error comes from the dumper's
  // search for assignments and not from building the netlist.
  hdb_set_current_namespace(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(block_of(nullptr, cell)), "Can't find HDB name manager");
}

// The input listing.

class AtomTerms : public testing::Test {
 protected:
  std::vector<std::string> inputs(CDB_CHIP_DB_ENTRY* entry = nullptr) {
    return section_of(block_of(entry, m_load), "\tINPUTS (Driven By):", "\tOUTPUTS");
  }
  std::string input_line(unsigned index, CDB_ATOM_ITERM const* iterm, std::string const& rest) {
    return "\t\t" + std::to_string(index) + ": [" + iterm->get_port_symbol().cname() + "]\t" + rest;
  }

  CHIP m_chip;
  // The members below are initialised in this order: the chip has to exist before its atoms, and
  // the driver before its output term. The load starts without terms, so each test decides what
  // its input list holds.
  CDB_ATOM_NODE* m_load = m_chip.lcell("load");
  CDB_ATOM_NODE* m_driver = m_chip.lcell("driver");
  CDB_ATOM_OTERM* m_out = m_driver->create_output_term(DB_DATA_OUT);
};

TEST_F(AtomTerms, ConstantsNamedDriversAndDisconnectedInputs) {
  CDB_ATOM_ITERM* vcc = m_load->create_input_term(DB_DATA_IN, 0);
  vcc->set_vcc();
  CDB_ATOM_ITERM* gnd = m_load->create_input_term(DB_DATA_IN, 1);
  gnd->set_gnd();
  m_out->set_instance_name(m_chip.name("driver|q"));
  CDB_ATOM_ITERM* inverted = connect(m_out, m_load, 2);
  inverted->set_invert(true);
  CDB_ATOM_ITERM* open = m_load->create_input_term(DB_DATA_IN, 3);
  CDB_ATOM_ITERM* virtual_open = m_load->create_input_term(DB_DATA_IN, 4);
  virtual_open->set_virtual(true);
  // The mark tells whether the atom implements the port. It is asked of the atom, so the test
  // holds for either answer. Disconnected inputs carry no mark, as the expected lines show.
  std::string const mark = m_load->implements(DB_DATA_IN) ? "  " : "~ ";
  auto const fields = [](unsigned index) {
    return "\tLIT INDEX " + std::to_string(index) + "\tGLOBAL:none\tDELAY_CHAIN:UNCONNECTED";
  };
  EXPECT_EQ(inputs(), (std::vector<std::string>{
                          "\tINPUTS (Driven By):",
                          input_line(0, vcc, mark + "VCC" + fields(0)),
                          input_line(1, gnd, mark + "GND" + fields(1)),
                          input_line(2, inverted, mark + "!(driver|q)" + fields(2)),
                          input_line(3, open, "DISCONNECTED"),
                          input_line(4, virtual_open, "DISCONNECTED\t(VIRTUAL)"),
                      }));
}

TEST_F(AtomTerms, DelayChainsAndPinSources) {
  CDB_ATOM_ITERM* user = connect(m_out, m_load, 0);
  // A delay chain set by the user and one set as physical print in the same place and differ by
  // the word USER or PHYS in front of the setting.
  user->set_user_delay_chain(CDB_PIN_DELAY_CHAIN_LAST, 2);
  CDB_ATOM_ITERM* phys = connect(m_out, m_load, 1);
  phys->set_delay_chain(CDB_PIN_DELAY_CHAIN_LAST, 4);
  CDB_ATOM_ITERM* from_pin = connect(m_out, m_load, 2);
  from_pin->set_usage_as(DB_IPORT_MCELL_SOURCE);
  std::vector<std::string> const lines = inputs();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[1].find("\tDELAY_CHAIN:CONNECTED,USER,2"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("\tDELAY_CHAIN:CONNECTED,PHYS,4"), std::string::npos) << lines[2];
  // The id shown for this usage is that of the atom that drives the input, not that of the load.
  std::string const id = std::to_string(m_driver->get_id());
  EXPECT_NE(lines[3].find("UNCONNECTED (Comb. Mcell) (ID: " + id + ")"), std::string::npos) << lines[3];
}

TEST_F(AtomTerms, DebugNamesShowTheLocalSourceWhereItDiffers) {
  CDB_ATOM_BLACKBOX* box = m_chip.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box")->as_blackbox();
  CDB_ATOM_BOUNDARY_PORT* port = box->create_output_port(DB_DATA_OUT);
  CDB_ATOM_NODE* inner = m_chip.lcell("box|inner", box->get_child_netlist());
  CDB_ATOM_OTERM* inner_out = inner->create_output_term(DB_DATA_OUT);
  // The load is fed through the box's boundary: inner_out drives the port's inside term, and the
  // port's box term drives the load. The source seen from the load's own netlist is box_out, while
  // the real one is inner_out.
  port->get_inside_iterm()->insert_fanin(inner_out);
  CDB_ATOM_OTERM* box_out = port->get_box_oterm();
  connect(box_out, m_load, 0);
  connect(m_out, m_load, 1);
  CFG_TEST_VALUE const debug("cut_atom_dumper_use_debug_name", "on");
  std::string const flat = CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*inner_out);
  std::string const local = CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*box_out);
  std::vector<std::string> const lines = inputs();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find(flat + "[ LOCAL = " + local + "]\tLIT"), std::string::npos) << lines[1];
  // m_out drives the load directly, so the real and the local source are the same term and the
  // LOCAL part is left out.
  EXPECT_NE(lines[2].find(CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(*m_out) + "\tLIT"), std::string::npos) << lines[2];
}

TEST_F(AtomTerms, OutputLinesShowFanoutsOrNotWithTheLocalOnlySwitch) {
  connect(m_out, m_load, 0);
  m_out->set_instance_name(m_chip.name("driver|q"));
  std::string const line = "\t\t0: [" + std::string(m_out->get_port_symbol().cname()) + "]\tdriver|q\tLIT INDEX 0";
  // Renders the block anew on each call, so the second use below sees the switch that was set in
  // between.
  auto const outputs = [&] {
    return section_of(block_of(nullptr, m_driver), "\tOUTPUTS (Int. Connections):", "");
  };
  EXPECT_EQ(outputs()[1], line + " FANOUTS 1 (LOCAL FANOUTS 1)");
  CFG_TEST_VALUE const local_only("khd_dump_atom_netlist_local_only", "on");
  // The switch suppresses the total fanout alone; the local count is still given.
  EXPECT_EQ(outputs()[1], line + " FANOUTS N/A (LOCAL FANOUTS 1)");
}

TEST_F(AtomTerms, TheTermListsGetLinesOnlyDuringANetlistDump) {
  TEMP_DIR dir;
  CURRENT_DIRECTORY here(dir.path());
  CFG_TEST_VALUE const test_mode("cut_atom_dumper_test_mode_dump", "on");
  connect(m_out, m_load, 0);
  std::ostringstream single;
  // The test mode switch is on, but the term lists belong to a netlist dump; a single atom must
  // not create files in the working directory.
  CUT_ATOM_DUMPER(nullptr).dump_atom(single, m_load);  // no lines, no files
  EXPECT_FALSE(std::filesystem::exists(dir.file("test_file_i.txt")));
  CUT_ATOM_DUMPER(nullptr).dump_atom_netlist(FIO_PATH(dir.file("n.dump")), m_chip.netlist(), false, false);
  std::string const port = m_load->get_input_term_by_type(DB_DATA_IN)->get_port_symbol().cname();
  // Each list has one line because load has one input and no output, and driver one output and no
  // input. NO NAME stands there because m_out was given no instance name.
  EXPECT_EQ(dir.read("test_file_i.txt"), "load  0  " + port + "  NO NAME\n");
  EXPECT_EQ(dir.read("test_file_o.txt"), "driver  0  NO NAME\n");
}

TEST(AtomBlock, APadListsItsDelaySettingsAndIoStandard) {
  CHIP chip;
  CDB_ATOM_NODE* pad = chip.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin");
  CGA_INTERFACE* cga = cga_current_interface();
  // The two values differ and belong to settings far apart in the list, at positions 2 and 14, so
  // the checks catch both a wrong order and a mixed-up value.
  ASSERT_TRUE(cga->set_uint_data(pad, CGA_UINT_PAD_DELAY_145, 3u));
  ASSERT_TRUE(cga->set_uint_data(pad, CGA_UINT_PAD_DELAY_12, 1u));
  std::vector<std::string> const lines = section_of(block_of(nullptr, pad), "\tDELAY CHAINS:", "\tIO STANDARD:");
  ASSERT_EQ(lines.size(), 21u);  // the head, the 19 settings in the list's order, a line end
  EXPECT_EQ(lines[1], "\t\tpad_delay_144:\t0");
  EXPECT_EQ(lines[2], "\t\tpad_delay_145:\t3");
  EXPECT_EQ(lines[14], "\t\tpad_delay_12:\t1");
  EXPECT_EQ(lines[17], "\t\tpad_delay_16:\t0");
  EXPECT_EQ(lines[19], "\t\tpad_delay_143:\t0");
  EXPECT_EQ(lines[20], "");
  std::string const block = block_of(nullptr, pad);
  EXPECT_NE(block.find("\n\tIO STANDARD:\t\t\t"), std::string::npos) << block;
  EXPECT_NE(block.find("\n\tPCI DIODE:       \t\tOFF\n"), std::string::npos) << block;
}

TEST(AtomBlock, AnOtherPinListsItsDelayChains) {
  CHIP chip;
  CDB_ATOM_NODE* pin = chip.atom(CDB_ATOM_FREYAMO_IO_ENUM, "pin");
  // Precondition: a pin that is no I/O pad gets the list of delay chains by name instead of the
  // pad's numbered settings.
  ASSERT_TRUE(pin->is_pin() && !pin->is_io_pad());
  // The first and the last chain are set, which fixes both ends of the list; the two between them
  // were not touched and read OFF.
  pin->set_delay_value(CDB_PIN_DELAY_CHAIN_FIRST, DB_DELAY_VALUE_MEDIUM);
  pin->set_delay_value(CDB_PIN_DELAY_CHAIN_LAST, DB_DELAY_VALUE_ON);
  pin->create_output_term(DB_OPORT_17);
  EXPECT_EQ(section_of(block_of(nullptr, pin), "\tDELAY CHAINS:", "\tIO STANDARD:"),
            (std::vector<std::string>{"\tDELAY CHAINS:", "\t\tTCO CHAIN:\tMEDIUM", "\t\tPAD TO INPUT REG:\tOFF",
                                      "\t\tCORE TO OUTPUT REG:\tOFF", "\t\tPAD TO CORE 1:\tON", ""}));
  EXPECT_EQ(cut_delay_value_to_string(DB_DELAY_VALUE_SMALL), std::string("SMALL"));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_delay_value_to_string(static_cast<DB_DELAY_VALUE_TYPE>(4))), "Illegal delay chain");
}

class TEST_ATTRIBUTE : public AMM_ATTRIBUTE {
 public:
  // Writes neither indentation nor a line end, since the dumper adds both. The id shows that the
  // attribute was handed the right atom.
  void write(std::ostream& out, CDB_ATOM_NODE const* atom) const override { out << "id=" << atom->get_id(); }
};

class TEST_MANAGER : public AMM_ATOM_MOD_MANAGER {
 public:
  bool are_partition_assignments_consistent(std::vector<CDB_ATOM_NODE*> const&, bool) const override { return true; }
  std::vector<AMM_ATTRIBUTE const*> const& get_attributes() const override { return m_attributes; }

  TEST_ATTRIBUTE m_attribute;
  // The same attribute is listed twice and must print twice. The list stores the address of the
  // member above, which for that reason is declared first.
  std::vector<AMM_ATTRIBUTE const*> m_attributes{&m_attribute, &m_attribute};
};

TEST(AtomBlock, TheManagersAttributesOneALine) {
  CHIP chip;
  CDB_ATOM_NODE* cell = chip.lcell("cell");
  TEST_MANAGER manager;
  CUT_UTIL::set_atom_mod_manager(&manager);
  std::string const id = std::to_string(cell->get_id());
  EXPECT_EQ(section_of(block_of(nullptr, cell), "\tATTRIBUTE LIST:", ""),
            (std::vector<std::string>{"\tATTRIBUTE LIST:", "\t\tid=" + id, "\t\tid=" + id, ""}));
  {
    CFG_TEST_VALUE const off("cut_dump_atom_attributes", "off");
    EXPECT_EQ(block_of(nullptr, cell).find("ATTRIBUTE"), std::string::npos);
  }
  // The manager is a local object behind a global pointer, so it must be taken out again before
  // the test ends. The check after it shows that a missing manager means no attribute section.
  CUT_UTIL::set_atom_mod_manager(nullptr);
  EXPECT_EQ(block_of(nullptr, cell).find("ATTRIBUTE"), std::string::npos);
}

TEST(AtomBlock, RamFlagTablesListEveryFlag) {
  CUT_RAM_MODE flags;
  flags.set(static_cast<CDB_RAM_FLAG_ENUM>(2));
  std::ostringstream out;
  print_cdb_ram_flag(out, flags);
  std::vector<std::string> const lines = lines_of(out.str());
  // One line for each flag, set or not, in the order of the enumeration, so the flag with value 2
  // is found in lines[2].
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(CDB_RAM_FLAG_COUNT));
  KTL_ENUM_TRANSLATOR<CDB_RAM_FLAG_ENUM> const& names = ktl_get_translator<CDB_RAM_FLAG_ENUM>();
  EXPECT_EQ(lines[2], std::string("\t\t") + names.get_debug_string(static_cast<CDB_RAM_FLAG_ENUM>(2)) + "\t1");
  EXPECT_EQ(lines[0], std::string("\t\t") + names.get_debug_string(static_cast<CDB_RAM_FLAG_ENUM>(0)) + "\t0");
}

TEST_F(AtomTerms, DependenciesOfALogicCellsOutputs) {
  m_load->create_input_term(DB_DATA_A)->insert_fanin(m_out);
  m_load->create_input_term(DB_DATA_B);  // not connected: not listed
  CDB_ATOM_OTERM* load_out = m_load->create_output_term(DB_COMB_OUT);
  // The mask repeats binary 1000, which is true where the two lowest index bits are both 1. The
  // function is A and B and ignores the other inputs.
  ASSERT_TRUE(m_load->set_lutmask(CDB_LUTMASK(6, 0x8888888888888888ull), false));  // data a and data b
  ASSERT_TRUE(m_load->does_oterm_depend_on_iport(load_out, DB_DATA_A, 0));
  ASSERT_TRUE(m_load->does_oterm_depend_on_iport(load_out, DB_DATA_B, 0));
  CFG_TEST_VALUE const dependency("scl_ab_debug_dump_dependency", "on");
  std::vector<std::string> const lines = section_of(block_of(nullptr, m_load), "\tOUTPUTS (Int. Connections):", "");
  ASSERT_GT(lines.size(), 3u);
  // The output depends on both ports, as the two assertions above confirm, but B has no source;
  // the line for A is therefore followed directly by the empty line.
  EXPECT_EQ(lines[2], "\t\t\tDepends on Iterm 0");
  EXPECT_EQ(lines[3], "");
}

// A generic atom (a PLL before its conversion) is named by its generic primitive and
// dumped like any other, not refused.
TEST(AtomBlock, AGenericAtomIsNamedByItsGenericPrimitive) {
  CHIP chip;
  CDB_ATOM_NODE* pll = chip.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "pll");
  ASSERT_TRUE(pll->is_generic());
  pll->create_input_term(DB_DATA_IN)->set_vcc();
  std::string const type = WYS_INFO::get_string_name(pll->get_wysiwyg_type(), 1);
  std::vector<std::string> const lines = lines_of(block_of(chip.entry(), pll));
  EXPECT_EQ(lines[4], "\tAtom Type: " + type);
  EXPECT_EQ(lines[9], "\tINPUTS (Driven By):");
  EXPECT_NE(lines[10].find("VCC"), std::string::npos) << lines[10];
}

}  // namespace
