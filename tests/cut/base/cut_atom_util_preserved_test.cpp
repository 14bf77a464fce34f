/*
 * Checks the compiler-created mark on atom names and the debug report that counts how many
 * registers have stayed free of it. A register counts as preserved when neither its own name nor
 * an output term's name carries the mark; bypassed registers are left out, and those inside black
 * boxes are included. The first tests cover the pieces the report builds on: the mark, the VLRG
 * test and the bypass flag. The later ones compare the printed line for a prepared netlist, with
 * CUT_DEBUG_OUTPUT alive, since without it the report does not run.
 */
#include <gtest/gtest.h>

#include <string>

#include "base_fixture.h"
#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cga/cga_interface.h"
#include "cut_atom_util_sys.h"
#include "cut_vlrg_util_sys.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "ksym_sys.h"

namespace {

using base_fixture::NETLIST;
using base_fixture::stdout_of;

constexpr CDB_ATOM_TYPE FF = CDB_ATOM_DUSKAVEL_FF_ENUM;
constexpr CDB_ATOM_TYPE LCELL = CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM;

// Both symbols are needed: is_vlrg_marked_reg() answers false on the mode alone.
void make_vlrg(CDB_ATOM_NODE* atom) {
  atom->set_type_sym(KSYM_SCOPED_SYMBOL<ATOM_REGISTER_TYPE_NAMESPACE>("FF"));
  atom->set_mode_sym(KSYM_SCOPED_SYMBOL<ATOM_REGISTER_MODE_NAMESPACE>("VLRG"));
}

// The register is created in `where`, which may be the netlist of a black box, while its name
// comes from the outer fixture. The output term gets a name too, because checking or setting the
// mark raises an internal error on an unnamed term.
CDB_ATOM_NODE* named_ff(NETLIST& netlist, std::string const& name, CDB_ATOM_NETLIST* where) {
  CDB_ATOM_NODE* atom = netlist.named(where->create_node(FF), name);
  atom->create_output_term(DB_REG_OUT)->set_instance_name(atom->get_instance_name()->create_child("q"));
  return atom;
}

std::string preserved_line(CDB_ATOM_NETLIST const* netlist) {
  return stdout_of([&] { CUT_ATOM_UTIL::check_preserved_ffs_from_rtl(netlist, "syn"); });
}

TEST(CmpGeneratedMark, IsSetOnTheAtomsNameAndEveryOutputTermsName) {
  NETLIST netlist;
  CDB_ATOM_NODE* ff = named_ff(netlist, "r", netlist.get());
  CDB_ATOM_NODE* bare = netlist.atom(LCELL, "c");
  EXPECT_FALSE(CUT_ATOM_UTIL::check_cmp_generated_flag(ff));
  CUT_ATOM_UTIL::set_atom_with_cmp_generated_flag(ff);
  // Marking a second time is harmless.
  CUT_ATOM_UTIL::set_atom_with_cmp_generated_flag(ff);
  // An atom without output terms is marked through its own name alone.
  CUT_ATOM_UTIL::set_atom_with_cmp_generated_flag(bare);
  EXPECT_TRUE(ff->get_instance_name()->check_flag(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED));
  EXPECT_TRUE(ff->get_output_term_by_type(DB_REG_OUT)->get_instance_name()->check_flag(
      HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED));
  EXPECT_TRUE(CUT_ATOM_UTIL::check_cmp_generated_flag(bare));
}

TEST(CmpGeneratedMark, MissingAtomOrNamesAreInternalErrors) {
  NETLIST netlist;
  CDB_ATOM_NODE* unnamed = netlist.get()->create_node(LCELL);
  // Has a name itself, but its output term has none, so it reaches the same error text as the
  // unnamed atom by way of the term.
  CDB_ATOM_NODE* unnamed_term = netlist.atom(LCELL, "t");
  unnamed_term->create_output_term(DB_COMB_OUT);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::set_atom_with_cmp_generated_flag(nullptr)), "atom != nullptr");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::set_atom_with_cmp_generated_flag(unnamed)), "iname != nullptr");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::set_atom_with_cmp_generated_flag(unnamed_term)), "iname != nullptr");
  CDB_ATOM_NODE* other = netlist.atom(LCELL, "u");
  other->create_output_term(DB_COMB_OUT);
  // Checking the mark needs the term names just as setting it does.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::check_cmp_generated_flag(other)), "iname != nullptr");
}

TEST(VlrgMarkedRegister, NeedsTypeFfAndModeVlrg) {
  NETLIST netlist;
  CDB_ATOM_NODE* ff = netlist.atom(FF, "r");
  EXPECT_FALSE(CUT_ATOM_UTIL::is_vlrg_marked_reg(ff));
  ff->set_mode_sym(KSYM_SCOPED_SYMBOL<ATOM_REGISTER_MODE_NAMESPACE>("VLRG"));
  EXPECT_FALSE(CUT_ATOM_UTIL::is_vlrg_marked_reg(ff));
  make_vlrg(ff);
  EXPECT_TRUE(CUT_ATOM_UTIL::is_vlrg_marked_reg(ff));
  // A null atom is simply not a VLRG register, unlike in the bypass query, where it is an internal
  // error.
  EXPECT_FALSE(CUT_ATOM_UTIL::is_vlrg_marked_reg(nullptr));
}

