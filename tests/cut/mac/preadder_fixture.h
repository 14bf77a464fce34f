#pragma once
// Fixture for the pre-adder utilities of families 54, 52 and 29: a block of the family's
// atom type named "top|<name>", its pre-adder utility from the factory writing through
// a counting writer, and the utility's debug file in a temporary project.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "counting_param_writer.h"
#include "current_device.h"
#include "cut_mac_preadder_util_sys.h"
#include "gen/gen_log.h"
#include "temp_dir.h"
#include "numbered_name.h"

namespace preadder_fixture {

struct FAMILY {
  DEV_FAMILY_ENUM family;
  CDB_ATOM_TYPE atom_type;
  char const* part;
};
inline constexpr FAMILY DUSKAVEL{DEV_FAMILY_DUSKAVEL, CDB_ATOM_DUSKAVEL_MAC_ENUM, "DUS-D4-F484-C6"};
inline constexpr FAMILY WYVREL{DEV_FAMILY_WYVREL, CDB_ATOM_WYVREL_MAC_ENUM, "WYV-A5-F484-C6"};
inline constexpr FAMILY KESTRAMO{DEV_FAMILY_KESTRAMO, CDB_ATOM_KESTRAMO_MAC_ENUM, "KES-K3-F484-C7"};

// UTIL: the class the family's utility is used as.
template <class UTIL>
class PREADDER_BLOCKS_OF {
 public:
  explicit PREADDER_BLOCKS_OF(FAMILY const& family, bool debug_dump = false)
      : device(family.part), net(family.atom_type), m_gen(family.family, debug_dump, writer) {
    gen_set_current_revision(project.path().string(), "top");
    util.reset(dynamic_cast<UTIL*>(m_gen.get_preadder_util_obj()));
    EXPECT_NE(util, nullptr);
  }
  ~PREADDER_BLOCKS_OF() { gen_set_current_revision("", ""); }

  // A block whose multipliers take x and y from the inputs.
  CDB_ATOM_NODE* block(CDB_MAC_MODE_ENUM mode, std::string const& name = "m") {
    CDB_ATOM_NODE* atom = net.block(name, mode);
    for (CGA_ENUM_DATA_ENUM source : {CGA_ENUM_OPERAND_SOURCE_MAX, CGA_ENUM_OPERAND_SOURCE_MAY,
                                      CGA_ENUM_OPERAND_SOURCE_MBX, CGA_ENUM_OPERAND_SOURCE_MBY})
      net.set(atom, source, CDB_MAC_OP_SRC_INPUT);
    return atom;
  }
  // A block of the mode per case, its sources and scan-ins set; the port's natural width.
  struct WIDTH_CASE {
    CDB_MAC_MODE_ENUM mode;
    CDB_MAC_OP_SRC_ENUM ax, ay, bx, by;  // the operand sources
    bool ay_use_scan_in, by_use_scan_in;
    DB_INPUT_PORT_TYPE port;
    unsigned width;
  };
  void expect_natural_widths(std::vector<WIDTH_CASE> const& cases) {
    for (std::size_t at = 0; at < cases.size(); ++at) {
      WIDTH_CASE const& c = cases[at];
      SCOPED_TRACE(testing::Message() << "case " << at);
      CDB_ATOM_NODE* atom = block(c.mode, numbered("w", at));
      net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAX, c.ax);
      net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, c.ay);
      net.set(atom, CGA_ENUM_OPERAND_SOURCE_MBX, c.bx);
      net.set(atom, CGA_ENUM_OPERAND_SOURCE_MBY, c.by);
      net.set(atom, CGA_BOOL_AY_USE_SCAN_IN, c.ay_use_scan_in);
      net.set(atom, CGA_BOOL_BY_USE_SCAN_IN, c.by_use_scan_in);
      EXPECT_EQ(util->get_input_port_natural_width(atom, nullptr, c.port), c.width);
    }
  }
  static bool flag(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id) { return cut_cga_get_bool_data(atom, id, true); }
  std::string debug_text() const { return read_file_text(project.path() / "mac_preadder_util.util_dump"); }

  TEMP_DIR const project;
  CURRENT_DEVICE device;
  basic_mac_fixture::BASIC_MAC_NETLIST net;
  std::shared_ptr<COUNTING_WRITER> writer = std::make_shared<COUNTING_WRITER>();

 private:
  CUT_MAC_UTIL_CLASS_GEN m_gen;

 public:
  std::unique_ptr<UTIL> util;
};
using PREADDER_BLOCKS = PREADDER_BLOCKS_OF<CUT_MAC_AB_PREADDER_UTIL>;

}  // namespace preadder_fixture
