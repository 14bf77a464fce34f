#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <optional>

#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_location_option.h"
#include "kcu/kcu_chip_entry.h"
#include "khd/khd_file_io.h"
#include "khd/khd_root.h"
#include "khd_test_support.h"

namespace {

// The flags of a name made by create_unique_synthesized_name, with the flags added.
std::uint32_t made_flags(std::uint32_t added) {
  return HDB_INSTANCE_NAME_FLAG_SYNTHESIZED | HDB_INSTANCE_NAME_FLAG_CMP_DISCOVERED | added;
}

// A copy of a fixture project, its facade handed to the database's root.
class DesignDatabase : public ::testing::Test {
 protected:
  void open(std::string const& fixture, std::string const& revision = {}) {
    m_project = khd_copy_project(khd_fixture_project(fixture), m_dir);
    m_facade.emplace(m_project + "/" + fixture, revision);
    ASSERT_TRUE(KHD_ROOT::get()->set_facade(&*m_facade));
  }
  void TearDown() override {
    KHD_ROOT::get()->reset();
    DMGR_UTILITY::destroy_device();
  }
  KHD_DESIGN& design() { return *KHD_ROOT::get()->get_design(); }
  KHD_DATABASE_UTILS& utils() { return *design().get_database_utils(); }
  bool load() { return utils().load_design(KHD_DATABASE_UTILS::get_latest_snapshot(), KHD_LOAD_TYPE_FULL, {}); }
  KHD_PARTITION_STATE* current() { return design().get_top_partition()->get_current_state(); }
  std::string design_file(std::string const& revision = "small", KHD_SNAPSHOT snapshot = KHD_SNAPSHOT_FINAL) {
    return khd_design_file_path(m_project, revision, snapshot);
  }

  TEMP_DIR m_dir;
  std::string m_project;
  std::optional<CMP_FACADE> m_facade;
};

TEST_F(DesignDatabase, LoadsTheLatestSnapshotAndMakesItsPartTheCurrentDevice) {
  open("small");
  ASSERT_TRUE(load()) << utils().get_last_error();
  KHD_PARTITION_STATE* state = current();
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->has_hdb());
  EXPECT_EQ(state->get_snapshot(), KHD_SNAPSHOT_FINAL);
  EXPECT_EQ(state->get_namespace()->get_name(), "small");
  EXPECT_EQ(state->get_atom_netlist()->size(), 16u);
  EXPECT_EQ(state->get_atom_netlist()->get_namespace(), state->get_namespace());
  CDB_CHIP_DB_ENTRY* chip = state->get_chip_entry();
  EXPECT_EQ(chip->get_device_name(), "DUS-D4-F484-C6");
  EXPECT_EQ(chip->get_user_family_enum(), DEV_FAMILY_DUSKAVEL);
  ASSERT_NE(DMGR_UTILITY::get_current_device(), nullptr);
  EXPECT_EQ(DMGR_UTILITY::get_current_device()->get_basic_info()->get_part_enum(),
            DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6"));

  KHD_PARTITION* top = design().get_partition("|");
  ASSERT_EQ(top, design().get_top_partition());
  EXPECT_EQ(top->get_state(KHD_PARTITION::s_unspecified), state);
  EXPECT_EQ(top->get_state(KHD_SNAPSHOT_LATEST), state);
  EXPECT_EQ(top->get_state(KHD_SNAPSHOT_FINAL), state);
  EXPECT_EQ(top->get_state(KHD_SNAPSHOT_PLACED), nullptr);
  EXPECT_EQ(design().get_partition("|u1"), nullptr);
}

TEST_F(DesignDatabase, LoadSettingsKeepTheDeviceOrLockTheNetlist) {
  open("small");
  KHD_LOAD_SETTINGS keep;
  keep.keep_current_device = true;
  ASSERT_TRUE(utils().load_design(KHD_SNAPSHOT_LATEST, KHD_LOAD_TYPE_FULL, keep)) << utils().get_last_error();
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), nullptr);
  EXPECT_TRUE(current()->get_atom_netlist()->is_modifiable());

  KHD_LOAD_SETTINGS locked;
  locked.read_only = true;
  ASSERT_TRUE(utils().load_design(KHD_SNAPSHOT_LATEST, KHD_LOAD_TYPE_FULL, locked));
  EXPECT_FALSE(current()->get_atom_netlist()->is_modifiable());
  EXPECT_NE(DMGR_UTILITY::get_current_device(), nullptr);

  EXPECT_FALSE(utils().load_design(KHD_SNAPSHOT_LATEST, static_cast<KHD_LOAD_TYPE>(3), {}));
  EXPECT_EQ(utils().get_last_error(), "unknown load type 3");
}

