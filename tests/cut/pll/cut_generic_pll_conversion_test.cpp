/*
 * Exercises the conversion of generic PLLs into an IOPLL: which target types are offered, when a
 * conversion is refused, where the output clocks end up and what the debug dump writes. The
 * fixtures put several PLLs on one feedback clock and give each output clock a buffer as load. The
 * loads outlive the PLLs they hang on, so asking what drives them shows whether a conversion took
 * place. Refusals are checked by comparing the netlist's atoms before and after. Switches are set
 * through scoped configuration values, which have to be in place before the call they are meant
 * for.
 */
#include "cut_generic_pll_conversion_sys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_constraints_mgr.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg_test_value.h"
#include "gen/gen_log.h"
#include "generic_pll_design.h"
#include "internal_error_catcher.h"
#include "legality_checker_scope.h"
#include "msg/msg_system.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "numbered_name.h"

namespace {

using ATOMS = std::vector<CDB_ATOM_NODE*>;
using TYPES = std::vector<CDB_ATOM_TYPE>;
using B = NETLIST_BUILDER;

// A legality check that turns down every atom in every flow.
bool refuse_all(CUT_ATOM_LEGALITY&, CDB_ATOM_NODE*, RBCGEN_FLOW_TYPE_ENUM) { return false; }

// Generic PLLs whose output clocks may drive clock buffers.
class GenericPllConversion : public testing::Test, protected GENERIC_PLL_DESIGN {
 protected:
  GenericPllConversion() { msg_initialize(); }

  // Names the PLL's output clock and gives it a load; answers the load's input.
  CDB_ATOM_ITERM* used_outclk(CDB_ATOM_NODE* atom) {
    // For a PLL with the short path p this makes the clock name top|p_clk and a load called
    // p_load, so PLLs need distinct names.
    CDB_ATOM_OTERM* outclk = B::out(atom, DB_OPORT_PLL_OUTCLK);
    std::string const name = atom->get_instance_name()->get_short_hpath();
    outclk->set_instance_name(m_compilation.names()->create_path("top|" + name + "_clk"));
    CDB_ATOM_ITERM* input = B::in(m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, name + "_load"), DB_IPORT_FBCLK);
    B::connect(outclk, input);
    return input;
  }
  // `count` PLLs on the first one's feedback clock, each with a used output clock.
  ATOMS group_of(int count, std::vector<CDB_ATOM_ITERM*>* loads) {
    // All PLLs must exist before feed() ties them to the first one's feedback clock. loads[i]
    // belongs to atoms[i], which the tests use to match clocks with counters, so `loads` should
    // come in empty.
    ATOMS atoms;
    for (int i = 0; i < count; ++i) atoms.push_back(pll(numbered("p", i)));
    feed(atoms.front(), atoms);
    for (CDB_ATOM_NODE* atom : atoms) loads->push_back(used_outclk(atom));
    return atoms;
  }
  // Comparing two of these lists by pointer catches atoms added, removed or replaced.
  ATOMS netlist_atoms() const {
    ATOMS atoms;
    for (CDB_ATOM_NODE* atom : m_compilation.netlist()->nodes(CDB_TRAVERSE::LOCAL)) atoms.push_back(atom);
    return atoms;
  }
  static CDB_ATOM_OTERM* source_of(CDB_ATOM_ITERM const* input) { return input->get_source(CDB_TRAVERSE::RAW); }
  // Keeps whatever the conversion prints in m_out, for failure messages and trace checks. Each
  // call overwrites the text of the one before.
  CDB_ATOM_NODE* convert(CDB_ATOM_NODE* atom, CDB_ATOM_TYPE target) {
    CDB_ATOM_NODE* converted = nullptr;
    m_out = stdout_of([&] { converted = CUT_GENERIC_PLL_CONVERSION::convert_atom(atom, target); });
    return converted;
  }

  std::string m_out;
};

struct SUPPORT_CASE {
  DEV_FAMILY_ENUM family;
  bool pll_type_assignment;
};

class GenericPllSupportedTypes : public GenericPllConversion, public testing::WithParamInterface<SUPPORT_CASE> {};

// The answer is the same with and without a PLL_TYPE assignment, which is why each family runs
// twice.
TEST_P(GenericPllSupportedTypes, ADuskavelFamilyOffersTheIopllOnly) {
  ASSERT_TRUE(DMGR_UTILITY::create_typical_device(GetParam().family));
  CDB_ATOM_NODE* g = pll("g");
  if (GetParam().pll_type_assignment) add_settings("PLL_TYPE = AUTO -to g\n");
  // Starts with two wrong types, so the test fails if the list is appended to instead of replaced.
  TYPES types{CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM, CDB_ATOM_VELTRONAV_PLL_ENUM};
  EXPECT_TRUE(CUT_GENERIC_PLL_CONVERSION::get_supported_types(g, &types));
  EXPECT_EQ(types, TYPES{CDB_ATOM_DUSKAVEL_IOPLL_ENUM});
}

