// The Duskavel block-RAM check on fixture RAM atoms: single-port address pairing, clk0,
// port B's input clocks, the paired clears and the read-before-write rule.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "cfg_test_value.h"
#include "delegating_store.h"
#include "internal_error_catcher.h"
#include "ram_check_fixture.h"
#include "wys/wys_info.h"

namespace {

using RAM = CUT_RAM_UTIL;
using BUILD = NETLIST_BUILDER;

bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// A parameter store that keeps a RAM mode set per port for every atom, where a Duskavel
// RAM's own parameters keep one set for both ports: so port A's and port B's rules can
// be told apart.
class PORT_MODES_STORE : public DELEGATING_STORE {
 public:
  bool get_flag_data(CDB_ATOM_NODE const* atom, CGA_FLAG_DATA_ENUM id, KTL_BOOL_VECTOR* value) const override {
    auto const found = m_modes.find({atom, id});
    if (found == m_modes.end()) return base().get_flag_data(atom, id, value);
    *value = found->second;
    return true;
  }
  bool set_flag_data(CDB_ATOM_NODE* atom, CGA_FLAG_DATA_ENUM id, KTL_BOOL_VECTOR const& value) override {
    if (id != CGA_FLAG_PORT_A_RAM_FLAGS && id != CGA_FLAG_PORT_B_RAM_FLAGS)
      return base().set_flag_data(atom, id, value);
    m_modes[{atom, id}] = value;
    return true;
  }

 private:
  std::map<std::pair<CDB_ATOM_NODE const*, CGA_FLAG_DATA_ENUM>, KTL_BOOL_VECTOR> m_modes;
};

// A Duskavel RAM with a mode set per port (PORT_MODES_STORE); shape() gives a legal RAM
// of the kind on the per-port element with data widths of 1, address widths of
// `address_width` (port B's 0 without a port B), no mixed-port old data, its written
// data inputs, its addresses (port A's only without a port B) and clk0 driven.
class DuskavelRam : public testing::Test, protected checks_fixture::RAM_ATOMS {
 protected:
  DuskavelRam() : RAM_ATOMS(DEV_FAMILY_DUSKAVEL) { shape(CDB_RAM_DUAL_PORT); }
  ~DuskavelRam() override { cga_set_current_interface(m_platform_store); }

  void shape(CDB_RAM_FLAG_ENUM kind, std::initializer_list<CDB_RAM_FLAG_ENUM> port_a = {},
             std::initializer_list<CDB_RAM_FLAG_ENUM> port_b = {}, unsigned address_width = 1) {
    make(CDB_ATOM_DUSKAVEL_RAM_ENUM, true, kind, 1, 1, port_a, port_b);
    bool const two_ports = kind == CDB_RAM_DUAL_PORT || kind == CDB_RAM_BIDIR_DUAL_PORT;
    RAM::set_address_width(m_ram, CDB_RAM_PORT_A, address_width);
    RAM::set_address_width(m_ram, CDB_RAM_PORT_B, two_ports ? address_width : 0);
    RAM::set_mixed_port_feed_through_mode(m_ram, CDB_RAM_FEED_THROUGH_MODE_DONT_CARE);
    if (kind != CDB_RAM_ROM) drive(DB_IPORT_PORT_A_DATA_IN);
    if (kind == CDB_RAM_BIDIR_DUAL_PORT) drive(DB_IPORT_PORT_B_DATA_IN);
    for (unsigned i = 0; i < address_width; ++i) {
      m_address_a[i] = source();
      BUILD::connect(m_address_a[i], in(DB_IPORT_PORT_A_ADDRESS, static_cast<unsigned short>(i)));
      if (two_ports) drive(DB_IPORT_PORT_B_ADDRESS, static_cast<unsigned short>(i));
    }
    drive(DB_CLOCK0);
  }

