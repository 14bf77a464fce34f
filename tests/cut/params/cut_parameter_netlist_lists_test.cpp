// Atom parameter listing: the lists the netlist gives (logic cells, registers, logic
// modules, I/O buffers, DDIO registers, I/O sequencers) and their dispatch rows.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cga/cga_astr.h"
#include "lutmask/cdb_lutmask.h"
#include "cfg_test_value.h"
#include "cut_parameter_util.h"
#include "cut_util_sys.h"
#include "delegating_store.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "numbered_name.h"
#include "parameter_record_text.h"
#include "wys/wys_words.h"

namespace {

using PARAM = CUT_ATOM_PARAMETER;
using TEXTS = std::vector<std::string>;

std::string row(char const* name, char const* value, PARAM::VALUE_TYPE type = PARAM::STRING) {
  return std::string(name) + " " + std::to_string(type) + " " + value;
}
std::string row(char const* name, std::string const& value, PARAM::VALUE_TYPE type = PARAM::STRING) {
  return row(name, value.c_str(), type);
}

TEXTS names_of(std::vector<PARAM> const& records) {
  TEXTS names;
  for (PARAM const& record : records) names.push_back(record.get_name());
  return names;
}

// The platform's store, but refusing one enum read when asked to, and when asked
// answering every bool read for any atom with false.
class REFUSING_STORE : public INSTALLED_STORE {
 public:
  std::optional<CGA_ENUM_DATA_ENUM> refused;
  bool every_bool_false = false;
  using DELEGATING_STORE::get_bool_data;
  using DELEGATING_STORE::get_enum_data;
  bool get_enum_data(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, KTL_ENUM_BASE* value) const override {
    return refused != id && DELEGATING_STORE::get_enum_data(atom, id, value);
  }
  bool get_bool_data(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id, bool* value) const override {
    if (!every_bool_false) return DELEGATING_STORE::get_bool_data(atom, id, value);
    *value = false;
    return true;
  }
};

struct CutParameterNetlistListsTest : testing::Test {
  CutParameterNetlistListsTest() { hdb_set_current_namespace(&ns); }
  ~CutParameterNetlistListsTest() override { hdb_set_current_namespace(nullptr); }

  // Lists the atom through the facade, as a caller does.
  TEXTS listed(CDB_ATOM_NODE* atom, bool extended) {
    records.clear();
    facade.get_parameter_list(atom, &records, false, extended);
    return shown(records);
  }
  // Runs one member as a listing.
  TEXTS run(void (CUT_PARAMETER_UTIL_IMPL::*member)(CDB_ATOM_NODE*), CDB_ATOM_NODE* atom, bool extended) {
    records.clear();
    lister.run_listing(&records, false, extended, [&] { (lister.*member)(atom); });
    return shown(records);
  }
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name = "a") { return net.atom(type, name + std::to_string(++made)); }
  // Gives the output fan-out to a fresh register.
  void use(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE port) {
    net.connect(net.out(source, port), net.in(atom(CDB_ATOM_WYVREL_FF_ENUM, "sink"), DB_DATA_IN));
  }
  static void set_bool(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id, bool value) {
    ASSERT_TRUE(cga_current_interface()->set_bool_data(atom, id, value));
  }
  static void set_enum(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) {
    ASSERT_TRUE(cga_current_interface()->set_enum_data(atom, id, value));
  }

  HDB_NAMESPACE ns{"top"};
  NETLIST_BUILDER net;
  CUT_UTIL context{DEV_FAMILY_WYVREL, nullptr};
  CUT_PARAMETER_UTIL facade{&context};
  CUT_PARAMETER_UTIL_IMPL lister{&context};
  std::vector<PARAM> records;
  int made = 0;
};

// --- Logic cells.

std::string const PLAIN = "0123456789abcdef";

