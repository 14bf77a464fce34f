// The Duskavel UIB-converter, PR-block and VS-block checks on fixture atoms.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cut_atom_legality_impl.h"
#include "lutmask/cdb_lutmask.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

char const* const DATA0_MISSING = "Port \"data0\" on atom \"pr\" must be connected";
char const* const BAD_WIDTH =
    "Connected PR block data port width is invalid. Duskavel only supports data port width 1/8/16/32.";

// GoogleTest builds a new fixture for each test, so the netlist, the visitor and whatever the
// visitor remembers between checks last for one test. A test that checks the same atom twice
// therefore sees the effect of the first check on the second.
class DuskavelBlock : public testing::Test {
 protected:
  // Returns what the check printed and leaves its verdict in m_legal, so m_legal has meaning only
  // after a call and always belongs to the latest one.
  std::string check(CDB_ATOM_NODE* atom) {
    return stdout_of([&] { m_legal = m_impl.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER); });
  }

  NETLIST_BUILDER m_n;
  CUT_ATOM_LEGALITY_VISITOR_CORE m_impl{DEV_FAMILY_DUSKAVEL, boost::none};
  // Starts false, so a test that expects a legal atom can't pass without running a check.
  bool m_legal = false;
};

TEST_F(DuskavelBlock, AUibConverterAlwaysFails) {
  for (CDB_ATOM_TYPE type : {CDB_ATOM_DUSKAVEL_UIB_WDRC_ENUM, CDB_ATOM_DUSKAVEL_UIB_RDRC_ENUM}) {
    std::string const text = check(m_n.atom(type, "u"));
    EXPECT_TRUE(has(text, "Instantiation of \"u\" is invalid. UIB block is not supported in Duskavel device family."))
        << text;
    // One error per atom: the unsupported block must not set off further messages.
    EXPECT_EQ(occurrences(text, "Error ("), 1) << text;
    EXPECT_FALSE(m_legal);
  }
}

// A PR block "pr" whose data bits are driven by a register, tied, or driven by a
// logic cell that gives constant ground.
class PrBlock : public DuskavelBlock {
 public:
  // Asking for a bit is enough to make its port exist, unconnected; a bit never asked for stays
  // missing. The tests rely on this difference. These members are public because the set-up
  // lambdas below reach them through a PrBlock&, which protected access would not allow.
  CDB_ATOM_ITERM* data(unsigned short bit) { return NETLIST_BUILDER::in(m_pr, DB_IPORT_IBUF_DATAIN, bit); }
  // The range is half open: drive(1, 8) connects bits 1 to 7. One register output fans out to all
  // of them.
  void drive(unsigned short from, unsigned short to) {
    for (unsigned short bit = from; bit < to; ++bit)
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_register, DB_REG_OUT), data(bit));
  }
  void drive_by_ground_cell(unsigned short bit) {
    CDB_ATOM_NODE* ground = m_n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "gnd");
    ground->set_bit(CDB_ATOM_BITS_29);  // a plain cell, not one a user placed
    // An all-zero mask over six inputs gives 0 for every input. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_TRUE(ground->set_lutmask(CDB_LUTMASK(6, 0), false));
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(ground, DB_COMB_OUT), data(bit));
  }
  // Hides the base overload and reads m_pr at call time, so after a test reassigns m_pr, data(),
  // drive() and check() all work on the new atom.
  std::string check() { return DuskavelBlock::check(m_pr); }

  CDB_ATOM_NODE* m_register = m_n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "r");
  CDB_ATOM_NODE* m_pr = m_n.atom(CDB_ATOM_DUSKAVEL_PRBLOCK_ENUM, "pr");
};

TEST_F(PrBlock, ADataBitZeroThatIsNotDrivenFailsWithoutAWidthMessage) {
  struct CASE {
    char const* what;
    void (*set_up)(PrBlock&);
  };
  for (CASE const& c : {CASE{"missing", [](PrBlock&) {}}, CASE{"unconnected", [](PrBlock& t) { t.data(0); }},
                        CASE{"tied to VCC", [](PrBlock& t) { t.data(0)->set_vcc(); }},
                        CASE{"tied to GND", [](PrBlock& t) { t.data(0)->set_gnd(); }},
                        CASE{"driven by a ground cell", [](PrBlock& t) { t.drive_by_ground_cell(0); }}}) {
    // A fresh atom per case, or connections made by the case before would still be there.
    m_pr = m_n.atom(CDB_ATOM_DUSKAVEL_PRBLOCK_ENUM, "pr");
    c.set_up(*this);
    // Bits 1 to 7 are driven, so bit 0 is the only one at fault.
    drive(1, 8);
    std::string const text = check();
    EXPECT_TRUE(has(text, DATA0_MISSING)) << c.what << ": " << text;
    EXPECT_FALSE(has(text, "width")) << c.what << ": " << text;
    EXPECT_FALSE(m_legal) << c.what;
  }
}

