// The block-memory estimate library as the stage summary loads it: by its foreign name
// from libatomkit's directory, through its one entry.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "dev/dev_device.h"
#include "thr/thr_drl.h"

namespace {

using ESTIMATE = int (*)(DEV_BASIC_INFO const*, CDB_ATOM_NETLIST const*, std::string const&);

// Loads the estimate library at run time and calls its entry through a plain function pointer,
// checking both the loader's answers and the block counts. The fixture points the loader at
// KORVANE_LIB_DIR before each test and restores the earlier directory afterwards. In the counting
// tests, estimate_entry fetches the function first, ram then adds memory atoms to a netlist, and
// the estimate is asked again as the netlist grows.
constexpr char const* LIBRARY = "comp_ruvex.dll";
constexpr char const* ENTRY = "ruvex_wrapper_sys_get_meab_estimate";

class RuvexLibrary : public ::testing::Test {
 protected:
  // The search directory is set through free functions and is not held by the fixture, so the
  // value found here has to be saved for TearDown to put back.
  void SetUp() override {
    m_saved = thr_drl_get_search_directory();
    thr_drl_set_search_directory(KORVANE_LIB_DIR);
  }
  void TearDown() override { thr_drl_set_search_directory(m_saved); }

  // The handle is not unloaded, so the returned pointer stays usable for the test. Nothing checks
  // the signature behind the cast: ESTIMATE must change together with the library's entry. A
  // failed lookup comes back as null, which the callers assert on.
  static ESTIMATE estimate_entry() {
    THR_DRL_HANDLE const handle = thr_drl_load(LIBRARY);
    EXPECT_NE(handle, nullptr) << thr_drl_get_error();
    return reinterpret_cast<ESTIMATE>(thr_drl_find_function(handle, ENTRY));
  }
  // The address width is an exponent: width 32 with 9 address bits is 32 x 512 = 16384 bits.
  static CDB_ATOM_NODE* ram(CDB_ATOM_NETLIST& netlist, CDB_ATOM_TYPE type, unsigned width, unsigned address_width) {
    CDB_ATOM_NODE* atom = netlist.create_node(type);
    EXPECT_TRUE(cga_current_interface()->set_uint_data(atom, CGA_UINT_DATA_WIDTH, width));
    EXPECT_TRUE(cga_current_interface()->set_uint_data(atom, CGA_UINT_ADDRESS_WIDTH, address_width));
    return atom;
  }

