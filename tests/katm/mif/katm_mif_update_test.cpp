// The memory-initialisation update on fixture projects: a compiled design saved to
// disk, loaded as the tool loads it, updated, and read back from disk.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdb_atom_netlist_sys.h"
#include "hdb/acf_variables.h"
#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "flow/flow_file_util.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "katm_cmd.h"
#include "katm_mif_update.h"
#include "khd/khd_design_file.h"
#include "khd/khd_root.h"
#include "msg/msg_system.h"
#include "run_program.h"
#include "netlist_builder.h"

namespace {
// Each test builds RAM atoms and source-file records in an in-memory design, saves that design,
// and then runs the update on it. The first fixture loads the saved design into the process-wide
// KHD_ROOT and calls the framework directly, while the derived one starts the built program on the
// saved project. Results are read back from the message log and from the design file on disk, so a
// change that was made only in memory does not pass as committed. The framework, the root and the
// error count outlive a single test, which is why set-up and tear-down clear them.
constexpr auto INIT_FILE = CGA_STRING_INIT_FILE_2;
constexpr auto CONTENTS = CGA_BITVEC_CONTENT;
constexpr auto DEPTH = CGA_UINT_PORT_A_LOGICAL_RAM_DEPTH;
constexpr auto WIDTH = CGA_UINT_PORT_A_LOGICAL_RAM_WIDTH;

// Values are read as hexadecimal with bit 0 of word 0 first in the saved contents: 81 gives
// 10000001 and 0F gives 11110000, so a RAM filled from this file reads back as 1000000111110000.
char const* const A_MIF = "WIDTH=8;\nDEPTH=2;\nCONTENT BEGIN\n0 : 81;\n1 : 0F;\nEND;\n";
// One range fills both words: A is binary 1010, which is 0101 from bit 0 up, so the RAM reads back
// as 01010101.
char const* const B_MIF = "WIDTH=4;\nDEPTH=2;\nCONTENT BEGIN\n[0..1] : A;\nEND;\n";

KATM_FRAMEWORK& fw() { return *KATM_FRAMEWORK::instance(); }
CGA_INTERFACE* store() { return cga_current_interface(); }

// One logged message with its sub-messages nested to any depth.
struct POSTED {
  int type;
  unsigned id;
  std::string text;
  std::vector<POSTED> subs;
};

// Recurses through the "sub" array. The entry is const, so its keys must be present: a message
// without sub-messages still needs a "sub" key. A value of the wrong type throws and fails the
// test.
POSTED posted_of(nlohmann::json const& entry) {
  POSTED p{entry["type"].get<int>(), entry["id"].get<unsigned>(), entry["text"].get<std::string>(), {}};
  for (auto const& sub : entry["sub"]) p.subs.push_back(posted_of(sub));
  return p;
}

// A project "proj" whose compiled design holds RAMs; the test builds the design,
// saves it, and loads it as the tool's initialisation does.
class MIF_UPDATE : public testing::Test {
 protected:
  // The snapshot chosen here decides which file the design is saved to, and design_file() names
  // the same snapshot; change both together. ram() and source() add to this state, so they have to
  // be called before save_and_load() releases it.
  MIF_UPDATE() : m_state(std::make_unique<KHD_PARTITION_STATE>("proj")) {
    m_state->set_snapshot(KHD_SNAPSHOT_FINAL);
    m_state->get_chip_entry()->set_part_enum(1);
  }
  // The framework object is shared by the tests in this process, so files processed by an earlier
  // test must not be left in its list, nor errors in the count, where one leftover error would
  // make the update fail.
  void SetUp() override {
    msg_set_message_file((m_dir.path() / "run.kmsg").string());
    msg_reset_error_count();
    fw().m_processed_mif_files.clear();
  }
  // The framework's design pointer comes from the root, so it is dropped before the root is reset.
  // Both happen before the members are destroyed, because the root was given only a raw pointer to
  // m_facade.
  void TearDown() override {
    fw().m_design = nullptr;
    fw().m_processed_mif_files.clear();
    KHD_ROOT::get()->reset();
    msg_set_message_file("");
    msg_reset_error_count();
  }