// The driven width counts bits from 0 up to the first that is not driven.
TEST_F(PrBlock, OnlyWidthsOneEightSixteenAndThirtyTwoPass) {
  struct CASE {
    unsigned short driven;
    bool legal;
    bool next_bit_missing;  // else the next bit exists but is unconnected
  };
  // 8 and 9 run with both endings, a missing bit and an unconnected one, which must count alike.
  for (CASE const& c : {CASE{1, true, false}, CASE{2, false, false}, CASE{8, true, false}, CASE{8, true, true},
                        CASE{9, false, false}, CASE{9, false, true}, CASE{16, true, false}, CASE{31, false, false},
                        CASE{32, true, true}}) {
    m_pr = m_n.atom(CDB_ATOM_DUSKAVEL_PRBLOCK_ENUM, "pr");
    drive(0, c.driven);
    if (!c.next_bit_missing) data(c.driven);
    std::string const text = check();
    EXPECT_EQ(m_legal, c.legal) << c.driven << ": " << text;
    EXPECT_EQ(has(text, BAD_WIDTH), !c.legal) << c.driven << ": " << text;
  }
}

// First block: bit 0 is driven, bit 1 tied, bits 2 to 31 driven. The width is 1, which is legal;
// counting every driven bit would give 31 and fail. Second block: bits 0 to 8 are driven and bit 9
// is tied, so the width is 9 and fails.
TEST_F(PrBlock, ABitTiedToVccEndsTheWidthWhateverIsDrivenAbove) {
  drive(0, 1);
  data(1)->set_vcc();
  drive(2, 32);
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
  m_pr = m_n.atom(CDB_ATOM_DUSKAVEL_PRBLOCK_ENUM, "pr");
  drive(0, 9);
  data(9)->set_gnd();
  EXPECT_TRUE(has(check(), BAD_WIDTH));
}

// No data bit is set up, which is the "missing" case that fails above, so the silence here comes
// from the switch.
TEST_F(PrBlock, TheSkipSwitchLetsAnUndrivenBlockPass) {
  CFG_TEST_VALUE const skip("cut_skip_du_prblock_check", "on");
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
}

// A VS block "vs" whose data outputs drive register inputs.
class VsBlock : public DuskavelBlock {
 protected:
  // Gives one output bit a fan-out by adding a register of its own, named after the bit.
  void fan_out(unsigned short bit) {
    CDB_ATOM_NODE* load = m_n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, numbered("load", bit));
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_vs, DB_OPORT_PMA_TX_BUF_DATA_OUT, bit),
                             NETLIST_BUILDER::in(load, DB_DATA_IN));
  }

  CDB_ATOM_NODE* m_vs = m_n.atom(CDB_ATOM_DUSKAVEL_VSBLOCK_ENUM, "vs");
};

std::string warning_for_bit(int bit) {
  return "VSBLOCK \"vs\" output datatout[" + std::to_string(bit) +
         "] has fanout. Only data from dataout[11:6] should be used";
}

TEST_F(VsBlock, LowOutputsWithFanOutWarnOncePerAtomAndTheBlockStaysLegal) {
  fan_out(0);
  fan_out(3);
  std::string const first = check(m_vs);
  // Two low bits have fan-out, yet one message appears, and it names bit 0, the lower one.
  EXPECT_EQ(occurrences(first, "Only data from dataout[11:6] should be used"), 1) << first;
  EXPECT_TRUE(has(first, warning_for_bit(0))) << first;
  EXPECT_TRUE(m_legal);
  EXPECT_EQ(check(m_vs), "");
}

TEST_F(VsBlock, AlwaysPostedWarningsComeForEveryBitOnEveryCheck) {
  m_impl.m_always_post_warnings = true;
  fan_out(0);
  fan_out(3);
  // The second round matters: by default a repeated check of the same atom prints nothing.
  for (int round = 0; round < 2; ++round) {
    std::string const text = check(m_vs);
    EXPECT_TRUE(has(text, warning_for_bit(0))) << text;
    EXPECT_TRUE(has(text, warning_for_bit(3))) << text;
    EXPECT_TRUE(m_legal);
  }
}

TEST_F(VsBlock, TheUpperOutputsAndTheSkipSwitchGiveNothing) {
  // Warnings are always posted here, so an empty result can't be due to the once-per-atom limit.
  m_impl.m_always_post_warnings = true;
  for (unsigned short bit = 6; bit < 12; ++bit) fan_out(bit);
  EXPECT_EQ(check(m_vs), "");
  // Bit 0 would now warn, as the test above shows, so only the switch can keep the second check
  // silent.
  fan_out(0);
  CFG_TEST_VALUE const skip("cut_skip_du_vsblock_check", "on");
  EXPECT_EQ(check(m_vs), "");
  EXPECT_TRUE(m_legal);
}

}  // namespace