  std::string m_saved;
};

TEST_F(RuvexLibrary, LoadsByItsForeignNameAndStaysLoaded) {
  THR_DRL_HANDLE const handle = thr_drl_load(LIBRARY);
  ASSERT_NE(handle, nullptr) << thr_drl_get_error();
  EXPECT_NE(thr_drl_find_function(handle, ENTRY), nullptr) << thr_drl_get_error();
  EXPECT_TRUE(thr_drl_is_loaded(LIBRARY));
  // The loader knows the library with or without the ".dll" ending.
  EXPECT_TRUE(thr_drl_is_loaded("comp_ruvex"));
  THR_DRL_HANDLE const again = thr_drl_load(LIBRARY);
  // Two loads are matched by one unload here, so the library must still be reported as loaded.
  EXPECT_TRUE(thr_drl_unload(again));
  EXPECT_TRUE(thr_drl_is_loaded(LIBRARY));
}

// Another library of the directory, without the entry.
TEST_F(RuvexLibrary, ALibraryWithoutTheEntryFailsWithTheLoadersText) {
  THR_DRL_HANDLE const handle = thr_drl_load("drl_probe.dll");
  ASSERT_NE(handle, nullptr) << thr_drl_get_error();
  EXPECT_EQ(thr_drl_find_function(handle, ENTRY), nullptr);
  EXPECT_NE(std::string(thr_drl_get_error()).find(ENTRY), std::string::npos) << thr_drl_get_error();
  // A dot that does not start the "dll" ending makes the name illegal, and the error text quotes
  // the refused name.
  EXPECT_EQ(thr_drl_load("comp.ruvex"), nullptr);
  EXPECT_STREQ(thr_drl_get_error(), "illegal library name comp.ruvex");
}

// 32 x 2^9 + 16 x 2^10 = 32768 bits in blocks of 20480: 2 blocks. LUT-RAMs are left out;
// RAMs inside black boxes count.
TEST_F(RuvexLibrary, CountsTheBlocksTheRamBitsFill) {
  ESTIMATE const estimate = estimate_entry();
  ASSERT_NE(estimate, nullptr) << thr_drl_get_error();
  DEV_DEVICE const device(DEV_PART_WYV_A5_F484_C6);
  DEV_BASIC_INFO const& info = *device.get_basic_info();
  ASSERT_NE(info.get_element_by_enum(DEV_ELEMENT_MEDIUM_EAB), nullptr);
  // The expected counts below are worked out for this block size, so it is pinned before they are
  // used.
  ASSERT_EQ(info.get_element_by_enum(DEV_ELEMENT_MEDIUM_EAB)->get_int_data(DEV_ELEMENT_INT_BITS_PER_BLOCK), 20480);
  std::string const revision = "top";

  CDB_ATOM_NETLIST netlist;
  netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_EQ(estimate(&info, &netlist, revision), 0) << "no RAM atoms";
  ram(netlist, CDB_ATOM_WYVREL_LUTRAM_ENUM, 20, 10);
  EXPECT_EQ(estimate(&info, &netlist, revision), 0) << "LUT-RAMs are no RAM blocks";

  // 16384 bits fill only part of a 20480-bit block, and a part counts as a whole one.
  ram(netlist, CDB_ATOM_WYVREL_RAM_ENUM, 32, 9);
  EXPECT_EQ(estimate(&info, &netlist, revision), 1);
  CDB_ATOM_NETLIST* child = netlist.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox()->create_child_netlist();
  ram(*child, CDB_ATOM_WYVREL_RAM_ENUM, 16, 10);
  EXPECT_EQ(estimate(&info, &netlist, revision), 2);
  ram(netlist, CDB_ATOM_WYVREL_RAM_ENUM, 1, 13);  // 8192 more: 40960 bits, exactly 2 blocks
  EXPECT_EQ(estimate(&info, &netlist, revision), 2);
}

TEST_F(RuvexLibrary, WithoutBlockBitsOrInputsTheEstimateIsZero) {
  ESTIMATE const estimate = estimate_entry();
  ASSERT_NE(estimate, nullptr) << thr_drl_get_error();
  CDB_ATOM_NETLIST netlist;
  ram(netlist, CDB_ATOM_WYVREL_RAM_ENUM, 32, 9);
  DEV_DEVICE device(DEV_PART_WYV_A5_F484_C6);
  DEV_BASIC_INFO& info = *device.get_basic_info();
  // Without the added descriptor the 16384-bit RAM would count as 1 block. Zero must not reach a
  // division, and a negative size must not give a negative count.
  for (int bits : {0, -20480}) {
    DEV_ELEMENT_DESC block(DEV_ELEMENT_MEDIUM_EAB);
    block.set_int_data(DEV_ELEMENT_INT_BITS_PER_BLOCK, bits);
    info.add_element(block);
    EXPECT_EQ(estimate(&info, &netlist, "top"), 0) << bits;
  }
  EXPECT_EQ(estimate(nullptr, &netlist, "top"), 0);
  EXPECT_EQ(estimate(&info, nullptr, "top"), 0);
}

// A width whose bits do not fit 64 bits counts as the most blocks an int holds.
TEST_F(RuvexLibrary, HugeRamsSaturate) {
  ESTIMATE const estimate = estimate_entry();
  ASSERT_NE(estimate, nullptr) << thr_drl_get_error();
  DEV_DEVICE const device(DEV_PART_WYV_A5_F484_C6);
  CDB_ATOM_NETLIST netlist;
  ram(netlist, CDB_ATOM_WYVREL_RAM_ENUM, 4000000000u, 100);
  // Here the shift by 40 fits 64 bits but the product does not: 4000000000 x 2^40 is about 4.4e21,
  // against a limit of about 1.8e19. The RAM above already has too many address bits for a 64-bit
  // shift.
  ram(netlist, CDB_ATOM_WYVREL_RAM_ENUM, 4000000000u, 40);
  EXPECT_EQ(estimate(device.get_basic_info(), &netlist, "top"), 2147483647);
}

}  // namespace
