// Latch descriptors stored on atoms: the round trip through the parameter store,
// deletion, descriptors that are not valid, and the refusals.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "cut_latches.h"
#include "cut_latches_sys.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"

namespace {

// Each test gets a fresh fixture, hence its own netlist and a cell without a stored descriptor.
// The checks go through the cut functions and, where those hide a detail, straight to the
// parameter store.
class CutLatchInfo : public testing::Test {
 protected:
  CGA_INTERFACE& store() { return *cga_current_interface(); }
  // Asks whether a value was stored at all, which reading it through the descriptor would not
  // show.
  bool written(CGA_KIND kind, int id) const { return cga_current_interface()->is_written(cell, kind, id); }

  // Every stored member set, each port to its own value.
  static CDB_ATOM_LATCH_INFO full_descriptor() {
    // Distinct ports expose two store entries that are mixed up. Head and tail together would fail
    // the sanity checks, but storing does not judge the combination.
    CDB_ATOM_LATCH_INFO info;
    info.set_is_latch_head(true);
    info.set_is_latch_tail(true);
    info.set_latch_output_port(DB_SUM_OUT);
    info.set_latch_feedback_port(DB_DATA_A);
    info.set_latch_clear_port(DB_DATA_B);
    info.set_latch_preset_port(DB_DATA_C);
    info.set_latch_enable_port(DB_DATA_D);
    info.set_latch_further_port(0, DB_DATA_E);
    info.set_latch_further_port(1, DB_DATA_F);
    info.set_latch_tail_port(DB_DATA_G);
    info.set_latch_enable_mode(CDB_LATCH_ENABLE_MODE_NON_INVERTED);
    info.set_latch_rdb_wrb_mode(2);
    info.set_latch_aux_value(77);  // not stored
    return info;
  }

  // Leaves out the aux value, which does not survive the store, and uses expectations that go on
  // after a mismatch, so one run shows them all.
  static void expect_same(CDB_ATOM_LATCH_INFO const& got, CDB_ATOM_LATCH_INFO const& want) {
    EXPECT_EQ(got.is_latch(), want.is_latch());
    EXPECT_EQ(got.is_latch_head(), want.is_latch_head());
    EXPECT_EQ(got.is_latch_tail(), want.is_latch_tail());
    EXPECT_EQ(got.get_latch_output_port(), want.get_latch_output_port());
    EXPECT_EQ(got.get_latch_feedback_port(), want.get_latch_feedback_port());
    EXPECT_EQ(got.get_latch_clear_port(), want.get_latch_clear_port());
    EXPECT_EQ(got.get_latch_preset_port(), want.get_latch_preset_port());
    EXPECT_EQ(got.get_latch_enable_port(), want.get_latch_enable_port());
    EXPECT_EQ(got.get_latch_further_port(0), want.get_latch_further_port(0));
    EXPECT_EQ(got.get_latch_further_port(1), want.get_latch_further_port(1));
    EXPECT_EQ(got.get_latch_tail_port(), want.get_latch_tail_port());
    EXPECT_EQ(got.get_latch_enable_mode(), want.get_latch_enable_mode());
    EXPECT_EQ(got.get_latch_rdb_wrb_mode(), want.get_latch_rdb_wrb_mode());
  }

