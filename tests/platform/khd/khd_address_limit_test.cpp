// Runs under an address-space limit (as batch systems set one): the sample's main job,
// a large design's load, and a store that runs short of room. Each runs in a process of
// its own that sets its limit before anything makes the atom store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "address_room.h"
#include "cdb/cdb_atom_netlist.h"
#include "child_process.h"
#include "khd/khd_synthetic_design.h"
#include "khd_test_support.h"
#include "msg/msg_system.h"
#include "run_program.h"

namespace {

constexpr std::size_t MEBIBYTE = std::size_t{1} << 20;
constexpr std::size_t MILLION = 1000000;
// What a loaded design holds an atom, with room to spare (some 260 bytes in Release).
constexpr std::size_t HELD_PER_ATOM = 400;

char const* const DESIGN_VARIABLE = "KORVANE_TEST_LIMITED_DESIGN";

// A million atoms loaded with the process's room limited to what it has, 2 GB more and
// what the design holds.
void load_a_million_atoms_in_limited_room() {
  limit_address_room_to(address_room_in_use() + 2048 * MEBIBYTE + MILLION * HELD_PER_ATOM);
  std::string error;
  auto const state = khd_read_design_file(std::getenv(DESIGN_VARIABLE), ".", {}, &error);
  ASSERT_NE(state, nullptr) << error;
  EXPECT_EQ(state->get_atom_netlist()->size(), MILLION);
}
testing::Environment* const l_million = register_child_process_body("million_atoms", &load_a_million_atoms_in_limited_room);

TEST(AddressLimit, AMillionAtomDesignLoadsInTwoGigabytesOfRoomMoreThanItHolds) {
  TEMP_DIR dir;
  std::string const path = dir.file("million.kdb");
  {
    KHD_SYNTHETIC_DESIGN_OPTIONS options;
    options.atoms = MILLION;
    std::string error;
    ASSERT_TRUE(khd_write_design_file(path, *khd_make_synthetic_design(options), dir.path().string(), &error))
        << error;
  }
  ::setenv(DESIGN_VARIABLE, path.c_str(), 1);
  PROGRAM_RESULT const run = run_child_process("million_atoms");
  ::unsetenv(DESIGN_VARIABLE);
  EXPECT_EQ(run.status, 0) << run.output;
}

// Atoms with an output term each are made until the store's room runs out.
void fill_the_store_in_limited_room() {
  msg_initialize();
  CDB_ATOM_NETLIST netlist;
  netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  limit_address_room_to(address_room_in_use() + 64 * MEBIBYTE);
  for (std::size_t made = 0; made < 20 * MILLION; ++made)
    netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM)->create_output_term(DB_SUM_OUT);
  ADD_FAILURE() << "20 million atoms fitted in 64 MB";
}
testing::Environment* const l_fill = register_child_process_body("fill_the_store", &fill_the_store_in_limited_room);

// The run ends with an error naming what could not be had, not an internal error.
TEST(AddressLimit, AStoreShortOfRoomEndsTheRunWithAnErrorNamingWhatItLacked) {
  PROGRAM_RESULT const run = run_child_process("fill_the_store");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("\nError: The run ends: there is not enough memory for the atom store's atoms and "
                            "terms (8388608 bytes more)\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Internal Error"), std::string::npos) << run.output;
}

// The sample's main job (as scripts/demo runs it) under `ulimit -v` of 1 GB.
TEST(AddressLimit, TheSamplesMainJobRunsInOneGigabyteOfRoom) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory takes more room than the limit";
#endif
  TEMP_DIR dir;
  std::string const project = khd_copy_project(khd_sample_project(), dir);
  for (char const* job : {"--back_annotate=pin_device", "--update_mif"}) {
    PROGRAM_RESULT const run = run_program(
        "/bin/sh", {"-c", "ulimit -v 1048576 && exec \"$0\" sample " + std::string(job), korvane_cdb_path()}, project);
    EXPECT_EQ(run.status, 0) << job << "\n" << run.output;
    EXPECT_EQ(run.output.find("Internal Error"), std::string::npos) << run.output;
  }
}

// A script's load of a million atoms (`korvane_cdb -t`) under `ulimit -v`: in 2 GB more than
// the design holds it loads; in 1 GB the run ends with an error naming what it lacked.
TEST(AddressLimit, AScriptLoadsAMillionAtomsInTwoGigabytesMoreThanTheyHoldAndEndsWithAnErrorInOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory takes more room than the limit";
#endif
  TEMP_DIR dir;
  {
    KHD_SYNTHETIC_DESIGN_OPTIONS options;
    options.atoms = MILLION;
    options.revision = "million";
    std::string error;
    ASSERT_TRUE(khd_save_compiled_design(dir.path().string(), "million", *khd_make_synthetic_design(options), true,
                                         &error))
        << error;
  }
  dir.write("million.kpf", "REVISION = \"million\"\n");
  dir.write("load.tcl", "::korvane::load_design -revision million [lindex $argv 0]\n");
  struct CASE {
    std::size_t kilobytes;
    int status;
  };
  CASE const cases[] = {{(2048 * MEBIBYTE + MILLION * HELD_PER_ATOM) >> 10, 0}, {1024 * MEBIBYTE >> 10, 1}};
  for (CASE const& c : cases) {
    std::string const limited = "ulimit -v " + std::to_string(c.kilobytes) + " && exec \"$0\" -t load.tcl million";
    PROGRAM_RESULT const run = run_program("/bin/sh", {"-c", limited, korvane_cdb_path()}, dir.path());
    EXPECT_EQ(run.status, c.status) << c.kilobytes << " kB\n" << run.output;
    bool const short_of_memory = run.output.find("Error: The run ends: there is not enough memory for ") == 0;
    EXPECT_EQ(short_of_memory, c.status != 0) << run.output;
  }
}

}  // namespace
