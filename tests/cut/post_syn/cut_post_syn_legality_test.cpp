// The post-synthesis legality check of a netlist: atoms through the front end, carry
// chains once, and RAM slices that claim one logical RAM bit.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "current_device.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cfg_test_value.h"
#include "cut_atom_legality_sys.h"
#include "cut_post_syn_util_sys.h"
#include "cut_ram_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "legality_checker_scope.h"
#include "netlist_builder.h"

namespace {

// A checker that refuses the atoms whose names start with "bad" and records its calls.
struct CHECKER {
  // Both vectors grow by one entry per call, so flows[i] belongs to checked[i]. They stand before
  // the scope because its callback writes to them: they are built first and destroyed last.
  std::vector<CDB_ATOM_NODE*> checked;
  std::vector<RBCGEN_FLOW_TYPE_ENUM> flows;
  // The callback holds this object's address, so a CHECKER has to stay where it was built.
  CHECKER_SCOPE scope{[this](CUT_ATOM_LEGALITY&, CDB_ATOM_NODE* atom, RBCGEN_FLOW_TYPE_ENUM flow) {
    checked.push_back(atom);
    flows.push_back(flow);
    // A search that starts at 0 and runs backwards can only match at position 0, which makes this
    // a prefix test: "bad_user" gives 0 and is refused, "good" gives npos and is legal.
    return atom->get_string_hpath().rfind("bad", 0) != 0;
  }};
};

struct OUTCOME {
  bool legal;
  bool found;
  std::string posted;
};

OUTCOME check(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family = DEV_FAMILY_WYVREL, bool post_fit_only = false,
              std::set<CDB_ATOM_NETLIST const*> skipped = {}) {
  // Starts as true, so a false in the outcome proves that the check itself cleared the flag.
  bool found = true;
  testing::internal::CaptureStdout();
  bool const legal = cut_legality_check_atom_netlist(family, {}, netlist, &found, post_fit_only, false, skipped);
  return {legal, found, testing::internal::GetCapturedStdout()};
}

std::size_t count_of(std::string const& text, std::string const& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class PostSynthesisCheck : public testing::Test {
 protected:
  // Built in this order: the device is current before the checker is installed and the netlist is
  // made.
  CURRENT_DEVICE device{"WYV-A5-F484-C6"};
  CHECKER checker;
  NETLIST_BUILDER b;
};

TEST_F(PostSynthesisCheck, AnEmptyNetlistIsLegal) {
  OUTCOME const outcome = check(b.top());
  EXPECT_TRUE(outcome.legal);
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(outcome.posted, "");
  // A caller that does not want the found flag may pass null for it.
  EXPECT_TRUE(cut_legality_check_atom_netlist(DEV_FAMILY_WYVREL, {}, b.top(), nullptr, false, false, {}));
}

TEST_F(PostSynthesisCheck, FailingAtomsFailTheNetlistAndSynthesizedOnesAreFound) {
  CDB_ATOM_NODE* user = b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "bad_user");
  // This mark is what separates the atom from "bad_made" below, which has the same type and also
  // fails but counts as synthesis's own.
  user->set_wysiwyg(true);
  b.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "bad_pad");
  b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "good");
  OUTCOME const outcome = check(b.top());
  EXPECT_FALSE(outcome.legal);
  EXPECT_FALSE(outcome.found) << "a user primitive and a pad are not synthesis's";
  // The walk goes on after a failure: the two refused atoms and the good one all reach the
  // checker.
  EXPECT_EQ(checker.checked.size(), 3u);
  EXPECT_EQ(checker.flows, (std::vector<RBCGEN_FLOW_TYPE_ENUM>(3, RBCGEN_FLOW_TYPE_MAPPER)));

  // The two earlier failures are still in the netlist, so only this new cell can turn the flag to
  // true.
  b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "bad_made");
  EXPECT_TRUE(check(b.top()).found);
}

TEST_F(PostSynthesisCheck, SkippedNetlistsAndExcludedAtomsAreNotChecked) {
  b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "bad");
  // The netlist is in its own skipped set, so the atom that would be refused is never handed to
  // the checker.
  EXPECT_TRUE(check(b.top(), DEV_FAMILY_WYVREL, false, {b.top()}).legal);
  EXPECT_TRUE(checker.checked.empty());

  // These two atoms are left out because of their types; their names would make the checker refuse
  // them if they got that far.
  NETLIST_BUILDER other;
  other.atom(CDB_ATOM_WYVREL_PSEUDO_DIFF_OUT_ENUM, "bad_pseudo");
  other.atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "bad_pll");
  EXPECT_TRUE(check(other.top()).legal);
  EXPECT_TRUE(checker.checked.empty());
}

TEST_F(PostSynthesisCheck, PostFitOnlyChecksPostFitAtomsInTheirFlow) {
  CDB_ATOM_NODE* fitted = b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "fitted");
  fitted->set_bit(CDB_ATOM_BITS_POST_FIT, true);
  b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "bad_unfitted");
  // Legal although "bad_unfitted" is present, because only the atom with the post-fit bit is
  // checked.
  EXPECT_TRUE(check(b.top(), DEV_FAMILY_WYVREL, true).legal);
  EXPECT_EQ(checker.checked, (std::vector<CDB_ATOM_NODE*>{fitted}));
  EXPECT_EQ(checker.flows, (std::vector<RBCGEN_FLOW_TYPE_ENUM>{RBCGEN_FLOW_TYPE_POST_FIT}));
  CFG_TEST_VALUE const rbc("rbcgen_perform_postfit_rbc_checks", "on");
  check(b.top(), DEV_FAMILY_WYVREL, true);
  // The checker keeps the entries of the first run as well, so the last entry is the one that
  // shows the flow under the switched variable.
  EXPECT_EQ(checker.flows.back(), RBCGEN_FLOW_TYPE_POST_FIT_RBC);
}