// The suffix keeps the two runs of one family apart, as test names must be unique.
INSTANTIATE_TEST_SUITE_P(Families, GenericPllSupportedTypes,
                         testing::Values(SUPPORT_CASE{DEV_FAMILY_DUSKAVEL, false},
                                         SUPPORT_CASE{DEV_FAMILY_DUSKAVEL, true},
                                         SUPPORT_CASE{DEV_FAMILY_OMBRISK10GX, false},
                                         SUPPORT_CASE{DEV_FAMILY_OMBRISK10GX, true}),
                         [](testing::TestParamInfo<SUPPORT_CASE> const& info) {
                           return numbered("family", info.param.family) +
                                  (info.param.pll_type_assignment ? "WithPllType" : "WithoutPllType");
                         });

// The PLLs differ only in the assignment, and each takes its own path to its own message.
TEST_F(GenericPllConversion, AnotherFamilyIsAnInternalErrorNamingWhatWasAsked) {
  ASSERT_TRUE(DMGR_UTILITY::create_typical_device(DEV_FAMILY_WYVREL));
  CDB_ATOM_NODE* plain = pll("plain");
  CDB_ATOM_NODE* typed = pll("typed");
  add_settings("PLL_TYPE = AUTO -to typed\n");
  TYPES types;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_GENERIC_PLL_CONVERSION::get_supported_types(typed, &types)),
            "Unsupported family found when trying to determine the legality of the PLL_TYPE assignment!");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_GENERIC_PLL_CONVERSION::get_supported_types(plain, &types)),
            "Unsupported family found while trying to determine the PLL type!");
}

TEST_F(GenericPllConversion, OnlyAGenericPllHasTypes) {
  CDB_ATOM_NODE* buffer = m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "buffer");
  // The cast gives both list elements the same pointer type; with a bare nullptr the element type
  // could not be deduced.
  for (CDB_ATOM_NODE* atom : {static_cast<CDB_ATOM_NODE*>(nullptr), buffer}) {
    TYPES types{CDB_ATOM_DUSKAVEL_IOPLL_ENUM};
    EXPECT_FALSE(CUT_GENERIC_PLL_CONVERSION::get_supported_types(atom, &types));
    // The list is cleared even when the answer is false, so a caller cannot go on with old types.
    EXPECT_EQ(types, TYPES{}) << "emptied";
  }
  EXPECT_EQ(convert(buffer, CDB_ATOM_DUSKAVEL_IOPLL_ENUM), nullptr);
}

TEST_F(GenericPllConversion, ATargetNotOfferedConvertsNothing) {
  std::vector<CDB_ATOM_ITERM*> loads;
  ATOMS const plls = group_of(2, &loads);
  ATOMS const before = netlist_atoms();
  CFG_TEST_VALUE const modules("debug_msg_modules", "CUT:3");
  msg_reload_debug_settings();
  EXPECT_EQ(convert(plls.front(), CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM), nullptr);
  // Debug output goes back to normal before the checks, so a failing one does not leave it
  // switched on for later tests.
  cfg_unset_value("debug_msg_modules");
  msg_reload_debug_settings();
  // Compares the whole output: the one trace line is the conversion's own, and any further trace
  // of this module would break the match.
  EXPECT_EQ(m_out, "Debug (CUT): CUT_GENERIC_PLL_CONVERSION::convert_atom...\n") << "no group was built";
  EXPECT_EQ(netlist_atoms(), before);
  EXPECT_EQ(source_of(loads.front()), plls.front()->get_output_term_by_type(DB_OPORT_PLL_OUTCLK));
}

TEST_F(GenericPllConversion, APllTheCheckerRefusesStaysAsItWas) {
  // Stays in force until the end of the test. The target type is one that is offered, so the
  // refusal comes from the checker alone.
  CHECKER_SCOPE const refusing(refuse_all);
  std::vector<CDB_ATOM_ITERM*> loads;
  ATOMS const plls = group_of(2, &loads);
  ATOMS const before = netlist_atoms();
  EXPECT_EQ(convert(plls.front(), CDB_ATOM_DUSKAVEL_IOPLL_ENUM), nullptr);
  EXPECT_EQ(netlist_atoms(), before);
  EXPECT_EQ(source_of(loads.back()), plls.back()->get_output_term_by_type(DB_OPORT_PLL_OUTCLK));
}

