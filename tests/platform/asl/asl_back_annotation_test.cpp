// Back-annotation of a fixture design: compiled, saved, loaded as a tool loads it,
// back-annotated into its settings and the settings saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <barrier>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "acf/acf_manager.h"
#include "asl/asl_back_annotation.h"
#include "cdb/cdb_atom_netlist.h"
#include "cmp/cmp_facade.h"
#include "dev/dev_part_manager.h"
#include "dev/dev_device.h"
#include "dloc/dloc_translator.h"
#include "khd/khd_back_end_design.h"
#include "khd/khd_design_file.h"
#include "khd/khd_root.h"
#include "run_program.h"

namespace {

// Builds a small placed netlist in memory, saves it, loads it back through the design database,
// runs back-annotation on the open settings and compares the resulting values or file text. The
// BACK_ANNOTATION constructor prepares the design and the settings files, and load() consumes that
// design, so a test wanting another one must replace m_state first. The settings manager and
// KHD_ROOT are shared by the whole process, which is why TearDown puts both back. Results stay in
// the manager's memory until save() writes them. The last test needs no design and checks location
// names directly.
constexpr char const* REVISION = "proj";
// The location of din differs from the pad it is placed on (PIN_C5 here, PIN_A2 as placed), so a
// test can tell a replaced value from one left alone. clk and dout have no line, which covers
// added locations.
constexpr char const* SETTINGS = "# settings of proj\nFAMILY = \"Duskavel\"\nDEVICE = AUTO\nLOCATION = \"PIN_C5\" -to \"din\"\n";

ACF_MANAGER& settings() { return *ACF_MANAGER::get_acf_manager(); }

// The name the part's die gives the fixture's logic-cell site 23.
constexpr char const* LCELL_23 = "LCELL_X1_Y0_N23";

// A placed design: pins clk (pad 0), din (1, its input on delay chain 3) and dout
// (22), a logic cell, a register, a RAM and an unplaced logic cell.
class BACK_ANNOTATION : public testing::Test {
 protected:
  BACK_ANNOTATION() : m_state(std::make_unique<KHD_PARTITION_STATE>(REVISION)) {
    m_state->set_snapshot(KHD_SNAPSHOT_FINAL);
    part("DUS-D4-F484-C6", DEV_FAMILY_DUSKAVEL);
    input_pin("clk", 0);
    // input_pin() returns the buffer, whose input term carries the delay chain. The setting 3
    // comes back as INPUT_DELAY_CHAIN "3" on "din~input" when the mask covers delay chains.
    input_pin("din", 1)->get_input_term_by_type(DB_IPORT_IBUF_DATAIN)->set_delay_chain(8, 3);
    output_pin("dout", 22);
    atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "u|sum", ASL_ELEMENT_LCELL, 23);
    atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "u|q", ASL_ELEMENT_REGISTER, 5);
    atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "mem|ram", ASL_ELEMENT_MEMORY, 1);
    // Index -1 leaves the atom unplaced, so no mask may write a LOCATION for it.
    atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "u|spare", 0, -1);
    HDB_ASGN_CONTAINER& compiled = m_state->get_namespace()->get_assignments();
    // Without a target this is the design-wide standard: clk has none of its own and is annotated
    // with "1.8 V", while dout gets the "3.3-V LVTTL" assigned to it by name.
    compiled.add_assignment(ACF_VARIABLE_DEFAULT_IO_STANDARD, "1.8 V");
    compiled.add_assignment(ACF_VARIABLE_IO_STANDARD, "3.3-V LVTTL", "dout");
    write("proj.kpf", "REVISION = \"proj\"\n");
    write("proj.ksf", SETTINGS);
  }
  // A failed assertion can leave the write lock held, so it is released before the project is
  // closed. The root is reset while m_facade, whose raw pointer it was given, still exists. Also
  // called by hand between the cases of a test that loads several designs.
  void TearDown() override {
    if (settings().is_write_locked()) settings().write_unlock(true);
    settings().close_project();
    KHD_ROOT::get()->reset();
  }

  // Sets the user and base family to the same value and looks the part number up from its name, so
  // name and family must belong together.
  void part(char const* name, DEV_FAMILY_ENUM family) {
    CDB_CHIP_DB_ENTRY& chip = *m_state->get_chip_entry();
    chip.set_device_name(name);
    chip.set_part_enum(DEV_PART_MANAGER::get_part_enum_by_string(name));
    chip.set_user_family_enum(family);
    chip.set_base_family_enum(family);
  }
  // Stores element and index as given, with no check against the part. Tests rely on this to place
  // atoms on sites that do not exist, such as pad 500.
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name, int element, int index) {
    CDB_ATOM_NODE* node = m_state->get_atom_netlist()->create_node(type);
    node->set_instance_name(m_state->get_name_table()->create_path(name));
    node->set_location(element, index);
    return node;
  }
  // An input pin is two atoms on one pad location: the pad, which carries the plain name, drives a
  // buffer named with "~input". LOCATION is expected on the pad's name and never on the buffer's.
  CDB_ATOM_NODE* input_pin(std::string const& name, int ball) {
    CDB_ATOM_NODE* pad = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, name, ASL_ELEMENT_IO, ball);
    CDB_ATOM_NODE* buffer = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, name + "~input", ASL_ELEMENT_IO, ball);
    pad->create_output_term(DB_OPORT_PAD_DATAOUT)->insert_fanout(buffer->create_input_term(DB_IPORT_IBUF_DATAIN));
    return buffer;
  }
  // The mirror of input_pin(): here the buffer drives the pad, and the pad again has the plain
  // name that settings refer to.
  void output_pin(std::string const& name, int ball) {
    CDB_ATOM_NODE* buffer = atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, name + "~output", ASL_ELEMENT_IO, ball);
    CDB_ATOM_NODE* pad = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, name, ASL_ELEMENT_IO, ball);
    buffer->create_output_term(DB_OPORT_BUF_DATAOUT)->insert_fanout(pad->create_input_term(DB_IPORT_PAD_DATAIN));
  }

  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the caller goes on.
  void write(std::string const& name, std::string const& text) { std::ofstream(m_dir.path() / name) << text; }
  std::filesystem::path settings_file() const { return m_dir.path() / "proj.ksf"; }

  // Saves the design, loads it into the design database and opens the settings.
  void load() {
    std::string error;
    // A fatal assertion returns from load() alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(khd_save_compiled_design(m_dir.path().string(), REVISION, *m_state, true, &error)) << error;
    // From here on the design can come only from the saved files. m_state is null afterwards, so
    // anything a test needs from it must be read before load().
    m_state.reset();
    m_facade = std::make_unique<CMP_FACADE>((m_dir.path() / "proj").string(), "");
    ASSERT_TRUE(KHD_ROOT::get()->set_facade(m_facade.get()));
    KHD_DESIGN* design = KHD_ROOT::get()->get_design();
    ASSERT_TRUE(design->get_database_utils()->load_design(KHD_SNAPSHOT_LATEST, KHD_LOAD_TYPE_FULL, {}))
        << design->get_last_error();
    ASSERT_TRUE(settings().open_project(directory(), "proj", REVISION, false, true, true, true, true, true))
        << settings().get_last_error();
  }
  std::string directory() const { return m_dir.path().string(); }

  int back_annotate(unsigned mask) { return asl_back_annotate(directory(), REVISION, "proj", "", mask); }
  // The lock is taken before saving and given back even if saving fails, because that check is an
  // EXPECT and does not return early.
  void save() {
    ASSERT_TRUE(settings().write_lock(false));
    EXPECT_TRUE(settings().save_project(true, false)) << settings().get_last_error();
    settings().write_unlock(true);
  }
  std::string value(ACF_VARIABLE_TYPE_ENUM variable, std::string const& target = {}) const {
    ACF_MGR_INPUT_PARAMETERS parameters;
    parameters.set_variable_type(variable);
    parameters.set_target(target);
    char const* text = settings().get_value(parameters);
    return text ? text : "<none>";
  }

  // Declared first and so destroyed last, after the state and the facade that work on its files.
  TEMP_DIR m_dir;
  std::unique_ptr<KHD_PARTITION_STATE> m_state;
  // KHD_ROOT receives this as a raw pointer, so it must live until the root is reset. Assigning a
  // new facade destroys the old one, hence the TearDown() before a second load().
  std::unique_ptr<CMP_FACADE> m_facade;
};

