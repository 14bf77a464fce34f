/*
 * Exercises the typed CGA parameter helpers against a DSP atom and a PLL atom held in a small
 * netlist. Reads, writes and definedness checks go through the cut_cga_* functions, while a few
 * values are stored straight through cga_current_interface(), the same store those helpers use. A
 * refused read either raises an internal error or answers a fallback, depending on the getter's
 * last argument; a refused write raises an error. The last test runs a registered body in a child
 * process, because it needs debug settings in place before the helpers first look at them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base_fixture.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_cga_util_sys.h"
#include "internal_error_catcher.h"
#include "msg/msg_system.h"
#include "child_process.h"

namespace {

using namespace base_fixture;

// The primitive name the failure texts carry for the DSP fixture atom.
std::string const DSP_PRIMITIVE = "duskavel_mac";

// The netlist must stay declared first: members are initialised in declaration order, and both
// atoms are created from it. Googletest builds a new fixture object for each test, so every test
// starts with its own pair of atoms.
struct CutCgaUtilTest : testing::Test {
  NETLIST netlist;
  CDB_ATOM_NODE* dsp = netlist.atom(DSP_TYPE, "dsp");
  CDB_ATOM_NODE* pll = netlist.atom(PLL_TYPE, "pll");
};

TEST_F(CutCgaUtilTest, RefusedUnsignedReadAnswersAllOnesWhenFailureIsAllowed) {
  // Starting from 0 proves that the all-ones value checked below was really assigned from the
  // getter's return.
  unsigned value = 0;
  std::string const printed =
      stdout_of([&] { EXPECT_EQ(INTERNAL_ERROR_TEXT(value = cut_cga_get_uint_data(dsp, UNDEFINED_UINT, true)), ""); });
  EXPECT_EQ(value, 0xFFFFFFFFu);
  EXPECT_EQ(printed, "");
}

TEST_F(CutCgaUtilTest, RefusedReadWithoutAllowedFailureNamesTheKindAndPrimitive) {
  // The getter field only labels a failing case; kind is the word expected in the error text. They
  // differ where a getter reports the underlying type: a dword read and an int vector read both
  // complain about "int" data.
  struct CASE {
    char const* getter;
    std::function<void()> read;
    std::string kind;
  };
  // The reads are stored as lambdas so that each one runs later, inside INTERNAL_ERROR_TEXT.
  // DEFINED_INT_VEC is refused here because the atom is the DSP; the PLL accepts that same
  // parameter in WrittenValuesReadBack.
  std::vector<CASE> const cases = {
      {"bool", [&] { cut_cga_get_bool_data(dsp, UNDEFINED_BOOL, false); }, "bool"},
      {"int", [&] { cut_cga_get_int_data(dsp, UNDEFINED_INT, false); }, "int"},
      {"dword", [&] { cut_cga_get_dword_data(dsp, UNDEFINED_INT, false); }, "int"},
      {"uint", [&] { cut_cga_get_uint_data(dsp, UNDEFINED_UINT, false); }, "unsigned int"},
      {"int vector", [&] { cut_cga_get_int_vec_data(dsp, DEFINED_INT_VEC, 0, false); }, "int"},
      {"enum", [&] { cut_cga_enum_data_is(dsp, UNDEFINED_ENUM, CDB_IO_REGISTER_MODE_REGISTER, false); }, "enum"},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(INTERNAL_ERROR_TEXT(c.read()), "Failed getting CGA " + c.kind + " data for " + DSP_PRIMITIVE + " atom")
        << c.getter;
  }
}

// Passing true as the last argument turns the error into a plain answer: false for bool and enum
// tests, -1 for int, dword and int vector elements. A caller cannot tell such a -1 from a stored
// -1 by the value alone.
TEST_F(CutCgaUtilTest, QuietRefusalsAnswerTheKindsFallback) {
  EXPECT_FALSE(cut_cga_get_bool_data(dsp, UNDEFINED_BOOL, true));
  EXPECT_EQ(cut_cga_get_int_data(dsp, UNDEFINED_INT, true), -1);
  EXPECT_EQ(cut_cga_get_dword_data(dsp, UNDEFINED_INT, true), -1);
  EXPECT_EQ(cut_cga_get_int_vec_data(pll, DEFINED_INT_VEC, 3, true), -1);  // no element 3
  // A refused enum test answers false whichever value is asked about, so false does not prove that
  // a different value is stored.
  EXPECT_FALSE(cut_cga_enum_data_is(dsp, UNDEFINED_ENUM, CDB_IO_REGISTER_MODE_NONE, true));
}

TEST_F(CutCgaUtilTest, EnumTestComparesTheStoredValue) {
  // Stops the test if the store refuses the value, since both comparisons below depend on it.
  ASSERT_TRUE(cga_current_interface()->set_enum_data(dsp, DEFINED_ENUM, CDB_IO_REGISTER_MODE_REGISTER));
  EXPECT_TRUE(cut_cga_enum_data_is(dsp, DEFINED_ENUM, CDB_IO_REGISTER_MODE_REGISTER, false));
  EXPECT_FALSE(cut_cga_enum_data_is(dsp, DEFINED_ENUM, CDB_IO_REGISTER_MODE_NONE, false));
}

// The reads pass false, so a refused parameter would surface as an internal error instead of a
// fallback. The values also avoid the fallbacks: -7 is not -1, and 0xFFFFFFFE is one below the
// all-ones answer.
TEST_F(CutCgaUtilTest, WrittenValuesReadBack) {
  cut_cga_set_bool_data(dsp, DEFINED_BOOL, true);
  cut_cga_set_int_data(dsp, DEFINED_INT, -7);
  cut_cga_set_uint_data(dsp, DEFINED_UINT, 0xFFFFFFFEu);
  EXPECT_TRUE(cut_cga_get_bool_data(dsp, DEFINED_BOOL, false));
  EXPECT_EQ(cut_cga_get_int_data(dsp, DEFINED_INT, false), -7);
  EXPECT_EQ(cut_cga_get_dword_data(dsp, DEFINED_INT, false), -7);
  EXPECT_EQ(cut_cga_get_uint_data(dsp, DEFINED_UINT, false), 0xFFFFFFFEu);

  // A dword is the int reinterpreted.
  cut_cga_set_dword_data(dsp, DEFINED_INT, 0x80000001u);
  // With 32-bit ints, 0x80000001 reads back as -2147483647: the bits are kept and only their
  // interpretation changes.
  EXPECT_EQ(cut_cga_get_int_data(dsp, DEFINED_INT, false), static_cast<int>(0x80000001u));

  // Elements are indexed from zero, so index 2 of {4, 5, 6} gives 6, and index 3 is the first one
  // past the end.
  cga_current_interface()->set_int_vec_data(pll, DEFINED_INT_VEC, std::vector<int>{4, 5, 6});
  EXPECT_EQ(cut_cga_get_int_vec_data(pll, DEFINED_INT_VEC, 2, false), 6);
}

// The setters have no argument that permits failure, so a caller must be sure that the atom has
// the parameter, for instance through the matching definedness check.
TEST_F(CutCgaUtilTest, RefusedWriteIsAlwaysAnInternalError) {
  struct CASE {
    std::function<void()> write;
    std::string text;
  };
  std::string const tail = " data for " + DSP_PRIMITIVE + " atom";
  // Shared ending of the expected texts. The dword setter is reported as "int", just as the dword
  // getter is.
  std::vector<CASE> const cases = {
      {[&] { cut_cga_set_bool_data(dsp, UNDEFINED_BOOL, true); }, "Failed setting CGA bool" + tail},
      {[&] { cut_cga_set_int_data(dsp, UNDEFINED_INT, 1); }, "Failed setting CGA int" + tail},
      {[&] { cut_cga_set_dword_data(dsp, UNDEFINED_INT, 1u); }, "Failed setting CGA int" + tail},
      {[&] { cut_cga_set_uint_data(dsp, UNDEFINED_UINT, 1u); }, "Failed setting CGA unsigned int" + tail},
  };
  for (CASE const& c : cases) EXPECT_EQ(INTERNAL_ERROR_TEXT(c.write()), c.text);
}

TEST_F(CutCgaUtilTest, NullAtomIsAnInternalErrorOfGettersAndSetters) {
  // Permitting failure covers a refused parameter, not a missing atom: true is passed here and the
  // null check still raises its error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_cga_get_uint_data(nullptr, DEFINED_UINT, true)), "atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_cga_set_int_data(nullptr, DEFINED_INT, 1)), "atom != NULL");
  // The definedness check differs from the getters and setters in accepting null, for which it
  // answers false.
  EXPECT_FALSE(cut_cga_int_data_is_defined(nullptr, DEFINED_INT));
}

TEST_F(CutCgaUtilTest, DefinednessFollowsTheAtomsParameterList) {
  struct CASE {
    char const* kind;
    bool defined;
    bool undefined;
  };
  // These calls run while the table is built, so the loop merely compares stored booleans. The
  // dword row uses the int parameters because dwords have none of their own here.
  std::vector<CASE> const cases = {
      {"bool", cut_cga_bool_data_is_defined(dsp, DEFINED_BOOL), cut_cga_bool_data_is_defined(dsp, UNDEFINED_BOOL)},
      {"int", cut_cga_int_data_is_defined(dsp, DEFINED_INT), cut_cga_int_data_is_defined(dsp, UNDEFINED_INT)},
      {"dword", cut_cga_dword_data_is_defined(dsp, DEFINED_INT), cut_cga_dword_data_is_defined(dsp, UNDEFINED_INT)},
      {"uint", cut_cga_uint_data_is_defined(dsp, DEFINED_UINT), cut_cga_uint_data_is_defined(dsp, UNDEFINED_UINT)},
      {"enum", cut_cga_enum_data_is_defined(dsp, DEFINED_ENUM), cut_cga_enum_data_is_defined(dsp, UNDEFINED_ENUM)},
  };
  for (CASE const& c : cases) {
    EXPECT_TRUE(c.defined) << c.kind;
    EXPECT_FALSE(c.undefined) << c.kind;
  }
}

TEST(CutCgaUtil, StoreIsTheCurrentParameterStore) { EXPECT_EQ(cut_get_cga(), cga_current_interface()); }

// Run in a process of its own (the debug switch is read once per process): a quiet
// refusal writes its text as a debug line, a definedness test writes nothing.
void quiet_refusals_under_the_debug_switch() {
  // Both values must be set before msg_reload_debug_settings(), and all three steps must come
  // before the first helper call, because the helper's switch keeps the value it first reads.
  cfg_set_value("cut_cga_util_show_debug_msg", "on");
  cfg_set_value("debug_msg_modules", "CUT:2");
  msg_reload_debug_settings();
  NETLIST netlist;
  CDB_ATOM_NODE* dsp = netlist.atom(DSP_TYPE, "dsp");
  // The printed markers divide the child's output into sections, letting the parent attribute each
  // line to the call between two markers.
  std::printf("[definedness]\n");
  cut_cga_uint_data_is_defined(dsp, UNDEFINED_UINT);
  std::printf("[read]\n");
  cut_cga_get_uint_data(dsp, UNDEFINED_UINT, true);
  std::printf("[end]\n");
}
// Registration happens during static initialisation, before the tests run. The name must match the
// string given to run_child_process().
testing::Environment* const l_quiet_refusals =
    register_child_process_body("quiet_refusals", &quiet_refusals_under_the_debug_switch);

TEST(CutCgaUtil, QuietRefusalWritesADebugLineOnlyFromTheGetter) {
  PROGRAM_RESULT const child = run_child_process("quiet_refusals");
  // Checked first, so that a child that failed to run is reported with its output and not as a
  // missing marker.
  ASSERT_EQ(child.status, 0) << child.output;
  std::string const line = "Debug (CUT): Failed getting CGA unsigned int data for " + DSP_PRIMITIVE + " atom\n";
  auto const definedness = child.output.find("[definedness]\n");
  auto const read = child.output.find("[read]\n");
  auto const end = child.output.find("[end]\n");
  // All three positions must be valid before substr() uses them: npos as a start would throw, and
  // as an end it would give a meaningless length.
  ASSERT_TRUE(definedness != std::string::npos && read != std::string::npos && end != std::string::npos)
      << child.output;
  // Each section begins with its own marker. Equality with the bare marker therefore shows that
  // the definedness call printed nothing, while the read section must hold exactly one extra line.
  EXPECT_EQ(child.output.substr(definedness, read - definedness), "[definedness]\n");
  EXPECT_EQ(child.output.substr(read, end - read), "[read]\n" + line);
}

}  // namespace
