// The IOPLL group's last step: the reference-clock input source, then the calculator's
// converter or the VCO frequency and the register settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cal/cal_call_counts.h"
#include "cal/cal_pll_calculator.h"
#include "cal/pll_generic_pll_converter.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_pll_enums.h"
#include "cfg_test_value.h"
#include "cut_duskavel_iopll_group.h"
#include "delegating_store.h"
#include "generic_pll_design.h"
#include "internal_error_catcher.h"
#include "msg/msg_system.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

// The using-declarations make the two setters callable from the tests: set_parameters() on a
// prepared group, and set_iopll_parameters() without any group, on whatever atom a test passes in.
class TEST_IOPLL_GROUP : public CUT_DUSKAVEL_IOPLL_GROUP {
 public:
  using CUT_DUSKAVEL_IOPLL_GROUP::CUT_DUSKAVEL_IOPLL_GROUP;
  using CUT_DUSKAVEL_IOPLL_GROUP::set_iopll_parameters;
  using CUT_DUSKAVEL_IOPLL_GROUP::set_parameters;

  // The steps before the settings; answers the IOPLL.
  CDB_ATOM_NODE* prepare() {
    // create_nodes() comes first because its answer is the atom the fixture keeps: the settings
    // are later written to it and read back from it.
    CDB_ATOM_NODE* iopll = create_nodes();
    move_parameters();
    move_ports();
    connect_ports();
    return iopll;
  }
};

// One recorded write. The defaulted equality compares kind, id and value, so comparing two vectors
// of these checks the order of the writes as well as their content.
struct WRITE {
  CGA_KIND kind;
  int id;
  int value;  // bools as 0 and 1; times as 0
  bool operator==(WRITE const&) const = default;
};

// Lets googletest print a differing write as kind, id and value instead of raw bytes; it is found
// because it stands in the same namespace as WRITE.
std::ostream& operator<<(std::ostream& out, WRITE const& w) {
  return out << cga_kind_name(w.kind) << ' ' << w.id << '=' << w.value;
}

// A store that records the writes of bools, integers, enumerations and times, and
// refuses the one parameter it is told to.
class RECORDING_STORE : public DELEGATING_STORE {
 public:
  // Installs itself as the current interface while it is built and keeps the one it displaces for
  // the destructor. A test declares it only after its own preparing writes, so those and the
  // fixture's are not recorded.
  RECORDING_STORE() : m_previous(cga_set_current_interface(this)) {}
  ~RECORDING_STORE() override { cga_set_current_interface(m_previous); }
  // No copies: a copy's destructor would also put the previous interface back, and so uninstall
  // the original while a test still records with it.
  RECORDING_STORE(RECORDING_STORE const&) = delete;
  RECORDING_STORE& operator=(RECORDING_STORE const&) = delete;

  // Holds one refusal at a time, and a second call replaces the first. The 0 is a filler, since
  // record() compares only kind and id.
  void refuse(CGA_KIND kind, int id) { m_refused = {kind, id, 0}; }

  // record() runs first and && stops at its false, so a refused write neither reaches the
  // underlying store nor gets listed, and the caller sees a failed write. The three setters below
  // work the same way.
  bool set_bool_data(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id, bool const& value) override {
    return record({CGA_KIND_BOOL, id, value ? 1 : 0}) && base().set_bool_data(atom, id, value);
  }
  bool set_int_data(CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM id, int const& value) override {
    return record({CGA_KIND_INT, id, value}) && base().set_int_data(atom, id, value);
  }
  bool set_enum_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) override {
    return record({CGA_KIND_ENUM, id, value}) && base().set_enum_data(atom, id, value);
  }
  // The frequency itself is not recorded: 0 stands in its place, so a test can tell that a time
  // was written and when, but not which one.
  bool set_time_data(CDB_ATOM_NODE* atom, CGA_TIME_DATA_ENUM id, CGA_TIME_VALUE const& value) override {
    return record({CGA_KIND_TIME, id, 0}) && base().set_time_data(atom, id, value);
  }
  using DELEGATING_STORE::set_enum_data;

  // In call order. A write is listed before it is handed on, so the list shows what was attempted
  // and not refused here.
  std::vector<WRITE> writes;

 private:
  bool record(WRITE const& w) {
    // Both kind and id must match, because each kind has its own enumeration and the same number
    // may occur in two of them.
    if (w.kind == m_refused.kind && w.id == m_refused.id) return false;
    writes.push_back(w);
    return true;
  }
  CGA_INTERFACE* m_previous;
  // The id -1 means that nothing is refused until refuse() is called.
  WRITE m_refused{CGA_KIND_BOOL, -1, 0};
};