TEST_F(DesignDatabase, CompilationReachesTheLoadedChipEntry) {
  open("small");
  EXPECT_EQ(kcu_get_chip_entry(&*m_facade), nullptr);  // nothing loaded yet
  ASSERT_TRUE(load()) << utils().get_last_error();
  m_facade->set_revision_namespace(current()->get_namespace(), false);
  CDB_CHIP_DB_ENTRY* chip = current()->get_chip_entry();
  EXPECT_EQ(kcu_get_chip_entry(&*m_facade), chip);
  EXPECT_EQ(KCU_FACADE_UTIL::get_instance()->get_facade(), &*m_facade);
  CDB_DB_ENTRIES* entries = CDB_CMP_ENTRY::get_db_entries(m_facade->get_design_namespace());
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(entries->get_chip_db_entry(), chip);
  HDB_NAMESPACE stranger("stranger");
  EXPECT_EQ(CDB_CMP_ENTRY::get_db_entries(&stranger), nullptr);
  CMP_FACADE other(m_project + "/small", "");
  EXPECT_EQ(kcu_get_chip_entry(&other), nullptr);
}

TEST_F(DesignDatabase, SnapshotsChooseWhatIsLoaded) {
  open("small");
  // Give the revision an earlier "placed" snapshot holding one atom.
  KHD_PARTITION_STATE placed("small");
  placed.set_snapshot(KHD_SNAPSHOT_PLACED);
  placed.get_atom_netlist()->create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  std::string error;
  ASSERT_TRUE(khd_save_compiled_design(m_project, "small", placed, false, &error)) << error;
  khd_write_snapshot_list(khd_snapshot_list_path(m_project, "small"), {KHD_SNAPSHOT_PLACED, KHD_SNAPSHOT_FINAL}, &error);

  std::vector<KHD_SNAPSHOT> snapshots;
  ASSERT_TRUE(utils().read_snapshots(snapshots));
  EXPECT_EQ(snapshots, (std::vector<KHD_SNAPSHOT>{KHD_SNAPSHOT_PLACED, KHD_SNAPSHOT_FINAL}));
  ASSERT_TRUE(load());
  EXPECT_EQ(utils().get_current_snapshot(), KHD_SNAPSHOT_FINAL);
  EXPECT_TRUE(utils().set_current_snapshot(KHD_DATABASE_UTILS::get_latest_snapshot(), false, false));

  EXPECT_FALSE(utils().set_current_snapshot(KHD_SNAPSHOT_PLACED, false, false));
  EXPECT_EQ(utils().get_current_snapshot(), KHD_SNAPSHOT_FINAL);
  ASSERT_TRUE(utils().set_current_snapshot(KHD_SNAPSHOT_PLACED, true, false)) << utils().get_last_error();
  EXPECT_EQ(current()->get_atom_netlist()->size(), 1u);
  EXPECT_EQ(design().get_top_partition()->get_state(KHD_SNAPSHOT_LATEST), nullptr);
  EXPECT_NE(design().get_top_partition()->get_state(KHD_SNAPSHOT_PLACED), nullptr);

  EXPECT_FALSE(utils().load_design(KHD_SNAPSHOT_ROUTED, KHD_LOAD_TYPE_FULL, {}));
  EXPECT_EQ(utils().get_last_error(), "revision \"small\" has no snapshot \"routed\" (9)");
  EXPECT_EQ(utils().get_current_snapshot(), KHD_SNAPSHOT_PLACED);
}

