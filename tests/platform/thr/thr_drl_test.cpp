#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "thr/thr_drl.h"
#include "numbered_name.h"

namespace {

namespace fs = std::filesystem;

// The probe library is built beside the platform library, so it lies on the test
// program's run path: a bare name handed to the system loader would find it.
constexpr char const* PROBE = "drl_probe";

class ThrDrl : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / (numbered("thr_drl_", ::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
    m_saved = thr_drl_get_search_directory();
  }
  void TearDown() override {
    thr_drl_set_search_directory(m_saved);
    fs::remove_all(m_dir);
  }
  void put_probe_into(fs::path const& dir) const {
    fs::copy_file(KORVANE_DRL_PROBE, dir / "libdrl_probe.so", fs::copy_options::overwrite_existing);
  }

  fs::path m_dir;
  std::string m_saved;
};

TEST_F(ThrDrl, RefusesNamesOtherThanWordCharacters) {
  thr_drl_set_search_directory(m_dir.string());
  for (char const* name : {"periph kfam", "../x", "x/y", "x.so", "", "comp.ruvex", "x.dll.dll", ".dll", "x.DLL"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(thr_drl_load(name), nullptr);
    EXPECT_EQ(std::string(thr_drl_get_error()), std::string("illegal library name ") + name);
  }
  EXPECT_EQ(thr_drl_load(nullptr), nullptr);
}

TEST_F(ThrDrl, LoadsOnlyFromTheSearchDirectory) {
  thr_drl_set_search_directory("");
  EXPECT_EQ(thr_drl_load("x"), nullptr);
  EXPECT_STREQ(thr_drl_get_error(), "no search directory set for the run-time loader");

  thr_drl_set_search_directory(m_dir.string());
  EXPECT_EQ(thr_drl_get_search_directory(), m_dir.string());
  EXPECT_EQ(thr_drl_load("x"), nullptr);
  EXPECT_EQ(std::string(thr_drl_get_error()), "cannot find libx.so in " + m_dir.string());

  // On the run path and in the working directory, but not in the search directory.
  ASSERT_TRUE(fs::exists(fs::path(KORVANE_LIB_DIR) / "libdrl_probe.so")) << "on the test program's run path";
  fs::path const work = m_dir / "work";
  fs::create_directories(work);
  put_probe_into(work);
  fs::path const before = fs::current_path();
  fs::current_path(work);
  EXPECT_EQ(thr_drl_load(PROBE), nullptr);
  fs::current_path(before);
  EXPECT_EQ(std::string(thr_drl_get_error()), "cannot find libdrl_probe.so in " + m_dir.string());
}

TEST_F(ThrDrl, LoadsALibraryOfTheSearchDirectoryAndFindsItsFunctions) {
  put_probe_into(m_dir);
  thr_drl_set_search_directory(m_dir.string());
  THR_DRL_HANDLE const handle = thr_drl_load(PROBE);
  ASSERT_NE(handle, nullptr) << thr_drl_get_error();

  THR_DRL_FUNCTION const entry = thr_drl_find_function(handle, "drl_probe_answer");
  ASSERT_NE(entry, nullptr) << thr_drl_get_error();
  EXPECT_EQ(reinterpret_cast<int (*)()>(entry)(), 42);

  EXPECT_EQ(thr_drl_find_function(handle, "no_such_entry"), nullptr);
  std::string const error = thr_drl_get_error();
  EXPECT_NE(error.find("no_such_entry"), std::string::npos) << error;  // the system loader's text
  EXPECT_NE(error.find("undefined symbol"), std::string::npos) << error;
}

TEST_F(ThrDrl, AFileThatIsNoLibraryFailsWithTheSystemLoadersText) {
  fs::create_directories(m_dir / "libdir_not_file.so");
  { std::ofstream(m_dir / "libjunk.so") << "not a library"; }
  thr_drl_set_search_directory(m_dir.string());
  EXPECT_EQ(thr_drl_load("dir_not_file"), nullptr);
  EXPECT_EQ(std::string(thr_drl_get_error()), "cannot find libdir_not_file.so in " + m_dir.string());
  EXPECT_EQ(thr_drl_load("junk"), nullptr);
  EXPECT_NE(std::string(thr_drl_get_error()).find("libjunk.so"), std::string::npos) << thr_drl_get_error();
}

TEST_F(ThrDrl, ANameEndingInDllNamesTheLibraryWithoutIt) {
  put_probe_into(m_dir);
  thr_drl_set_search_directory(m_dir.string());
  THR_DRL_HANDLE const handle = thr_drl_load("drl_probe.dll");
  ASSERT_NE(handle, nullptr) << thr_drl_get_error();
  EXPECT_NE(thr_drl_find_function(handle, "drl_probe_answer"), nullptr) << thr_drl_get_error();
  EXPECT_EQ(thr_drl_load("absent.dll"), nullptr);
  EXPECT_EQ(std::string(thr_drl_get_error()), "cannot find libabsent.so in " + m_dir.string());
}

// The library's file is the test's own copy, so no other test has loaded it.
TEST_F(ThrDrl, ALibraryStaysLoadedUntilEachLoadIsGivenUp) {
  put_probe_into(m_dir);
  thr_drl_set_search_directory(m_dir.string());
  EXPECT_FALSE(thr_drl_is_loaded("drl_probe"));
  EXPECT_FALSE(thr_drl_is_loaded("drl_probe"));  // asking loads nothing

  THR_DRL_HANDLE const first = thr_drl_load("drl_probe");
  THR_DRL_HANDLE const second = thr_drl_load("drl_probe.dll");
  ASSERT_NE(first, nullptr) << thr_drl_get_error();
  EXPECT_EQ(second, first);
  EXPECT_TRUE(thr_drl_is_loaded("drl_probe"));
  EXPECT_TRUE(thr_drl_is_loaded("drl_probe.dll"));

  EXPECT_TRUE(thr_drl_unload(second));
  EXPECT_TRUE(thr_drl_is_loaded("drl_probe"));
  THR_DRL_FUNCTION const entry = thr_drl_find_function(first, "drl_probe_answer");
  ASSERT_NE(entry, nullptr) << thr_drl_get_error();
  EXPECT_EQ(reinterpret_cast<int (*)()>(entry)(), 42);
  EXPECT_TRUE(thr_drl_unload(first));
  EXPECT_TRUE(thr_drl_unload(nullptr));
}

// A named pipe or a directory at the library's name is no library: asking is answered
// at once, never waiting on the pipe. A hang ends the test program by its alarm.
TEST_F(ThrDrl, IsLoadedAnswersAtOnceForWhatIsNoRegularFile) {
  thr_drl_set_search_directory(m_dir.string());
  ASSERT_EQ(::mkfifo((m_dir / "libcomp_ruvex.so").c_str(), 0644), 0);
  fs::create_directory(m_dir / "libdir_probe.so");
  ::alarm(60);
  for (char const* name : {"comp_ruvex", "comp_ruvex.dll", "dir_probe"}) {
    EXPECT_FALSE(thr_drl_is_loaded(name)) << name;
    EXPECT_EQ(thr_drl_load(name), nullptr) << name;
  }
  ::alarm(0);
}

TEST_F(ThrDrl, IsLoadedAsksOnlyTheSearchDirectory) {
  thr_drl_set_search_directory(m_dir.string());
  EXPECT_FALSE(thr_drl_is_loaded("comp.ruvex"));
  EXPECT_FALSE(thr_drl_is_loaded(nullptr));
  // The probe on the run path is in the process once loaded from there, but not from here.
  thr_drl_set_search_directory(KORVANE_LIB_DIR);
  ASSERT_NE(thr_drl_load(PROBE), nullptr) << thr_drl_get_error();
  EXPECT_TRUE(thr_drl_is_loaded(PROBE));
  thr_drl_set_search_directory(m_dir.string());
  EXPECT_FALSE(thr_drl_is_loaded(PROBE));
}

}  // namespace