// The write expected before all others; it is made on the way with the converter and on the way
// without it.
constexpr WRITE CLKIN_SOURCE{CGA_KIND_ENUM, CGA_ENUM_PLL_CLKIN_0_SRC,
                             CDB_IOPLL_PLL_CLKIN_0_SRC_PLL_CLKIN_0_SRC_IOCLKIN_0};
// Matches a VCO write of any frequency, because the recorder lists times with value 0.
constexpr WRITE VCO{CGA_KIND_TIME, CGA_TIME_VCO_FREQUENCY, 0};

// Finds a row by its setting name, which can differ from its parameter text: "mode" finds the row
// of CGA_BOOL_IOPLL_POWERDOWN_MODE.
CAL_PLL_SETTING const& row_of(std::string const& setting) {
  auto const rows = cal_pll_settings_of(CAL_PLL_BLOCK::IOPLL);
  auto const found = std::ranges::find_if(rows, [&](CAL_PLL_SETTING const& row) { return row.setting == setting; });
  EXPECT_NE(found, rows.end()) << setting;
  return *found;
}

// Answers each kind as an int, bools as 0 and 1, so that the result compares directly with a
// SETTING_CASE. Anything that is neither a bool nor an integer is read as an enumeration, so a
// time row must not be passed in.
int read_setting(CDB_ATOM_NODE const* atom, CAL_PLL_SETTING const& row) {
  CGA_INTERFACE const* store = cga_current_interface();
  int value = -1;
  bool flag = false;
  switch (row.kind) {
    case CGA_KIND_BOOL:
      EXPECT_TRUE(store->get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(row.param_id), &flag));
      return flag ? 1 : 0;
    case CGA_KIND_INT: EXPECT_TRUE(store->get_int_data(atom, static_cast<CGA_INT_DATA_ENUM>(row.param_id), &value)); break;
    default: EXPECT_TRUE(store->get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(row.param_id), &value)); break;
  }
  return value;
}