  void write(std::string const& name, std::string const& text) { std::ofstream(m_dir.path() / name) << text; }
  std::string path(std::string const& name) const { return (m_dir.path() / name).string(); }

  // Stores the file name exactly as given, without a directory, while the messages of the
  // in-process run show the full path. Width times depth gives the number of content bits expected
  // later, for example 8 x 2 = 16.
  void ram(std::string const& name, std::string const& file, unsigned width, unsigned depth) {
    CDB_ATOM_NODE* atom = NETLIST_BUILDER(m_state->get_atom_netlist(), m_state->get_name_table()).atom(
        CDB_ATOM_KESTRAMO_RAM_ENUM, name);
    store()->set_string_data(atom, INIT_FILE, file);
    store()->set_uint_data(atom, WIDTH, width);
    store()->set_uint_data(atom, DEPTH, depth);
  }
  // Records the file in the design only; it does not create it on disk. A test can therefore
  // record a file that is missing, as the "gone.mif" one does.
  void source(HDB_SOURCE_FILE_TYPE type, std::string const& name) {
    m_state->get_namespace()->add_source_file(type, name, m_dir.path().string());
  }

  // Saves the design built so far and loads it into the design database.
  void save_and_load() {
    // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop there too.
    std::string error;
    ASSERT_TRUE(khd_save_compiled_design(m_dir.path().string(), "proj", *m_state, true, &error)) << error;
    // Dropping the built state means that what follows works on the design read from disk. From
    // here on ram() and source() would dereference a null pointer.
    m_state.reset();
    m_facade = std::make_unique<CMP_FACADE>(path("proj"), "");
    ASSERT_TRUE(KHD_ROOT::get()->set_facade(m_facade.get()));
    KHD_DESIGN* design = KHD_ROOT::get()->get_design();
    ASSERT_TRUE(design->get_database_utils()->load_design(KHD_SNAPSHOT_LATEST, KHD_LOAD_TYPE_FULL, {}))
        << design->get_last_error();
    // execute_update_mif_vantor() requires this pointer and raises an internal error when it is
    // null.
    fw().m_design = design;
  }

  std::filesystem::path design_file() const {
    return khd_design_file_path(m_dir.path().string(), "proj", KHD_SNAPSHOT_FINAL);
  }
  // The contents of each RAM of the design on disk, by name, as '0'/'1' from bit 0.
  std::map<std::string, std::string> saved_contents() const {
    std::string error;
    auto state = khd_read_design_file(design_file().string(), m_dir.path().string(), {}, &error);
    // ASSERT cannot be used in a function that returns a value, so a read failure is recorded here
    // and an empty map is returned, which the callers' comparisons then reject as well.
    EXPECT_TRUE(state) << error;
    std::map<std::string, std::string> contents;
    if (!state) return contents;
    for (CDB_ATOM_NODE* atom : state->get_atom_netlist()->nodes(CDB_TRAVERSE::FLATTEN)) {
      KTL_BOOL_VECTOR bits;
      store()->get_bitvec_data(atom, CONTENTS, &bits);
      // Indexing creates the entry even when the atom has no content bits, so such a RAM shows up
      // with an empty text instead of being absent.
      std::string& text = contents[atom->get_string_hpath()];
      for (unsigned i = 0; i < bits.size(); ++i) text += bits.get(i) ? '1' : '0';
    }
    return contents;
  }
  // Expects one JSON object per line and reads the log afresh on each call. A log that does not
  // exist gives an empty list, and a line that is not valid JSON throws.
  std::vector<POSTED> posted() const {
    std::vector<POSTED> messages;
    std::ifstream in(m_dir.path() / "run.kmsg");
    for (std::string line; std::getline(in, line);) messages.push_back(posted_of(nlohmann::json::parse(line)));
    return messages;
  }
  // Searches the design held by the root, not the one on disk, so it works only after
  // save_and_load(). It returns null when no recorded file has the name.
  HDB_SOURCE_FILE* loaded_source(std::string const& name) const {
    HDB_NAMESPACE* ns = KHD_ROOT::get()->get_design()->get_top_partition()->get_current_state()->get_namespace();
    for (auto it = ns->begin_source_file(); it != ns->end_source_file(); ++it)
      if (*it && (*it)->get_unmodified_filename() == name) return *it;
    return nullptr;
  }