  // Must stay declared before cell, whose initializer creates a node in it.
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
};

TEST_F(CutLatchInfo, RoundTripsOnBothLogicCellTypes) {
  for (CDB_ATOM_TYPE type : {CDB_ATOM_WYVREL_LCELL_COMB_ENUM, CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM}) {
    CDB_ATOM_NODE* atom = netlist.create_node(type);
    EXPECT_FALSE(cut_get_atom_latch_info(atom)) << "nothing stored yet";
    cut_set_atom_latch_info(atom, full_descriptor());
    std::optional<CDB_ATOM_LATCH_INFO> const back = cut_get_atom_latch_info(atom);
    ASSERT_TRUE(back) << type;
    expect_same(*back, full_descriptor());
    // The 77 set before the write is lost; a descriptor that was read holds the default.
    EXPECT_EQ(back->get_latch_aux_value(), CDB_ATOM_LATCH_INFO().get_latch_aux_value());
  }
}

TEST_F(CutLatchInfo, UnusedPortsReadBackUnused) {
  CDB_ATOM_LATCH_INFO info;
  info.set_is_latch(true);
  info.set_latch_output_port(DB_COMB_OUT);
  info.set_latch_feedback_port(DB_DATA_C);
  cut_set_atom_latch_info(cell, info);
  std::optional<CDB_ATOM_LATCH_INFO> const back = cut_get_atom_latch_info(cell);
  ASSERT_TRUE(back);
  expect_same(*back, info);
  // An unused port is the largest enum value. It has to come back as that marker and not as an
  // error, which is what a missing text gives.
  EXPECT_EQ(back->get_latch_tail_port(), dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
}

TEST_F(CutLatchInfo, DeleteLeavesNoInformationButKeepsTheOtherValues) {
  cut_set_atom_latch_info(cell, full_descriptor());
  cut_delete_atom_latch_info(cell);
  EXPECT_FALSE(cut_get_atom_latch_info(cell));
  // Starts as true so that the false below must come from the store: the delete writes the flag as
  // false and does not remove it.
  bool valid = true;
  EXPECT_TRUE(store().get_bool_data(cell, CGA_BOOL_LATCH_INFO_VALID, &valid));
  EXPECT_FALSE(valid);
  std::string text;
  EXPECT_TRUE(store().get_string_data(cell, CGA_STRING_LATCH_TAIL_PORT, &text));
  // Ports are stored as the names of their enum values; the delete left this one in place.
  EXPECT_EQ(text, "DB_DATA_G");
}

TEST_F(CutLatchInfo, AnInvalidDescriptorWritesOnlyTheValidFlag) {
  CDB_ATOM_LATCH_INFO invalid;
  invalid.set_valid(false);
  cut_set_atom_latch_info(cell, invalid);
  EXPECT_TRUE(written(CGA_KIND_BOOL, CGA_BOOL_LATCH_INFO_VALID));
  for (CGA_BOOL_DATA_ENUM id : {CGA_BOOL_IS_LATCH, CGA_BOOL_IS_LATCH_HEAD, CGA_BOOL_IS_LATCH_TAIL}) {
    EXPECT_FALSE(written(CGA_KIND_BOOL, id)) << id;
  }
  for (CGA_STRING_DATA_ENUM id :
       {CGA_STRING_LATCH_OUTPUT_PORT, CGA_STRING_LATCH_FEEDBACK_PORT, CGA_STRING_LATCH_CLEAR_PORT,
        CGA_STRING_LATCH_PRESET_PORT, CGA_STRING_LATCH_ENABLE_PORT, CGA_STRING_LATCH_FURTHER_PORT_A,
        CGA_STRING_LATCH_FURTHER_PORT_B, CGA_STRING_LATCH_TAIL_PORT}) {
    EXPECT_FALSE(written(CGA_KIND_STRING, id)) << id;
  }
  EXPECT_FALSE(written(CGA_KIND_ENUM, CGA_ENUM_LATCH_ENABLE_MODE));
  EXPECT_FALSE(written(CGA_KIND_ENUM, CGA_ENUM_RDB_WRB_MODE));
  EXPECT_FALSE(cut_get_atom_latch_info(cell));

  // Restored by a valid write, whatever was stored before.
  cut_set_atom_latch_info(cell, full_descriptor());
  cut_set_atom_latch_info(cell, invalid);
  // The invalid write changed just the flag, so raising it by hand brings the earlier descriptor
  // back in full.
  ASSERT_TRUE(store().set_bool_data(cell, CGA_BOOL_LATCH_INFO_VALID, true));
  ASSERT_TRUE(cut_get_atom_latch_info(cell));
  expect_same(*cut_get_atom_latch_info(cell), full_descriptor());
}

TEST_F(CutLatchInfo, Refusals) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_set_atom_latch_info(nullptr, full_descriptor())), "atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_atom_latch_info(nullptr)), "atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_delete_atom_latch_info(nullptr)), "atom != 0");
  // A register keeps the valid and complete-latch flags only.
  CDB_ATOM_NODE* ff = netlist.create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // The full descriptor has values a register does not keep, so the store refuses a write and the
  // condition named success fails.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_set_atom_latch_info(ff, full_descriptor())), "success");

  cut_set_atom_latch_info(cell, full_descriptor());
  // The store accepts free text, so a bad port name is found on reading. The valid flag must be
  // set first, or the read would return nothing before looking at the ports.
  ASSERT_TRUE(store().set_string_data(cell, CGA_STRING_LATCH_CLEAR_PORT, "DB_NO_SUCH_PORT"));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_atom_latch_info(cell)), "this->is_initialized()");
  ASSERT_TRUE(store().set_string_data(cell, CGA_STRING_LATCH_CLEAR_PORT, "DB_COMB_OUT"));  // an output
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_atom_latch_info(cell)), "this->is_initialized()");

  // Only the valid flag stored: the ports are absent texts.
  CDB_ATOM_NODE* bare = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  // Unlike an atom with nothing stored, which gives an empty result, a raised flag promises ports,
  // and their absence is an error.
  ASSERT_TRUE(store().set_bool_data(bare, CGA_BOOL_LATCH_INFO_VALID, true));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_atom_latch_info(bare)), "this->is_initialized()");
}

TEST(CutLatchLutmaskPos, DataInputsInOrderOthersRefused) {
  DB_INPUT_PORT_TYPE const data[] = {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F, DB_DATA_G};
  // DB_DATA_A gives 0 and DB_DATA_G gives 6, the position the sanity checks refuse for a six-input
  // mask.
  for (unsigned k = 0; k < std::size(data); ++k) EXPECT_EQ(cut_get_lutmask_pos(data[k]), k);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_lutmask_pos(DB_CARRY_IN)), "Unexpected input port type");
  // The marker for an unused port has no position either, so callers must test for it first.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_lutmask_pos(dsym_get_max_enum<DB_INPUT_PORT_TYPE>())),
            "Unexpected input port type");
}

}  // namespace