// One self-fed generic PLL with a used output clock: 100 MHz in, 125 MHz out, so the
// calculator finds a VCO.
class IopllSettings : public testing::Test, protected GENERIC_PLL_DESIGN {
 protected:
  // Leaves the group prepared but its settings unwritten, so each test starts right before the
  // step it is about.
  IopllSettings() {
    msg_initialize();
    feed(m_generic, {m_generic});
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_generic, DB_OPORT_PLL_OUTCLK),
                             NETLIST_BUILDER::in(m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "load"), DB_IPORT_FBCLK));
    CGA_INTERFACE* store = cga_current_interface();
    // The frequencies go onto the generic PLL, not the IOPLL, and before prepare(), whose
    // move_parameters() is the step that deals with them.
    EXPECT_TRUE(store->set_time_data(m_generic, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, {100, ACF_TIME_UNIT_MHZ}));
    EXPECT_TRUE(store->set_time_data(m_generic, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, {125, ACF_TIME_UNIT_MHZ}));
    m_group = std::make_unique<TEST_IOPLL_GROUP>(m_generic);
    stdout_of([&] { m_iopll = m_group->prepare(); });  // its warning of the unused locked output
    // Clears what the preparation may have logged. The tests compare the whole call log, so one
    // leftover entry would make them fail.
    cal_reset_call_counts();
  }

  // The writes the settings make when each takes its calculator's first value.
  std::vector<WRITE> expected_setting_writes() const {
    // Asks the calculators again, on the IOPLL as it stands at the moment of the call. The tests
    // therefore call this after set_parameters() has run, when the VCO step is already done.
    std::vector<WRITE> writes;
    for (CAL_PLL_SETTING const& row : cal_pll_settings_of(CAL_PLL_BLOCK::IOPLL)) {
      std::vector<int> const values = cal_pll_call_entry_point(row, CAL_PLL_REGISTER_MODE, m_iopll);
      // An empty answer means no legal value and so no write; front() may be called only on the
      // others.
      if (!values.empty()) writes.push_back({row.kind, row.param_id, values.front()});
    }
    return writes;
  }

  // Made before the constructor body runs, which feeds it and gives its output clock a load.
  CDB_ATOM_NODE* m_generic = pll("g");
  std::unique_ptr<TEST_IOPLL_GROUP> m_group;
  CDB_ATOM_NODE* m_iopll = nullptr;
};

// Runs with the switch at its default, which takes the converter's way.
TEST_F(IopllSettings, WithTheConverterTheInputSourceIsSetAndTheConverterDoesTheRest) {
  CFG_TEST_VALUE const modules("debug_msg_modules", "CUT:3");
  // A changed debug setting takes effect only on a reload, hence one reload after setting it and
  // one after removing it.
  msg_reload_debug_settings();
  std::string const out = stdout_of([&] { m_group->set_parameters(); });
  // Removed by hand because `modules` is still in scope here, and the reload below has to see the
  // value gone.
  cfg_unset_value("debug_msg_modules");
  msg_reload_debug_settings();
  EXPECT_NE(out.find("Debug (CUT): CUT_DUSKAVEL_IOPLL_GROUP::set_parameters()...\n"), std::string::npos) << out;
  int source = -1;
  EXPECT_TRUE(cga_current_interface()->get_enum_data(m_iopll, CGA_ENUM_PLL_CLKIN_0_SRC, &source));
  // A plain number instead of the enumerator, so the test also notices when the enumerator's own
  // value changes.
  EXPECT_EQ(source, 6);
  EXPECT_EQ(cal_get_call_log(), std::vector<std::string>{"PLL_GENERIC_PLL_CONVERTER::convert"})
      << "neither the VCO calculator nor a setting's";
  // Tells which atoms the converter was given: the generic PLL as master and the prepared IOPLL as
  // its target.
  PLL_GENERIC_PLL_CONVERTER::CONVERSION const conversion = PLL_GENERIC_PLL_CONVERTER::last_conversion();
  EXPECT_EQ(conversion.master_id, m_generic->get_id());
  EXPECT_EQ(conversion.iopll_id, m_iopll->get_id());
}

TEST_F(IopllSettings, WithoutTheConverterTheVcoComesFirstThenEverySettingInTableOrder) {
  CFG_TEST_VALUE const off("cut_use_generic_pll_converter", "off");
  RECORDING_STORE store;
  m_group->set_parameters();
  // Copied before expected_setting_writes() calls the calculators once more further down.
  std::vector<std::string> log = cal_get_call_log();
  // One VCO calculation and 125 entries after it. This is an ASSERT because the lines below index
  // into the log.
  ASSERT_EQ(log.size(), 126u);
  EXPECT_EQ(log.front(), "cal_get_pll_output_clock_frequency_generic_pll_legal_values");
  EXPECT_EQ(log[1], "cal_get_iopll_pll_fbclk_mux_1_duskavel_pll_config_legal_values");
  EXPECT_EQ(log.back(), "cal_get_iopll_pll_ctrl_override_setting_duskavel_pll_config_legal_values");
  auto const rows = cal_pll_settings_of(CAL_PLL_BLOCK::IOPLL);
  EXPECT_EQ(std::string(rows.front().parameter_text), "CGA_ENUM_IOPLL_FBCLK_MUX_1");
  EXPECT_EQ(std::string(rows.back().parameter_text), "CGA_BOOL_IOPLL_PLL_CTRL_OVERRIDE_SETTING");
  // The VCO call holds log[0], so row i is found at log[i + 1]; for example rows[0] is log[1].
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(log[i + 1], rows[i].entry_point) << i;

  // The writes can be fewer than the calls: a calculator without a legal value, such as that of
  // extclk_1_cnt_src, appears in the log but writes nothing.
  std::vector<WRITE> expected{CLKIN_SOURCE, VCO};
  std::ranges::copy(expected_setting_writes(), std::back_inserter(expected));
  EXPECT_EQ(store.writes, expected);
}

