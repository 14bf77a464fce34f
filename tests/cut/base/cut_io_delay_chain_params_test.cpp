/*
 * Covers the CUT_ATOM_IO functions that deal with I/O delay chains: table lookups from a setting
 * or chain type to related enum values, classification of delay chain atoms, the buffers found
 * next to them, the number of pad-to-core chains, and the writing of a chain's value. The lookups
 * work on plain numbers, whereas the atom tests share a small set of buffers and chains that
 * starts out unconnected, each test joining what it needs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base_fixture.h"
#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "internal_error_catcher.h"

namespace {

using namespace base_fixture;

TEST(CutIoDelayChainParams, TheTableRelatesEachSettingToItsData) {
  struct CASE {
    // One row gives the setting and the five answers expected for it. Settings 15 and 294 agree in
    // everything but cga_bool, 107 against 436. The unknown setting 1 answers 0 for variable and
    // dtm and -1 for the rest; a dtm of 0 alone does not mean a missing row, as 431 and 449 show.
    int setting, variable, dev_bool, cga_bool, dev_max, dtm;
  } const cases[] = {
      {15, 1033, 29, 107, 26, 277},   {153, 1140, 88, 270, 65, 833},  {294, 1033, 29, 436, 26, 277},
      {300, 1130, 133, 445, 80, 1041}, {302, 1150, 138, 452, 85, 1045}, {431, 1223, 160, 30, 89, 0},
      {449, 1225, 162, 32, 92, 0},     {1, 0, -1, -1, -1, 0},  // no row
  };
  for (CASE const& c : cases) {
    // The cast also selects the overload: get_delay_chain_acf_variable() is called with a
    // DB_DELAY_CHAIN_TYPE in the next test and looks up different numbers there.
    auto const setting = static_cast<CGA_UINT_DATA_ENUM>(c.setting);
    EXPECT_EQ(static_cast<int>(CUT_ATOM_IO::get_delay_chain_acf_variable(setting)), c.variable) << c.setting;
    EXPECT_EQ(CUT_ATOM_IO::get_delay_chain_dev_bool_enum(setting), c.dev_bool) << c.setting;
    EXPECT_EQ(static_cast<int>(CUT_ATOM_IO::get_delay_chain_cga_bool_enum(setting)), c.cga_bool) << c.setting;
    EXPECT_EQ(CUT_ATOM_IO::get_delay_chain_dev_max_delay_value_enum(setting), c.dev_max) << c.setting;
    EXPECT_EQ(CUT_ATOM_IO::get_delay_chain_dtm_enum(setting), c.dtm) << c.setting;
  }
}

TEST(CutIoDelayChainParams, UserSettingsOfDelayChainTypes) {
  struct CASE {
    // A variable of 0 means that the type has no user setting, which is also the answer for the
    // out-of-range type -1.
    int type, variable;
  } const cases[] = {{1, 0}, {2, 961}, {6, 959}, {8, 950}, {9, 957}, {10, 0}, {-1, 0}};
  for (CASE const& c : cases) {
    EXPECT_EQ(static_cast<int>(CUT_ATOM_IO::get_delay_chain_acf_variable(static_cast<DB_DELAY_CHAIN_TYPE>(c.type))),
              c.variable)
        << c.type;
  }
}

// The delay chains of one pin between its buffers.
struct CHAINS {
  // Declared ahead of the atoms because their initialisers use it. No ports or connections are
  // made here.
  NETLIST netlist;
  CDB_ATOM_NODE* ibuf = netlist.atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM, "ibuf");
  CDB_ATOM_NODE* obuf = netlist.atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "obuf");
  CDB_ATOM_NODE* input = netlist.atom(CDB_ATOM_DUSKAVEL_INPUT_DELAY_CHAIN_ENUM, "input");
  CDB_ATOM_NODE* oe = netlist.atom(CDB_ATOM_DUSKAVEL_OE_DELAY_CHAIN_ENUM, "oe");
  CDB_ATOM_NODE* output = netlist.atom(CDB_ATOM_DUSKAVEL_OUT_DELAY_CHAIN_ENUM, "output");
  CDB_ATOM_NODE* other = netlist.atom(CDB_ATOM_DUSKAVEL_DELAY_CHAIN_ENUM, "other");
};

TEST(CutIoDelayChainParams, DelayChainAtomsByBasicType) {
  CHAINS pin;
  struct CASE {
    CDB_ATOM_NODE* atom;
    // At most one flag is true per atom, and is_io_delay_chain() is expected to be true exactly
    // when one of them is. The atom named other is a delay chain by type and still belongs to none
    // of the three groups.
    bool input, oe, output;
  } const cases[] = {{pin.input, true, false, false},
                     {pin.oe, false, true, false},
                     {pin.output, false, false, true},
                     {pin.other, false, false, false},
                     {pin.ibuf, false, false, false}};
  for (CASE const& c : cases) {
    EXPECT_EQ(CUT_ATOM_IO::is_io_input_delay_chain(c.atom), c.input) << c.atom->get_atom_type();
    EXPECT_EQ(CUT_ATOM_IO::is_io_oe_delay_chain(c.atom), c.oe) << c.atom->get_atom_type();
    EXPECT_EQ(CUT_ATOM_IO::is_io_output_delay_chain(c.atom), c.output) << c.atom->get_atom_type();
    EXPECT_EQ(CUT_ATOM_IO::is_io_delay_chain(c.atom), c.input || c.oe || c.output) << c.atom->get_atom_type();
  }
  EXPECT_TRUE(pin.input->is_delay_chain());
}

TEST(CutIoDelayChainParams, BuffersAtTheChains) {
  CHAINS pin;
  // Without any ports on the chains, every lookup answers null instead of raising an error.
  EXPECT_EQ(CUT_ATOM_IO::get_ibuf_from_input_delay_chain(pin.input), nullptr);
  EXPECT_EQ(CUT_ATOM_IO::get_obuf_from_output_delay_chain(pin.output), nullptr);
  EXPECT_EQ(CUT_ATOM_IO::get_obuf_from_oe_delay_chain(pin.oe), nullptr);
  // Creates the input terminal with no driver, to separate "port present but unconnected" from
  // "port absent" above.
  NETLIST::in(pin.input, DB_INPUT_PORT_TYPE{82});
  EXPECT_EQ(CUT_ATOM_IO::get_ibuf_from_input_delay_chain(pin.input), nullptr) << "an unconnected input";

  // The directions differ: the input buffer feeds the input chain, while the output and enable
  // chains feed the output buffer, each on its own port.
  NETLIST::connect(NETLIST::out(pin.ibuf, DB_OPORT_BUF_DATAOUT), NETLIST::in(pin.input, DB_INPUT_PORT_TYPE{82}));
  NETLIST::connect(NETLIST::out(pin.output, DB_OPORT_OREG_DOUT), NETLIST::in(pin.obuf, DB_IPORT_OBUF_DATAIN));
  NETLIST::connect(NETLIST::out(pin.oe, DB_OPORT_EREG_DOUT), NETLIST::in(pin.obuf, DB_OUTPUT_ENABLE));
  EXPECT_EQ(CUT_ATOM_IO::get_ibuf_from_input_delay_chain(pin.input), pin.ibuf);
  EXPECT_EQ(CUT_ATOM_IO::get_obuf_from_output_delay_chain(pin.output), pin.obuf);
  EXPECT_EQ(CUT_ATOM_IO::get_obuf_from_oe_delay_chain(pin.oe), pin.obuf);
  // The enable chain does drive this buffer, but from its own output port, so the lookup meant for
  // output chains does not follow it.
  EXPECT_EQ(CUT_ATOM_IO::get_obuf_from_output_delay_chain(pin.oe), nullptr) << "the other output port";
}

TEST(CutIoDelayChainParams, PadToCoreChainsOfAFamily) {
  std::unique_ptr<CUT_ATOM_IO> duskavel{CUT_ATOM_IO::create_util(nullptr, DEV_FAMILY_DUSKAVEL, false)};
  std::unique_ptr<CUT_ATOM_IO> wyvrel{CUT_ATOM_IO::create_util(nullptr, DEV_FAMILY_WYVREL, false)};
  NETLIST netlist;
  CDB_ATOM_NODE* pad = netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pad");
  DB_DELAY_CHAIN_TYPE const pad_to_core{8};
  // The static function takes the family directly; the two utilities below must give the same
  // counts for the families they were created with.
  EXPECT_EQ(CUT_ATOM_IO::get_max_pad_to_core_delay_chains(DEV_FAMILY_DUSKAVEL), 1);
  EXPECT_EQ(CUT_ATOM_IO::get_max_pad_to_core_delay_chains(DEV_FAMILY_OMBRISK10GX), 1);
  EXPECT_EQ(CUT_ATOM_IO::get_max_pad_to_core_delay_chains(DEV_FAMILY_WYVREL), 0);
  EXPECT_EQ(duskavel->get_max_num_delay_chain(pad, pad_to_core), 1);
  EXPECT_EQ(wyvrel->get_max_num_delay_chain(pad, pad_to_core), 0);
  // Switched on after both utilities were created. The DUSKAVEL one now answers 2, so the setting
  // is read at each query and not kept from creation; WYVREL stays at 0.
  CFG_TEST_VALUE const dual("ENABLE_DUAL_PAD_TO_CORE_DELAY_CHAIN", "on");
  EXPECT_EQ(CUT_ATOM_IO::get_max_pad_to_core_delay_chains(DEV_FAMILY_DUSKAVEL), 2);
  EXPECT_EQ(duskavel->get_max_num_delay_chain(pad, pad_to_core), 2);
  EXPECT_EQ(CUT_ATOM_IO::get_max_pad_to_core_delay_chains(DEV_FAMILY_WYVREL), 0);
}

TEST(CutIoDelayChainParams, TheSettingOfADynamicChain) {
  CHAINS pin;
  KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE> const delay("DELAY");
  CDB_ATOM_DYNAMIC const* chain = pin.input->as_dynamic();
  // The stored symbol is the parameter name, "_DLY" and the decimal value, so 12 becomes
  // DELAY_DLY12. Negative values are not rejected: -3 becomes DELAY_DLY-3.
  for (auto const& [value, symbol] : {std::pair{0, "DELAY_DLY0"}, std::pair{12, "DELAY_DLY12"}, std::pair{-3, "DELAY_DLY-3"}}) {
    CUT_ATOM_IO::set_io_delay_chain_value(pin.input, value);
    // Reads through the dynamic view of the same atom. Each pass overwrites the value of the one
    // before, so a write that had no effect would show up as a stale symbol.
    EXPECT_EQ(chain->get_enum_parameter_value(delay), CUT_ATOM_IO::ENUM_VALUE_SYMBOL(symbol).get_symbol()) << value;
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::set_io_delay_chain_value(nullptr, 1)), "atom");
}

}  // namespace
