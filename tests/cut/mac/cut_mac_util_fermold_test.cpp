// The legacy static DSP utility's Fermold members and the registration test of
// floating-point DSP atoms.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_util_sys.h"
#include "dsym/cdb_dsp_enums.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_option.h"
#include "internal_error_catcher.h"
#include "khd/khd_design.h"
#include "khd/khd_design_file.h"
#include "khd/khd_file_io.h"
#include "netlist_builder.h"

namespace {

// The identity mask of data input a.
constexpr std::uint64_t k_wire_a = 0xAAAAAAAAAAAAAAAAull;

// Keeps its cells in a netlist of its own, so a test holds one object for its whole body and takes
// other cells, such as the driver, from netlist() to be able to connect them.
class FK_BUFFERS {
 public:
  // A cell of the WYSIWYG type that passes data input a through to its output.
  CDB_ATOM_NODE* wire(CDB_WYSIWYG_TYPE type) {
    CDB_ATOM_NODE* cell = m_netlist.create_node(type);
    // Bit i of the mask is the output for input value i, with data input a as the lowest bit of i.
    // Value 1 (only a high) gives 1 and value 2 (only b high) gives 0, so the output follows a and
    // ignores the other inputs.
    EXPECT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, k_wire_a), false));
    // The terminal has to be made here because out() only looks up combinational output 0 and does
    // not create it.
    NETLIST_BUILDER::out(cell, DB_COMB_OUT);
    return cell;
  }
  // The default port is the one that the wire mask passes; naming another port gives the cell a
  // further used input. The new input terminal is returned because the walk towards the
  // destination starts from one and answers with one.
  static CDB_ATOM_ITERM* feed(CDB_ATOM_OTERM* from, CDB_ATOM_NODE* to, DB_INPUT_PORT_TYPE port = DB_DATA_A) {
    CDB_ATOM_ITERM* iterm = NETLIST_BUILDER::in(to, port);
    NETLIST_BUILDER::connect(from, iterm);
    return iterm;
  }
  static CDB_ATOM_OTERM* out(CDB_ATOM_NODE* cell) { return cell->get_output_term_by_type(DB_COMB_OUT, 0); }
  CDB_ATOM_NETLIST& netlist() { return m_netlist; }

 private:
  CDB_ATOM_NETLIST m_netlist;
};