TEST_F(CutParameterNetlistListsTest, ALogicCellListsTheMaskOfTheOutputInUse) {
  struct CASE {
    char const* what;
    std::vector<DB_OUTPUT_PORT_TYPE> used;
    bool adder;
  };
  CASE const cases[] = {
      {"combout and sumout", {DB_COMB_OUT, DB_SUM_OUT}, false},
      {"sumout", {DB_SUM_OUT}, true},
      {"cout alone", {DB_CARRY_OUT}, true},
      {"no output", {}, false},
  };
  for (CDB_ATOM_TYPE type : {CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, CDB_ATOM_WYVREL_LCELL_COMB_ENUM}) {
    for (CASE const& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(type));
      CDB_ATOM_NODE* cell = atom(type);
      ASSERT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, 0x0123456789ABCDEFull), false));
      ASSERT_TRUE(cga_current_interface()->set_lutmask_data(cell, CGA_LUTMASK_ADDER_LUT_MASK, CDB_LUTMASK(5, 0xF00Du)));
      for (DB_OUTPUT_PORT_TYPE port : c.used) use(cell, port);
      std::string const mask = c.adder ? "000000000000f00d" : PLAIN;
      EXPECT_EQ(listed(cell, false), (TEXTS{row(WYS_BEL_SHARED_ARITH, WYS_DV_OFF), row(WYS_BEL_EXTENDED_LUT, WYS_DV_OFF),
                                            row(WYS_DV_LCELL_LUT_MASK, mask)}));
    }
  }
}

TEST_F(CutParameterNetlistListsTest, TheExtendedOutputFlagMakesTheSameDigitsAHexStringAndTheBitsTurnOnTheFlags) {
  struct CASE {
    std::uint64_t mask;
    bool shared, extended_lut, extended;
    char const* digits;
  };
  CASE const cases[] = {
      {0, false, false, false, "0000000000000000"},
      {0, true, false, true, "0000000000000000"},
      {0x0123456789ABCDEFull, false, true, true, "0123456789abcdef"},
      {0x0123456789ABCDEFull, true, true, false, "0123456789abcdef"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.digits + std::string(c.extended ? " extended" : ""));
    CDB_ATOM_NODE* cell = atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    ASSERT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, c.mask), false));
    cell->set_bit(CDB_ATOM_BITS_SHARED_ARITH, c.shared);
    cell->set_bit(CDB_ATOM_BITS_EXTENDED_LUT, c.extended_lut);
    EXPECT_EQ(listed(cell, c.extended),
              (TEXTS{row(WYS_BEL_SHARED_ARITH, c.shared ? WYS_DV_ON : WYS_DV_OFF),
                     row(WYS_BEL_EXTENDED_LUT, c.extended_lut ? WYS_DV_ON : WYS_DV_OFF),
                     row(WYS_DV_LCELL_LUT_MASK, c.digits, c.extended ? PARAM::HEX_STRING : PARAM::STRING)}));
  }
}

TEST_F(CutParameterNetlistListsTest, TheSharedLogicCellAndRegisterMembersNeedAListing) {
  CDB_ATOM_NODE* cell = atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(lister.visit_atom_pellor_pgx_lcell_comb_common(cell)), "param_list != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(lister.visit_atom_pellor_pgx_ff_common(atom(CDB_ATOM_WYVREL_FF_ENUM))),
            "param_list != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(lister.visit_atom_io_ibuf_common(atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM))),
            "param_list != 0");
}

// --- Registers.

std::string const POWER_LOW = row(WYS_DV_IO_POWER_UP, WYS_DV_LOW);
std::string const POWER_HIGH = row(WYS_DV_IO_POWER_UP, WYS_DV_HIGH);
std::string const WYSIWYG = row("is_wysiwyg", WYS_DV_TRUE);
std::string const BYPASSED = row("bypassed", WYS_DV_TRUE);
std::string const LATCH = row("is_latch", WYS_DV_TRUE);
std::string const X_OFF = row(WYS_ZEM_LCELL_X_ON_VIOLATION, WYS_DV_OFF);