TEST_F(BACK_ANNOTATION, PinDeviceWritesThePinsDeviceAndFamilyAndASecondRunChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(load());
  ASSERT_EQ(asl_can_back_annotate(directory(), REVISION, "proj", ""), ASL_SUCCESS);

  ASSERT_EQ(back_annotate(ASL_MASK_PIN_DEVICE), ASL_SUCCESS);
  EXPECT_FALSE(settings().is_write_locked()) << "the library releases the lock it took";
  save();

  // Existing lines keep their place and only their values change: DEVICE goes from AUTO to the
  // part's name and din from PIN_C5 to PIN_A2. New locations are appended, and the comment line
  // survives.
  EXPECT_EQ(read_file_text(settings_file()),
            "# settings of proj\n"
            "FAMILY = \"Duskavel\"\n"
            "DEVICE = \"DUS-D4-F484-C6\"\n"
            "LOCATION = \"PIN_A2\" -to \"din\"\n"
            "LOCATION = \"PIN_A1\" -to \"clk\"\n"
            "LOCATION = \"PIN_B4\" -to \"dout\"\n");

  std::string const first = read_file_text(settings_file());
  ASSERT_EQ(back_annotate(ASL_MASK_PIN_DEVICE), ASL_SUCCESS);
  // Every value already matches the design, so the second run must not even mark the settings as
  // changed.
  EXPECT_FALSE(settings().is_modified());
  save();
  EXPECT_EQ(read_file_text(settings_file()), first);
}