// One group object takes both ways in turn, so the switch cannot have been remembered from its
// construction or first call. The counts add up over both calls: the converter stays at 1 while
// the VCO calculator goes from 0 to 1.
TEST_F(IopllSettings, TheSwitchIsReadOnEveryCall) {
  m_group->set_parameters();
  EXPECT_EQ(cal_get_call_count("cal_get_pll_output_clock_frequency_generic_pll_legal_values"), 0);
  CFG_TEST_VALUE const off("cut_use_generic_pll_converter", "off");
  m_group->set_parameters();
  EXPECT_EQ(cal_get_call_count("cal_get_pll_output_clock_frequency_generic_pll_legal_values"), 1);
  EXPECT_EQ(cal_get_call_count("PLL_GENERIC_PLL_CONVERTER::convert"), 1);
}

// A setting's value before the settings are written and after.
struct SETTING_CASE {
  // `before` differs from the expected value wherever a write is due, so a missing write shows;
  // equal numbers mean that the setting must stay untouched.
  char const* setting;
  int before;
  int after;
};

class IopllSettingValues : public IopllSettings, public testing::WithParamInterface<SETTING_CASE> {};

TEST_P(IopllSettingValues, EachSettingTakesItsCalculatorsFirstValue) {
  SETTING_CASE const& c = GetParam();
  CAL_PLL_SETTING const& row = row_of(c.setting);
  // Seeds the setting, so that the result cannot come from a default that happens to be right.
  ASSERT_TRUE(cal_pll_write_setting(m_iopll, row, c.before));
  // Calls the settings step alone: no input source, no VCO and no switch are involved.
  std::string const out = stdout_of([&] { TEST_IOPLL_GROUP::set_iopll_parameters(m_iopll); });
  EXPECT_EQ(read_setting(m_iopll, row), c.after);
  EXPECT_EQ(out, "") << "nothing is posted";
}

// The setting doubles as the test's name, so a new row needs a setting not used yet and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, IopllSettingValues,
    testing::Values(SETTING_CASE{"fbclk_mux_1", 1, 0},            // two legal values: the first
                    SETTING_CASE{"extclk_1_enable", 1, 0},        // false before true
                    SETTING_CASE{"extclk_1_invert", 1, 0},        // a bool whose only value is false
                    SETTING_CASE{"extclk_1_cnt_src", 2, 2},       // no legal value: untouched
                    SETTING_CASE{"dft_plniotri_override", 1, 1},  // no legal value: untouched
                    SETTING_CASE{"c_counter_8_high", 5, 5},       // an unused counter: untouched
                    SETTING_CASE{"cp_compensation", 0, 1}, SETTING_CASE{"mode", 1, 0},
                    SETTING_CASE{"self_reset", 1, 0}),
    [](testing::TestParamInfo<SETTING_CASE> const& info) { return std::string(info.param.setting); });