TEST_F(DesignDatabase, ReloadingKeepsTheFacadeOnTheCurrentNamespace) {
  open("small");
  ASSERT_TRUE(load());
  m_facade->set_revision_namespace(current()->get_namespace(), false);
  ASSERT_TRUE(load());
  EXPECT_EQ(m_facade->get_revision_namespace(), current()->get_namespace());
}

TEST_F(DesignDatabase, CommitWritesTheLoadedDesignBack) {
  open("small");
  ASSERT_TRUE(load());
  std::string const before = khd_test_read(design_file());
  ASSERT_TRUE(utils().commit_design(true, std::nullopt)) << utils().get_last_error();
  EXPECT_EQ(khd_test_read(design_file()), before);

  CDB_ATOM_NODE* first = current()->get_atom_netlist()->get_first_atom();
  first->set_location(4, 17);
  ASSERT_TRUE(utils().commit_design(false, std::nullopt)) << utils().get_last_error();
  KHD_ROOT::get()->reset();
  ASSERT_TRUE(KHD_ROOT::get()->set_facade(&*m_facade));
  ASSERT_TRUE(load());
  EXPECT_EQ(current()->get_atom_netlist()->get_first_atom()->get_location_index(), 17);
  EXPECT_EQ(khd_test_read(khd_snapshot_list_path(m_project, "small")),
            "# snapshots of the compiled design, oldest first\nfinal\n");
}

TEST_F(DesignDatabase, SynthesizedNamesKeepTheirFlagsAndPartnerThroughACommit) {
  open("small");
  ASSERT_TRUE(load());
  HDB_NAMESPACE* ns = current()->get_namespace();
  HDB_INSTANCE_NAME* pin = ns->find_name("din[0]");
  ASSERT_NE(pin, nullptr);
  HDB_INSTANCE_NAME* made = HDB_INSTANCE_NAME::create_unique_synthesized_name(pin, "_pseudo_diff");
  made->add_flags(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED);
  made->set_partner(ns->find_name("din[1]"));
  pin->add_flags(HDB_INSTANCE_NAME_FLAG_INPUT_PIN | HDB_INSTANCE_NAME_FLAG_FROM_USER_DESIGN);
  std::string const path = made->get_hierarchy_path();
  EXPECT_EQ(ns->get_rooted_at()->find_in_descendants(path, false), made);
  ASSERT_TRUE(utils().commit_design(false, std::nullopt)) << utils().get_last_error();
  std::string const written = khd_test_read(design_file());

  KHD_ROOT::get()->reset();
  ASSERT_TRUE(KHD_ROOT::get()->set_facade(&*m_facade));
  ASSERT_TRUE(load());
  ns = current()->get_namespace();
  HDB_INSTANCE_NAME* found = ns->get_rooted_at()->find_in_descendants(path, false);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, HDB_INSTANCE_NAME::find_synthesized_name(ns->find_name("din[0]"), "_pseudo_diff"));
  EXPECT_EQ(found->get_flags().get_bits(), made_flags(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED));
  EXPECT_EQ(found->get_partner(), ns->find_name("din[1]"));
  EXPECT_TRUE(ns->find_name("din[0]")->check_flag(HDB_INSTANCE_NAME_FLAG_INPUT_PIN));
  EXPECT_TRUE(ns->find_name("din[0]")->check_flag(HDB_INSTANCE_NAME_FLAG_FROM_USER_DESIGN));
  ASSERT_TRUE(utils().commit_design(false, std::nullopt)) << utils().get_last_error();
  EXPECT_EQ(khd_test_read(design_file()), written);
}

TEST_F(DesignDatabase, LoadedLocationAssignmentsReachTheAtomsNames) {
  open("small");
  ASSERT_TRUE(load());
  HDB_NAMESPACE* ns = current()->get_namespace();
  std::vector<HDB_INSTANCE_NAME const*> names;
  for (CDB_ATOM_NODE* atom = current()->get_atom_netlist()->get_first_atom(); atom; atom = atom->get_next_in_netlist())
    names.push_back(atom->get_instance_name());
  std::vector<HDB_LOCATION_OPTION::OPTION*> options;
  HDB_LOCATION_OPTION::get_all_location_opt(names, options);
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(options[0]->get_value(), "PIN_A3");
  options[0]->set_flag(HDB_ASSIGNMENT::FLAG_USED);
  ns->get_chip()->reset_assignment_flags(0);
  EXPECT_FALSE(options[0]->test_flag(HDB_ASSIGNMENT::FLAG_USED));
}