TEST_F(BACK_ANNOTATION, EachMaskWritesWhatItCovers) {
  struct CASE {
    char const* name;
    unsigned mask;
    std::vector<std::pair<ACF_VARIABLE_TYPE_ENUM, char const*>> targets;
    std::vector<std::string> values;
  };
  auto const L = ACF_VARIABLE_LOCATION;
  // Entry i of a case's values is the expected text for entry i here, so each values list needs
  // the same nine entries in the same order.
  std::vector<std::pair<ACF_VARIABLE_TYPE_ENUM, char const*>> const targets = {
      {L, "clk"}, {L, "clk~input"}, {L, "u|sum"}, {L, "u|q"}, {L, "mem|ram"}, {L, "u|spare"},
      {ACF_VARIABLE_IO_STANDARD, "clk"}, {ACF_VARIABLE_IO_STANDARD, "dout"},
      {ACF_VARIABLE_INPUT_DELAY_CHAIN, "din~input"}};
  CASE const cases[] = {
      {"pin_device", ASL_MASK_PIN_DEVICE, targets,
       {"PIN_A1", "<none>", "<none>", "<none>", "<none>", "<none>", "<none>", "<none>", "<none>"}},
      {"lc", ASL_MASK_LC, targets,
       {"PIN_A1", "<none>", LCELL_23, "FF_X1_Y0_N5", "MEDIUM_EAB_X3_Y1_N0", "<none>", "<none>", "<none>", "<none>"}},
      {"routing with delay chains", ASL_MASK_ROUTING_WITH_DELAY_CHAINS, targets,
       {"PIN_A1", "<none>", LCELL_23, "FF_X1_Y0_N5", "MEDIUM_EAB_X3_Y1_N0", "<none>", "<none>", "<none>", "3"}},
      {"io", ASL_MASK_IO, targets,
       {"PIN_A1", "<none>", "<none>", "<none>", "<none>", "<none>", "1.8 V", "3.3-V LVTTL", "<none>"}},
  };
  ASSERT_NO_FATAL_FAILURE(load());
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing was saved, so closing and reopening drops what the previous mask wrote. Without it
    // the "io" case would still see the logic locations of the routing case.
    settings().close_project();
    ASSERT_TRUE(settings().open_project(directory(), "proj", REVISION, false, true, true, true, true, true));
    ASSERT_EQ(back_annotate(c.mask), ASL_SUCCESS);
    for (std::size_t i = 0; i < c.targets.size(); ++i)
      EXPECT_EQ(value(c.targets[i].first, c.targets[i].second), c.values[i]) << c.targets[i].second;
  }
}