TEST_F(PostSynthesisCheck, ACarryLoopIsReportedOncePerMember) {
  CDB_ATOM_NODE* a = b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "a");
  CDB_ATOM_NODE* c = b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "c");
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(a, DB_CARRY_OUT), NETLIST_BUILDER::in(c, DB_CARRY_IN));
  // Closes the loop a to c to a. Both names pass the checker, so the failure comes from the carry
  // check alone, with one message for each of the two cells.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(c, DB_CARRY_OUT), NETLIST_BUILDER::in(a, DB_CARRY_IN));
  OUTCOME const outcome = check(b.top());
  EXPECT_FALSE(outcome.legal);
  EXPECT_EQ(count_of(outcome.posted, "is part of a carry chain that forms a loop"), 2u) << outcome.posted;
  CFG_TEST_VALUE const off("cut_carry_chain_check", "off");
  EXPECT_TRUE(check(b.top()).legal);
}

// RAMs whose port-A data output holds the given slice of logical RAM "mem".
class DuplicateRamNames : public PostSynthesisCheck {
 protected:
  // The RAM blocks' own rules are not what these tests are about.
  CFG_TEST_VALUE const m_skip_ram_rules{"wy_m20k_skip_cut_legality_checks", "on"};
  // RAMs made with the same bit claim the same logical name, bit and range 0 to 511. They differ
  // in the atom's name and in the name of the output, such as "r1~q", which is the one the
  // messages quote.
  CDB_ATOM_NODE* ram(std::string const& name, unsigned bit = 0) {
    CDB_ATOM_NODE* atom = b.atom(CDB_ATOM_WYVREL_RAM_ENUM, name);
    CDB_ATOM_OTERM* out = NETLIST_BUILDER::out(atom, DB_PORT_A_DATA_OUT);
    out->set_instance_name(b.names().create_path(name + "~q"));
    CUT_RAM_UTIL::set_slice_info(atom, out, CDB_RAM_SLICE_INFO(logical, bit, 0, 511));
    return atom;
  }
  HDB_INSTANCE_NAME* logical = b.names().create_path("mem");
};

TEST_F(DuplicateRamNames, EachLaterSliceWithTheSameKeyFormsAGroup) {
  ram("r1");
  ram("r2");
  ram("r3");
  ram("other", 1);
  OUTCOME const outcome = check(b.top());
  EXPECT_FALSE(outcome.legal);
  EXPECT_EQ(count_of(outcome.posted, "Two or more logical RAMs use the same name"), 1u) << outcome.posted;
  // Three slices claim bit 0 of "mem": the first one opens no group, r2 and r3 open one each,
  // which makes two groups under a single heading message.
  EXPECT_EQ(count_of(outcome.posted, "Following RAMs have the same logical RAM name \"mem\":"), 2u) << outcome.posted;
  std::size_t const r2 = outcome.posted.find("RAM name \"r2~q\"");
  std::size_t const r1 = outcome.posted.find("RAM name \"r1~q\"");
  std::size_t const r3 = outcome.posted.find("RAM name \"r3~q\"");
  // These are first occurrences: the group of r2 names r2 itself and then the earlier r1, while r3
  // does not appear before the second group.
  EXPECT_TRUE(r2 < r1 && r1 < r3) << outcome.posted;
  EXPECT_EQ(outcome.posted.find("other~q"), std::string::npos);

  // The variable turns the error into a warning, so the same duplicates are still reported but no
  // longer fail the netlist.
  CFG_TEST_VALUE const relaxed("cut_disable_duplicate_logical_ram_name_errors", "on");
  OUTCOME const warned = check(b.top());
  EXPECT_TRUE(warned.legal);
  EXPECT_NE(warned.posted.find("Warning"), std::string::npos) << warned.posted;
}

TEST_F(DuplicateRamNames, FamiliesWithoutTheRuleAndPostFitChecksSkipIt) {
  ram("r1");
  ram("r2");
  EXPECT_TRUE(check(b.top(), DEV_FAMILY_DUSKAVEL).legal);
  EXPECT_TRUE(check(b.top(), DEV_FAMILY_WYVREL, true).legal);
}

TEST(PostSynthesisMigration, EachFailingAtomNotesTheMigration) {
  // Needs another current device than the one PostSynthesisCheck sets, so the test builds the same
  // objects itself, in the same order.
  CURRENT_DEVICE device("WYV-A7-F780-C5");
  CHECKER checker;
  NETLIST_BUILDER b;
  b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "bad1");
  b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "bad2");
  OUTCOME const outcome = check(b.top());
  EXPECT_FALSE(outcome.legal);
  EXPECT_EQ(count_of(outcome.posted, "Device migration enabled"), 2u) << outcome.posted;
}

}  // namespace