TEST_F(DesignDatabase, CommitUnderAnotherSnapshotMakesItTheLatest) {
  open("small");
  ASSERT_TRUE(load());
  ASSERT_TRUE(utils().commit_design(false, std::string("routed"))) << utils().get_last_error();
  std::vector<KHD_SNAPSHOT> snapshots;
  ASSERT_TRUE(utils().read_snapshots(snapshots));
  EXPECT_EQ(snapshots, (std::vector<KHD_SNAPSHOT>{KHD_SNAPSHOT_FINAL, KHD_SNAPSHOT_ROUTED}));
  EXPECT_EQ(khd_test_read(design_file("small", KHD_SNAPSHOT_ROUTED)).substr(0, 64),
            "{\"format\": \"korvane design\", \"version\": 1, \"snapshot\": \"routed\"}");
  EXPECT_EQ(design().get_top_partition()->get_state(KHD_SNAPSHOT_LATEST), current());

  EXPECT_FALSE(utils().commit_design(false, std::string("later")));
  EXPECT_EQ(utils().get_last_error(), "\"later\" is not a snapshot");
}

TEST_F(DesignDatabase, CommitWithoutALoadedDesignFails) {
  open("small");
  std::string const tree = khd_test_snapshot_of_tree(m_project);
  EXPECT_FALSE(utils().commit_design(true, std::nullopt));
  EXPECT_EQ(utils().get_last_error(), "revision \"small\": no design is loaded to commit");
  EXPECT_EQ(khd_test_snapshot_of_tree(m_project), tree);
}

void kill_before_rename(std::string const&, std::string const&) { ::raise(SIGKILL); }