  // Declared first so that it is destroyed last, after the state and the facade that were set up
  // on paths inside it.
  TEMP_DIR m_dir;
  std::unique_ptr<KHD_PARTITION_STATE> m_state;
  std::unique_ptr<CMP_FACADE> m_facade;
};

TEST_F(MIF_UPDATE, UpdatesTheRamsReportsEachFileOnceInNameOrderAndCommits) {
  write("a.mif", A_MIF);
  write("b.mif", B_MIF);
  ram("ram_a1", "a.mif", 8, 2);
  ram("ram_b", "b.mif", 4, 2);
  ram("ram_a2", "a.mif", 8, 2);
  source(HDB_SOURCE_FILE_TYPE_MIF, "b.mif");
  // A source of another type among the memory files must be passed over; it is never written to
  // disk, and no warning about it is expected.
  source(HDB_SOURCE_FILE_TYPE_VERILOG, "top.v");
  source(HDB_SOURCE_FILE_TYPE_MIF, "a.mif");
  ASSERT_NO_FATAL_FAILURE(save_and_load());

  ASSERT_TRUE(fw().execute_update_mif_vantor());
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->get_die_info()->is_loaded(DEV_DIE_INFO_PADS | DEV_DIE_INFO_ROUTE | DEV_DIE_INFO_PLACE))
      << "the die step ran";

  std::vector<POSTED> const messages = posted();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, 39024u);
  EXPECT_EQ(messages[0].type, MSG_POST_INFO);
  ASSERT_EQ(messages[0].subs.size(), 2u);
  EXPECT_EQ(messages[0].subs[0].id, 39025u);
  EXPECT_EQ(messages[0].subs[0].text, "Processed Memory Initialization File " + path("a.mif"));
  EXPECT_EQ(messages[0].subs[1].text, "Processed Memory Initialization File " + path("b.mif"));

  std::map<std::string, std::string> const expected{
      {"ram_a1", "1000000111110000"}, {"ram_a2", "1000000111110000"}, {"ram_b", "01010101"}};
  EXPECT_EQ(saved_contents(), expected);

  // The digest and time stamp are checked on the loaded design, whereas the contents above came
  // from disk. The digest is that of the file's text.
  for (char const* name : {"a.mif", "b.mif"}) {
    HDB_SOURCE_FILE const* sf = loaded_source(name);
    ASSERT_NE(sf, nullptr);
    EXPECT_EQ(sf->get_md5_digest(), FLOW_FILE_UTIL::md5_digest_of(read_file_text(path(name)))) << name;
    EXPECT_NE(sf->get_time_stamp(), 0) << name;
  }
  ASSERT_EQ(fw().m_processed_mif_files.size(), 2u);
  EXPECT_EQ(fw().m_processed_mif_files.front().first, path("a.mif"));
}

// A missing file does not fail the run: the update still returns true, and the warning is posted
// ahead of the summary, which lists only the file that was found.
TEST_F(MIF_UPDATE, AMissingFileIsWarnedAboutAndTheOthersAreProcessed) {
  write("a.mif", A_MIF);
  ram("ram_a", "a.mif", 8, 2);
  ram("ram_gone", "gone.mif", 8, 2);
  source(HDB_SOURCE_FILE_TYPE_MIF, "gone.mif");
  source(HDB_SOURCE_FILE_TYPE_MIF, "a.mif");
  ASSERT_NO_FATAL_FAILURE(save_and_load());

  ASSERT_TRUE(fw().execute_update_mif_vantor());

  std::vector<POSTED> const messages = posted();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].id, 39023u);
  EXPECT_EQ(messages[0].type, MSG_POST_WARNING);
  EXPECT_EQ(messages[0].text, "Can't find Memory Initialization File " + path("gone.mif") +
                                  " -- skipped updates for this file");
  EXPECT_EQ(messages[1].id, 39024u);
  ASSERT_EQ(messages[1].subs.size(), 1u);
  EXPECT_EQ(messages[1].subs[0].text, "Processed Memory Initialization File " + path("a.mif"));
  EXPECT_EQ(saved_contents().at("ram_a"), "1000000111110000");
  // The skipped file keeps an empty digest, so it is not recorded as if it had been read.
  EXPECT_EQ(loaded_source("gone.mif")->get_md5_digest(), "");
}

