// The DSP blocks' enumerated parameters take their enumeration's names; every other
// enumerated parameter keeps the shared value texts.
#include <gtest/gtest.h>

#include <string>

#include "cga/cga_interface.h"
#include "dsym/cdb_dsp_enums.h"

namespace {

std::string text_of(CGA_ENUM_DATA_ENUM id, int value) {
  std::string text;
  return cga_enum_value_to_string(id, value, &text) ? text : "<none>";
}

TEST(DspEnumNames, EachParameterNamesItsValuesByItsEnumeration) {
  struct CASE {
    CGA_ENUM_DATA_ENUM id;
    int value;
    char const* text;
  };
  // Most rows name a value of a DSP enumeration by its user text, so clock 2 is "2". The
  // shared-arithmetic row shows a parameter outside the DSP blocks, and value 99 shows one that
  // the operation mode cannot name.
  for (CASE const& c : {
           CASE{CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_SP_MULT_ACC, "sp_mult_acc"},
           CASE{CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_FULL, "m18x18_full"},
           CASE{CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_COMPLEX_MULT, "complex_mult"},
           CASE{CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_PREADDER, "preadder"},
           CASE{CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_NONE, "none"},
           CASE{CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_2, "2"},
           CASE{CGA_ENUM_OUTPUT_CLKEN, CDB_MAC_CLKEN_NO_REG, "no_reg"},
           CASE{CGA_ENUM_CLEAR_TYPE, CDB_MAC_CLEAR_TYPE_SCLR, "sclr"},
           CASE{CGA_ENUM_FP16_MODE, CDB_MAC_FP_MODE_EXTENDED, "extended"},
           CASE{CGA_ENUM_FP16_MODE, CDB_MAC_FP_MODE_BFLOAT16, "bfloat16"},
           CASE{CGA_ENUM_DSP_MODE_2, CDB_DSP_PRIME_DSP_MODE_TENSOR_ACC_FXP_TWO, "TENSOR_ACC_FXP_TWO"},
           CASE{CGA_ENUM_DSP_MODE, CDB_RK_DSP_PRIME_DSP_MODE_TENSOR_FP_ACC, "TENSOR_FP_ACC"},
           CASE{CGA_ENUM_SHARED_ARITH, 2, "on"},  // a logic-cell parameter: the shared texts
           CASE{CGA_ENUM_OPERATION_MODE, 99, "<none>"},
       }) {
    SCOPED_TRACE(std::to_string(c.id) + " = " + std::to_string(c.value));
    EXPECT_EQ(text_of(c.id, c.value), c.text);
  }
}

TEST(DspEnumNames, EitherNameOrASharedTextReadsBack) {
  struct CASE {
    CGA_ENUM_DATA_ENUM id;
    char const* text;
    int value;  // -1: refused
  };
  for (CASE const& c : {
           // A DSP parameter accepts its own names first shown here and also a shared text: "on"
           // reads as 2. The clock takes both "clock0" and "0" for the same value. The reverse
           // does not hold, since a logic-cell parameter refuses "sp_mult_acc".
           CASE{CGA_ENUM_OPERATION_MODE, "m27x27", CDB_MAC_MODE_M27X27},
           CASE{CGA_ENUM_OPERATION_MODE, "on", 2},
           CASE{CGA_ENUM_OUTPUT_CLOCK, "clock0", CDB_MAC_CLK_0},
           CASE{CGA_ENUM_OUTPUT_CLOCK, "0", CDB_MAC_CLK_0},
           CASE{CGA_ENUM_FP16_MODE, "bfloat16", CDB_MAC_FP_MODE_BFLOAT16},
           CASE{CGA_ENUM_SHARED_ARITH, "sp_mult_acc", -1},
           CASE{CGA_ENUM_OPERATION_MODE, "no_such_mode", -1},
       }) {
    SCOPED_TRACE(c.text);
    // Starts at -1, the mark for a refused row, so the second check also proves that a refused
    // text leaves the output unwritten.
    int value = -1;
    EXPECT_EQ(cga_string_to_enum_value(c.id, c.text, &value), c.value >= 0);
    EXPECT_EQ(value, c.value);
  }
}

TEST(DspEnumNames, DebugAndUserNamesDifferOnlyWhereARowGivesItsOwn) {
  KTL_ENUM_TRANSLATOR<CDB_MAC_CLK_ENUM> const& clocks = ktl_get_translator<CDB_MAC_CLK_ENUM>();
  // One value has two names: "clock1" for debugging and "1" for the user.
  EXPECT_STREQ(clocks.get_debug_string(CDB_MAC_CLK_1), "clock1");
  EXPECT_STREQ(clocks.get_user_string(CDB_MAC_CLK_1), "1");
  EXPECT_STREQ(clocks.get_user_string(CDB_MAC_CLK_NONE), "none");
  // The value 6 lies outside the enumeration. The translator reports it as invalid and returns a
  // null name, so a name must be tested before it is used as a string.
  EXPECT_FALSE(clocks.is_valid(static_cast<CDB_MAC_CLK_ENUM>(6)));
  EXPECT_EQ(clocks.get_debug_string(static_cast<CDB_MAC_CLK_ENUM>(6)), nullptr);

  KTL_ENUM_TRANSLATOR<CDB_MAC_MODE_ENUM> const& modes = ktl_get_translator<CDB_MAC_MODE_ENUM>();
  // Starts as a different mode from the one looked up, so the success below must have written it.
  // The failed lookup after that leaves it as it was.
  CDB_MAC_MODE_ENUM mode = CDB_MAC_MODE_M18X18_FULL;
  EXPECT_TRUE(modes.get_value("sp_mult_acc", &mode));
  EXPECT_EQ(mode, CDB_MAC_MODE_SP_MULT_ACC);
  EXPECT_FALSE(modes.get_value("SP_MULT_ACC", &mode)) << "names match exactly";
  EXPECT_EQ(mode, CDB_MAC_MODE_SP_MULT_ACC);
  EXPECT_STREQ(ktl_get_translator<CDB_MAC_CLEAR_TYPE_ENUM>().get_user_string(CDB_MAC_CLEAR_TYPE_NONE), "none");
}

}  // namespace
