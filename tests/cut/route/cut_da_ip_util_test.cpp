// The ignore-power-up setting of instances and atoms, and the vendor test of an
// instance's IP.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_sgate.h"
#include "cut_da_util_sys.h"
#include "cut_debug_output.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_ip.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"

namespace {

// Runs each test in a fresh namespace that is made the current one, so names and assignments
// belong to one test only. The helpers create names, power-up assignments and IP records by path,
// with the levels separated by a bar.
class CutDaInstanceTest : public testing::Test {
 protected:
  // The members are complete before the constructor body runs, so the namespace is fully built
  // when its address is published.
  CutDaInstanceTest() { hdb_set_current_namespace(&m_ns); }
  // The global pointer is cleared before m_ns is destroyed; otherwise it would go on pointing at a
  // dead object after the test.
  ~CutDaInstanceTest() override { hdb_set_current_namespace(nullptr); }

  HDB_INSTANCE_NAME* name(char const* path) { return m_ns.get_name_table()->create_path(path); }
  // The ASSERT returns from this helper only, so after a failed assignment the test goes on,
  // though it is already marked as failed.
  void ignore_power_up(char const* path, char const* value) {
    ASSERT_NE(m_ns.get_assignments().add_assignment(ACF_VARIABLE_IGNORE_POWER_UP, value, path), nullptr);
  }
  // Only component and author vary, as the vendor test depends on them. The other values are fixed
  // and reappear in the verbose output; description and group are left unset.
  void give_ip(char const* path, char const* component, char const* author) {
    HDB_IP_BASIC_INFO record;
    record.m_ip_reference = "ip/block.kip";
    record.m_component_name = component;
    record.m_display_name = "Block";
    record.m_author = author;
    record.m_entity_name = "block";
    HDB_IP::set_basic_ip_info(name(path), record);
  }

  HDB_NAMESPACE m_ns{"top"};
};

TEST_F(CutDaInstanceTest, TheIgnorePowerUpSettingOfAName) {
  ignore_power_up("top|reg", "ON");
  // An explicit OFF must read like no assignment at all, so finding an assignment is not enough:
  // its value counts.
  ignore_power_up("top|off", "OFF");
  EXPECT_TRUE(CUT_DA_UTIL::has_ignore_power_up_assignment(name("top|reg")));
  EXPECT_FALSE(CUT_DA_UTIL::has_ignore_power_up_assignment(name("top|off")));
  EXPECT_FALSE(CUT_DA_UTIL::has_ignore_power_up_assignment(name("top|other")));
  // The cast picks one of the overloads, which a bare nullptr would leave ambiguous. A null name
  // simply has no setting, whereas a null atom or gate raises an error that quotes the checked
  // pointer.
  EXPECT_FALSE(CUT_DA_UTIL::has_ignore_power_up_assignment(static_cast<HDB_INSTANCE_NAME const*>(nullptr)));

  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DA_UTIL::has_ignore_power_up_assignment(static_cast<CDB_ATOM_NODE const*>(nullptr))),
            "atom");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DA_UTIL::has_ignore_power_up_assignment(static_cast<CDB_SGATE_NODE const*>(nullptr))),
            "gate");
}