// a.mif exists and is recorded, but the only RAM names other.mif, so there is nothing to fill. The
// run ends with error 39022 and records no digest.
TEST_F(MIF_UPDATE, FilesNoRamUsesAreAnErrorAndTheDesignStaysAsItWas) {
  write("a.mif", A_MIF);
  ram("ram_other", "other.mif", 8, 2);
  source(HDB_SOURCE_FILE_TYPE_MIF, "a.mif");
  ASSERT_NO_FATAL_FAILURE(save_and_load());
  // Taken after the save, since the design file does not exist earlier, and compared as a whole to
  // show that it was not rewritten with different content.
  std::string const before = read_file_text(design_file());

  EXPECT_FALSE(fw().execute_update_mif_vantor());

  std::vector<POSTED> const messages = posted();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, 39022u);
  EXPECT_EQ(messages[0].type, MSG_POST_ERROR);
  EXPECT_EQ(read_file_text(design_file()), before);
  EXPECT_EQ(loaded_source("a.mif")->get_md5_digest(), "");
}

// The valid a.mif comes before bad.mif both in recording order and by name, yet it must get no
// digest or time stamp either: one bad file stops the recording for them all.
TEST_F(MIF_UPDATE, AMalformedFileIsReportedWithItsLineAndNothingIsRecordedOrCommitted) {
  write("a.mif", A_MIF);
  write("bad.mif", "WIDTH=8;\nDEPTH=2;\nCONTENT BEGIN\n0 : 81\nEND;\n");
  ram("ram_a", "a.mif", 8, 2);
  ram("ram_bad", "bad.mif", 8, 2);
  source(HDB_SOURCE_FILE_TYPE_MIF, "a.mif");
  source(HDB_SOURCE_FILE_TYPE_MIF, "bad.mif");
  ASSERT_NO_FATAL_FAILURE(save_and_load());
  std::string const before = read_file_text(design_file());

  EXPECT_FALSE(fw().execute_update_mif_vantor());

  std::vector<POSTED> const messages = posted();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, MSG_POST_ERROR);
  EXPECT_EQ(messages[0].text, "Can't update memory contents: " + path("bad.mif") +
                                  ", line 5: expected a value or ';', found 'END'");
  EXPECT_EQ(read_file_text(design_file()), before);
  EXPECT_TRUE(fw().m_processed_mif_files.empty());
  EXPECT_EQ(loaded_source("a.mif")->get_md5_digest(), "");
  EXPECT_EQ(loaded_source("a.mif")->get_time_stamp(), 0);
}

TEST_F(MIF_UPDATE, AnEarlierErrorMakesTheUpdateFailWithoutCommitting) {
  write("a.mif", A_MIF);
  ram("ram_a", "a.mif", 8, 2);
  source(HDB_SOURCE_FILE_TYPE_MIF, "a.mif");
  ASSERT_NO_FATAL_FAILURE(save_and_load());
  std::string const before = read_file_text(design_file());
  // Raises the error count before the update begins. The message also goes to the log, so the
  // check below looks for the summary's id instead of counting messages.
  auto* earlier = new MSG_E(nullptr);
  earlier->set_text("earlier", {});
  earlier->post();
  delete earlier;

  EXPECT_FALSE(fw().execute_update_mif_vantor());

  for (auto const& message : posted())
    EXPECT_NE(message.id, 39024u) << "no file is reported processed when the update is not saved";
  EXPECT_EQ(read_file_text(design_file()), before);
}