// The chain is driver, first, second, ram. Forward from the input of first, both buffers are
// passed and the input of ram is the answer; backward from the output of second, the same two are
// passed and the driver's output is the answer.
TEST(CutMacUtilFermold, WireBuffersAreSkippedBothWays) {
  FK_BUFFERS net;
  CDB_ATOM_NODE* driver = net.netlist().create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_OTERM* driver_out = NETLIST_BUILDER::out(driver, DB_COMB_OUT);
  CDB_ATOM_NODE* first = net.wire(CDB_FERMOLD_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* second = net.wire(CDB_FERMOLD_LCELL_COMB_ENUM);
  // A RAM cell is no wire buffer, so it gives the forward walk a definite end.
  CDB_ATOM_NODE* ram = net.netlist().create_node(CDB_ATOM_WYVREL_RAM_ENUM);
  CDB_ATOM_ITERM* first_in = FK_BUFFERS::feed(driver_out, first);
  FK_BUFFERS::feed(FK_BUFFERS::out(first), second);
  CDB_ATOM_ITERM* ram_in = FK_BUFFERS::feed(FK_BUFFERS::out(second), ram);
  EXPECT_EQ(CUT_MAC_UTIL::cut_filter_out_fk_buffers_dst(first_in), ram_in);
  EXPECT_EQ(CUT_MAC_UTIL::cut_filter_out_fk_buffers_src(FK_BUFFERS::out(second)), driver_out);
  // Starting a walk at its own result gives that result again, so callers may filter a terminal
  // that is already filtered.
  EXPECT_EQ(CUT_MAC_UTIL::cut_filter_out_fk_buffers_dst(ram_in), ram_in) << "no buffer input";
  EXPECT_EQ(CUT_MAC_UTIL::cut_filter_out_fk_buffers_src(driver_out), driver_out) << "no buffer output";
  EXPECT_EQ(CUT_MAC_UTIL::cut_filter_out_fk_buffers_dst(nullptr), nullptr);
  EXPECT_EQ(CUT_MAC_UTIL::cut_filter_out_fk_buffers_src(nullptr), nullptr);
}

// The cases share one driver output. Its growing fan-out does not matter, since each forward walk
// starts at the input terminal of one load.
TEST(CutMacUtilFermold, WalksStopAtWhatIsNoFermoldWireBuffer) {
  FK_BUFFERS net;
  CDB_ATOM_NODE* driver = net.netlist().create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_OTERM* driver_out = NETLIST_BUILDER::out(driver, DB_COMB_OUT);

  // Mask and wiring are those of a Fermold buffer, so the cell type alone stops the walk here.
  CDB_ATOM_NODE* duskavel_wire = net.wire(CDB_DUSKAVEL_LCELL_COMB_ENUM);
  CDB_ATOM_ITERM* into_duskavel = FK_BUFFERS::feed(driver_out, duskavel_wire);
  EXPECT_EQ(CUT_MAC_UTIL::cut_filter_out_fk_buffers_dst(into_duskavel), into_duskavel) << "another cell type";

  // The mask still passes only a, but a connected b is enough for the cell not to count as a
  // buffer.
  CDB_ATOM_NODE* logic = net.wire(CDB_FERMOLD_II_LCELL_COMB_ENUM);
  CDB_ATOM_ITERM* into_logic = FK_BUFFERS::feed(driver_out, logic);
  FK_BUFFERS::feed(driver_out, logic, DB_DATA_B);
  EXPECT_EQ(CUT_MAC_UTIL::cut_filter_out_fk_buffers_dst(into_logic), into_logic) << "two used inputs";

  // This cell does qualify as a buffer, so the walk goes through it and finds no load. The answer
  // is therefore null and not the input terminal it started from, unlike the two cases above.
  CDB_ATOM_NODE* idle = net.wire(CDB_FERMOLD_II_LCELL_COMB_ENUM);
  EXPECT_EQ(CUT_MAC_UTIL::cut_filter_out_fk_buffers_dst(FK_BUFFERS::feed(driver_out, idle)), nullptr)
      << "a buffer that drives nothing";

  // A constant has no driving output terminal to go back to, so the backward walk stays at the
  // buffer's own output instead of returning null.
  CDB_ATOM_NODE* tied = net.wire(CDB_FERMOLD_II_LCELL_COMB_ENUM);
  NETLIST_BUILDER::in(tied, DB_DATA_A)->set_vcc();
  EXPECT_EQ(CUT_MAC_UTIL::cut_filter_out_fk_buffers_src(FK_BUFFERS::out(tied)), FK_BUFFERS::out(tied))
      << "a buffer of a constant";
}

TEST(CutMacUtilFermold, FkIdOfTheFixedPointBlocks) {
  CDB_ATOM_NETLIST netlist;
  for (CDB_ATOM_TYPE type : {CDB_ATOM_DUSKAVEL_MAC_ENUM, CDB_ATOM_WYVREL_MAC_ENUM, CDB_ATOM_KESTRAMO_MAC_ENUM}) {
    CDB_ATOM_NODE* dsp = netlist.create_node(type);
    CUT_MAC_UTIL::set_fk_id(dsp, 17);
    EXPECT_EQ(CUT_MAC_UTIL::get_fk_id(dsp), 17);
  }
  // The id members demand an atom, whereas the buffer walks above accept null and return it.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::get_fk_id(nullptr)), "mac_out != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::set_fk_id(nullptr, 1)), "mac_out != 0");
  // Each block in this netlist has the id 17 by now, so the -1 cannot be the id of the atom
  // passed.
  EXPECT_EQ(CUT_MAC_UTIL::get_fk_id_from_atom_properties(nullptr, netlist.get_first_atom()), -1);
}

// A design namespace made current, optionally migrating to a part.
std::unique_ptr<KHD_PARTITION_STATE> current_design(std::string const& name, char const* migration_part) {
  // The namespace made current below belongs to this state, so the caller must hold the returned
  // pointer for as long as the design is to be asked about.
  auto state = std::make_unique<KHD_PARTITION_STATE>(name);
  // A null part leaves the assignment out altogether, which is a different case from an assignment
  // that names an unknown part.
  if (migration_part)
    state->get_namespace()->get_assignments().add_assignment(ACF_VARIABLE_MIGRATION_DEVICE, migration_part);
  hdb_set_current_namespace(state->get_namespace());
  return state;
}

// Each design is asked once, and a design opened later is asked again, also when it
// takes the freed namespace's place.
TEST(CutMacUtilFermold, MigrationIsDecidedOncePerDesign) {
  // Clears whatever an earlier test left current, so that the query really runs without a design.
  hdb_set_current_namespace(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::fermold_migration_enabled()), "cap != 0");
  auto first = current_design("first", "FER-E1-F256-C8");
  EXPECT_TRUE(CUT_MAC_UTIL::fermold_migration_enabled()) << "a part of family 39";
  // Removing the assignment after the first query must not change the answer; the part therefore
  // has to be set before a design is first asked.
  first->get_namespace()->get_assignments().clear();
  EXPECT_TRUE(CUT_MAC_UTIL::fermold_migration_enabled()) << "kept for the design";
  // The first state is freed before the second is built so that the new namespace can land at the
  // same address. An answer remembered by address alone would then still be true.
  first.reset();
  auto second = current_design("second", nullptr);
  EXPECT_FALSE(CUT_MAC_UTIL::fermold_migration_enabled()) << "no migration device";
  second.reset();
  // Both a part of another family and a name that matches no part mean no migration. Each design
  // dies at the end of its round, so the next one may reuse its address as well.
  for (char const* part : {"WYV-A5-F484-C6", "no such part"}) {
    auto other = current_design("other", part);
    EXPECT_FALSE(CUT_MAC_UTIL::fermold_migration_enabled()) << part;
  }
  auto fermold_ii = current_design("third", "FER-E2-F256-C8");
  EXPECT_TRUE(CUT_MAC_UTIL::fermold_migration_enabled()) << "a part of family 40";
  // Locals are destroyed after this line, so the current pointer is cleared while the namespace of
  // the third design still exists.
  hdb_set_current_namespace(nullptr);
}