TEST_F(BACK_ANNOTATION, AnotherLocationStaysWithoutTheReplaceBit) {
  ASSERT_NO_FATAL_FAILURE(load());
  // With the replace bit cleared, din keeps the PIN_C5 of the settings file, while clk, which had
  // no location, still receives one.
  ASSERT_EQ(back_annotate(ASL_MASK_PIN_DEVICE & ~ASL_REPLACE_LOCATIONS), ASL_SUCCESS);
  EXPECT_EQ(value(ACF_VARIABLE_LOCATION, "din"), "PIN_C5");
  EXPECT_EQ(value(ACF_VARIABLE_LOCATION, "clk"), "PIN_A1");
}

TEST_F(BACK_ANNOTATION, RefusedRunsAnswerWhyAndChangeNothing) {
  struct CASE {
    char const* name;
    char const* part;
    DEV_FAMILY_ENUM family;
    unsigned mask;
    int result;
  };
  CASE const cases[] = {
      {"unknown mask bit", "DUS-D4-F484-C6", DEV_FAMILY_DUSKAVEL, ASL_MASK_PIN_DEVICE | 0x10, ASL_DEMOTION_NOT_ACCEPTED},
      {"no pin locations", "DUS-D4-F484-C6", DEV_FAMILY_DUSKAVEL, ASL_DEVICE | ASL_LOGIC_LOCATIONS,
       ASL_DEMOTION_NOT_ACCEPTED},
      {"delay chains the family lacks", "KES-K3-F484-C7", DEV_FAMILY_KESTRAMO, ASL_MASK_ROUTING_WITH_DELAY_CHAINS,
       ASL_DEMOTION_NOT_ACCEPTED},
      {"node locations the family lacks", "KLX-L1-F256-C8", DEV_FAMILY_KESTRAMO_LX, ASL_MASK_LC,
       ASL_NODE_LOCATIONS_NOT_SUPPORTED},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the load of the previous case; on the first pass there is nothing loaded to undo.
    TearDown();
    // The previous load() left m_state null, so each case builds its design anew.
    m_state = std::make_unique<KHD_PARTITION_STATE>(REVISION);
    m_state->set_snapshot(KHD_SNAPSHOT_FINAL);
    part(c.part, c.family);
    input_pin("clk", 0);
    output_pin("dout", 150);  // beyond the 96 pads of the KLX-L1 die only
    // The atom types stay the same in all cases. What varies is the part and family in the chip
    // entry, and the mask.
    atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "u|sum", ASL_ELEMENT_LCELL, 23);
    ASSERT_NO_FATAL_FAILURE(load());
    EXPECT_EQ(back_annotate(c.mask), c.result);
    EXPECT_FALSE(settings().is_modified());
    EXPECT_FALSE(settings().is_write_locked());
  }
}

// An atom whose location names nothing on the part (a pad beyond the package, an element
// the die has no site of) gets no LOCATION and is named; every other atom's is written.
TEST_F(BACK_ANNOTATION, AtomsWhoseLocationsNameNoSiteAreLeftOutAndTheOthersWritten) {
  m_state = std::make_unique<KHD_PARTITION_STATE>(REVISION);
  m_state->set_snapshot(KHD_SNAPSHOT_FINAL);
  part("DUS-D4-F484-C6", DEV_FAMILY_DUSKAVEL);
  input_pin("clk", 0);
  output_pin("dout", 500);  // beyond the 160 pads of the die
  atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "u|sum", ASL_ELEMENT_LCELL, 23);
  atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "u|odd", 4, 0);
  ASSERT_NO_FATAL_FAILURE(load());
  std::vector<std::string> left_out;
  ASSERT_EQ(asl_back_annotate(directory(), REVISION, "proj", "", ASL_MASK_LC, &left_out), ASL_SUCCESS);
  // The output buffer "dout~output" sits on the same missing pad 500 but is not listed: the pin is
  // reported once, under its pad's name.
  EXPECT_EQ(left_out, (std::vector<std::string>{"dout", "u|odd"}));
  EXPECT_EQ(value(ACF_VARIABLE_LOCATION, "clk"), "PIN_A1");
  EXPECT_EQ(value(ACF_VARIABLE_LOCATION, "u|sum"), LCELL_23);
  EXPECT_EQ(value(ACF_VARIABLE_LOCATION, "dout"), "<none>");
  EXPECT_EQ(value(ACF_VARIABLE_LOCATION, "u|odd"), "<none>");
}

