// The transceiver merge legality: the filtered parameter kinds and inputs, and the
// tie-off check on the inputs the port stage leaves out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare_fixture.h"
#include "cut_du_hssi_merge_legality_sys.h"
#include "cut_hssi_merge_legality_sys.h"
#include "cut_msgr_sys.h"
#include "cut_wy_hssi_merge_legality_sys.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"

namespace {

using compare_fixture::PLLS;
using compare_fixture::taken;
using NB = NETLIST_BUILDER;

// Two transceiver atoms "aa" and "ab" and a driver of their inputs.
class TRANSCEIVERS : public PLLS {
 public:
  // The driver sits in a netlist of its own and is not in atoms, so the compared vector still
  // holds exactly two transceivers.
  explicit TRANSCEIVERS(CDB_ATOM_TYPE type = CDB_ATOM_DUSKAVEL_HSSI_XCVR_ENUM) : PLLS(2, type) {
    m_driver = m_netlist.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "drv");
  }
  CDB_ATOM_ITERM* in(std::size_t i, DB_INPUT_PORT_TYPE port) const { return NB::in(atoms[i], port); }
  // Both atoms are driven from the same output of one driver. When two driven inputs are refused,
  // it is therefore the tie-off rule that refuses them and not a difference of source.
  void drive(std::size_t i, DB_INPUT_PORT_TYPE port) const { NB::connect(NB::out(m_driver, DB_COMB_OUT), in(i, port)); }
  // Every tie-off input of both atoms tied to GND, the lenient one to VCC on both.
  void tie_all() const {
    for (std::size_t i = 0; i < 2; ++i) {
      in(i, DB_IPORT_3358)->set_gnd();
      in(i, DB_IPORT_3361)->set_gnd();
      in(i, DB_IPORT_16957)->set_vcc();
    }
  }

 private:
  NETLIST_BUILDER m_netlist;
  CDB_ATOM_NODE* m_driver;
};

TEST(CutHssiMergeLegality, HdbidPointerAndUintParametersAreNotCompared) {
  TRANSCEIVERS const atoms;
  // With the tie-offs in order, the three parameters set below are all that could make the atoms
  // differ.
  atoms.tie_all();
  atoms.set(1, CGA_UINT_DATA_WIDTH, 32u);
  atoms.set(1, CGA_HDBID_LOGICAL_NAME_ID, 7u);
  atoms.set(1, CGA_POINTER_USER_DATA, std::uint64_t{99});
  CUT_DU_HSSI_MERGE_LEGALITY const legality;
  EXPECT_TRUE(legality.are_two_atoms_equivalent(atoms[0], atoms[1], CUT_COMPARE_CHECK_ALL, nullptr));
  // The plain comparison sees the difference.
  EXPECT_FALSE(
      compare_fixture::plain_compare().are_atoms_equivalent(atoms.atoms, CUT_COMPARE_CHECK_PARAMETERS, nullptr));
}