// A floating-point block whose clocks of the listed parameters were written.
CDB_ATOM_NODE* fp_block(CDB_ATOM_NETLIST& netlist, CDB_ATOM_TYPE type, CDB_MAC_MODE_ENUM mode,
                        std::initializer_list<CGA_ENUM_DATA_ENUM> clocks, int clock = 0) {
  CDB_ATOM_NODE* atom = netlist.create_node(type);
  EXPECT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_OPERATION_MODE, mode));
  // Parameters that are not listed stay unwritten, and the query treats that differently from a
  // written zero.
  for (CGA_ENUM_DATA_ENUM param : clocks) EXPECT_TRUE(cut_get_cga()->set_enum_data(atom, param, clock));
  return atom;
}

TEST(CutMacUtilFpRegistration, AClockWrittenAsZeroUnregistersTheBlock) {
  CDB_ATOM_NETLIST netlist;
  constexpr CDB_ATOM_TYPE WY = CDB_ATOM_WYVREL_FP_MAC_ENUM, DU = CDB_ATOM_DUSKAVEL_FP_MAC_ENUM;
  struct CASE {
    char const* what;
    CDB_ATOM_TYPE type;
    CDB_MAC_MODE_ENUM mode;
    // The only clock parameter written for the case, with the value zero.
    CGA_ENUM_DATA_ENUM unclocked;
    bool answer;
  };
  // The mode decides which stages count. The accumulator's adder clock written as zero makes the
  // answer true in multiply-accumulate mode but false in plain multiply mode, where that stage is
  // not used.
  CASE const cases[] = {
      {"accumulator's adder", WY, CDB_MAC_MODE_SP_MULT_ACC, CGA_ENUM_ACCUM_ADDER_CLOCK, true},
      {"ay", WY, CDB_MAC_MODE_SP_MULT, CGA_ENUM_AY_CLOCK, true},
      {"ax unused by the multiplier", WY, CDB_MAC_MODE_SP_MULT, CGA_ENUM_AX_CLOCK, false},
      {"accumulator unused by the multiplier", WY, CDB_MAC_MODE_SP_MULT, CGA_ENUM_ACCUM_ADDER_CLOCK, false},
      {"adder's second chain-in stage", WY, CDB_MAC_MODE_SP_ADD, CGA_ENUM_AX_CHAININ_2ND_PL_CLOCK, true},
      {"adder skips the multiplier", WY, CDB_MAC_MODE_SP_ADD, CGA_ENUM_MULT_PIPELINE_CLOCK, false},
      {"vector mode without chain-in", WY, CDB_MAC_MODE_SP_VECTOR1, CGA_ENUM_AX_CHAININ_PL_CLOCK, false},
      {"vector mode's multiplier", WY, CDB_MAC_MODE_SP_VECTOR1, CGA_ENUM_MULT_2ND_PIPELINE_CLOCK, true},
      {"type 19's adder", DU, CDB_MAC_MODE_SP_ADD, CGA_ENUM_AX_CHAININ_PL_CLOCK, true},
      {"type 19's accumulator", DU, CDB_MAC_MODE_SP_MULT_ACC, CGA_ENUM_ACCUM_ADDER_CLOCK, true},
      {"type 19's vector mode", DU, CDB_MAC_MODE_SP_VECTOR1, CGA_ENUM_ADDER_INPUT_CLOCK, true},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_NODE const* atom = fp_block(netlist, c.type, c.mode, {c.unclocked});
    EXPECT_EQ(CUT_MAC_UTIL::is_not_a_fully_registered_fp_mac_node(atom), c.answer) << c.what;
  }
  // With no clock parameter written the answer is false, so a missing value must not be read as
  // zero.
  EXPECT_FALSE(CUT_MAC_UTIL::is_not_a_fully_registered_fp_mac_node(fp_block(netlist, WY, CDB_MAC_MODE_SP_MULT_ACC, {})))
      << "no clock written";
  EXPECT_FALSE(CUT_MAC_UTIL::is_not_a_fully_registered_fp_mac_node(
      fp_block(netlist, WY, CDB_MAC_MODE_SP_MULT_ACC, {CGA_ENUM_ACCUM_ADDER_CLOCK, CGA_ENUM_AY_CLOCK}, 1)))
      << "clocked";
  // In the table the chain-in clock did not count for a vector mode without chain-in. Here the
  // port is connected to another block, which makes the same zero matter.
  CDB_ATOM_NODE* chained = fp_block(netlist, WY, CDB_MAC_MODE_SP_VECTOR2, {CGA_ENUM_AX_CHAININ_PL_CLOCK});
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(netlist.create_node(WY), DB_OPORT_CHAINOUT),
                           NETLIST_BUILDER::in(chained, DB_IPORT_CHAININ));
  EXPECT_TRUE(CUT_MAC_UTIL::is_not_a_fully_registered_fp_mac_node(chained)) << "vector mode with chain-in";
  // This block passes the floating-point precondition and fails later, at the family test; the
  // fixed-point block below already fails the precondition.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::is_not_a_fully_registered_fp_mac_node(
                netlist.create_node(CDB_ATOM_KESTRAMO_FP_MAC_ENUM))),
            "Current family is not supported by the function CUT_MAC_UTIL::is_not_a_fully_registered_fp_mac_node. ");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UTIL::is_not_a_fully_registered_fp_mac_node(netlist.create_node(
                CDB_ATOM_WYVREL_MAC_ENUM))),
            "atom != 0 && (atom->is_fp_mac())");
}