TEST_F(CutParameterNetlistListsTest, TheXOnViolationRecordNeedsTheFlagAndAnAssignmentThatIsOff) {
  struct CASE {
    char const* assignment;  // on the register's output, none when null
    bool named_output;
    bool extended;
    bool listed;
  };
  CASE const cases[] = {
      {"OFF", true, false, false}, {"OFF", true, true, true},  {"ON", true, true, false},
      {nullptr, true, true, false}, {"OFF", false, true, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    std::string const name = numbered("q", &c - cases);
    CDB_ATOM_NODE* reg = atom(CDB_ATOM_WYVREL_FF_ENUM);
    if (c.named_output) net.out(reg, DB_REG_OUT)->set_instance_name(net.names().create_path(name));
    if (c.assignment) {
      ASSERT_NE(ns.get_assignments().add_assignment(ACF_VARIABLE_X_ON_VIOLATION, c.assignment, name), nullptr);
    }
    TEXTS expected{POWER_LOW, WYSIWYG};
    if (c.listed) expected.insert(expected.begin(), X_OFF);
    EXPECT_EQ(listed(reg, c.extended), expected);
  }
}

TEST_F(CutParameterNetlistListsTest, EachFamilysRegisterListsItsTailRecords) {
  struct CASE {
    CDB_ATOM_TYPE type;
    bool high, bypassed, latch;
    TEXTS expected;
  };
  CASE const cases[] = {
      {CDB_ATOM_DUSKAVEL_FF_ENUM, false, false, false, {POWER_LOW, WYSIWYG}},
      {CDB_ATOM_DUSKAVEL_FF_IO_OUT_ENUM, true, true, true, {POWER_HIGH, WYSIWYG, BYPASSED}},
      {CDB_ATOM_WYVREL_FF_VLRG_ENUM, false, false, true, {POWER_LOW, WYSIWYG, LATCH}},
      {CDB_ATOM_WYVREL_FF_IO_OCT_ENUM, true, true, false, {POWER_HIGH, WYSIWYG, BYPASSED}},
      {CDB_ATOM_KESTRAMO_FF_ENUM, true, true, true, {POWER_HIGH, WYSIWYG, BYPASSED, LATCH}},
      {CDB_ATOM_KESTRAMO_FF_IO_IN_ENUM, false, false, true, {POWER_LOW, WYSIWYG, LATCH}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.type);
    CDB_ATOM_NODE* reg = atom(c.type);
    reg->set_powers_up(c.high);
    set_bool(reg, CGA_BOOL_FF_IS_BYPASSED, c.bypassed);
    set_bool(reg, CGA_BOOL_IS_LATCH, c.latch);
    EXPECT_EQ(listed(reg, false), c.expected);
  }
}

TEST_F(CutParameterNetlistListsTest, AWyvrelRegisterInExtendedModeCanListFiveRecords) {
  CDB_ATOM_NODE* reg = atom(CDB_ATOM_WYVREL_FF_ENUM);
  net.out(reg, DB_REG_OUT)->set_instance_name(net.names().create_path("r|q"));
  ASSERT_NE(ns.get_assignments().add_assignment(ACF_VARIABLE_X_ON_VIOLATION, "OFF", "r|q"), nullptr);
  reg->set_powers_up(true);
  set_bool(reg, CGA_BOOL_FF_IS_BYPASSED, true);
  set_bool(reg, CGA_BOOL_IS_LATCH, true);
  EXPECT_EQ(listed(reg, true), (TEXTS{X_OFF, POWER_HIGH, WYSIWYG, BYPASSED, LATCH}));
  // The shared member lists neither tail record.
  EXPECT_EQ(run(&CUT_PARAMETER_UTIL_IMPL::visit_atom_pellor_pgx_ff_common, reg, false), (TEXTS{POWER_HIGH, WYSIWYG}));
}

// --- Logic modules.

TEST_F(CutParameterNetlistListsTest, ALogicModuleListsTheEnumsTheStoreHoldsInTableOrderThenTheMask) {
  REFUSING_STORE store;
  struct CASE {
    CDB_ATOM_TYPE type;
    std::optional<CGA_ENUM_DATA_ENUM> refused;
    TEXTS expected;
  };
  TEXTS const wyvrel{"register_feedback_a", "register_feedback_b", WYS_DV_LCELL_LUT_MASK};
  TEXTS const kestramo{"register_feedback_a", "register_feedback_b", "propagate_tie_off", "propagate_ctrl",
                       "propagate_invert",    WYS_DV_LCELL_LUT_MASK};
  CASE const cases[] = {
      {CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM, std::nullopt, wyvrel},
      {CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM, CGA_ENUM_REGISTER_FEEDBACK_A, {"register_feedback_b", WYS_DV_LCELL_LUT_MASK}},
      {CDB_ATOM_KESTRAMO_LOGIC_MODULE_ENUM, std::nullopt, kestramo},
      {CDB_ATOM_KESTRAMO_LOGIC_MODULE_ENUM, CGA_ENUM_PROPAGATE_TIE_OFF,
       {"register_feedback_a", "register_feedback_b", "propagate_ctrl", "propagate_invert", WYS_DV_LCELL_LUT_MASK}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.expected.size());
    store.refused = c.refused;
    CDB_ATOM_NODE* module = atom(c.type);
    ASSERT_TRUE(module->set_lutmask(CDB_LUTMASK(6, 0xA5), false));
    listed(module, true);
    EXPECT_EQ(names_of(records), c.expected);
    EXPECT_EQ(shown(records.back()), row(WYS_DV_LCELL_LUT_MASK, "00000000000000a5", PARAM::HEX_STRING));
  }
}

// --- I/O buffers.

std::string simulate_z_text(int value) {
  std::string text;
  astr_get_enum_data_user_string(CGA_ENUM_SIMULATE_Z_AS, value, &text);
  return text;
}

TEST_F(CutParameterNetlistListsTest, AnInputBufferListsBusHoldAndSimulateZAndTheFlagAddsTheDifferentialMode) {
  enum class NDATA { UNCONNECTED, DRIVEN, DRIVEN_BY_COMPILER_NODE };
  struct CASE {
    CDB_ATOM_TYPE type;
    bool extended;
    NDATA ndata;
    bool differential;
  };
  CASE const cases[] = {
      {CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, false, NDATA::DRIVEN, false},
      {CDB_ATOM_WYVREL_IO_IBUF_ENUM, true, NDATA::UNCONNECTED, false},
      {CDB_ATOM_WYVREL_IO_IBUF_ENUM, true, NDATA::DRIVEN_BY_COMPILER_NODE, false},
      {CDB_ATOM_KESTRAMO_IO_IBUF_ENUM, true, NDATA::DRIVEN, true},
      {CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, true, NDATA::DRIVEN, true},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    CDB_ATOM_NODE* buffer = atom(c.type);
    set_bool(buffer, CGA_BOOL_BUS_HOLD, true);
    if (c.ndata != NDATA::UNCONNECTED) {
      CDB_ATOM_NODE* driver = atom(CDB_ATOM_WYVREL_FF_ENUM, "drv");
      if (c.ndata == NDATA::DRIVEN_BY_COMPILER_NODE)
        driver->get_instance_name()->add_flags(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED);
      net.connect(net.out(driver, DB_REG_OUT), net.in(buffer, DB_NDATA));
    }
    TEXTS expected{row("bus_hold", WYS_TRUE), row("simulate_z_as", simulate_z_text(0))};
    if (c.differential) expected.push_back(row(WYS_PELLOR_IO_IBUF_DIFFERENTIAL_MODE, WYS_TRUE));
    EXPECT_EQ(listed(buffer, c.extended), expected);
  }
}

TEST_F(CutParameterNetlistListsTest, TheSimulateZRecordCarriesTheStoredValue) {
  CDB_ATOM_NODE* buffer = atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM);
  set_enum(buffer, CGA_ENUM_SIMULATE_Z_AS, 1);
  EXPECT_EQ(listed(buffer, false)[1], row("simulate_z_as", simulate_z_text(1)));
  REFUSING_STORE store;
  store.refused = CGA_ENUM_SIMULATE_Z_AS;
  EXPECT_EQ(listed(buffer, false)[1], row("simulate_z_as", simulate_z_text(0)));
}