TEST_F(DesignDatabase, CommitKilledBeforeTheRenameLeavesTheOldDesign) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child commits this test's copy
  open("small");
  std::string const before = khd_test_read(design_file());
  EXPECT_EXIT(
      {
        load();
        current()->get_atom_netlist()->get_first_atom()->set_location(4, 99);
        khd_set_before_rename_hook(&kill_before_rename);
        utils().commit_design(true, std::nullopt);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(khd_test_read(design_file()), before);
  ASSERT_TRUE(load()) << utils().get_last_error();
  EXPECT_EQ(current()->get_atom_netlist()->get_first_atom()->get_location_index(), 0);
}

// A broken design on disk: the load fails naming the file, nothing on disk
// changes and the design loaded before stays current.
struct BROKEN_DESIGN {
  char const* what;
  std::function<void(std::string const& project)> breaks;
  std::string error;  // with "<db>" standing for the project's db directory
};

std::vector<BROKEN_DESIGN> broken_designs() {
  auto design = [](std::string const& p) { return khd_design_file_path(p, "small", KHD_SNAPSHOT_FINAL); };
  return {
      {"no compiled design", [](std::string const& p) { std::filesystem::remove_all(p + "/db"); },
       "<db>/small.snapshots: no such file: revision \"small\" has no compiled design"},
      {"truncated design file",
       [=](std::string const& p) { std::filesystem::resize_file(design(p), std::filesystem::file_size(design(p)) / 2); },
       "<db>/small.final.kdb:"},
      {"dangling source reference",
       [=](std::string const& p) {
         std::string text = khd_test_read(design(p));
         std::string const driven = "[[2, \"DB_IPORT_IBUF_DATAIN\", 0]]";
         khd_test_write(design(p), text.replace(text.find(driven), driven.size(), "[[77, \"DB_IPORT_IBUF_DATAIN\", 0]]"));
       },
       "<db>/small.final.kdb:10: atom 1: an output drives atom 77"},
      {"design file missing", [=](std::string const& p) { std::filesystem::remove(design(p)); },
       "<db>/small.final.kdb: No such file or directory"},
      {"snapshot list names no snapshot",
       [](std::string const& p) { khd_test_write(khd_snapshot_list_path(p, "small"), "final\nlast\n"); },
       "<db>/small.snapshots:2: \"last\" is not a snapshot"},
      {"empty snapshot list", [](std::string const& p) { khd_test_write(khd_snapshot_list_path(p, "small"), "# none\n"); },
       "<db>/small.snapshots: the design has no snapshot"},
      {"file of another snapshot",
       [=](std::string const& p) {
         std::string text = khd_test_read(design(p));
         khd_test_write(design(p), text.replace(text.find("\"final\""), 7, "\"placed\""));
       },
       "<db>/small.final.kdb: holds snapshot \"placed\", not \"final\""},
  };
}

TEST_F(DesignDatabase, BrokenDesignIsRefusedNamingTheFileAndChangingNothing) {
  for (BROKEN_DESIGN const& broken : broken_designs()) {
    SCOPED_TRACE(broken.what);
    TEMP_DIR dir;
    m_project = khd_copy_project(khd_fixture_project("small"), dir);
    m_facade.emplace(m_project + "/small", "");
    KHD_ROOT::get()->reset();
    ASSERT_TRUE(KHD_ROOT::get()->set_facade(&*m_facade));
    ASSERT_TRUE(load());
    KHD_PARTITION_STATE* loaded = current();

    broken.breaks(m_project);
    std::string const tree = khd_test_snapshot_of_tree(m_project);
    EXPECT_FALSE(load());
    std::string expected = broken.error;
    expected.replace(expected.find("<db>"), 4, khd_db_directory(m_project));
    EXPECT_EQ(utils().get_last_error().substr(0, expected.size()), expected) << utils().get_last_error();
    EXPECT_EQ(khd_test_snapshot_of_tree(m_project), tree);
    EXPECT_EQ(current(), loaded);
  }
}

TEST_F(DesignDatabase, InstanceAssignmentsAreRereadFromTheSettingsFile) {
  open("small");
  ASSERT_TRUE(load());
  HDB_NAMESPACE* ns = current()->get_namespace();
  auto assignments = [&] {
    std::vector<std::string> texts;
    ns->get_assignments().for_each_assignment([&](HDB_OPTION const& a) {
      texts.push_back(std::string(acf_variable_type_to_string(a.get_type())) + "=" + a.get_value_text() +
                      (a.get_target().empty() ? "" : " to " + a.get_target()));
    });
    return texts;
  };
  khd_test_write(m_project + "/small.ksf",
                 "FAMILY = \"Kestramo\"\nLOCATION = PIN_B4 -to \"din[1]\"\nLOCATION = PIN_C1 -to \"dout[0]\"\n");
  std::string error;
  ASSERT_TRUE(khd_reread_instance_asgns_from_ksf("korvane_cdb", KHD_SNAPSHOT_FINAL, ns, &error)) << error;
  EXPECT_EQ(assignments(), (std::vector<std::string>{"FAMILY=Duskavel", "DEVICE=DUS-D4-F484-C6", "LOCATION=PIN_B4 to din[1]",
                                                     "LOCATION=PIN_C1 to dout[0]"}));

  std::filesystem::remove(m_project + "/small.ksf");
  ASSERT_TRUE(khd_reread_instance_asgns_from_ksf("korvane_cdb", KHD_SNAPSHOT_FINAL, ns, &error)) << error;
  EXPECT_EQ(assignments(), (std::vector<std::string>{"FAMILY=Duskavel", "DEVICE=DUS-D4-F484-C6"}));

  khd_test_write(m_project + "/small.ksf", "FAMILY = \"Duskavel\"\nLOCATION = \n");
  EXPECT_FALSE(khd_reread_instance_asgns_from_ksf("korvane_cdb", KHD_SNAPSHOT_FINAL, ns, &error));
  EXPECT_NE(error.find("small.ksf:2:"), std::string::npos) << error;
  EXPECT_FALSE(khd_reread_instance_asgns_from_ksf("korvane_cdb", KHD_SNAPSHOT_FINAL, nullptr, &error));
}

TEST_F(DesignDatabase, RootKeepsOneHandlePerDesignOfItsFacade) {
  KHD_ROOT* root = KHD_ROOT::get();
  EXPECT_EQ(root->get_design(), nullptr);  // no facade yet
  EXPECT_FALSE(root->set_facade(nullptr));
  open("small", "small");
  EXPECT_FALSE(root->has_design());
  KHD_DESIGN* design = root->get_design();
  EXPECT_TRUE(root->has_design());
  EXPECT_EQ(root->get_design(""), design);
  EXPECT_EQ(design->get_revision(), "small");
  EXPECT_EQ(root->get_design("fast")->get_revision(), "fast");
  EXPECT_TRUE(root->set_facade(&*m_facade));
  EXPECT_EQ(root->get_design(), design);
  CMP_FACADE other("elsewhere/proj", "");
  EXPECT_TRUE(root->set_facade(&other));
  EXPECT_FALSE(root->has_design());
}

TEST(CompilerFacade, WithoutARevisionTakesTheProjectsFirstListedOne) {
  TEMP_DIR dir;
  dir.write("P.kpf", "# revisions\nREVISION = \"R\"\nREVISION = \"S\"\n");
  dir.write("none.kpf", "# no revision listed\n");
  dir.write("bad.kpf", "REVISION = \"R\n");
  EXPECT_EQ(CMP_FACADE(dir.file("P"), "").get_revision(), "R");
  EXPECT_EQ(CMP_FACADE(dir.file("P.kpf"), "").get_revision(), "R");
  EXPECT_EQ(CMP_FACADE(dir.file("P"), "S").get_revision(), "S");
  EXPECT_EQ(CMP_FACADE(dir.file("none"), "").get_revision(), "none");
  EXPECT_EQ(CMP_FACADE(dir.file("bad"), "").get_revision(), "bad");
}

TEST(CompilerFacade, NamesTheProjectDirectoryNameAndRevision) {
  struct CASE {
    char const* project;
    char const* revision;
    char const* directory;
    char const* name;
    char const* revision_name;
  };
  CASE const cases[] = {
      {"examples/sample/sample", "", "examples/sample", "sample", "sample"},
      {"examples/sample/sample.kpf", "", "examples/sample", "sample", "sample"},
      {"proj", "fast", ".", "proj", "fast"},
      {"/abs/dir/top", "top_fast", "/abs/dir", "top", "top_fast"},
      {"/top", "", "/", "top", "top"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.project);
    CMP_FACADE facade(c.project, c.revision);
    EXPECT_EQ(facade.get_project_directory().get_directory(), c.directory);
    EXPECT_EQ(facade.get_project_name(), c.name);
    EXPECT_STREQ(facade.get_revision_name(), c.revision_name);
    EXPECT_EQ(facade.get_project_directory().fullpath().back(), '/');
    EXPECT_EQ(facade.get_revision_namespace(), nullptr);
    EXPECT_EQ(facade.get_family(), DEV_FAMILY_INVALID);
    EXPECT_EQ(facade.get_part(), DEV_PART_INVALID);
  }
}

TEST(CompilerFacade, FamilySupportNeedsAKnownFamilyWithAnInstalledPart) {
  struct CASE {
    char const* family;
    bool supported;
  };
  CASE const cases[] = {{"Duskavel", true}, {"duskavel", true}, {"Kestramo GX", true},
                        {"Wyvrel", true},   {"Nonesuch", false}, {"", false}};
  for (CASE const& c : cases) EXPECT_EQ(kcu_check_family_support(c.family), c.supported) << c.family;
}

TEST(CompilerFacade, ParameterStoreIsPreparedForAFamily) {
  EXPECT_TRUE(cga_init_for(DEV_FAMILY_DUSKAVEL));
  EXPECT_EQ(cga_get_init_family(), DEV_FAMILY_DUSKAVEL);
  EXPECT_NE(cga_current_interface(), nullptr);
  EXPECT_FALSE(cga_init_for(static_cast<DEV_FAMILY_ENUM>(3)));
}

}  // namespace