TEST(FfBypass, IsTheRegistersBypassParameter) {
  NETLIST netlist;
  CDB_ATOM_NODE* ff = netlist.atom(FF, "r");
  EXPECT_FALSE(CUT_VLRG_UTIL::is_ff_bypassed(ff));
  cga_current_interface()->set_bool_data(ff, CGA_BOOL_FF_IS_BYPASSED, true);
  EXPECT_TRUE(CUT_VLRG_UTIL::is_ff_bypassed(ff));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VLRG_UTIL::is_ff_bypassed(nullptr)), "atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VLRG_UTIL::is_ff_bypassed(netlist.atom(LCELL, "c"))), "atom->is_ff()");
}

// Four counted registers: a plain one, a VLRG one whose output name alone is marked, a
// marked one with a tilde in its name and one inside a black box; a bypassed register
// and a logic cell are not counted.
class PRESERVED_NETLIST {
 public:
  PRESERVED_NETLIST() {
    named_ff(m_netlist, "plain", m_netlist.get());
    CDB_ATOM_NODE* vlrg = named_ff(m_netlist, "v~1", m_netlist.get());
    make_vlrg(vlrg);
    // The mark goes on the output term's name and not on the atom's, which is enough to make the
    // register count as not preserved.
    vlrg->get_output_term_by_type(DB_REG_OUT)->get_instance_name()->add_flags(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED);
    CUT_ATOM_UTIL::set_atom_with_cmp_generated_flag(named_ff(m_netlist, "made~2", m_netlist.get()));
    CDB_ATOM_BLACKBOX* box = m_netlist.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box")->as_blackbox();
    // Created in the child netlist, so it is counted only if the report descends into black boxes.
    named_ff(m_netlist, "inner~3", box->create_child_netlist());
    CDB_ATOM_NODE* bypassed = named_ff(m_netlist, "bypassed", m_netlist.get());
    cga_current_interface()->set_bool_data(bypassed, CGA_BOOL_FF_IS_BYPASSED, true);
    // The tilde must not count here, because this is no register.
    m_netlist.atom(LCELL, "comb~4");
  }
  CDB_ATOM_NETLIST const* get() { return m_netlist.get(); }

 private:
  NETLIST m_netlist;
};

TEST(PreservedRegisters, CountsUnmarkedRegistersInAllAndAmongVlrgOnes) {
  PRESERVED_NETLIST netlist;
  CUT_DEBUG_OUTPUT const debug;
  // Of plain, v~1, made~2 and inner~3, the second and third are marked, which leaves 2 of 4, or
  // 50.00 %. The one VLRG register is marked, giving 0 of 1, and plain and inner~3 give 2 of 3 for
  // the rest.
  EXPECT_EQ(preserved_line(netlist.get()),
            "Debug (CUT): [syn] Preserved FF Count: 2 of 4 registers are preserved, preserved ratio is: 50.00 %. "
            "VlRg FFs: 0 of 1. non-VlRg FFs: 2 of 3\n");
  // The switch adds counts that go by the tilde in the name: v~1, made~2 and inner~3 make 3, of
  // which v~1 is VLRG. They need not agree with the mark, since inner~3 is unmarked and counted as
  // preserved above.
  CFG_TEST_VALUE const sanity("cut_ff_preserve_debug_sanify_check", "on");
  EXPECT_EQ(preserved_line(netlist.get()),
            "Debug (CUT): [syn] Preserved FF Count: 2 of 4 registers are preserved, preserved ratio is: 50.00 %. "
            "VlRg FFs: 0 of 1. non-VlRg FFs: 2 of 3. Name indicated not preserved FFs: 3. Name indicated not "
            "preserved Vlrg FFs: 1.\n");
}

TEST(PreservedRegisters, ANetlistWithoutRegistersHasARatioThatIsNoNumber) {
  NETLIST netlist;
  netlist.atom(LCELL, "c");
  CUT_DEBUG_OUTPUT const debug;
  std::string const line = preserved_line(netlist.get());
  // A search from the back limited to position 0 tests for a prefix. The ratio is 0 divided by 0,
  // and as a library may print a sign before nan, the text is checked in two parts around that
  // spot.
  EXPECT_EQ(
      line.rfind("Debug (CUT): [syn] Preserved FF Count: 0 of 0 registers are preserved, preserved ratio is: ", 0), 0u);
  EXPECT_NE(line.find("nan %. VlRg FFs: 0 of 0. non-VlRg FFs: 0 of 0\n"), std::string::npos) << line;
}

TEST(PreservedRegisters, NothingRunsWithoutDebugOutputOrWithItsSwitchOff) {
  PRESERVED_NETLIST netlist;
  // Empties the profile counters, so the counts below come from this test alone.
  GEN_PROFILE_BINS::clear_bins();
  // The null netlist is the probe: had the body run, it would have raised the internal error seen
  // at the end.
  EXPECT_EQ(preserved_line(nullptr), "");
  {
    CUT_DEBUG_OUTPUT const debug;
    // Debug output is on in this scope, so the switch alone holds the report back.
    CFG_TEST_VALUE const off("cut_print_ff_preserve_debug", "off");
    EXPECT_EQ(preserved_line(nullptr), "");
  }
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "check_preserved_ffs_from_rtl").count, 0u);
  CUT_DEBUG_OUTPUT const debug;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::check_preserved_ffs_from_rtl(nullptr, "x")), "atom_netlist != nullptr");
  // The profile entry is counted before the null check, so even the call that ended in an error
  // shows up.
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "check_preserved_ffs_from_rtl").count, 1u);
}

}  // namespace