// The site a location text names, as the location parser reads a settings file: a pin's
// ball through the part's translator, any other site through the die.
bool site_of(DEV_DEVICE const& device, std::string const& text, int& element, int& index) {
  // The prefix picks the parser, since balls belong to the package and other sites to the die.
  if (text.starts_with("PIN_")) {
    DLOC_LOCATION location;
    if (dloc_get_translator(device.get_basic_info()->get_part_enum()).translate(text, &location) != DLOC_TRANSLATE_OK)
      return false;
    // Compares the first element and index of the translated location; at() throws if the
    // translator reported success with an empty list.
    element = location.m_elements.at(0);
    index = location.m_indexes.at(0);
    return true;
  }
  DEV_LOCATION location;
  DEV_ELEMENT_DESC const* desc = device.get_die_info()->parse_location_name(text, &location, 0);
  if (!desc) return false;
  element = desc->get_element_enum();
  index = device.get_die_info()->get_location_index(location, desc);
  // A negative index means the die has no such site. Both outputs have been assigned by then, so
  // they are meaningful only when the answer is true.
  return index >= 0;
}

// On a generated design every LOCATION written reads back to its atom's site, and every
// placed atom the run covers is either written or left out by name.
TEST_F(BACK_ANNOTATION, EveryLocationOfAGeneratedDesignReadsBackToItsAtomsSite) {
  KHD_BACK_END_DESIGN_OPTIONS options;
  options.base.atoms = 3000;
  options.base.revision = REVISION;
  m_state = khd_make_back_end_design(options).state;
  // Read now because load() discards m_state; the sites below are collected before it for the same
  // reason.
  auto const part = DEV_PART_ENUM(m_state->get_chip_entry()->get_part_enum());
  // Expected site per atom path. A non-pin atom on a pin site, such as an I/O buffer, is skipped
  // because its pad stands for both.
  std::map<std::string, std::pair<int, int>> sites;
  for (CDB_ATOM_NODE const* node : m_state->get_atom_netlist()->nodes(CDB_TRAVERSE::FLATTEN))
    if (node->is_placed() && node->get_instance_name() && (node->is_pin() || asl_element_class(node->get_location_element()) != ASL_CLASS_PIN))
      sites[node->get_string_hpath()] = {node->get_location_element(), node->get_location_index()};
  ASSERT_NO_FATAL_FAILURE(load());
  std::vector<std::string> left_out;
  ASSERT_EQ(asl_back_annotate(directory(), REVISION, "proj", "", ASL_MASK_LC, &left_out), ASL_SUCCESS);
  DEV_DEVICE const device(part);
  std::size_t read_back = 0;
  for (auto const& [path, site] : sites) {
    std::string const text = value(ACF_VARIABLE_LOCATION, path);
    if (text == "<none>") {
      // A placed atom without a location is acceptable only if the run reported it by name.
      EXPECT_NE(std::find(left_out.begin(), left_out.end(), path), left_out.end()) << path;
      continue;
    }
    int element = -1, index = -1;
    EXPECT_TRUE(site_of(device, text, element, index)) << path << " " << text;
    EXPECT_EQ(std::pair(element, index), site) << path << " " << text;
    ++read_back;
  }
  // With 10 sites and 2 left out, exactly 8 must be read back. A name reported twice, or one
  // outside the collected sites, breaks the sum.
  EXPECT_EQ(read_back + left_out.size(), sites.size());
  // Keeps the test from passing on a run that leaves nearly everything out.
  EXPECT_GT(read_back, sites.size() / 2);
}