TEST_F(CutDaInstanceTest, AnAtomOrGateHasTheSettingOnItsNameOrOnItsOutputsOtherName) {
  ignore_power_up("top|reg", "ON");
  struct CASE {
    char const* what;
    char const* node;
    char const* output;  // null: no output term; "=": the node's own name object
    bool answer;
  } const cases[] = {
      {"set on the node", "top|reg", nullptr, true},
      {"no output", "top|node", nullptr, false},
      {"the output carries the node's own name", "top|node", "=", false},
      {"the output's other name has it", "top|node", "top|reg", true},
      {"an unnamed output", "top|node", "", false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    HDB_INSTANCE_NAME* const node_name = name(c.node);
    // A null or empty text gives no name, "=" reuses the node's own name object, and other text
    // creates a name. Null and empty part ways further down: null creates no output at all, while
    // empty creates one that has no name.
    HDB_INSTANCE_NAME* const output_name =
        !c.output || !*c.output ? nullptr : std::string(c.output) == "=" ? node_name : name(c.output);

    CDB_ATOM_NETLIST netlist;
    CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
    atom->set_instance_name(node_name);
    if (c.output) atom->create_output_term(DB_REG_OUT)->set_instance_name(output_name);
    EXPECT_EQ(CUT_DA_UTIL::has_ignore_power_up_assignment(atom), c.answer) << "atom";

    // The same case is built again as a gate, since both overloads must give the same answer. For
    // the output named "top|reg" on "top|node", both are true.
    CDB_SGATE_TEST_BUILDER gates;
    CDB_SGATE_NODE* gate = gates.add_gate();
    gates.set_instance_name(gate, node_name);
    if (c.output) gates.set_instance_name(gates.add_oterm(gate, DB_REG_OUT, 0), output_name);
    EXPECT_EQ(CUT_DA_UTIL::has_ignore_power_up_assignment(gate), c.answer) << "gate";
  }
}

TEST_F(CutDaInstanceTest, AnInstanceUnderTheVendorsIpIsTheVendors) {
  struct CASE {
    char const* component;
    char const* author;
    bool vendor;
  } const cases[] = {
      {"fifo", "Tarnex FPGA", true},
      {"fifo", "Tarnex Corporation", true},
      {"fifo", "Tarnex", false},              // the first word alone
      {"fifo", "Tarnex FPGA Group", false},   // more than the name
      {"fifo", "tarnex fpga", false},         // case counts
      {"", "Tarnex FPGA", false},             // no component
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.author);
    give_ip("top|ip", c.component, c.author);
    // A new object for each row, so nothing an earlier query left behind can affect this answer.
    CUT_DA_IP_UTIL util;
    // The record sits on "top|ip", two levels above the queried leaf, so the query has to climb
    // the path to find it. The helper is asked about the instance that carries the record.
    EXPECT_EQ(util.is_tarnex_ip_name(name("top|ip|inner|leaf"), false), c.vendor);
    EXPECT_EQ(util.is_tarnex_ip_name_helper(name("top|ip"), false), c.vendor);
  }
  CUT_DA_IP_UTIL util;
  EXPECT_FALSE(util.is_tarnex_ip_name(nullptr, false));
  EXPECT_FALSE(util.is_tarnex_ip_name_helper(nullptr, false));
}

TEST_F(CutDaInstanceTest, AVerboseQueryWritesEachRecordOnce) {
  give_ip("top|ip", "fifo", "Tarnex FPGA");
  give_ip("top|ip|inner", "other", "Someone Else");
  CUT_DA_IP_UTIL util;
  CUT_DEBUG_OUTPUT const debug;
  // The inner record names another maker, so the query goes on to the parent and finds the vendor
  // there. Records are written in the order visited, innermost first.
  std::string const first = stdout_of([&] { EXPECT_TRUE(util.is_tarnex_ip_name(name("top|ip|inner"), true)); });
  EXPECT_EQ(first,
            "Debug (CUT): IP DETECTED: top|ip|inner:\n"
            "Debug (CUT):    Component Name = other\n"
            "Debug (CUT):    Display Name = Block\n"
            "Debug (CUT):    Description = \n"
            "Debug (CUT):    Author = Someone Else\n"
            "Debug (CUT):    Group = \n"
            "Debug (CUT):    Entity Name = block\n"
            "Debug (CUT): IP DETECTED: top|ip:\n"
            "Debug (CUT):    Component Name = fifo\n"
            "Debug (CUT):    Display Name = Block\n"
            "Debug (CUT):    Description = \n"
            "Debug (CUT):    Author = Tarnex FPGA\n"
            "Debug (CUT):    Group = \n"
            "Debug (CUT):    Entity Name = block\n");
  // The same object is asked again: the answer must stay true while nothing is written, so it has
  // to remember which records it has already shown.
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.is_tarnex_ip_name(name("top|ip|inner"), true)); }), "");
  // The helper judges the given instance's own record and does not climb, so it answers false
  // where the full query answered true.
  EXPECT_FALSE(util.is_tarnex_ip_name_helper(name("top|ip|inner"), true)) << "its own IP is another maker's";
}

}  // namespace