TEST_F(GenericPllConversion, TheGroupBecomesOneIopllCarryingItsOutputClocks) {
  std::vector<CDB_ATOM_ITERM*> loads;
  ATOMS const plls = group_of(2, &loads);
  // Asks with the last PLL, not the one that feeds the group: any member stands for the whole
  // group.
  CDB_ATOM_NODE* iopll = convert(plls.back(), CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  ASSERT_NE(iopll, nullptr) << m_out;
  EXPECT_EQ(iopll->get_atom_type(), CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  for (CDB_ATOM_NODE const* atom : netlist_atoms()) EXPECT_NE(atom->get_atom_type(), CDB_ATOM_VELTRONAV_PLL_ENUM);
  // Counters follow the order of the group and not the PLL that was asked for, so the first PLL's
  // clock is on output 0.
  EXPECT_EQ(source_of(loads[0]), iopll->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, 0));
  EXPECT_EQ(source_of(loads[1]), iopll->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, 1));
}

// What a test looks at when an internal error is reported, before anything unwinds.
std::function<void()> s_at_error;

// The handler is a plain function and cannot capture anything, so the test passes its look through
// s_at_error, which must be set before an error arrives. Throwing ends the conversion at the point
// of the error.
void look_and_throw(char const* module, char const*, int, std::string const& text) {
  s_at_error();
  throw INTERNAL_ERROR_SEEN(module, text);
}

TEST_F(GenericPllConversion, WithoutTheConverterTenCountersAreRefusedBeforeAnyAtomIsMade) {
  CFG_TEST_VALUE const off("cut_use_generic_pll_converter", "off");
  std::vector<CDB_ATOM_ITERM*> loads;
  ATOMS const plls = group_of(10, &loads);
  ATOMS const before = netlist_atoms();
  // Filled by the lambda at the moment of the error. Looking only afterwards could not tell a
  // netlist never touched from one that was changed and put back.
  ATOMS atoms_at_error;
  ATOMS drivers_at_error;
  s_at_error = [&] {
    atoms_at_error = netlist_atoms();
    for (CDB_ATOM_ITERM const* load : loads) drivers_at_error.push_back(source_of(load)->get_atom());
  };
  // Stays installed only around the one call. The previous handler returns before the checks, so
  // errors elsewhere are reported as usual.
  MSG_INTERNAL_ERROR_HANDLER const previous = msg_set_internal_error_handler(&look_and_throw);
  std::string text;
  try {
    CUT_GENERIC_PLL_CONVERSION::convert_atom(plls.front(), CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  } catch (INTERNAL_ERROR_SEEN const& e) {
    text = e.what();
  }
  msg_set_internal_error_handler(previous);
  // Ten used output clocks need ten counters, one more than this way supports.
  EXPECT_EQ(text, "The API only support 9 PLL output counters");
  EXPECT_EQ(atoms_at_error, before) << "no atom made, none removed";
  EXPECT_EQ(drivers_at_error, plls) << "every output clock still on its generic PLL";
}

TEST_F(GenericPllConversion, WithoutTheConverterNineCountersConvert) {
  CFG_TEST_VALUE const off("cut_use_generic_pll_converter", "off");
  std::vector<CDB_ATOM_ITERM*> loads;
  ATOMS const plls = group_of(9, &loads);
  CDB_ATOM_NODE* iopll = convert(plls.front(), CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  ASSERT_NE(iopll, nullptr) << m_out;
  // Nine is the largest group that passes; its last clock sits on output 8.
  EXPECT_EQ(source_of(loads[8]), iopll->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, 8));
}

// The same ten clocks that are refused with the switch off: the limit of nine belongs to the way
// without the converter, not to the conversion as such.
TEST_F(GenericPllConversion, WithTheConverterTenCountersConvert) {
  std::vector<CDB_ATOM_ITERM*> loads;
  ATOMS const plls = group_of(10, &loads);
  CDB_ATOM_NODE* iopll = convert(plls.front(), CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  ASSERT_NE(iopll, nullptr) << m_out;
  for (std::size_t i = 0; i < loads.size(); ++i)
    EXPECT_EQ(source_of(loads[i]), iopll->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, static_cast<unsigned short>(i)))
        << i;
}

// Two atoms, one constraint, and the project directory in a fresh directory.
class GenericPllDebugDump : public GenericPllConversion {
 protected:
  // Makes the fresh directory the project directory, which is where debug_dump() puts its files.
  GenericPllDebugDump() {
    gen_set_current_revision(m_dir.path().string(), "top");
    CDB_NETLIST_CONSTRAINTS& set = CDB_CONSTRAINTS_MGR::edit(m_compilation.netlist());
    // "kept" is the text the constraints test looks for in the dump.
    set.add_constraint(KSYM::use(KSYM::use_namespace("TEST_CONSTRAINT_TYPE"), "keep"), "kept", 1);
  }
  // The revision is reset while m_dir still exists, because members are destroyed after the
  // destructor's body.
  ~GenericPllDebugDump() override { gen_set_current_revision("", ""); }
  void dump(char const* name, CDB_ATOM_NODE* atom) {
    CUT_GENERIC_PLL_CONVERSION::debug_dump(m_compilation.chip(), name, atom);
  }
  bool dir_is_empty() const { return std::filesystem::is_empty(m_dir.path()); }

  TEMP_DIR m_dir;
  CDB_ATOM_NODE* m_generic = pll("generic_one");
  CDB_ATOM_NODE* m_other = pll("other_one");
};

// Dumping is off unless the configuration switch is on. Both kinds of call are tried, with and
// without an atom.
TEST_F(GenericPllDebugDump, SwitchedOffItWritesNothing) {
  dump("/before.dump", nullptr);
  dump("/atom.dump", m_generic);
  EXPECT_TRUE(dir_is_empty());
}

TEST_F(GenericPllDebugDump, WithoutAnAtomTheWholeNetlistAndItsConstraintsAreWritten) {
  CFG_TEST_VALUE const on("cut_generic_pll_conversion_debug_dump", "on");
  // Makes two files: the netlist under the given name and its constraints under that name with
  // .constraints added.
  dump("/before.dump", nullptr);
  std::string const text = m_dir.read("before.dump");
  // The leading tab and the trailing space make sure that the whole name is matched.
  EXPECT_NE(text.find("\tATOM_NAME: generic_one "), std::string::npos) << text;
  EXPECT_NE(text.find("\tATOM_NAME: other_one "), std::string::npos) << text;
  EXPECT_NE(m_dir.read("before.dump.constraints").find("kept"), std::string::npos);
}

TEST_F(GenericPllDebugDump, WithAnAtomOnlyItsBlockIsWritten) {
  CFG_TEST_VALUE const on("cut_generic_pll_conversion_debug_dump", "on");
  dump("/whole.dump", nullptr);
  dump("/atom.dump", m_generic);
  std::string const block = m_dir.read("atom.dump");
  // rfind() limited to position 0 is a test for the beginning, so nothing may stand before the
  // atom's block.
  EXPECT_EQ(block.rfind("- ATOM ------------------------\n\tATOM_NAME: generic_one ", 0), 0u) << block;
  EXPECT_EQ(block.find("other_one"), std::string::npos) << block;
  // The block must occur in the netlist dump character for character, so both forms have to be
  // written alike.
  EXPECT_NE(m_dir.read("whole.dump").find(block), std::string::npos) << "the block as the netlist dump has it";
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("atom.dump.constraints")));
}