TEST_F(BACK_ANNOTATION, WithoutALoadedPlacedDesignOfTheRevisionNothingIsWritten) {
  // The fixture loads nothing by itself, so these first checks run with no design in the database.
  EXPECT_EQ(asl_can_back_annotate(directory(), REVISION, "proj", ""), ASL_NO_FITTED_DESIGN);
  EXPECT_EQ(back_annotate(ASL_MASK_PIN_DEVICE), ASL_NO_FITTED_DESIGN);
  EXPECT_FALSE(asl_supports_delay_chain_back_annotation(directory(), REVISION, "proj", ""));

  ASSERT_NO_FATAL_FAILURE(load());
  // The design is loaded now, but the revision asked for is another one; the next call gives the
  // right revision and an unknown design name.
  EXPECT_EQ(asl_back_annotate(directory(), "other", "proj", "", ASL_MASK_PIN_DEVICE), ASL_NO_FITTED_DESIGN);
  EXPECT_EQ(asl_back_annotate(directory(), REVISION, "proj", "no such design", ASL_MASK_PIN_DEVICE),
            ASL_NO_FITTED_DESIGN);
  EXPECT_FALSE(settings().is_modified());
}

TEST_F(BACK_ANNOTATION, AnUnplacedDesignCannotBeBackAnnotated) {
  m_state = std::make_unique<KHD_PARTITION_STATE>(REVISION);
  m_state->set_snapshot(KHD_SNAPSHOT_FINAL);
  part("DUS-D4-F484-C6", DEV_FAMILY_DUSKAVEL);
  // The design's one atom has index -1, so loading succeeds but there is no placement to write
  // back.
  atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "clk", 0, -1);
  ASSERT_NO_FATAL_FAILURE(load());
  EXPECT_EQ(asl_can_back_annotate(directory(), REVISION, "proj", ""), ASL_NO_FITTED_DESIGN);
}

TEST_F(BACK_ANNOTATION, ClosedSettingsAreOpenedAndReadOnlyOnesRefused) {
  ASSERT_NO_FATAL_FAILURE(load());
  settings().close_project();
  // The run opens the closed project itself and leaves it open, with the new values in memory.
  ASSERT_EQ(back_annotate(ASL_MASK_PIN_DEVICE), ASL_SUCCESS);
  EXPECT_TRUE(settings().is_project_open());
  EXPECT_EQ(value(ACF_VARIABLE_LOCATION, "clk"), "PIN_A1");

  settings().close_project();
  ::chmod(settings_file().c_str(), 0444);
  // Reopened after the file's mode changed, so that the manager meets it as read-only. The close
  // before it dropped the unsaved values of the first half, which is why the file must still equal
  // SETTINGS.
  ASSERT_TRUE(settings().open_project(directory(), "proj", REVISION, false, true, true, true, true, true));
  EXPECT_EQ(asl_can_back_annotate(directory(), REVISION, "proj", ""), ASL_SETTINGS_UNAVAILABLE);
  EXPECT_EQ(back_annotate(ASL_MASK_PIN_DEVICE), ASL_SETTINGS_UNAVAILABLE);
  EXPECT_FALSE(settings().is_modified());
  EXPECT_EQ(read_file_text(settings_file()), SETTINGS);
}

TEST_F(BACK_ANNOTATION, TheCallersWriteLockStaysHeldAndAnotherThreadsLockIsWaitedForNever) {
  ASSERT_NO_FATAL_FAILURE(load());
  ASSERT_TRUE(settings().write_lock(false));
  // This thread already holds the lock, so the run must work under it and not release it on the
  // way out.
  ASSERT_EQ(back_annotate(ASL_MASK_PIN_DEVICE), ASL_SUCCESS);
  EXPECT_TRUE(settings().is_write_locked());
  settings().write_unlock(true);

  // Drops the changes of the first half, so the final is_modified() check speaks for the refused
  // run alone.
  settings().close_project();
  ASSERT_TRUE(settings().open_project(directory(), "proj", REVISION, false, true, true, true, true, true));
  // Used for two meetings: at the first the holder has the lock, at the second the main thread has
  // its answer and the holder may unlock.
  std::barrier sync(2);
  std::thread holder([&] {
    settings().write_lock(true);
    sync.arrive_and_wait();
    sync.arrive_and_wait();
    settings().write_unlock(true);
  });
  sync.arrive_and_wait();
  // The holder keeps the lock until the second meeting, which comes after this call. A run that
  // waited for the lock would hang the test.
  EXPECT_EQ(back_annotate(ASL_MASK_PIN_DEVICE), ASL_WRITE_LOCK_UNAVAILABLE);
  sync.arrive_and_wait();
  holder.join();
  EXPECT_FALSE(settings().is_modified());
}