TEST_F(MIF_UPDATE, HexFilesAreCollectedToo) {
  // Each record holds a byte count, address, type, data and checksum: 01 + 00 + 00 + 00 + 12 is 13
  // hex, and its two's complement is ED. The data bytes 12 and 34 read from bit 0 as 01001000 and
  // 00101100.
  write("h.hex", ":0100000012ED\n:0100010034CA\n:00000001FF\n");
  ram("ram_h", "h.hex", 8, 2);
  source(HDB_SOURCE_FILE_TYPE_HEX, "h.hex");
  ASSERT_NO_FATAL_FAILURE(save_and_load());

  ASSERT_TRUE(fw().execute_update_mif_vantor());
  EXPECT_EQ(saved_contents().at("ram_h"), "0100100000101100");
  EXPECT_EQ(posted().back().subs.at(0).text, "Processed Memory Initialization File " + path("h.hex"));
}
TEST_F(MIF_UPDATE, SettingsThatCannotBeReReadStopTheUpdateWithAnError) {
  write("a.mif", A_MIF);
  ram("ram_a", "a.mif", 8, 2);
  source(HDB_SOURCE_FILE_TYPE_MIF, "a.mif");
  ASSERT_NO_FATAL_FAILURE(save_and_load());
  // A directory standing where the settings file belongs cannot be read as a file. It is created
  // after the load so that only the update meets it.
  std::filesystem::create_directory(m_dir.path() / "proj.ksf");
  std::string const before = read_file_text(design_file());

  EXPECT_FALSE(fw().execute_update_mif_vantor());
  std::vector<POSTED> const messages = posted();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, MSG_POST_ERROR);
  // rfind with position 0 tests for a prefix; the reason that follows the colon is left unchecked.
  EXPECT_EQ(messages[0].text.rfind("Can't read the instance assignments of the settings: ", 0), 0u)
      << messages[0].text;
  EXPECT_EQ(read_file_text(design_file()), before);
}

// The steps depend on their order, because each one breaks more of the shared state.
// INTERNAL_ERROR_TEXT yields the text of the condition that failed, which shows which check fired.
TEST_F(MIF_UPDATE, ImpossibleStatesAreInternalErrors) {
  write("a.mif", A_MIF);
  ram("ram_a", "a.mif", 8, 2);
  source(HDB_SOURCE_FILE_TYPE_MIF, "a.mif");
  ASSERT_NO_FATAL_FAILURE(save_and_load());

  // A list entry without a source record triggers the first check. It is removed again so that it
  // cannot trigger in the later calls.
  fw().m_processed_mif_files.emplace_back("/from/an/earlier/run.mif", nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(katm_update_mif_files_khd()), "sf != 0");
  fw().m_processed_mif_files.clear();

  // This netlist is built outside any design state and so has no namespace, which the atom pass
  // requires.
  CDB_ATOM_NETLIST loose;
  CDB_ATOM_NODE* atom = loose.create_node(CDB_ATOM_KESTRAMO_RAM_ENUM);
  store()->set_string_data(atom, INIT_FILE, "a.mif");
  KATM_MIF_FILE_LIST const files{{path("a.mif"), nullptr}};
  KATM_MIF_FILE_LIST processed;
  CDB_CHIP_DB_ENTRY chip;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(katm_run_mif_atom_pass(&loose, files, processed, chip)), "m_namespace != nullptr");

  KHD_ROOT::get()->reset();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(katm_update_mif_files_khd()), "root.has_design()");
  // The root still has no design at this point, yet the device condition is the one reported, so
  // the device is checked before the root.
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(katm_update_mif_files_khd()), "device != NULL");
  fw().m_design = nullptr;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(fw().execute_update_mif_vantor()), "m_design");
}

TEST_F(MIF_UPDATE, WithoutAnyMemoryFileRecordedTheRunIsAnError) {
  write("a.mif", A_MIF);
  ram("ram_a", "a.mif", 8, 2);
  // The file exists and a RAM uses it, so only the recorded type keeps it from being collected.
  // The outcome is the same error 39022 as when no RAM uses the files.
  source(HDB_SOURCE_FILE_TYPE_VERILOG, "a.mif");
  ASSERT_NO_FATAL_FAILURE(save_and_load());
  std::string const before = read_file_text(design_file());

  EXPECT_FALSE(fw().execute_update_mif_vantor());
  ASSERT_EQ(posted().size(), 1u);
  EXPECT_EQ(posted()[0].id, 39022u);
  EXPECT_EQ(read_file_text(design_file()), before) << "a file recorded as another type is never collected";
}
}  // namespace

