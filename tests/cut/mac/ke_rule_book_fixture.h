#pragma once
// Fixture for the Kestramo DSP rule book: one DSP block "top|<name>" of the Kestramo
// families on a current device of the test's choice, ports driven from a logic cell,
// parameters set in the store, and what one run of the book posts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "current_device.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_common_util.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace ke_rule_book_fixture {

inline constexpr char const* KLX_28 = "KLX-L1-F256-C8";
inline constexpr char const* KES_29 = "KES-K3-F484-C7";
inline constexpr char const* KGX_42 = "KGX-G2-F780-C6";
inline constexpr char const* FRE_44 = "FRE-F1-U484-C7";
inline constexpr char const* KTX_67 = "KTX-T4-F484-C5";

// The book reads the current device's family, whatever family the factory made it for.
class KE_RULE_BOOK_TEST : public testing::Test {
 protected:
  using IDS = std::vector<int>;

  explicit KE_RULE_BOOK_TEST(char const* part) : device(std::make_unique<CURRENT_DEVICE>(part)) {}

  void on(char const* part) {
    device.reset();
    device = std::make_unique<CURRENT_DEVICE>(part);
  }
  CDB_ATOM_NODE* new_atom(std::string const& name) {
    return atom = builder.at_path(builder.top()->create_node(CDB_ATOM_KESTRAMO_MAC_ENUM), "top|" + name);
  }
  // The port's bits 0 to width - 1 driven by a logic cell.
  void drive(DB_INPUT_PORT_TYPE port, unsigned width = 1) {
    if (!logic) logic = builder.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "logic");
    for (unsigned short bit = 0; bit < width; ++bit)
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(logic, DB_DATA_OUT), NETLIST_BUILDER::in(atom, port, bit));
  }
  // A data port of the given width and its width parameter.
  void operand(DB_INPUT_PORT_TYPE port, CGA_UINT_DATA_ENUM width_param, unsigned width) {
    drive(port, width);
    set(width_param, width);
  }
  template <class ID, class VALUE>
  void set(ID id, VALUE value) {
    basic_mac_fixture::BASIC_MAC_NETLIST::set(atom, id, value);
  }

  bool is_legal() { return util->is_legal(atom, nullptr); }
  std::string output_of(bool expected) {
    return stdout_of([&] { EXPECT_EQ(is_legal(), expected); });
  }
  IDS ids_of(bool expected) { return basic_mac_fixture::message_ids(output_of(expected)); }

  std::unique_ptr<CURRENT_DEVICE> device;
  NETLIST_BUILDER builder;
  CDB_ATOM_NODE* atom = new_atom("m");
  CDB_ATOM_NODE* logic = nullptr;
  std::unique_ptr<CUT_MAC_COMMON_UTIL> util{
      CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_KESTRAMO, false, nullptr).get_common_util_obj()};
};

}  // namespace ke_rule_book_fixture