TEST(CutHssiMergeLegality, FiltersOfEachClass) {
  CUT_HSSI_MERGE_LEGALITY const base;
  CUT_DU_HSSI_MERGE_LEGALITY const du;
  CUT_WY_HSSI_MERGE_LEGALITY const wy;
  CDB_ATOM_TYPE const du_type = CDB_ATOM_DUSKAVEL_HSSI_XCVR_ENUM;
  for (DB_INPUT_PORT_TYPE port : {DB_IPORT_3358, DB_IPORT_3361, DB_IPORT_16957}) {
    EXPECT_TRUE(base.is_valid_for_compare(du_type, port, 0, CUT_COMPARE_CHECK_SAME_SOURCE));
    // Another bit and another source check give the same refusal, so the answer rests on the atom
    // type and the port.
    EXPECT_FALSE(du.is_valid_for_compare(du_type, port, 3, CUT_COMPARE_CHECK_CONSISTENT_SOURCE));
    // The exclusion holds for the class's own atom types. For a type of the other variant the port
    // is compared as usual.
    EXPECT_TRUE(du.is_valid_for_compare(CDB_ATOM_WYVREL_HSSI_XCVR_ENUM, port, 0, CUT_COMPARE_CHECK_SAME_SOURCE));
    EXPECT_FALSE(wy.is_valid_for_compare(CDB_ATOM_WYVREL_HSSI_XCVR_ENUM, port, 0, CUT_COMPARE_CHECK_SAME_SOURCE));
    EXPECT_FALSE(
        wy.is_valid_for_compare(CDB_ATOM_WYVREL_HSSI_XCVR_DUPLEX_ENUM, port, 0, CUT_COMPARE_CHECK_SAME_SOURCE));
    EXPECT_TRUE(wy.is_valid_for_compare(du_type, port, 0, CUT_COMPARE_CHECK_SAME_SOURCE));
  }
  // These inputs form a group apart from the tie-off inputs. The base class claims none of them,
  // and a variant claims them just for its own types.
  for (DB_INPUT_PORT_TYPE port : {DB_IPORT_3359, DB_IPORT_3362, DB_IPORT_3368, DB_IPORT_3369, DB_IPORT_3370}) {
    EXPECT_FALSE(base.is_user_input_for_compare(du_type, port));
    EXPECT_TRUE(du.is_user_input_for_compare(du_type, port));
    EXPECT_TRUE(wy.is_user_input_for_compare(CDB_ATOM_WYVREL_HSSI_XCVR_DUPLEX_ENUM, port));
    EXPECT_FALSE(wy.is_user_input_for_compare(du_type, port));
  }
  EXPECT_FALSE(du.is_user_input_for_compare(du_type, DB_IPORT_3358));
  // Of the tie-off inputs, 16957 follows the lenient rule while 3358 follows the strict one.
  EXPECT_TRUE(du.is_ignore_input_for_compare(du_type, DB_IPORT_16957));
  EXPECT_FALSE(du.is_ignore_input_for_compare(du_type, DB_IPORT_3358));
  EXPECT_FALSE(base.is_ignore_input_for_compare(du_type, DB_IPORT_16957));
  EXPECT_TRUE(wy.is_ignore_input_for_compare(CDB_ATOM_WYVREL_HSSI_XCVR_ENUM, DB_IPORT_16957));
  // Unlike the port filters, the parameter filter refuses by kind: the uint is rejected even for
  // an atom type that is not this variant's own.
  EXPECT_FALSE(wy.is_valid_for_compare(du_type, CGA_UINT_DATA_WIDTH));
  // The value-initialized enum serves to pick the int overload; its kind is what matters.
  EXPECT_TRUE(wy.is_valid_for_compare(du_type, CGA_INT_DATA_ENUM{}));
}

// How one atom wires a tie-off input.
enum class TIE { DRIVEN, VCC, GND, UNCONNECTED, MISSING };

// One row of the tie-off table. The expected result holds for the tie-off check alone and for the
// whole comparison.
struct TIE_CASE {
  DB_INPUT_PORT_TYPE port;
  TIE atom1;
  TIE atom2;
  bool passes;
};

