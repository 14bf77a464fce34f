/*
 * Runs the settings manager against small projects written into a temporary directory: a .kpf file
 * that lists revisions and a .ksf file with the settings of each. Opening picks a revision and
 * loads its settings; lookups by variable, target and source then read them; changes are made in
 * memory under the write lock and reach the disk only through a save. Command-line assignments lie
 * over the loaded settings without being saved. The later tests cover the locks, which belong to
 * the thread that took them and can be nested, and the one manager shared by the process.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "acf/acf_manager.h"
#include "temp_dir.h"
#include "internal_error_catcher.h"

namespace {

// Builds the key that lookups, changes and removals share. Target and source left empty ask for
// the setting without them, not for a match with some target.
ACF_MGR_INPUT_PARAMETERS parameters(ACF_VARIABLE_TYPE_ENUM variable, std::string_view target = {},
                                    std::string_view source = {}) {
  ACF_MGR_INPUT_PARAMETERS p;
  p.set_variable_type(variable);
  p.set_target(target);
  p.set_source(source);
  return p;
}

std::string value_of(ACF_MANAGER const& manager, ACF_VARIABLE_TYPE_ENUM variable,
                     std::string_view target = {}, std::string_view source = {}) {
  char const* value = manager.get_value(parameters(variable, target, source));
  return value ? value : "<none>";
}

// A project "proj" with revisions top and fast; top has settings.
class AcfManager : public ::testing::Test {
 protected:
  // Two tests also call this directly to restore the files between rounds, so it has to bear being
  // run repeatedly. It writes files only and leaves the manager as it is. One revision name is
  // quoted and one is bare, which checks that both forms are read.
  void SetUp() override {
    dir.write("proj.kpf", "# revisions\nREVISION = \"top\"\nREVISION = fast\n");
    // The lines cover the forms the tests need: quoted and bare values, a name the manager does
    // not know, a single target, a target pattern, and a source with a target. The save test
    // compares the whole text, so a change here has to be made there too.
    dir.write("top.ksf",
              "# settings of top\n"
              "FAMILY = \"Wyvrel\"\n"
              "DEVICE = AUTO\n"
              "FUTURE_SETTING = kept as it is\n"
              "LOCATION = PIN_A3 -to \"|top|d[0]\"\n"
              "IO_STANDARD = \"1.8 V\" -to \"|top|d*\"\n"
              "BLOCK_MERGE_FROM = ON -from \"|top|a\" -to \"|top|b\"\n");
  }
  // The flags the tool passes.
  bool open(std::string const& revision = "top", std::string const& project = "proj") {
    // Of the six flags, the first creates a missing project file, the fifth applies the
    // command-line assignments and the sixth detects read-only files. Other tests call
    // open_project themselves to pass the opposite value of one of these.
    return manager.open_project(dir.path(), project, revision, false, true, true, true, true, true);
  }

  TEMP_DIR dir;
  // Declared after the directory, so the manager is destroyed before it.
  ACF_MANAGER manager;
};

TEST_F(AcfManager, OpensARevisionAndReadsItsSettings) {
  EXPECT_FALSE(manager.is_project_open());
  // A lookup with no project open finds nothing; it does not fail.
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_FAMILY), "<none>");
  ASSERT_TRUE(open()) << manager.get_last_error();
  EXPECT_TRUE(manager.is_project_open());
  EXPECT_FALSE(manager.is_read_only());
  EXPECT_EQ(manager.get_open_count(), 1);
  EXPECT_EQ(manager.get_project_name(), "proj");
  EXPECT_EQ(manager.get_revision_name(), "top");
  EXPECT_EQ(manager.get_revisions(), (std::vector<std::string>{"top", "fast"}));
  EXPECT_EQ(manager.get_settings_file_path(), dir.file("top.ksf"));
  EXPECT_EQ(manager.get_project_file_path(), dir.file("proj.kpf"));

  // The quotes in the file are not part of the value.
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_FAMILY), "Wyvrel");
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_DEVICE), "AUTO");
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_LOCATION, "|top|d[0]"), "PIN_A3");
  // No line names d[5]; the answer comes from the pattern |top|d*. The next check shows that the
  // pattern does not answer a lookup without a target.
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_IO_STANDARD, "|top|d[5]"), "1.8 V");
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_IO_STANDARD), "<none>");
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_BLOCK_MERGE_FROM, "|top|b", "|top|a"), "ON");
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_BLOCK_MERGE_FROM, "|top|b"), "<none>");
  ACF_ASSIGNMENT const* device = manager.find_assignment(parameters(ACF_VARIABLE_DEVICE));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->get_value(false), "AUTO");
}

TEST_F(AcfManager, RevisionDefaultsToTheFirstListedOne) {
  // The project file lists top before fast, so an empty revision name opens top.
  ASSERT_TRUE(open("")) << manager.get_last_error();
  EXPECT_EQ(manager.get_revision_name(), "top");
}

TEST_F(AcfManager, ARevisionWithoutSettingsFileOpensEmpty) {
  // The project file lists fast, but there is no fast.ksf. That counts as a revision with no
  // settings, not as an error.
  ASSERT_TRUE(open("fast")) << manager.get_last_error();
  EXPECT_TRUE(manager.get_assignments().empty());
  EXPECT_FALSE(manager.open_project(dir.path(), "proj", "fast", false, true, true, false, true, true));
}

TEST_F(AcfManager, OpenFailuresSayWhyAndLeaveTheProjectClosed) {
  // Each case changes the good project through prepare, then names what to open and the exact
  // error. Parse errors carry the path and the number of the bad line, such as ":2:" for a fault
  // in the second line.
  struct CASE {
    std::string name;
    std::function<void(TEMP_DIR const&)> prepare;
    std::string project;
    std::string revision;
    std::string error;
  } const cases[] = {
      {"no project file", [](TEMP_DIR const&) {}, "other", "top",
       dir.file("other.kpf") + ": project file not found"},
      {"revision not listed", [](TEMP_DIR const&) {}, "proj", "slow",
       "revision slow is not listed in " + dir.file("proj.kpf")},
      {"malformed settings",
       [](TEMP_DIR const& d) { d.write("top.ksf", "FAMILY = Wyvrel\nVIRTUAL_PIN = yes -to p\n"); },
       "proj", "top", dir.file("top.ksf") + ":2: value \"yes\" of VIRTUAL_PIN: expected ON or OFF"},
      {"malformed project file",
       [](TEMP_DIR const& d) { d.write("proj.kpf", "REVISION = top\nREVISION = \"a/b\"\n"); },
       "proj", "top",
       dir.file("proj.kpf") + ":2: revision name \"a/b\" cannot name a settings file"},
      {"settings file that is no file",
       [](TEMP_DIR const& d) {
         // The path has to exist as something other than a file, since a missing settings file is
         // accepted.
         std::filesystem::remove(d.file("top.ksf"));
         std::filesystem::create_directory(d.file("top.ksf"));
       },
       "proj", "top", "cannot read " + dir.file("top.ksf") + ": it is a directory"},
      {"bad project name", [](TEMP_DIR const&) {}, "", "top", "\"\" cannot name a project"},
      {"bad revision name", [](TEMP_DIR const&) {}, "proj", "../top",
       "\"../top\" cannot name a revision"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case leaves a directory at this path, and SetUp could not write a file over it.
    // Removing a path that does not exist does no harm.
    std::filesystem::remove_all(dir.file("top.ksf"));
    SetUp();
    c.prepare(dir);
    EXPECT_FALSE(open(c.revision, c.project));
    // One manager goes through all cases, so each round also shows that the failure before it left
    // the manager fit for another try. The open count stays 0 because failed opens are not
    // counted.
    EXPECT_EQ(manager.get_last_error(), c.error);
    EXPECT_FALSE(manager.is_project_open());
    EXPECT_EQ(manager.get_open_count(), 0);
  }
}

TEST_F(AcfManager, AnOpenProjectIsNotOpenedAgain) {
  ASSERT_TRUE(open());
  // The refusal comes before anything of the open project is touched: the revision is still top
  // and the count still 1. Another revision can be opened only after close_project.
  EXPECT_FALSE(open("fast"));
  EXPECT_EQ(manager.get_last_error(), "the settings of project proj are open already");
  EXPECT_EQ(manager.get_revision_name(), "top");
  EXPECT_EQ(manager.get_open_count(), 1);
  manager.close_project();
  EXPECT_FALSE(manager.is_project_open());
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_FAMILY), "<none>");
  EXPECT_TRUE(open("fast"));
}

TEST_F(AcfManager, BypassSurvivesProjectFileFailuresButNotBadSettings) {
  manager.set_bypass_project_open_failure_status(true);
  EXPECT_TRUE(manager.get_bypass_project_open_failure_status());
  // Without other.kpf there is no list to check the revision against, so top.ksf is read by the
  // revision's name alone.
  ASSERT_TRUE(open("top", "other")) << manager.get_last_error();  // no other.kpf
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_FAMILY), "Wyvrel");
  manager.close_project();

  // With neither a project file nor a revision name, the project's own name serves as the
  // revision.
  ASSERT_TRUE(open("", "other"));
  EXPECT_EQ(manager.get_revision_name(), "other");
  manager.close_project();

  // The quote is not closed, so the project file cannot be parsed; the bypass covers that as well
  // as a missing file.
  dir.write("proj.kpf", "REVISION = \"open\n");
  ASSERT_TRUE(open("top"));
  manager.close_project();

  // DEVICE is a known name with no '=' after it. Errors in the settings themselves still make the
  // open fail, bypass or not.
  dir.write("top.ksf", "DEVICE\n");
  EXPECT_FALSE(open("top"));
  EXPECT_EQ(manager.get_last_error(), dir.file("top.ksf") + ":1: expected '=' after DEVICE");
}

TEST_F(AcfManager, CreatesAMissingProjectFileWhenAsked) {
  // The first flag asks for the file to be created. The empty revision becomes "fresh", after the
  // project, and that name is written as the one listed revision.
  ASSERT_TRUE(manager.open_project(dir.path(), "fresh", "", true, true, true, true, true, true))
      << manager.get_last_error();
  EXPECT_EQ(manager.get_revision_name(), "fresh");
  EXPECT_EQ(dir.read("fresh.kpf"), "REVISION = \"fresh\"\n");
}

TEST_F(AcfManager, EndOfOpenKeepsOrClosesTheProject) {
  ASSERT_TRUE(open());
  // True keeps the project open and false closes it; the end count rises in both cases.
  manager.end_open_project(true);
  EXPECT_TRUE(manager.is_project_open());
  EXPECT_EQ(manager.get_end_open_count(), 1);
  manager.end_open_project(false);
  EXPECT_FALSE(manager.is_project_open());
  EXPECT_EQ(manager.get_end_open_count(), 2);
}

TEST_F(AcfManager, ReadOnlyFilesAreDetectedAndNeverReplaced) {
  // Either file being read-only marks the whole project read-only. Even when only proj.kpf is
  // protected, saving top.ksf is refused.
  for (std::string const name : {"top.ksf", "proj.kpf"}) {
    SCOPED_TRACE(name);
    SetUp();
    dir.make_read_only(name);
    ASSERT_TRUE(open());
    EXPECT_TRUE(manager.is_read_only());
    // Locking and changing values still work in a read-only project; only the save is refused.
    ASSERT_TRUE(manager.write_lock(false));
    ASSERT_TRUE(manager.set_value(parameters(ACF_VARIABLE_FAMILY), "Kestramo"));
    EXPECT_FALSE(manager.save_project(true, false));
    EXPECT_EQ(manager.get_last_error(), dir.file("top.ksf") + ": the project's settings files are read-only");
    manager.write_unlock(true);
    manager.close_project();
    // The next round rewrites both files through SetUp, which needs the write permission back.
    std::filesystem::permissions(dir.file(name), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  // Not detected at open, the read-only settings file is still kept from being replaced.
  dir.make_read_only("top.ksf");
  // With the last flag false the open does not look at the permissions, so the save itself has to
  // notice that the file is read-only.
  ASSERT_TRUE(manager.open_project(dir.path(), "proj", "top", false, true, true, true, true, false));
  EXPECT_FALSE(manager.is_read_only());
  ASSERT_TRUE(manager.write_lock(true));
  manager.set_value(parameters(ACF_VARIABLE_FAMILY), "Kestramo");
  EXPECT_FALSE(manager.save_project(true, false));
  manager.write_unlock(true);
  // The change made in memory must not have reached the disk.
  EXPECT_NE(dir.read("top.ksf").find("FAMILY = \"Wyvrel\""), std::string::npos);
}

TEST_F(AcfManager, SaveWritesChangesAndKeepsEverythingElse) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(manager.write_lock(false));
  std::string error;
  // The first call changes an assignment that has a line, which is rewritten in place. The second
  // finds none for d[1], so a new line goes at the end.
  ASSERT_TRUE(manager.set_value(parameters(ACF_VARIABLE_LOCATION, "|top|d[0]"), "PIN_B7", &error));
  ASSERT_TRUE(manager.set_value(parameters(ACF_VARIABLE_LOCATION, "|top|d[1]"), "PIN_B8", &error));
  // The answer is the number of assignments removed.
  EXPECT_EQ(manager.remove_assignments(parameters(ACF_VARIABLE_BLOCK_MERGE_FROM, "|top|b", "|top|a")), 1);
  // A value of the wrong kind is refused and leaves no trace: no VIRTUAL_PIN line appears in the
  // saved text.
  EXPECT_FALSE(manager.set_value(parameters(ACF_VARIABLE_VIRTUAL_PIN, "|top|p"), "maybe", &error));
  EXPECT_TRUE(manager.is_modified());
  ASSERT_TRUE(manager.save_project(true, false)) << manager.get_last_error();
  manager.write_unlock(true);
  EXPECT_FALSE(manager.is_modified());
  // Only the changed LOCATION line takes the writer's quoted form. DEVICE = AUTO stays bare, and
  // the comment and the unknown setting come through as they were.
  EXPECT_EQ(dir.read("top.ksf"),
            "# settings of top\n"
            "FAMILY = \"Wyvrel\"\n"
            "DEVICE = AUTO\n"
            "FUTURE_SETTING = kept as it is\n"
            "LOCATION = \"PIN_B7\" -to \"|top|d[0]\"\n"
            "IO_STANDARD = \"1.8 V\" -to \"|top|d*\"\n"
            "LOCATION = \"PIN_B8\" -to \"|top|d[1]\"\n");
  // The first argument of save_project stands for the settings file and the second for the project
  // file, which was false here.
  EXPECT_EQ(dir.read("proj.kpf"), "# revisions\nREVISION = \"top\"\nREVISION = fast\n");
}

TEST_F(AcfManager, SaveLeavesAnUnchangedSettingsFileAlone) {
  ASSERT_TRUE(open());
  // The file is changed behind the manager's back, so that any write by the save would show.
  dir.write("top.ksf", "# edited meanwhile\n");
  ASSERT_TRUE(manager.write_lock(false));
  EXPECT_TRUE(manager.save_project(true, true));
  manager.write_unlock(true);
  EXPECT_EQ(dir.read("top.ksf"), "# edited meanwhile\n");
}

TEST_F(AcfManager, SaveListsTheRevisionInTheProjectFile) {
  manager.set_bypass_project_open_failure_status(true);
  // The bypass opens the project although other.kpf does not exist, so the save has to create it.
  ASSERT_TRUE(open("top", "other"));
  ASSERT_TRUE(manager.write_lock(false));
  EXPECT_TRUE(manager.save_project(false, true)) << manager.get_last_error();
  manager.write_unlock(true);
  EXPECT_EQ(dir.read("other.kpf"), "REVISION = \"top\"\n");
  EXPECT_EQ(manager.get_revisions(), std::vector<std::string>{"top"});
}

TEST_F(AcfManager, CommandLineAssignmentsApplyToThisRunOnly) {
  std::string error;
  // Command-line values are checked like those in a file, and no project needs to be open.
  EXPECT_FALSE(manager.add_command_line_assignment(ACF_VARIABLE_VIRTUAL_PIN, "maybe", &error));
  EXPECT_EQ(error, "value \"maybe\" of VIRTUAL_PIN: expected ON or OFF");
  ASSERT_TRUE(manager.add_command_line_assignment(ACF_VARIABLE_ROUTING_BACK_ANNOTATION_MODE, "NORMAL"));
  ASSERT_TRUE(manager.add_command_line_assignment(ACF_VARIABLE_DEVICE, "WYV-A5-F484-C6"));
  ASSERT_TRUE(open());
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_ROUTING_BACK_ANNOTATION_MODE), "NORMAL");
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_DEVICE), "WYV-A5-F484-C6");  // over the file's AUTO
  // With the project open already, the assignment takes effect at once.
  ASSERT_TRUE(manager.add_command_line_assignment(ACF_VARIABLE_FAMILY, "Kestramo"));
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_FAMILY), "Kestramo");

  ASSERT_TRUE(manager.write_lock(false));
  // This changes the assignment beneath the command-line one. Lookups go on answering F484-C6,
  // while the save writes F780-I7.
  ASSERT_TRUE(manager.set_value(parameters(ACF_VARIABLE_DEVICE), "WYV-A5-F780-I7"));
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_DEVICE), "WYV-A5-F484-C6");  // the command line still wins
  ASSERT_TRUE(manager.save_project(true, false));
  manager.write_unlock(true);
  std::string const saved = dir.read("top.ksf");
  EXPECT_NE(saved.find("DEVICE = \"WYV-A5-F780-I7\"\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("NORMAL"), std::string::npos) << saved;
  // The command-line Kestramo is not saved, so the family from the file is still there.
  EXPECT_NE(saved.find("FAMILY = \"Wyvrel\"\n"), std::string::npos) << saved;

  manager.close_project();
  // The fifth flag is false, so this open leaves out the assignments that the same manager still
  // had from the command line.
  ASSERT_TRUE(manager.open_project(dir.path(), "proj", "top", false, true, true, true, false, true));
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_ROUTING_BACK_ANNOTATION_MODE), "<none>");
}

TEST_F(AcfManager, ChangesAndSavesNeedTheWriteLock) {
  ASSERT_TRUE(open());
  // A missing lock is a mistake in the calling code, so it raises an internal error instead of
  // returning false as a bad value does.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(manager.set_value(parameters(ACF_VARIABLE_FAMILY), "Kestramo")),
            "ACF_MANAGER::set_value needs the write lock");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(manager.remove_assignments(parameters(ACF_VARIABLE_FAMILY))),
            "ACF_MANAGER::remove_assignments needs the write lock");
  // Holding the read lock is not enough for a save.
  ASSERT_TRUE(manager.read_lock(true));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(manager.save_project(true, false)),
            "ACF_MANAGER::save_project needs the write lock");
  manager.read_unlock();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(manager.read_unlock()), "ACF_MANAGER::read_unlock without the read lock");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(manager.write_unlock(true)),
            "ACF_MANAGER::write_unlock without the write lock");
  EXPECT_EQ(value_of(manager, ACF_VARIABLE_FAMILY), "Wyvrel");
}

TEST_F(AcfManager, LocksNestWithinAThread) {
  EXPECT_FALSE(manager.is_read_locked());
  EXPECT_FALSE(manager.is_write_locked());
  ASSERT_TRUE(manager.write_lock(false));
  // Taking the lock again in the same thread is counted, so it needs as many unlocks as locks.
  ASSERT_TRUE(manager.write_lock(false));
  ASSERT_TRUE(manager.read_lock(false));  // a writer may read
  EXPECT_TRUE(manager.is_read_locked());
  // This gives back only the read lock; both write locks are still held.
  manager.read_unlock();
  manager.write_unlock(true);
  EXPECT_TRUE(manager.is_write_locked());
  manager.write_unlock(false);
  EXPECT_FALSE(manager.is_write_locked());

  ASSERT_TRUE(manager.read_lock(true));
  ASSERT_TRUE(manager.read_lock(true));
  // A thread's own read locks do not block its write lock. A reader on another thread does, as the
  // next test shows.
  ASSERT_TRUE(manager.write_lock(false));  // the only reader may write
  manager.write_unlock(true);
  manager.read_unlock();
  EXPECT_TRUE(manager.is_read_locked());
  manager.read_unlock();
  EXPECT_FALSE(manager.is_read_locked());
}

TEST_F(AcfManager, LocksExcludeOtherThreads) {
  // Runs the call on a new thread and waits for it to end, so the answer is complete before it is
  // read. Asking from the test's own thread would prove nothing, because locks nest there.
  auto on_other_thread = [](std::function<bool()> const& run) {
    bool answer = false;
    std::thread([&] { answer = run(); }).join();
    return answer;
  };
  ASSERT_TRUE(manager.write_lock(false));
  EXPECT_FALSE(on_other_thread([&] { return manager.read_lock(false); }));
  EXPECT_FALSE(on_other_thread([&] { return manager.write_lock(false); }));
  // The question is whether the calling thread holds the lock, not whether some thread does.
  EXPECT_FALSE(on_other_thread([&] { return manager.is_write_locked(); }));

  std::atomic<bool> got_it{false};
  std::thread waiter([&] {
    // True makes the call wait for the lock; with false, as above, it gives up at once.
    manager.read_lock(true);
    got_it = true;
    manager.read_unlock();
  });
  // Gives the waiter time to reach the lock. A waiter that starts late cannot fail the check,
  // since the flag is then still false.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(got_it);
  // The unlock has to come before the join, or the two threads would wait for each other without
  // end.
  manager.write_unlock(true);
  waiter.join();
  EXPECT_TRUE(got_it);

  ASSERT_TRUE(manager.read_lock(false));
  EXPECT_TRUE(on_other_thread([&] {
    bool const shared = manager.read_lock(false);
    // The lock belongs to the helper thread, so it has to be given back before that thread ends.
    if (shared) manager.read_unlock();
    return shared;
  }));
  EXPECT_FALSE(on_other_thread([&] { return manager.write_lock(false); }));
  manager.read_unlock();
  EXPECT_TRUE(on_other_thread([&] {
    bool const taken = manager.write_lock(false);
    if (taken) manager.write_unlock(true);
    return taken;
  }));
}

TEST(AcfManagerInstance, OneManagerPerProcess) {
  ACF_MANAGER* manager = ACF_MANAGER::get_acf_manager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager, ACF_MANAGER::get_acf_manager());
  ACF_REVISION_MANAGER* revisions = manager;
  revisions->set_bypass_project_open_failure_status(true);
  EXPECT_TRUE(manager->get_bypass_project_open_failure_status());
  // The manager lives as long as the process, so the flag is put back for whatever uses it next.
  revisions->set_bypass_project_open_failure_status(false);
}

}  // namespace