TEST_F(CutParameterNetlistListsTest, TheDifferentialModeNeedsTheComplementaryInputInThePortMap) {
  CDB_ATOM_NODE* output_buffer = atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM);
  EXPECT_EQ(run(&CUT_PARAMETER_UTIL_IMPL::visit_atom_io_ibuf_common, output_buffer, false).size(), 2u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(run(&CUT_PARAMETER_UTIL_IMPL::visit_atom_io_ibuf_common, output_buffer, true)),
            "atom->implements(DB_NDATA)");
}

TEST_F(CutParameterNetlistListsTest, AnOutputBufferListsSeriesTerminationShiftingOnlyWhereThePrimitiveHasIt) {
  for (CDB_ATOM_TYPE type : {CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, CDB_ATOM_WYVREL_IO_OBUF_ENUM, CDB_ATOM_KESTRAMO_IO_OBUF_ENUM}) {
    SCOPED_TRACE(type);
    CDB_ATOM_NODE* buffer = atom(type);
    set_bool(buffer, CGA_BOOL_OPEN_DRAIN_OUTPUT, true);
    set_bool(buffer, CGA_BOOL_SHIFT_SERIES_TERMINATION_CONTROL, true);
    TEXTS const plain{row("open_drain_output", WYS_TRUE), row("bus_hold", WYS_FALSE)};
    TEXTS with_shift = plain;
    with_shift.push_back(row("shift_series_termination_control", WYS_TRUE));
    EXPECT_EQ(listed(buffer, false), with_shift);
    EXPECT_EQ(run(&CUT_PARAMETER_UTIL_IMPL::visit_atom_io_obuf_common, buffer, false), plain);
  }
  // A primitive without the parameter type (the pseudo-differential output's), its bools
  // answered by the store.
  REFUSING_STORE store;
  store.every_bool_false = true;
  CDB_ATOM_NODE* other = atom(CDB_ATOM_WYVREL_PSEUDO_DIFF_OUT_ENUM);
  ASSERT_FALSE(WYS_INFO::is_param_defined(other->get_wysiwyg_type(), WYS_PARAM_SHIFT_SERIES_TERMINATION_CONTROL, 1));
  EXPECT_EQ(run(&CUT_PARAMETER_UTIL_IMPL::visit_atom_pellor_pgx_io_obuf_common, other, true),
            (TEXTS{row("open_drain_output", WYS_FALSE), row("bus_hold", WYS_FALSE)}));
}