namespace {

// The same update run as a user runs it: the built program on the saved project.
class MIF_UPDATE_PROGRAM : public MIF_UPDATE {
 protected:
  // Does not load the design here, because the separate process opens the project itself. The
  // device and family must agree between the chip entry, the assignment and the settings file
  // written below.
  void save_project() {
    CDB_CHIP_DB_ENTRY* chip = m_state->get_chip_entry();
    chip->set_device_name("WYV-A5-F484-C6");
    chip->set_user_family_enum(52);
    chip->set_base_family_enum(52);
    m_state->get_namespace()->get_assignments().add_assignment(ACF_VARIABLE_FAMILY, "Wyvrel");
    std::string error;
    ASSERT_TRUE(khd_save_compiled_design(m_dir.path().string(), "proj", *m_state, true, &error))
        << error;
    write("proj.kpf", "REVISION = \"proj\"\n");
    write("proj.ksf", "FAMILY = \"Wyvrel\"\nDEVICE = \"WYV-A5-F484-C6\"\n");
  }
  // The program is another process and writes its own log beside the project, so the fixture's
  // run.kmsg does not hold its messages.
  std::vector<POSTED> posted_by_program() const {
    std::vector<POSTED> messages;
    std::ifstream in(m_dir.path() / "proj.cdb.kmsg");
    for (std::string line; std::getline(in, line);)
      messages.push_back(posted_of(nlohmann::json::parse(line)));
    return messages;
  }
};

TEST_F(MIF_UPDATE_PROGRAM, UpdatesEveryFileOnceInNameOrder) {
  write("a.mif", A_MIF);
  write("b.mif", B_MIF);
  ram("ram_a1", "a.mif", 8, 2);
  ram("ram_b", "b.mif", 4, 2);
  ram("ram_a2", "a.mif", 8, 2);
  source(HDB_SOURCE_FILE_TYPE_MIF, "b.mif");
  source(HDB_SOURCE_FILE_TYPE_MIF, "a.mif");
  ASSERT_NO_FATAL_FAILURE(save_project());

  // The project is named relative to the working directory, so the messages below show plain file
  // names where the in-process test expects full paths.
  auto const result = run_program(korvane_cdb_path(), {"proj", "--update_mif"}, m_dir.path());
  ASSERT_EQ(result.status, 0) << result.output;
  std::vector<POSTED> const messages = posted_by_program();
  ASSERT_EQ(messages.size(), 1u) << result.output;
  EXPECT_EQ(messages[0].id, 39024u);
  ASSERT_EQ(messages[0].subs.size(), 2u);
  EXPECT_EQ(messages[0].subs[0].text, "Processed Memory Initialization File a.mif");
  EXPECT_EQ(messages[0].subs[1].text, "Processed Memory Initialization File b.mif");
  std::map<std::string, std::string> const expected{
      {"ram_a1", "1000000111110000"}, {"ram_a2", "1000000111110000"}, {"ram_b", "01010101"}};
  EXPECT_EQ(saved_contents(), expected);
}

TEST_F(MIF_UPDATE_PROGRAM, FilesNoRamUsesLeaveTheDesignFileUnchanged) {
  write("a.mif", A_MIF);
  ram("ram_a", "other.mif", 8, 2);
  source(HDB_SOURCE_FILE_TYPE_MIF, "a.mif");
  ASSERT_NO_FATAL_FAILURE(save_project());
  std::string const before = read_file_text(design_file());

  auto const result = run_program(korvane_cdb_path(), {"proj", "--update_mif"}, m_dir.path());
  EXPECT_NE(result.status, 0);
  // Checks the printed form of the error, with its severity and number, in addition to the
  // non-zero exit status.
  EXPECT_NE(result.output.find("Error (39022): Found no valid Memory Initialization File to "
                               "process\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(read_file_text(design_file()), before);
}

}  // namespace