// The mark is a written zero, so the saved text must keep it apart from an unwritten parameter.
// Were zeros dropped on saving, the reloaded block would count as fully registered.
TEST(CutMacUtilFpRegistration, TheUnclockedMarkSurvivesASaveAndReload) {
  KHD_PARTITION_STATE state("fp");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  fp_block(*state.get_atom_netlist(), CDB_ATOM_WYVREL_FP_MAC_ENUM, CDB_MAC_MODE_SP_MULT_ACC,
           {CGA_ENUM_ACCUM_ADDER_CLOCK});
  std::string text;
  KHD_STRING_SINK sink(text);
  std::string error;
  ASSERT_TRUE(khd_format_design(state, ".", sink, &error)) << error;
  KHD_FILE_BUFFER buffer;
  buffer.assign(text);
  KHD_LOAD_SETTINGS settings;
  settings.keep_current_device = true;
  auto const copy = khd_parse_design(buffer, "fp.kdb", ".", settings, &error);
  ASSERT_NE(copy, nullptr) << error << "\n" << text;
  // The design holds a single atom, so the first one is the block made above.
  CDB_ATOM_NODE const* read = copy->get_atom_netlist()->get_first_atom();
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(CUT_MAC_UTIL::is_not_a_fully_registered_fp_mac_node(read)) << text;
}

}  // namespace