TEST(CutHssiMergeLegality, TieOffRules) {
  // A strict input passes when at least one atom ties it to GND and the other has it wired: VCC
  // with GND passes, VCC with VCC does not. The lenient input is sensitive to order: driven on
  // atom 1 with GND on atom 2 passes, GND with driven does not.
  TIE_CASE const cases[] = {
      {DB_IPORT_3358, TIE::GND, TIE::DRIVEN, true},
      {DB_IPORT_3358, TIE::VCC, TIE::VCC, false},
      {DB_IPORT_3358, TIE::VCC, TIE::DRIVEN, false},
      {DB_IPORT_3358, TIE::DRIVEN, TIE::GND, true},
      {DB_IPORT_3358, TIE::VCC, TIE::GND, true},
      {DB_IPORT_3361, TIE::DRIVEN, TIE::DRIVEN, false},
      // The lenient rule of 16957.
      {DB_IPORT_16957, TIE::DRIVEN, TIE::DRIVEN, true},
      {DB_IPORT_16957, TIE::DRIVEN, TIE::GND, true},
      {DB_IPORT_16957, TIE::VCC, TIE::VCC, true},
      {DB_IPORT_16957, TIE::VCC, TIE::GND, false},
      {DB_IPORT_16957, TIE::GND, TIE::DRIVEN, false},
      // A bit missing or left unconnected on a user's netlist does not pass.
      {DB_IPORT_3358, TIE::UNCONNECTED, TIE::GND, false},
      {DB_IPORT_3358, TIE::GND, TIE::MISSING, false},
      {DB_IPORT_16957, TIE::DRIVEN, TIE::UNCONNECTED, false},
  };
  CUT_DU_HSSI_MERGE_LEGALITY const legality;
  for (TIE_CASE const& c : cases) {
    // Fresh atoms for each row, since wiring deletes terms and adds connections that would spill
    // into the next one.
    TRANSCEIVERS const atoms;
    atoms.tie_all();
    // Replaces the wiring from tie_all on one atom. The other two tie-off inputs keep their
    // passing state, so the row's port decides the result.
    auto const wire = [&](std::size_t i, TIE tie) {
      if (tie == TIE::MISSING) {
        // Removes the input term itself, which differs from leaving it unconnected. There is
        // nothing left to wire afterwards, hence the early return.
        atoms[i]->delete_input_term(atoms.in(i, c.port));
        return;
      }
      CDB_ATOM_ITERM* const term = atoms.in(i, c.port);
      // The constant set by tie_all has to go first. For UNCONNECTED this is the whole job, as
      // none of the branches below applies.
      term->clear_constant();
      if (tie == TIE::DRIVEN) atoms.drive(i, c.port);
      if (tie == TIE::VCC) term->set_vcc();
      if (tie == TIE::GND) term->set_gnd();
    };
    wire(0, c.atom1);
    wire(1, c.atom2);
    // The row number comes from the distance to the start of the table, which works because c is a
    // reference into it and not a copy.
    int const index = static_cast<int>(&c - cases);
    EXPECT_EQ(legality.are_two_atoms_ports_equivalent(atoms[0], atoms[1], CUT_COMPARE_CHECK_ALL, nullptr), c.passes)
        << "case " << index;
    // The whole comparison must agree with the tie-off check: the port stage leaves these inputs
    // out, so it adds no failure when, say, one is driven and the other at GND.
    EXPECT_EQ(legality.are_two_atoms_equivalent(atoms[0], atoms[1], CUT_COMPARE_CHECK_ALL, nullptr), c.passes)
        << "case " << index;
  }
}

TEST(CutHssiMergeLegality, EachVariantChecksItsOwnAtomTypes) {
  TRANSCEIVERS const wyvrel(CDB_ATOM_WYVREL_HSSI_XCVR_DUPLEX_ENUM);
  wyvrel.tie_all();
  // VCC on both atoms breaks the strict rule of 3361, yet the two atoms are wired alike. A class
  // that applies the rule answers false, and one that merely compares the wiring answers true.
  wyvrel.in(0, DB_IPORT_3361)->set_vcc();
  wyvrel.in(1, DB_IPORT_3361)->set_vcc();
  EXPECT_FALSE(
      CUT_WY_HSSI_MERGE_LEGALITY().are_two_atoms_equivalent(wyvrel[0], wyvrel[1], CUT_COMPARE_CHECK_ALL, nullptr));
  // Outside its types a class compares the tie-off inputs with the driver's port stage.
  EXPECT_TRUE(
      CUT_DU_HSSI_MERGE_LEGALITY().are_two_atoms_equivalent(wyvrel[0], wyvrel[1], CUT_COMPARE_CHECK_ALL, nullptr));
  // Called directly, the tie-off check has nothing to object to in atoms outside its own types and
  // answers true.
  EXPECT_TRUE(CUT_DU_HSSI_MERGE_LEGALITY().are_two_atoms_ports_equivalent(wyvrel[0], wyvrel[1], CUT_COMPARE_CHECK_ALL,
                                                                          nullptr));
}

TEST(CutHssiMergeLegality, AtomsOfAnotherTypeAreDecidedByTheDriverAlone) {
  PLLS const buffers(2, CDB_ATOM_DUSKAVEL_CLKBUF_ENUM);
  NETLIST_BUILDER netlist;
  CDB_ATOM_OTERM* const source = NB::out(netlist.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "x"), DB_COMB_OUT);
  CUT_DU_HSSI_MERGE_LEGALITY const legality;
  EXPECT_TRUE(legality.are_two_atoms_equivalent(buffers[0], buffers[1], CUT_COMPARE_CHECK_ALL, nullptr));
  // Connects the clock of one buffer only, a difference that the driver's port stage finds without
  // any tie-off rule.
  NB::connect(source, NB::in(buffers[0], DB_IN_CLK));
  EXPECT_FALSE(legality.are_two_atoms_equivalent(buffers[0], buffers[1], CUT_COMPARE_CHECK_ALL, nullptr));
}