  PORT_MODES_STORE m_store;
  CGA_INTERFACE* const m_platform_store = cga_set_current_interface(&m_store);
  CDB_ATOM_OTERM* m_address_a[4] = {};  // the sources of port A's addresses
};

TEST_F(DuskavelRam, LegalRamsOfEachKindPostNothing) {
  for (CDB_RAM_FLAG_ENUM kind : {CDB_RAM_ROM, CDB_RAM_SINGLE_PORT, CDB_RAM_DUAL_PORT, CDB_RAM_BIDIR_DUAL_PORT}) {
    shape(kind);
    EXPECT_EQ(check(), "") << kind;
    EXPECT_TRUE(m_legal) << kind;
  }
}

// A design file may hold a RAM without an operation mode: it is illegal, not impossible.
TEST_F(DuskavelRam, AQuadPortModeIsNotAnOperationModeAndTheRamIsIllegal) {
  RAM::copy_ram_mode(m_ram, CDB_RAM_PORT_A, CUT_RAM_MODE{CDB_RAM_QUAD_PORT});
  std::string const text = check();
  EXPECT_NE(text.find("The value set for parameter \"operation_mode\" on cell "), std::string::npos) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(DuskavelRam, SkipSwitchRunsNoRule) {
  CFG_TEST_VALUE const skip("du_m20k_skip_all_legality_checks", "on");
  m_ram->delete_input_term(in(DB_CLOCK0));
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
}

// Port B's addresses on a single-port RAM, each connected to port A's address of the
// index `pairs[i]` (or to a source of its own for -1), port B's address 0 inverted when
// `invert_b0` says.
TEST_F(DuskavelRam, SinglePortAddressesPairUpBySourceAndInversionInIndexOrder) {
  std::string const mismatch = "has mismatched parameters for port Port B, Address";
  struct CASE {
    int pairs[4];
    bool invert_b0;
    bool legal;
  };
  for (CASE const& c : {
           CASE{{0, 1, 2, 3}, false, true},
           CASE{{0, 1, 3, 2}, false, false},
           CASE{{0, 1, 2, -1}, false, false},
           CASE{{0, 1, 2, 3}, true, false},
       }) {
    shape(CDB_RAM_SINGLE_PORT, {}, {}, 4);
    for (int i = 3; i >= 0; --i) {
      CDB_ATOM_ITERM* term = in(DB_IPORT_PORT_B_ADDRESS, static_cast<unsigned short>(i));
      BUILD::connect(c.pairs[i] < 0 ? source() : m_address_a[c.pairs[i]], term);
      term->set_invert(i == 0 && c.invert_b0);
    }
    RAM::set_address_width(m_ram, CDB_RAM_PORT_B, 4);
    std::string const text = check();
    EXPECT_EQ(has(text, mismatch), !c.legal) << text;
    EXPECT_EQ(m_legal, c.legal) << text;
  }
  // Unconnected port B addresses pass whatever port A has.
  shape(CDB_RAM_SINGLE_PORT, {}, {}, 4);
  EXPECT_EQ(check(), "");
}

TEST_F(DuskavelRam, AnEarlierErrorDoesNotChangeThePairing) {
  shape(CDB_RAM_SINGLE_PORT, {}, {}, 2);
  RAM::set_data_width(m_ram, CDB_RAM_PORT_A, 2);
  for (unsigned short i = 0; i < 2; ++i) BUILD::connect(m_address_a[i], in(DB_IPORT_PORT_B_ADDRESS, i));
  RAM::set_address_width(m_ram, CDB_RAM_PORT_B, 2);
  std::string const text = check();
  EXPECT_TRUE(has(text, "Port A, Data In")) << text;
  EXPECT_FALSE(has(text, "Port B, Address")) << text;
}

TEST_F(DuskavelRam, UnpairedAddressesInPostFitModeFailSilently) {
  shape(CDB_RAM_SINGLE_PORT, {}, {}, 1);
  drive(DB_IPORT_PORT_B_ADDRESS);
  drive(DB_IPORT_PORT_B_ADDRESS, 1);
  RAM::set_address_width(m_ram, CDB_RAM_PORT_B, 2);
  m_impl.m_post_fit_mode = true;
  EXPECT_EQ(check(), "");
  EXPECT_FALSE(m_legal);
}

TEST_F(DuskavelRam, AClk0TiedToVccIsMissingUnlessAllowed) {
  std::string const error = "WYSIWYG primitive \"top|ram2\" has clk0 port that must be connected";
  shape(CDB_RAM_DUAL_PORT);
  in(DB_CLOCK0)->disconnect_from_source();
  in(DB_CLOCK0)->set_vcc();
  std::string const text = check();
  EXPECT_TRUE(has(text, error)) << text;
  EXPECT_FALSE(has(text, "VCC")) << text;
  CFG_TEST_VALUE const allow("allow_unconnected_ram_clk0", "on");
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
}

TEST_F(DuskavelRam, Clk1RulesOfPortAAndAnUnconnectedClk1) {
  shape(CDB_RAM_DUAL_PORT, {CDB_RAM_FLAG_47});
  std::string text = check();
  EXPECT_TRUE(has(text, "has port A input registers using clk1, which is not allowed.")) << text;
  EXPECT_TRUE(has(text, "has port clk1 that is unconnected")) << text;
  shape(CDB_RAM_DUAL_PORT, {}, {CDB_RAM_REG_DATA_OUT, CDB_RAM_OUTPUT_CLOCK1});
  text = check();
  EXPECT_FALSE(has(text, "port A input registers")) << text;
  EXPECT_TRUE(has(text, "has port clk1 that is unconnected")) << text;
  drive(DB_CLOCK1);
  EXPECT_EQ(check(), "");
}

TEST_F(DuskavelRam, PortBInputRegistersShareOneClock) {
  std::string const error = "RAM atom \"top|ram2\" uses different clocks for input registers on \"Port B\"";
  shape(CDB_RAM_DUAL_PORT, {}, {CDB_RAM_REG_ADDRESS, CDB_RAM_FLAG_13, CDB_RAM_INPUT_CLOCK1});
  drive(DB_CLOCK1);
  std::string const text = check();
  EXPECT_TRUE(has(text, error)) << text;
  EXPECT_FALSE(m_legal);
  shape(CDB_RAM_DUAL_PORT, {}, {CDB_RAM_REG_ADDRESS, CDB_RAM_FLAG_13, CDB_RAM_INPUT_CLOCK1, CDB_RAM_FLAG_23});
  drive(DB_CLOCK1);
  EXPECT_EQ(check(), "");
}

TEST_F(DuskavelRam, ClearsInUseNeedTheirClearPort) {
  struct CASE {
    std::initializer_list<CDB_RAM_FLAG_ENUM> port_a, port_b;
    bool clr0, clr1;
  };
  for (CASE const& c : {
           CASE{{CDB_RAM_CLEAR_INPUT, CDB_RAM_INPUT_CLEAR1}, {}, true, true},
           CASE{{}, {CDB_RAM_CLEAR_INPUT, CDB_RAM_INPUT_CLEAR1}, false, true},
           CASE{{CDB_RAM_CLEAR_OUTPUT}, {}, true, false},
           CASE{{CDB_RAM_CLEAR_OUTPUT, CDB_RAM_OUTPUT_CLEAR1}, {}, false, true},
           CASE{{}, {CDB_RAM_CLEAR_OUTPUT}, true, false},
       }) {
    shape(CDB_RAM_DUAL_PORT, c.port_a, c.port_b);
    std::string const text = check();
    EXPECT_EQ(has(text, "has port clr0 that is unconnected"), c.clr0) << text;
    EXPECT_EQ(has(text, "has port clr1 that is unconnected"), c.clr1) << text;
  }
  shape(CDB_RAM_DUAL_PORT, {CDB_RAM_CLEAR_INPUT, CDB_RAM_INPUT_CLEAR1});
  drive(DB_IPORT_39);
  drive(DB_IPORT_40);
  EXPECT_EQ(check(), "");
}

// The platform's own Duskavel RAM keeps one mode set for both ports, so a clear that
// port B would take from clr1 is port A's as well, which needs clr0.
TEST_F(DuskavelRam, OneModeSetServesBothPorts) {
  cga_set_current_interface(m_platform_store);
  shape(CDB_RAM_DUAL_PORT);
  RAM::copy_ram_mode(m_ram, CDB_RAM_PORT_B,
                     CUT_RAM_MODE{CDB_RAM_DUAL_PORT, CDB_RAM_CLEAR_INPUT, CDB_RAM_INPUT_CLEAR1});
  EXPECT_TRUE(RAM::ram_mode_is(m_ram, CDB_RAM_PORT_A, CDB_RAM_CLEAR_INPUT));
  std::string const text = check();
  EXPECT_TRUE(has(text, "has port clr0 that is unconnected")) << text;
  EXPECT_TRUE(has(text, "has port clr1 that is unconnected")) << text;
}

TEST_F(DuskavelRam, OldDataAcrossTwoClocksIsRefusedInBidirectionalRamsToo) {
  std::string const warning = "\"mixed_port_feed_through_mode\" parameter of RAM atom top|ram2 cannot have value "
                              "\"old_data\" when different read and write clocks are used.";
  shape(CDB_RAM_BIDIR_DUAL_PORT, {}, {CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CLOCK1});
  drive(DB_CLOCK1);
  RAM::set_mixed_port_feed_through_mode(m_ram, CDB_RAM_FEED_THROUGH_MODE_OLD_DATA);
  std::string const text = check();
  EXPECT_TRUE(has(text, warning)) << text;
  EXPECT_EQ(RAM::get_mixed_port_feed_through_mode(m_ram), CDB_RAM_FEED_THROUGH_MODE_DONT_CARE);
}

TEST_F(DuskavelRam, EccWithoutTheStatusOutputIsNotWarned) {
  shape(CDB_RAM_DUAL_PORT, {CDB_RAM_USE_ECC});
  EXPECT_EQ(check(), "");
}

// The read-before-write rule: the message and which RAMs it reaches under each switch.
TEST_F(DuskavelRam, ReadBeforeWriteIsRefusedUnlessItsModeIsAllowed) {
  char const* const p1 = WYS_INFO::get_string_for_param_type(CDB_DUSKAVEL_RAM_ENUM,
                                                             WYS_PARAM_PORT_A_READ_DURING_WRITE_MODE, 1);
  char const* const p2 = WYS_INFO::get_string_for_param_type(CDB_DUSKAVEL_RAM_ENUM,
                                                             WYS_PARAM_PORT_B_READ_DURING_WRITE_MODE, 1);
  EXPECT_STREQ(p1, "port_a_read_during_write_mode");
  EXPECT_STREQ(p2, "port_b_read_during_write_mode");
  auto const refused = [&](CDB_RAM_FLAG_ENUM kind) {
    shape(kind, {CDB_RAM_SAME_PORT_OLD_DATA});
    std::string const text = check();
    std::string const mode = kind == CDB_RAM_SINGLE_PORT ? "single_port" : "bidir_dual_port";
    return has(text, "RAM atom \"" + name() + "\" in operation mode \"" + mode +
                         "\" uses unsupported parameter value combination for \"" + p1 + "\" and \"" + p2 + "\"");
  };
  EXPECT_TRUE(refused(CDB_RAM_SINGLE_PORT));
  EXPECT_TRUE(refused(CDB_RAM_BIDIR_DUAL_PORT));
  {
    CFG_TEST_VALUE const tdp("du_enable_tdp_read_before_write_modes", "on");
    EXPECT_TRUE(refused(CDB_RAM_SINGLE_PORT));
    EXPECT_FALSE(refused(CDB_RAM_BIDIR_DUAL_PORT));
  }
  CFG_TEST_VALUE const all("du_enable_all_read_before_write_modes", "on");
  EXPECT_FALSE(refused(CDB_RAM_SINGLE_PORT));
  EXPECT_FALSE(refused(CDB_RAM_BIDIR_DUAL_PORT));
}

TEST_F(DuskavelRam, ReadBeforeWriteOnBidirectionalPortsWithoutDataInputs) {
  std::string const error = "uses unsupported parameter value combination";
  shape(CDB_RAM_BIDIR_DUAL_PORT, {CDB_RAM_SAME_PORT_OLD_DATA}, {CDB_RAM_SAME_PORT_OLD_DATA});
  m_ram->delete_input_term(in(DB_IPORT_PORT_A_DATA_IN));
  m_ram->delete_input_term(in(DB_IPORT_PORT_B_DATA_IN));
  EXPECT_TRUE(has(check(), error));
  shape(CDB_RAM_BIDIR_DUAL_PORT, {CDB_RAM_SAME_PORT_OLD_DATA});
  m_ram->delete_input_term(in(DB_IPORT_PORT_A_DATA_IN));
  EXPECT_FALSE(has(check(), error));
}

}  // namespace
