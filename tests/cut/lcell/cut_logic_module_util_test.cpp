// Logic modules: LUT inputs, chain membership and the propagate-chain settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "current_device.h"
#include "cga/cga_interface.h"
#include "cut_logic_module_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "numbered_name.h"

namespace {

using CHAIN = std::vector<CDB_ATOM_NODE*>;

void drive(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* to, DB_INPUT_PORT_TYPE in) {
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, out), NETLIST_BUILDER::in(to, in));
}

void set_enum(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) {
  ASSERT_TRUE(cga_current_interface()->set_enum_data(atom, id, value));
}

TEST(LogicModules, LutInputsAndChainMembership) {
  NETLIST_BUILDER b;
  CDB_ATOM_NODE* source = b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "source");
  CDB_ATOM_NODE* module = b.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM, "module");
  drive(source, DB_COMB_OUT, module, DB_IPORT_LOGIC_MODULE_3687);
  drive(source, DB_COMB_OUT, module, DB_IPORT_LOGIC_MODULE_3688);  // not a LUT input
  drive(source, DB_COMB_OUT, module, DB_IPORT_LOGIC_MODULE_3697);
  EXPECT_EQ(CUT_LOGIC_MODULE_UTIL::get_num_lut_inputs(module), 2u);
  EXPECT_EQ(CUT_LOGIC_MODULE_UTIL::get_num_lut_inputs(source), 0u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LOGIC_MODULE_UTIL::get_num_lut_inputs(nullptr)),
            "CUT_LOGIC_MODULE_UTIL::get_num_lut_inputs(..) was passed a null atom pointer");

  EXPECT_FALSE(CUT_LOGIC_MODULE_UTIL::is_atom_part_of_chain(module));
  CDB_ATOM_NODE* next = b.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM, "next");
  drive(module, DB_CARRY_OUT, next, DB_CARRY_IN);
  EXPECT_TRUE(CUT_LOGIC_MODULE_UTIL::is_atom_part_of_chain(module)) << "a driving carry output is enough";
  EXPECT_TRUE(CUT_LOGIC_MODULE_UTIL::is_atom_part_of_chain(next));
  EXPECT_FALSE(CUT_LOGIC_MODULE_UTIL::is_atom_part_of_chain(source));
}

enum class SIXTH_INPUT { UNCONNECTED, SIGNAL, CONSTANT };

struct PROPAGATE_CASE {
  char const* name;
  SIXTH_INPUT sixth;
  bool legal;
  char const* posted;
};

TEST(LogicModules, PropagateChainSettingsFollowThePositions) {
  PROPAGATE_CASE const cases[] = {
      {"sixth input unconnected", SIXTH_INPUT::UNCONNECTED, true, ""},
      {"sixth input driven", SIXTH_INPUT::SIGNAL, false, "in position \"6\" of the propagate carry chain has an invalid propagate invert property"},
      {"sixth input tied", SIXTH_INPUT::CONSTANT, true, ""},
  };
  CURRENT_DEVICE device;
  for (PROPAGATE_CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    NETLIST_BUILDER b;
    CHAIN chain;
    for (int i = 0; i < 7; ++i) chain.push_back(b.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM, numbered("m", i)));
    int const tie_offs[] = {0, 1, 0, 1, 0, 0, 1};
    for (int i = 0; i < 7; ++i) set_enum(chain[i], CGA_ENUM_PROPAGATE_TIE_OFF, tie_offs[i]);
    for (int i = 0; i < 6; ++i)
      if (i != 4) drive(chain[i], DB_OPORT_PROPAGATE_OUT, chain[i + 1], DB_IPORT_PROPAGATE_IN);
    if (c.sixth == SIXTH_INPUT::SIGNAL) drive(chain[4], DB_OPORT_PROPAGATE_OUT, chain[5], DB_IPORT_PROPAGATE_IN);
    if (c.sixth == SIXTH_INPUT::CONSTANT) NETLIST_BUILDER::in(chain[5], DB_IPORT_PROPAGATE_IN)->set_vcc();
    if (c.sixth == SIXTH_INPUT::UNCONNECTED) drive(chain[4], DB_OPORT_PROPAGATE_OUT, b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "load"), DB_DATA_A);

    testing::internal::CaptureStdout();
    bool const legal = CUT_LOGIC_MODULE_UTIL::arithmetic_legal_carry_chain(chain);
    std::string const posted = testing::internal::GetCapturedStdout();
    EXPECT_EQ(legal, c.legal);
    if (*c.posted) {
      EXPECT_NE(posted.find(c.posted), std::string::npos) << posted;
    } else {
      EXPECT_EQ(posted, "");
    }
  }
}

TEST(LogicModules, AWrongTieOffIsPostedWithItsPosition) {
  CURRENT_DEVICE device;
  NETLIST_BUILDER b;
  CDB_ATOM_NODE* first = b.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM, "first");
  CDB_ATOM_NODE* second = b.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM, "second");
  drive(first, DB_OPORT_PROPAGATE_OUT, second, DB_IPORT_PROPAGATE_IN);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(CUT_LOGIC_MODULE_UTIL::arithmetic_legal_carry_chain({first, second}));
  std::string const posted = testing::internal::GetCapturedStdout();
  EXPECT_NE(posted.find("Logic module atom \"second\" in position \"2\" of the propagate carry chain has an invalid "
                        "propagate tie off property."),
            std::string::npos)
      << posted;
  EXPECT_TRUE(CUT_LOGIC_MODULE_UTIL::arithmetic_legal_carry_chain({}));
}

TEST(LogicModules, TheChainCheckNeedsADevice) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LOGIC_MODULE_UTIL::arithmetic_legal_carry_chain({})), "device");
}

}  // namespace
