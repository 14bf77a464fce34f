/*
 * Checks that a guarded set leaves a locked atom untouched, still answers true, and prints warning
 * 21819 when the caller asks for it and the new value differs. kinds() wraps the int and the enum
 * form in the same set of functions, so most tests loop over both. The fixture first writes 3 to
 * both parameters: reading 3 after a call means nothing was written, and 5 means the new value
 * went in. The configuration switch and the message suppression live outside the fixture, so
 * whoever changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base_fixture.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_atom_safe_set_sys.h"
#include "internal_error_catcher.h"
#include "msg/msg_index.h"

namespace {

using namespace base_fixture;

// The node name is the path that SetUp() builds, top and then dsp, so the two must change
// together.
std::string const WARNING_TEXT =
    "Found outdated setting on the node \"top|dsp\". If you are using Partial Reconfiguration, Tarnex recommends "
    "recompiling the static region.";

// The int and the enum forms of the safe set, over the same fixture atom.
struct KIND {
  char const* name;
  // The last argument asks for the warning.
  std::function<bool(CDB_ATOM_NODE*, int, bool)> safe_set;
  // Writes straight to the store, without the lock check.
  std::function<bool(CDB_ATOM_NODE*, int)> write;
  std::function<int(CDB_ATOM_NODE*)> read;
  // The same call on a parameter that the atom does not define.
  std::function<bool(CDB_ATOM_NODE*, int, bool)> safe_set_undefined;
};

std::vector<KIND> kinds() {
  // The lambdas capture this pointer, so a list is tied to the store that was current when kinds()
  // was called.
  CGA_INTERFACE* store = cga_current_interface();
  return {
      {"int", [](CDB_ATOM_NODE* a, int v, bool w) { return CUT_ATOM_SAFE_SET::safe_set_int_data(a, DEFINED_INT, v, w); },
       [store](CDB_ATOM_NODE* a, int v) { return store->set_int_data(a, DEFINED_INT, v); },
       [store](CDB_ATOM_NODE* a) {
         // A failed read leaves 0, which differs from both values the tests use, so it cannot pass
         // for either.
         int v = 0;
         store->get_int_data(a, DEFINED_INT, &v);
         return v;
       },
       [](CDB_ATOM_NODE* a, int v, bool w) { return CUT_ATOM_SAFE_SET::safe_set_int_data(a, UNDEFINED_INT, v, w); }},
      {"enum",
       [](CDB_ATOM_NODE* a, int v, bool w) { return CUT_ATOM_SAFE_SET::safe_set_enum_data(a, DEFINED_ENUM, v, w); },
       [store](CDB_ATOM_NODE* a, int v) { return store->set_enum_data(a, DEFINED_ENUM, v); },
       [store](CDB_ATOM_NODE* a) {
         int v = 0;
         store->get_enum_data(a, DEFINED_ENUM, &v);
         return v;
       },
       [](CDB_ATOM_NODE* a, int v, bool w) { return CUT_ATOM_SAFE_SET::safe_set_enum_data(a, UNDEFINED_ENUM, v, w); }},
  };
}

class CutAtomSafeSetTest : public testing::Test {
 protected:
  // Runs before a test locks anything. If a write fails, the fatal assertion keeps the test body
  // from running on an unseeded atom.
  void SetUp() override {
    dsp->set_instance_name(netlist.names().get_root()->create_child("top")->create_child("dsp"));
    for (KIND const& kind : kinds()) ASSERT_TRUE(kind.write(dsp, 3));
  }
  // Also runs after a failed test, so the switch does not leak into the next one.
  void TearDown() override { cfg_unset_value("atom_safe_set_always_print_warning"); }

  NETLIST netlist;
  CDB_ATOM_NODE* dsp = netlist.get()->create_node(DSP_TYPE);
};

TEST_F(CutAtomSafeSetTest, LockedAtomWithANewValueWarnsOnceAndKeepsItsValue) {
  dsp->set_modifiable(false);
  for (KIND const& kind : kinds()) {
    bool answer = false;
    std::string const printed = stdout_of([&] { answer = kind.safe_set(dsp, 5, true); });
    // True although nothing was written: the answer does not tell a caller whether the value was
    // taken.
    EXPECT_TRUE(answer) << kind.name;
    EXPECT_EQ(occurrences(printed, "(21819)"), 1) << kind.name << ": " << printed;
    EXPECT_EQ(occurrences(printed, WARNING_TEXT), 1) << kind.name << ": " << printed;
    EXPECT_EQ(kind.read(dsp), 3) << kind.name;
  }
}

TEST_F(CutAtomSafeSetTest, QuietCasesWriteNothingAndPostNothing) {
  struct CASE {
    char const* name;
    bool modifiable;
    int value;
    bool warn;
    char const* switch_value;  // of "atom_safe_set_always_print_warning"; null for its default
  };
  // Each row removes one reason to warn: the value already is 3, the caller does not ask, or the
  // switch is off, which wins over a caller that asks.
  std::vector<CASE> const cases = {
      {"same value on a locked atom, warn", false, 3, true, nullptr},
      {"locked atom without warn", false, 5, false, nullptr},
      {"locked atom, warning switched off", false, 5, true, "off"},
  };
  for (CASE const& c : cases) {
    if (c.switch_value) cfg_set_value("atom_safe_set_always_print_warning", c.switch_value);
    dsp->set_modifiable(c.modifiable);
    for (KIND const& kind : kinds()) {
      bool answer = false;
      std::string const printed = stdout_of([&] { answer = kind.safe_set(dsp, c.value, c.warn); });
      EXPECT_TRUE(answer) << c.name << " / " << kind.name;
      EXPECT_EQ(printed, "") << c.name << " / " << kind.name;
      EXPECT_EQ(kind.read(dsp), 3) << c.name << " / " << kind.name;
    }
    // Back to the default within the loop, so a row with a null switch_value does not inherit the
    // setting of an earlier row.
    cfg_unset_value("atom_safe_set_always_print_warning");
  }
}

TEST_F(CutAtomSafeSetTest, ModifiableAtomTakesTheValue) {
  for (KIND const& kind : kinds()) {
    EXPECT_TRUE(kind.safe_set(dsp, 5, true)) << kind.name;
    EXPECT_EQ(kind.read(dsp), 5) << kind.name;
  }
}

// False is the answer for a parameter that cannot be read. It wins over the lock: the locked round
// prints no warning even though the caller asks for one.
TEST_F(CutAtomSafeSetTest, UnreadableParameterAnswersFalseEvenOnALockedAtom) {
  for (bool modifiable : {true, false}) {
    dsp->set_modifiable(modifiable);
    for (KIND const& kind : kinds()) {
      std::string const printed = stdout_of([&] { EXPECT_FALSE(kind.safe_set_undefined(dsp, 5, true)) << kind.name; });
      EXPECT_EQ(printed, "");
    }
  }
}

TEST_F(CutAtomSafeSetTest, LockedNetlistCountsAsLockedAtom) {
  // The atom's own flag stays modifiable here; the lock of its netlist alone is enough.
  netlist.get()->set_modifiable(false);
  EXPECT_EQ(occurrences(stdout_of([&] { EXPECT_TRUE(CUT_ATOM_SAFE_SET::cannot_set(dsp, true)); }), "(21819)"), 1);
  netlist.get()->set_modifiable(true);
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(CUT_ATOM_SAFE_SET::cannot_set(dsp, true)); }), "");
}

TEST_F(CutAtomSafeSetTest, SuppressedWarningPostsNothing) {
  MSG_INDEX::get_default_index()->set_suppressed(21819, true);
  dsp->set_modifiable(false);
  std::string const printed = stdout_of([&] { EXPECT_TRUE(CUT_ATOM_SAFE_SET::cannot_set(dsp, true)); });
  // Lifted before the expectation, since the default message index is shared with the other tests.
  // Suppression hides the text and leaves the answer of cannot_set() true.
  MSG_INDEX::get_default_index()->set_suppressed(21819, false);
  EXPECT_EQ(printed, "");
}

TEST(CutAtomSafeSet, NullAtomIsTheOnlyInternalError) {
  // The error text is the asserted expression. The check applies even when no warning is wanted.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_SAFE_SET::cannot_set(nullptr, false)), "node");
  for (KIND const& kind : kinds()) EXPECT_EQ(INTERNAL_ERROR_TEXT(kind.safe_set(nullptr, 1, false)), "node") << kind.name;
}

}  // namespace
