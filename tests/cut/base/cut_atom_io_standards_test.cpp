/*
 * Checks how CUT_ATOM_IO turns I/O standards into symbols, names and descriptors and back, and how
 * it reads them off atoms. Two symbol tables exist side by side, and the current device decides
 * which one a buffer is read and written with. Tests that need pad descriptors use a fixture that
 * creates a device and places one pin on it. Values are stored through the CGA interface or the
 * atom's dynamic parameters, then read back through the methods under test. Bad arguments are
 * checked by the text of the internal error they raise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "base_fixture.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_atom_pellor_io.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_pad.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"

namespace {

using namespace base_fixture;
using SYMBOL = CUT_ATOM_IO::ENUM_VALUE_SYMBOL;

// The tables are not inverses of each other or of themselves. In the newer one both 158 and 12
// become LVCMOS18, but LVCMOS18 comes back as 12; the _fym table gives 158 for the same symbol and
// calls 12 LVTTL18. A value without an entry turns into the OFF symbol, so 4 goes to OFF in the
// newer table and would come back as 1.
TEST(CutAtomIoStandards, SymbolTablesBothWays) {
  struct CASE {
    int standard;
    char const* newer;
    char const* older;
  };
  for (CASE const& c : {CASE{164, "IO_STANDARD_IOSTD_LVCMOS13", "IO_STANDARD_IOSTD_OFF"},
                        CASE{4, "IO_STANDARD_IOSTD_OFF", "IO_STANDARD_IOSTD_LVTTL33"},
                        CASE{158, "IO_STANDARD_IOSTD_LVCMOS18", "IO_STANDARD_IOSTD_LVCMOS18"},
                        CASE{12, "IO_STANDARD_IOSTD_LVCMOS18", "IO_STANDARD_IOSTD_LVTTL18"},
                        CASE{1, "IO_STANDARD_IOSTD_OFF", "IO_STANDARD_IOSTD_OFF"},
                        CASE{171, "IO_STANDARD_IOSTD_OFF", "IO_STANDARD_IOSTD_OFF"}}) {
    SCOPED_TRACE(c.standard);
    auto const standard = static_cast<DEV_IO_STANDARD_ENUM>(c.standard);
    EXPECT_STREQ(CUT_ATOM_IO::io_std_enum_to_symbol(standard).cname(), c.newer);
    EXPECT_STREQ(CUT_ATOM_IO::io_std_enum_to_symbol_fym(standard).cname(), c.older);
  }
  struct BACK {
    char const* symbol;
    int newer;
    int older;
  };
  // An unknown symbol yields 0 while OFF yields 1, so the two can be told apart on the way back.
  // LVCMOS13 is 164 in the newer table and unknown, hence 0, in the other.
  for (BACK const& c : {BACK{"IO_STANDARD_IOSTD_LVCMOS13", 164, 0}, BACK{"IO_STANDARD_IOSTD_LVCMOS12", 14, 152},
                        BACK{"IO_STANDARD_IOSTD_LVCMOS18", 12, 158}, BACK{"IO_STANDARD_IOSTD_OFF", 1, 1},
                        BACK{"IO_STANDARD_IOSTD_NOTHING", 0, 0}}) {
    SCOPED_TRACE(c.symbol);
    EXPECT_EQ(CUT_ATOM_IO::io_std_symbol_to_enum(SYMBOL(c.symbol)), c.newer);
    EXPECT_EQ(CUT_ATOM_IO::io_std_symbol_to_enum_fym(SYMBOL(c.symbol)), c.older);
  }
}

// A pin at pad 5 of a Wyvrel device, holding the standard of the given descriptor.
class PIN_ON_DEVICE : public testing::Test {
 protected:
  // The member initialisers run before this body, so the pin already exists when the device is
  // created and the location is set. EXPECT is used because ASSERT returns from the function,
  // which a constructor does not allow.
  PIN_ON_DEVICE() {
    EXPECT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A5-F484-C6")));
    pin->set_location(1, 5);
  }
  ~PIN_ON_DEVICE() override { DMGR_UTILITY::destroy_device(); }

  DEV_PAD const* pad() const { return CUT_ATOM_IO::get_pad_from_io_node(pin); }
  // Returns the pad's first descriptor that passes the test, in the order the pad lists them, or
  // null if none does. Callers check for null before using the result.
  template <class TEST>
  DEV_IO_STANDARD_DESC const* first_desc(TEST test) const {
    for (DEV_IO_STANDARD_DESC const* desc : pad()->get_io_standard_descs()) {
      if (test(desc)) return desc;
    }
    return nullptr;
  }
  // A failed ASSERT leaves only this helper; the calling test carries on.
  void hold(DEV_IO_STANDARD_ENUM standard) {
    ASSERT_TRUE(cga_current_interface()->set_enum_data(pin, CGA_ENUM_IO_STANDARD, standard));
  }

  NETLIST netlist;
  CDB_ATOM_NODE* pin = netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin");
};

TEST_F(PIN_ON_DEVICE, ClassificationByThePadsDescriptor) {
  DEV_IO_STANDARD_DESC const* diff =
      first_desc([](auto const* d) { return d->get_bool_data(DEV_IO_STANDARD_DESC_BOOL_IS_DIFFERENTIAL); });
  // The test also relies on the first descriptor found here not being differential, since the pin
  // must later classify as referenced and not differential.
  DEV_IO_STANDARD_DESC const* vref =
      first_desc([](auto const* d) { return d->get_int_data(DEV_IO_STANDARD_DESC_INT_VREF_VOLTAGE) > 1; });
  ASSERT_NE(diff, nullptr);
  ASSERT_NE(vref, nullptr);
  EXPECT_EQ(CUT_ATOM_IO::get_atom_io_std_using_cga(pin), 0);  // none held
  // With no standard held there is no descriptor to consult, so classifying the pin is an internal
  // error and not a plain false.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_vrefed_pin(pin)), "std_desc != NULL");

  hold(diff->get_io_standard_enum());
  EXPECT_TRUE(CUT_ATOM_IO::is_differental_pin(pin));
  EXPECT_FALSE(CUT_ATOM_IO::is_single_ended_pin(pin));
  // Replaces the differential standard on the same pin, so the answers below must follow the value
  // now held.
  hold(vref->get_io_standard_enum());
  EXPECT_TRUE(CUT_ATOM_IO::is_vrefed_pin(pin));
  EXPECT_FALSE(CUT_ATOM_IO::is_differental_pin(pin));
  // create_util hands over a raw pointer that the caller must delete, hence the unique_ptr.
  auto const io = std::unique_ptr<CUT_ATOM_IO>(CUT_ATOM_IO::create_util(nullptr, DEV_FAMILY_WYVREL, false));
  EXPECT_EQ(io->get_io_standard(pin), vref->get_io_standard_enum());
}

TEST_F(PIN_ON_DEVICE, StandardsByNameAndDefaultDescriptors) {
  // Indexed by the standard's enum value. Starting from nulls lets the test tell filled slots from
  // untouched ones, such as the one for DEV_IO_STANDARD_NONE.
  DEV_IO_STANDARD_DESC const* table[DEV_IO_STANDARD_MAX] = {};
  CUT_ATOM_IO::find_default_io_std_descriptor(table, nullptr);
  DEV_IO_STANDARD_DESC const* offered = first_desc([](auto const*) { return true; });
  ASSERT_NE(offered, nullptr);
  DEV_IO_STANDARD_ENUM const standard = offered->get_io_standard_enum();
  ASSERT_NE(table[standard], nullptr);
  EXPECT_TRUE(table[standard]->get_bool_data(DEV_IO_STANDARD_DESC_BOOL_IS_DEFAULT));
  EXPECT_EQ(table[DEV_IO_STANDARD_NONE], nullptr);

  auto const io = std::unique_ptr<CUT_ATOM_IO>(CUT_ATOM_IO::create_util(nullptr, DEV_FAMILY_WYVREL, false));
  // Round trip: the user string of a standard must lead back to that standard.
  EXPECT_EQ(io->get_io_standard(dstr_get_user_string(standard)), standard);
  EXPECT_EQ(io->get_io_standard("no such standard"), 0);
  EXPECT_EQ(io->get_io_standard("None"), DEV_IO_STANDARD_NONE);
  // The cast picks the overload that takes a name, because get_io_standard also accepts an atom
  // pointer and a bare nullptr would fit both.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_io_standard(static_cast<char const*>(nullptr))), "str != NULL");
}

TEST(CutAtomIoStandards, LevelShifterDataOnTheInputSideFirst) {
  NETLIST netlist;
  CDB_ATOM_NODE* pad = netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pad");
  CDB_ATOM_NODE* obuf = netlist.atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "obuf");
  CDB_ATOM_NODE* cell = netlist.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  // The pad drives nothing, so the buffer usage can only be found through the output buffer that
  // feeds it.
  obuf->create_output_term(DB_OPORT_BUF_DATAOUT)->insert_fanout(pad->create_input_term(DB_IPORT_PAD_DATAIN));
  EXPECT_FALSE(CUT_ATOM_IO::is_levelshifter_data(pad));
  ASSERT_TRUE(cga_current_interface()->set_enum_data(obuf, CGA_ENUM_BUFFER_USAGE, 4));
  EXPECT_TRUE(CUT_ATOM_IO::is_levelshifter_data(pad));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_levelshifter_data(cell)),
            "is_levelshifter_data() must be called on PAD/IBUF/OBUF atom");
}

// One buffer is carried through two devices. The stored parameter is a symbol, so its meaning
// changes with the table: SSTL12 reads as 41 on the first device and as invalid on the second,
// while 59 can be written only on the second.
TEST(CutAtomIoStandards, BufferStandardsByTheTableOfTheDevicesFamily) {
  NETLIST netlist;
  CDB_ATOM_NODE* buffer = netlist.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
  KSYM const param = KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>("IO_STANDARD").get_symbol();
  ASSERT_TRUE(buffer->as_dynamic()->set_enum_parameter_value(param, SYMBOL("IO_STANDARD_IOSTD_SSTL12").get_symbol()));
  // Reads the raw symbol, so the setter is checked without going through the getter.
  auto const written = [&] { return std::string(buffer->as_dynamic()->get_enum_parameter_value(param).cname()); };
  {
    // The braces end this device's lifetime before the next one is set up.
    CURRENT_DEVICE const device("WYV-A5-F484-C6");
    EXPECT_EQ(CUT_ATOM_IO::get_io_standard_from_buffer(buffer), 41);
    // This table has no symbol for 59, so OFF is stored and the value is lost: reading gives NONE,
    // not 59.
    CUT_ATOM_IO::set_io_standard_on_buffer(buffer, static_cast<DEV_IO_STANDARD_ENUM>(59));
    EXPECT_EQ(written(), "IO_STANDARD_IOSTD_OFF");
    EXPECT_EQ(CUT_ATOM_IO::get_io_standard_from_buffer(buffer), DEV_IO_STANDARD_NONE);
  }
  {
    CURRENT_DEVICE const device("FRE-F1-U484-C7");  // family 44: the older table
    CUT_ATOM_IO::set_io_standard_on_buffer(buffer, static_cast<DEV_IO_STANDARD_ENUM>(59));
    EXPECT_EQ(written(), "IO_STANDARD_IOSTD_LVDS18");
    EXPECT_EQ(CUT_ATOM_IO::get_io_standard_from_buffer(buffer), 59);
    CUT_ATOM_IO::set_io_standard_on_buffer(buffer, static_cast<DEV_IO_STANDARD_ENUM>(145));
    EXPECT_EQ(written(), "IO_STANDARD_IOSTD_OFF");
    // A symbol the older table lacks reads as INVALID, which differs from the NONE that OFF gave
    // above.
    ASSERT_TRUE(buffer->as_dynamic()->set_enum_parameter_value(param, SYMBOL("IO_STANDARD_IOSTD_SSTL12").get_symbol()));
    EXPECT_EQ(CUT_ATOM_IO::get_io_standard_from_buffer(buffer), DEV_IO_STANDARD_INVALID);
  }
  CUT_ATOM_IO::set_io_standard_on_buffer(nullptr, static_cast<DEV_IO_STANDARD_ENUM>(59));  // nothing happens
  // Unlike the setter, the getter does not accept null.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_io_standard_from_buffer(nullptr)), "buffer");
}

// The older atom stores a serdes factor, and the width is that factor plus 3: 0 gives 3, 5 gives 8
// and 7 gives 10. The values just outside, -1 and 8, give a width of 0. The newer atom stores the
// width itself, so 12 comes back unchanged.
TEST(CutAtomIoStandards, LvdsDataWidthBySerdesFactorOrWidth) {
  NETLIST netlist;
  CDB_ATOM_NODE* older = netlist.atom(CDB_ATOM_KESTRAMO_IO_SERDES_DPA_ENUM, "older");
  CDB_ATOM_NODE* newer = netlist.atom(CDB_ATOM_WYVREL_IO_SERDES_DPA_ENUM, "newer");
  CDB_ATOM_NODE* cell = netlist.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  EXPECT_EQ(CUT_ATOM_IO::get_lvds_data_width(older, DEV_FAMILY_KESTRAMO), 3u);  // factor 0 when absent
  for (auto const& [factor, width] : {std::pair{5, 8u}, std::pair{7, 10u}, std::pair{8, 0u}, std::pair{-1, 0u}}) {
    SCOPED_TRACE(factor);
    ASSERT_TRUE(cga_current_interface()->set_enum_data(older, CGA_ENUM_SERDES_FACTOR, factor));
    EXPECT_EQ(CUT_ATOM_IO::get_lvds_data_width(older, DEV_FAMILY_KESTRAMO), width);
  }
  ASSERT_TRUE(cga_current_interface()->set_uint_data(newer, CGA_UINT_DATA_WIDTH, 12u));
  EXPECT_EQ(CUT_ATOM_IO::get_lvds_data_width_as_str(newer, DEV_FAMILY_WYVREL), "12");
  // A logic cell carries no data width, so the read fails and the error text is the failed call
  // itself.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_lvds_data_width(cell, DEV_FAMILY_WYVREL)),
            "cga_current_interface()->get_uint_data(atom, CGA_UINT_DATA_WIDTH, &data_width)");
}

TEST(CutAtomIoStandards, RegisterModeIsNoneAndResetModeIsStored) {
  NETLIST netlist;
  CDB_ATOM_NODE* serdes = netlist.atom(CDB_ATOM_KESTRAMO_IO_SERDES_DPA_ENUM, "serdes");
  ASSERT_TRUE(cga_current_interface()->set_enum_data(serdes, CGA_ENUM_SERDES_FACTOR, 2));
  // The caller names the field to read, and its stored number is returned unchanged as the mode.
  EXPECT_EQ(CUT_ATOM_IO::get_reset_mode(serdes, CGA_ENUM_SERDES_FACTOR), 2);
  EXPECT_EQ(CUT_ATOM_IO::get_reset_mode(serdes, CGA_ENUM_OPERATION_MODE), CDB_IO_RESET_MODE_NONE);  // refused
  // The same field holds 2 here, yet the register mode does not depend on it.
  EXPECT_EQ(CUT_ATOM_IO::get_register_mode(serdes, CGA_ENUM_SERDES_FACTOR), CDB_IO_REGISTER_MODE_NONE);
}

}  // namespace