TEST_F(GenericPllDebugDump, ANameStaysInTheProjectDirectory) {
  CFG_TEST_VALUE const on("cut_generic_pll_conversion_debug_dump", "on");
  dump("plain.dump", m_generic);
  // Leading slashes are dropped, one or several, so the name cannot point to the root of the file
  // system.
  dump("//rooted.dump", m_generic);
  EXPECT_TRUE(std::filesystem::exists(m_dir.file("plain.dump")));
  EXPECT_TRUE(std::filesystem::exists(m_dir.file("rooted.dump")));
  EXPECT_FALSE(std::filesystem::exists("/rooted.dump"));
  // Would land beside the temporary directory. It carries that directory's own name, so the check
  // below is not misled by some unrelated file.
  std::string const escaped = "../" + m_dir.path().filename().string() + ".escaped";
  // Names that climb out, contain a subdirectory, are empty or are null must write nothing. A null
  // atom asks for the netlist and its constraints, so a name accepted by mistake would leave files
  // behind.
  for (char const* name : {escaped.c_str(), "/sub/x.dump", "..", "", static_cast<char const*>(nullptr)})
    dump(name, nullptr);
  EXPECT_FALSE(std::filesystem::exists(m_dir.path().string() + ".escaped"));
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("sub")));
  // Lists the whole directory to catch files under unforeseen names too, and sorts because the
  // iterator promises no order.
  std::vector<std::string> files;
  for (auto const& entry : std::filesystem::directory_iterator(m_dir.path()))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"plain.dump", "rooted.dump"}));
}

}  // namespace
