/*
 * Checks when a CDR PLL atom counts as being in BTI mode and when that answer prints a debug line.
 * The mode is read from a bool parameter where the store defines it, and otherwise from an
 * enumeration. To reach the second path, ENUM_BTI_STORE hides the bool and supplies the
 * enumeration, and CURRENT_STORE installs it for one scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "base_fixture.h"
#include "cga/cga_interface.h"
#include "cut_atom_util_sys.h"
#include "cut_debug_output.h"
#include "delegating_store.h"

namespace {

using base_fixture::NETLIST;
using base_fixture::stdout_of;

constexpr CDB_ATOM_TYPE CDR_PLL = CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM;

// The platform's store, except that the BTI bool is never defined and the BTI
// enumeration reads `enum_value` (or is undefined when it is negative): a PLL of a
// family that keeps the setting as an enumeration.
class ENUM_BTI_STORE : public DELEGATING_STORE {
 public:
  explicit ENUM_BTI_STORE(int enum_value) : m_enum_value(enum_value) {}

  // Answering false reports the parameter as undefined and leaves the caller's value alone. Other
  // ids go to the underlying store.
  bool get_bool_data(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id, bool* value) const override {
    return id != CGA_BOOL_ENABLE_IDLE_RX_CHANNEL_SUPPORT && base().get_bool_data(atom, id, value);
  }
  bool get_enum_data(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, KTL_ENUM_BASE* value) const override {
    if (id != CGA_ENUM_ENABLE_IDLE_RX_CHANNEL_SUPPORT) return base().get_enum_data(atom, id, value);
    if (m_enum_value < 0) return false;
    value->set_int_value(m_enum_value);
    return true;
  }

 private:
  int m_enum_value;
};

// Makes the store current while it lives.
class CURRENT_STORE {
 public:
  // The setter returns the store it replaces, which the destructor puts back, so nested scopes
  // unwind in order.
  explicit CURRENT_STORE(CGA_INTERFACE* store) : m_previous(cga_set_current_interface(store)) {}
  ~CURRENT_STORE() { cga_set_current_interface(m_previous); }

 private:
  CGA_INTERFACE* m_previous;
};

TEST(CdrPllBtiMode, IsTheBoolWhereTheTypeDefinesIt) {
  NETLIST netlist;
  CDB_ATOM_NODE* pll = netlist.atom(CDR_PLL, "cdr");
  EXPECT_FALSE(CUT_ATOM_UTIL::is_cdr_pll_atom_in_BTI_mode(pll, 0));
  cga_current_interface()->set_bool_data(pll, CGA_BOOL_ENABLE_IDLE_RX_CHANNEL_SUPPORT, true);
  EXPECT_TRUE(CUT_ATOM_UTIL::is_cdr_pll_atom_in_BTI_mode(pll, 0));
}

TEST(CdrPllBtiMode, IsTheEnumerationSetToTrueWithoutTheBool) {
  NETLIST netlist;
  CDB_ATOM_NODE* pll = netlist.atom(CDR_PLL, "cdr");
  struct CASE {
    int enum_value;  // negative: not defined
    bool in_bti_mode;
  };
  // With neither form defined, the -1 row, the answer is a plain false and not an error.
  for (CASE const& c : {CASE{CDB_TRUE, true}, CASE{CDB_FALSE, false}, CASE{-1, false}}) {
    // Declared before the guard, so the guard is destroyed first and the current store does not
    // point at a dead object.
    ENUM_BTI_STORE store(c.enum_value);
    CURRENT_STORE const current(&store);
    EXPECT_EQ(CUT_ATOM_UTIL::is_cdr_pll_atom_in_BTI_mode(pll, 0), c.in_bti_mode) << c.enum_value;
  }
}

TEST(CdrPllBtiMode, ATrueAnswerIsReportedOnlyWhenAsked) {
  NETLIST netlist;
  CDB_ATOM_NODE* pll = netlist.atom(CDR_PLL, "cdr");
  CDB_ATOM_NODE* off = netlist.atom(CDR_PLL, "off");
  cga_current_interface()->set_bool_data(pll, CGA_BOOL_ENABLE_IDLE_RX_CHANNEL_SUPPORT, true);
  // Debug output is on while this object lives, so the two empty results below come from the call
  // itself: one has a true answer but was not asked to report, the other was asked but its answer
  // is false.
  CUT_DEBUG_OUTPUT const debug;
  EXPECT_EQ(stdout_of([&] { CUT_ATOM_UTIL::is_cdr_pll_atom_in_BTI_mode(pll, 0); }), "");
  EXPECT_EQ(stdout_of([&] { CUT_ATOM_UTIL::is_cdr_pll_atom_in_BTI_mode(off, 1); }), "");
  // The line identifies the atom by its id, not its name, and the space before the newline belongs
  // to the text.
  EXPECT_EQ(stdout_of([&] { CUT_ATOM_UTIL::is_cdr_pll_atom_in_BTI_mode(pll, 1); }),
            "Debug (CUT): No generated clock on CDR PLL atom " + std::to_string(pll->get_id()) +
                " since it is in BTI mitigation mode \n");
}

}  // namespace