// --- DDIO registers.

TEST_F(CutParameterNetlistListsTest, TheDdioMembersListTheirTablesAndTheOutputOneItsClockRecord) {
  CDB_ATOM_NODE* in = atom(CDB_ATOM_WYVREL_DDIO_IN_ENUM);
  set_bool(in, CGA_BOOL_POWER_UP_HIGH, true);
  set_enum(in, CGA_ENUM_ASYNC_MODE, 1);
  std::string sync, async;
  astr_get_enum_data_user_string(CGA_ENUM_SYNC_MODE, 0, &sync);
  astr_get_enum_data_user_string(CGA_ENUM_ASYNC_MODE, 1, &async);
  std::string async0;
  astr_get_enum_data_user_string(CGA_ENUM_ASYNC_MODE, 0, &async0);
  TEXTS const modes{row("sync_mode", sync), row("async_mode", async)};
  EXPECT_EQ(run(&CUT_PARAMETER_UTIL_IMPL::visit_atom_ddio_in_common, in, false),
            (TEXTS{row("power_up", WYS_DV_HIGH), row("use_clkn", WYS_FALSE), modes[0], modes[1]}));

  CDB_ATOM_NODE* oe = atom(CDB_ATOM_WYVREL_DDIO_OE_ENUM);
  set_enum(oe, CGA_ENUM_ASYNC_MODE, 1);
  EXPECT_EQ(run(&CUT_PARAMETER_UTIL_IMPL::visit_atom_ddio_oe_common, oe, true),
            (TEXTS{row("power_up", WYS_DV_LOW), modes[0], modes[1]}));

  struct CASE {
    bool extended;
    bool clocked;
    TEXTS tail;
  };
  CASE const cases[] = {
      {false, false, {}},
      {true, false, {row("output_register_bypass", WYS_TRUE)}},
      {true, true, {row("output_register_bypass", WYS_FALSE)}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    CDB_ATOM_NODE* out = atom(CDB_ATOM_WYVREL_DDIO_OUT_ENUM);
    if (c.clocked) net.connect(net.out(atom(CDB_ATOM_WYVREL_FF_ENUM, "clk"), DB_REG_OUT), net.in(out, DB_CLOCK));
    TEXTS expected{row("power_up", WYS_DV_LOW), row("sync_mode", sync), row("async_mode", async0)};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(run(&CUT_PARAMETER_UTIL_IMPL::visit_atom_ddio_out_common, out, c.extended), expected);
  }
}

// --- I/O sequencers.

TEST_F(CutParameterNetlistListsTest, AnIoSequencerListsItsGeneratedListWithoutFirmwareContentsUnlessTheSwitchKeepsThem) {
  struct CASE {
    CDB_ATOM_TYPE type;
    std::size_t kept;
  };
  for (CASE const c : {CASE{CDB_ATOM_WYVREL_IOSSM_ENUM, 12}, CASE{CDB_ATOM_KESTRAMO_IOSSM_ENUM, 38}}) {
    SCOPED_TRACE(c.type);
    listed(atom(c.type), false);
    EXPECT_EQ(records.size(), c.kept - 1);
    EXPECT_EQ(names_of(records).back(), "taldo_fw_file");
    CFG_TEST_VALUE const on("iossm_emable_fw_contents_param", "on");
    listed(atom(c.type), false);
    EXPECT_EQ(records.size(), c.kept);
    EXPECT_EQ(names_of(records).back(), "fw_contents");
  }
}

TEST_F(CutParameterNetlistListsTest, OnlyTheFirstRecordNamedExactlyFwContentsIsDropped) {
  struct CASE {
    TEXTS before;
    TEXTS after;
  };
  CASE const cases[] = {
      {{"a", "fw_contents_1", "fw_contents", "b", "fw_contents"}, {"a", "fw_contents_1", "b", "fw_contents"}},
      {{"fw_contents_x", "fw_content"}, {"fw_contents_x", "fw_content"}},
  };
  CDB_ATOM_NODE* sequencer = atom(CDB_ATOM_WYVREL_IOSSM_ENUM);
  for (CASE const& c : cases) {
    records.clear();
    lister.run_listing(&records, false, false, [&] {
      for (std::string const& name : c.before)
        lister.visit_atom_cga_int_parameter(sequencer, CGA_INT_IOSSM_SIM_CLK_PERIOD_PS, name.c_str());
      lister.drop_fw_contents(false);
    });
    EXPECT_EQ(names_of(records), c.after);
  }
}

// --- The dispatch rows.

TEST_F(CutParameterNetlistListsTest, TheDispatchSendsEachTypeToItsMember) {
  struct CASE {
    std::vector<CDB_ATOM_TYPE> types;
    TEXTS names;  // of the records of a fresh atom of each type
  };
  TEXTS const lcell{WYS_BEL_SHARED_ARITH, WYS_BEL_EXTENDED_LUT, WYS_DV_LCELL_LUT_MASK};
  TEXTS const reg{WYS_DV_IO_POWER_UP, "is_wysiwyg"};
  CASE const cases[] = {
      {{CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, CDB_ATOM_WYVREL_LCELL_COMB_ENUM}, lcell},
      {{CDB_ATOM_DUSKAVEL_FF_ENUM, CDB_ATOM_DUSKAVEL_FF_IO_IN_ENUM, CDB_ATOM_DUSKAVEL_FF_IO_OUT_ENUM,
        CDB_ATOM_DUSKAVEL_FF_IO_OE_ENUM, CDB_ATOM_DUSKAVEL_FF_IO_OCT_ENUM, CDB_ATOM_WYVREL_FF_ENUM,
        CDB_ATOM_WYVREL_FF_VLRG_ENUM, CDB_ATOM_WYVREL_FF_IO_IN_ENUM, CDB_ATOM_WYVREL_FF_IO_OUT_ENUM,
        CDB_ATOM_WYVREL_FF_IO_OE_ENUM, CDB_ATOM_WYVREL_FF_IO_OCT_ENUM, CDB_ATOM_KESTRAMO_FF_ENUM,
        CDB_ATOM_KESTRAMO_FF_VLRG_ENUM, CDB_ATOM_KESTRAMO_FF_IO_IN_ENUM, CDB_ATOM_KESTRAMO_FF_IO_OUT_ENUM,
        CDB_ATOM_KESTRAMO_FF_IO_OE_ENUM, CDB_ATOM_KESTRAMO_FF_IO_OCT_ENUM},
       reg},
      {{CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, CDB_ATOM_WYVREL_IO_IBUF_ENUM, CDB_ATOM_KESTRAMO_IO_IBUF_ENUM},
       {"bus_hold", "simulate_z_as"}},
      {{CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, CDB_ATOM_WYVREL_IO_OBUF_ENUM, CDB_ATOM_KESTRAMO_IO_OBUF_ENUM},
       {"open_drain_output", "bus_hold", "shift_series_termination_control"}},
  };
  for (CASE const& c : cases) {
    for (CDB_ATOM_TYPE type : c.types) {
      SCOPED_TRACE(type);
      listed(atom(type), false);
      EXPECT_EQ(names_of(records), c.names);
    }
  }
}

// The rows of the dispatch table and the members they name.
struct DISPATCH_ROW {
  CDB_ATOM_TYPE type;
  std::string member;
};
std::vector<DISPATCH_ROW> const DISPATCH_ROWS = {
#define CUT_PARAMETER_VISIT(type, member) {type, #member},
#define CUT_PARAMETER_VISIT_LIST(type, family, atom) {type, "visit_atom_" #family "_" #atom},
#define CUT_PARAMETER_VISIT_COMMON(type, family, atom, common) {type, "visit_atom_" #family "_" #atom},
#include "cut_parameter_util_visits.def"
};

TEST(CutParameterDispatchRows, EveryTypeHasOneRowAndTheRegisterTypesShareTheirFamilysMember) {
  std::map<CDB_ATOM_TYPE, std::string> members;
  for (DISPATCH_ROW const& r : DISPATCH_ROWS) EXPECT_TRUE(members.emplace(r.type, r.member).second) << r.type;
  auto const expect_range = [&](int first, int last, char const* member) {
    for (int type = first; type <= last; ++type) EXPECT_EQ(members[static_cast<CDB_ATOM_TYPE>(type)], member) << type;
  };
  expect_range(37, 41, "visit_atom_duskavel_ff");
  expect_range(46, 51, "visit_atom_wyvrel_ff");
  expect_range(73, 78, "visit_atom_kestramo_ff");
  EXPECT_EQ(members[CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM], "visit_atom_wyvrel_logic_module");
  EXPECT_EQ(members[CDB_ATOM_KESTRAMO_LOGIC_MODULE_ENUM], "visit_atom_kestramo_logic_module");
  EXPECT_EQ(members[CDB_ATOM_WYVREL_IOSSM_ENUM], "visit_atom_wyvrel_iossm");
  EXPECT_EQ(members[CDB_ATOM_KESTRAMO_IOSSM_ENUM], "visit_atom_kestramo_iossm");
}

}  // namespace
