// Slice information of block RAM and LUT-RAM data outputs.
#include <gtest/gtest.h>

#include "cdb/cdb_atom_term.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cut_ram_util_sys.h"
#include "internal_error_catcher.h"
#include "ksym_sys.h"
#include "ram_fixture.h"

namespace {

using namespace ram_fixture;

// The sample info differs from a default-constructed one, so an entry that was written can be told
// from one that was only created by growth.
struct CutRamSliceInfoTest : RamTest {
  CDB_ATOM_NODE* ram = atom(CDB_ATOM_WYVREL_RAM_ENUM);
  CDB_RAM_SLICE_INFO const info{nullptr, 3, 64, 127};
};

TEST_F(CutRamSliceInfoTest, TheTermSetterGrowsThePortsVectorToTheTermsIndex) {
  // Index 3 needs four entries, so the vector grows from 0 to 4. Entries 0 to 2 are filled with
  // default values, and port A's vector stays empty.
  CDB_ATOM_OTERM* b3 = ram->create_output_term(DB_PORT_B_DATA_OUT, 3);
  CUT_RAM_UTIL::set_slice_info(ram, b3, info);
  EXPECT_EQ(CUT_RAM_UTIL::size_of_slice_info(*ram, CDB_RAM_PORT_B), 4u);
  EXPECT_EQ(CUT_RAM_UTIL::size_of_slice_info(*ram, CDB_RAM_PORT_A), 0u);
  EXPECT_EQ(CUT_RAM_UTIL::get_slice_info(ram, b3), info);
  EXPECT_EQ(CUT_RAM_UTIL::get_slice_info(*ram, CDB_RAM_PORT_B, 3), info);
  EXPECT_EQ(CUT_RAM_UTIL::get_slice_info(*ram, CDB_RAM_PORT_B, 0), CDB_RAM_SLICE_INFO());

  // A term used as port-A data out reads port A's vector, whatever its own port type.
  CDB_ATOM_OTERM* used_as_a = ram->create_output_term(DB_PORT_B_DATA_OUT, 0);
  used_as_a->set_usage_as(DB_PORT_A_DATA_OUT);
  CUT_RAM_UTIL::set_slice_info(ram, used_as_a, info);
  EXPECT_EQ(CUT_RAM_UTIL::size_of_slice_info(*ram, CDB_RAM_PORT_A), 1u);
  EXPECT_EQ(CUT_RAM_UTIL::get_slice_info(*ram, CDB_RAM_PORT_A, 0), info);
  // Port B's entry 0 is still the default, which shows that the write went to port A's vector
  // alone.
  EXPECT_EQ(CUT_RAM_UTIL::get_slice_info(*ram, CDB_RAM_PORT_B, 0), CDB_RAM_SLICE_INFO());
}

TEST_F(CutRamSliceInfoTest, TheIndexSetterNeverGrowsTheVector) {
  // The setter that takes a term is used first because it can grow the vector; index 1 gives it
  // two entries for the index setter to work on.
  CUT_RAM_UTIL::set_slice_info(ram, ram->create_output_term(DB_PORT_B_DATA_OUT, 1), info);
  ASSERT_EQ(CUT_RAM_UTIL::size_of_slice_info(*ram, CDB_RAM_PORT_B), 2u);
  CDB_RAM_SLICE_INFO const other(nullptr, 1, 0, 63);
  CUT_RAM_UTIL::set_slice_info(*ram, CDB_RAM_PORT_B, 0, other);
  EXPECT_EQ(CUT_RAM_UTIL::get_slice_info(*ram, CDB_RAM_PORT_B, 0), other);
  // With two entries, index 2 is the first one outside. The write is refused and the size stays at
  // 2.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_slice_info(*ram, CDB_RAM_PORT_B, 2, other)), "res");
  EXPECT_EQ(CUT_RAM_UTIL::size_of_slice_info(*ram, CDB_RAM_PORT_B), 2u);
}

TEST_F(CutRamSliceInfoTest, RefusalsOfTheStoreAndANullTermAreInternalErrors) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_slice_info(ram, nullptr)), "oterm != nullptr");
  // A logic cell has no such vector, so even asking for its size is an internal error and does not
  // return 0.
  CDB_ATOM_NODE* cell = atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::size_of_slice_info(*cell, CDB_RAM_PORT_A)), "res");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_slice_info(cell, cell->create_output_term(DB_PORT_A_DATA_OUT), info)),
            "res");
}

TEST_F(CutRamSliceInfoTest, ALutramKeepsItsSliceInformationAtTheOutputsIndex) {
  CDB_ATOM_NODE* lutram = atom(CDB_ATOM_WYVREL_LUTRAM_ENUM);
  CDB_ATOM_OTERM* out1 = lutram->create_output_term(DB_PORT_A_DATA_OUT, 1);
  CDB_ATOM_OTERM* out0 = lutram->create_output_term(DB_PORT_A_DATA_OUT, 0);
  // Writing at index 1 creates entries 0 and 1, so the other output reads a default entry although
  // nothing was written for it.
  CUT_LUTRAM_UTIL::set_slice_info(*lutram, *out1, info);
  EXPECT_EQ(CUT_LUTRAM_UTIL::get_slice_info(*lutram, *out1), info);
  EXPECT_EQ(CUT_LUTRAM_UTIL::get_slice_info(*lutram, *out0), CDB_RAM_SLICE_INFO());
  // Reads the raw parameter by its symbol name, which ties the LUT-RAM helper to the storage name
  // "slice_info".
  EXPECT_EQ(lutram->as_dynamic()->size_of_slice_info_parameter_values(
                KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>("slice_info").get_symbol()),
            2u);

  // A type without the parameter refuses the write.
  CDB_ATOM_NODE* cell = atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LUTRAM_UTIL::set_slice_info(*cell, *out1, info)), "res");
  CDB_ATOM_NODE* pll = atom(CDB_ATOM_VELTRONAV_PLL_ENUM);
  // This atom is not dynamic, and the getter checks that before it looks for any parameter.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LUTRAM_UTIL::get_slice_info(*pll, *out1)), "atom.is_dynamic()");
}

}  // namespace