TEST_F(BACK_ANNOTATION, DelayChainSupportFollowsTheFamily) {
  ASSERT_NO_FATAL_FAILURE(load());
  EXPECT_TRUE(asl_supports_delay_chain_back_annotation(directory(), REVISION, "proj", ""));
  // The family queries need no loaded design, so they can cover families other than the fixture's.
  EXPECT_TRUE(asl_family_supports_delay_chains(DEV_FAMILY_WYVREL));
  EXPECT_FALSE(asl_family_supports_delay_chains(DEV_FAMILY_KESTRAMO));
  EXPECT_FALSE(asl_family_supports_node_locations(DEV_FAMILY_KESTRAMO_LX));
  EXPECT_FALSE(asl_family_supports_node_locations(DEV_FAMILY_GENERIC));
}

TEST(ASL_LOCATION, LocationsAreNamedByElement) {
  struct CASE {
    int element;
    int index;
    char const* part;
    char const* text;
  };
  // Seven pads use up eight balls, so pad p takes ball p + p/7, counted from 0. For pad 21 that is
  // 24; with 22 columns on the F484 package it is row 1, column 2, or PIN_B3. Pad 159 gives 181,
  // row 8, column 5: PIN_J6, as the row letters skip I. On the 16-column F256, pad 95 gives 108,
  // hence PIN_G13.
  CASE const cases[] = {
      // Pins name the balls bonded to their pads; every eighth ball is a power ball. Other
      // sites are named as the die names them; an element the die has no site of, not at all.
      {ASL_ELEMENT_IO, 0, "DUS-D4-F484-C6", "PIN_A1"},      {ASL_ELEMENT_IO, 6, "DUS-D4-F484-C6", "PIN_A7"},
      {ASL_ELEMENT_IO, 7, "DUS-D4-F484-C6", "PIN_A9"},      {ASL_ELEMENT_IO, 21, "DUS-D4-F484-C6", "PIN_B3"},
      {ASL_ELEMENT_IO, 159, "DUS-D4-F484-C6", "PIN_J6"},    {ASL_ELEMENT_IO, 160, "DUS-D4-F484-C6", ""},
      {ASL_ELEMENT_IO, 95, "KLX-L1-F256-C8", "PIN_G13"},    {ASL_ELEMENT_IO, 96, "KLX-L1-F256-C8", ""},
      {ASL_ELEMENT_LCELL, 23, "DUS-D4-F484-C6", "LCELL_X1_Y0_N23"},   {ASL_ELEMENT_REGISTER, 9, "DUS-D4-F484-C6", "FF_X1_Y0_N9"},
      {ASL_ELEMENT_MEMORY, 5, "DUS-D4-F484-C6", "MEDIUM_EAB_X3_Y5_N0"},   {9, 7, "DUS-D4-F484-C6", ""},
      {ASL_ELEMENT_LCELL, -1, "DUS-D4-F484-C6", ""},
  };
  for (CASE const& c : cases)
    EXPECT_EQ(asl_location_text(c.element, c.index, DEV_PART_MANAGER::get_part_enum_by_string(c.part)), c.text)
        << c.element << " " << c.index << " " << c.part;
  EXPECT_EQ(asl_element_class(ASL_ELEMENT_IO), ASL_CLASS_PIN);
  EXPECT_EQ(asl_element_class(ASL_ELEMENT_REGISTER), ASL_CLASS_LOGIC);
  // An element number with no specific class falls back to the block class and is not an error.
  EXPECT_EQ(asl_element_class(77), ASL_CLASS_BLOCK);
}

}  // namespace