// Needs no fixture, as it reads only the settings table and no atom.
TEST(IopllSettingRows, TheThreeOddlyNamedCalculatorsWriteTheirOwnBools) {
  struct CASE {
    char const* setting;
    char const* parameter_text;
    int id;
  } const cases[] = {{"cp_compensation", "CGA_BOOL_IOPLL_PLL_CP_COMP", 1042},
                     {"mode", "CGA_BOOL_IOPLL_POWERDOWN_MODE", 1258},
                     {"self_reset", "CGA_BOOL_IOPLL_SLF_RST", 1060}};
  for (CASE const& c : cases) {
    CAL_PLL_SETTING const& row = row_of(c.setting);
    EXPECT_EQ(row.kind, CGA_KIND_BOOL) << c.setting;
    EXPECT_EQ(row.param_id, c.id) << c.setting;
    EXPECT_EQ(std::string(row.parameter_text), c.parameter_text);
  }
}

TEST_F(IopllSettings, ARefusedSettingStopsWithItsWriteAndKeepsTheSettingsBefore) {
  CFG_TEST_VALUE const off("cut_use_generic_pll_converter", "off");
  // Counter 7 in use, so that its low count has a value to write.
  ASSERT_TRUE(cga_current_interface()->set_time_data(m_iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_7,
                                                     {125, ACF_TIME_UNIT_MHZ}));
  // Installed after counter 7's frequency was set, so that write is not in the list.
  RECORDING_STORE store;
  store.refuse(CGA_KIND_INT, CGA_INT_PLL_C_COUNTER_7_LOW);
  // The error text is the failed expression as written in the source; it spells the refused
  // parameter by another of its names.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group->set_parameters()),
            "cga_current_interface()->set_int_data(iopll_atom_node, CGA_INT_IOPLL_C_CNT_7_LO_DIV, "
            "*pll_c_counter_7_low_legal_values.begin())");
  std::vector<WRITE> const all = expected_setting_writes();
  auto const refused = std::ranges::find(all, int{CGA_INT_PLL_C_COUNTER_7_LOW}, &WRITE::id);
  // Without a write for counter 7's low count nothing could have been refused, and the range below
  // would take in every setting.
  ASSERT_NE(refused, all.end());
  std::vector<WRITE> expected{CLKIN_SOURCE, VCO};
  // Takes the writes up to but not including the refused one: what was written stays, and nothing
  // follows the refusal.
  expected.insert(expected.end(), all.begin(), refused);
  EXPECT_EQ(store.writes, expected);
}

TEST_F(IopllSettings, ARefusedInputSourceStopsBeforeAnythingElse) {
  RECORDING_STORE store;
  store.refuse(CGA_KIND_ENUM, CGA_ENUM_PLL_CLKIN_0_SRC);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group->set_parameters()),
            "cga_current_interface()->set_enum_data(iopll_atom_node, CGA_ENUM_IOPLL_PLL_CLKIN_0_SRC, "
            "CDB_IOPLL_PLL_CLKIN_0_SRC_PLL_CLKIN_0_SRC_IOCLKIN_0)");
  // No VCO write either, and the empty log below shows that the converter was not reached.
  EXPECT_EQ(store.writes, std::vector<WRITE>{});
  EXPECT_EQ(cal_get_call_log(), std::vector<std::string>{});
}

TEST_F(IopllSettings, OnlyAnIopllTakesTheSettings) {
  // The null check has to come before the type check, which calls into the atom.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(TEST_IOPLL_GROUP::set_iopll_parameters(nullptr)), "iopll_atom_node != NULL");
  // This is the generic PLL's own atom type, so even the PLL being converted is turned down as a
  // target.
  CDB_ATOM_NODE* other = m_build.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "other");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(TEST_IOPLL_GROUP::set_iopll_parameters(other)),
            "iopll_atom_node->get_atom_type() == CDB_ATOM_DUSKAVEL_IOPLL_ENUM");
  EXPECT_EQ(cal_get_call_log(), std::vector<std::string>{});
}

}  // namespace