// Counts the tie-off check's questions of the lenient rule, one per tie-off input.
class COUNTING_LEGALITY : public CUT_DU_HSSI_MERGE_LEGALITY {
 public:
  // Counts and then passes the question on, so the legality result stays that of the class under
  // test.
  bool is_ignore_input_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) const override {
    ++asked;
    return CUT_DU_HSSI_MERGE_LEGALITY::is_ignore_input_for_compare(type, port);
  }
  mutable int asked = 0;
};

TEST(CutHssiMergeLegality, ADriverDifferenceEndsTheCheckBeforeTheTieOffs) {
  TRANSCEIVERS const atoms;
  atoms.tie_all();
  COUNTING_LEGALITY const legality;
  EXPECT_TRUE(legality.are_two_atoms_equivalent(atoms[0], atoms[1], CUT_COMPARE_CHECK_ALL, nullptr));
  // The three tie-off inputs are asked about once each, which also shows that an equal pair does
  // reach the tie-off check.
  EXPECT_EQ(legality.asked, 3);
  // This port is not a tie-off input, so the driver's own port stage reports the difference.
  atoms.drive(0, DB_IPORT_PMA_RX_BUF_DATA_IN);
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_FALSE(legality.are_two_atoms_equivalent(atoms[0], atoms[1], CUT_COMPARE_CHECK_ALL, &msgr));
  // The counter is not reset, so 3 means no further question. The collector keeps the driver's
  // stages going after a failure but does not bring on the tie-off check.
  EXPECT_EQ(legality.asked, 3);
  auto const messages = taken(msgr);
  ASSERT_EQ(messages.size(), 2u);  // the same-source and the consistent-source difference
  EXPECT_EQ(messages[0][0], "Input port \"DB_IPORT_PMA_RX_BUF_DATA_IN\" must be driven by the same source");
}

TEST(CutHssiMergeLegality, ATieOffPortOneAtomDoesNotImplementAnswersFalse) {
  // "full" has every transceiver input; "lean" is made as the primitive without 3361.
  NETLIST_BUILDER netlist;
  CDB_ATOM_NODE* const full = netlist.atom(CDB_ATOM_DUSKAVEL_HSSI_XCVR_ENUM, "full");
  // Created from the primitive directly instead of through the builder's atom(), since that is
  // what leaves input 3361 out.
  CDB_ATOM_NODE* const lean =
      netlist.named(netlist.top()->create_node(CDB_DUSKAVEL_HSSI_XCVR_10344_ENUM), std::string("lean"));
  for (CDB_ATOM_NODE* atom : {full, lean}) {
    NB::in(atom, DB_IPORT_3358)->set_gnd();
    NB::in(atom, DB_IPORT_16957)->set_vcc();
  }
  // Tied to GND, the input would satisfy the strict rule if the other atom had it. The false
  // answer below thus comes from the missing port.
  NB::in(full, DB_IPORT_3361)->set_gnd();
  CUT_DU_HSSI_MERGE_LEGALITY const legality;
  EXPECT_FALSE(legality.are_two_atoms_ports_equivalent(full, lean, CUT_COMPARE_CHECK_ALL, nullptr));
  // The check walks atom 1's inputs: the lean atom's do not hold 3361.
  EXPECT_TRUE(legality.are_two_atoms_ports_equivalent(lean, full, CUT_COMPARE_CHECK_ALL, nullptr));
}

TEST(CutHssiMergeLegality, NullAtomsAndAtomsOfTwoTypesAreInternalErrors) {
  TRANSCEIVERS const atoms;
  PLLS const buffer(1, CDB_ATOM_DUSKAVEL_CLKBUF_ENUM);
  CUT_DU_HSSI_MERGE_LEGALITY const legality;
  // The expected text is the failed condition, so it tells which of the two arguments was null.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.are_two_atoms_equivalent(nullptr, atoms[1], CUT_COMPARE_CHECK_ALL, nullptr)),
            "atom1");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.are_two_atoms_equivalent(atoms[0], nullptr, CUT_COMPARE_CHECK_ALL, nullptr)),
            "atom2");
  // Both atoms are valid here, so the null checks pass and the mismatch of their types is what
  // raises the error.
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(legality.are_two_atoms_ports_equivalent(atoms[0], buffer[0], CUT_COMPARE_CHECK_ALL, nullptr)),
      "atom_type == atom2_type");
}

}  // namespace
