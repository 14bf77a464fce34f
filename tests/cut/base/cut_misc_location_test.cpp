/*
 * Checks which source locations are attached to a message for an atom, for the driver of an input
 * and for the fan-outs of an output. A helper netlist ties location schemas to the names of output
 * terms, a test wires its atoms together, and the calls under test append to a message. The
 * locations are then read back as a list of source texts, so that one comparison covers order,
 * repeats and omissions.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base_fixture.h"
#include "cut_misc_sys.h"
#include "hut/hut_util.h"
#include "msg/msg_post.h"

namespace {

using base_fixture::NETLIST;

constexpr CDB_ATOM_TYPE LCELL = CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM;

// Logic cells whose combinational outputs are named; the names of "a", "b" and "c"
// have location schemas in files of their own names, "plain" has none.
class LOCATED_NETLIST {
 public:
  LOCATED_NETLIST() {
    for (char const* name : {"a", "b", "c", "plain"}) {
      CDB_ATOM_NODE* atom = m_atoms[name] = m_netlist.atom(LCELL, name);
      HDB_INSTANCE_NAME* out = atom->get_instance_name()->create_child("out");
      atom->create_output_term(DB_COMB_OUT)->set_instance_name(out);
      // "plain" keeps a named output term but gets no schema, so it stands for a name that exists
      // and still cannot be located.
      if (std::string(name) == "plain") continue;
      HUT_INAME_INFO info;
      info.location_schema = std::make_shared<MSG_TEXT_LOCATION_SCHEMA>(std::string(name) + ".v", 4, 0);
      HUT_UTIL::set_iname_info(out, std::move(info));
      m_located.push_back(out);
    }
  }
  ~LOCATED_NETLIST() {
    // The destructor body runs before the members are destroyed, so the names are forgotten while
    // m_netlist is still alive.
    for (HDB_INSTANCE_NAME const* name : m_located) HUT_UTIL::forget_iname(name);
  }
  CDB_ATOM_NODE* atom(std::string const& name) { return m_atoms.at(name); }
  CDB_ATOM_OTERM* out(std::string const& name) { return atom(name)->get_output_term_by_type(DB_COMB_OUT); }
  CDB_ATOM_ITERM* in(std::string const& name, DB_INPUT_PORT_TYPE port) {
    // An existing term is reused: a test wires a port and later gets the same term by asking for
    // that port again.
    CDB_ATOM_ITERM* term = atom(name)->get_input_term_by_type(port);
    return term ? term : atom(name)->create_input_term(port);
  }

 private:
  NETLIST m_netlist;
  std::map<std::string, CDB_ATOM_NODE*> m_atoms;
  std::vector<HDB_INSTANCE_NAME const*> m_located;
};

// The source texts of the message's locations, each checked to carry empty texts.
std::vector<std::string> sources_of(MSG_POST const& message) {
  std::vector<std::string> sources;
  for (MSG_LOCATION const& location : message.get_locations()) {
    EXPECT_EQ(location.text1, "");
    EXPECT_EQ(location.text2, "");
    EXPECT_EQ(location.schema->get_kind(), MSG_LOCATION_SCHEMA::TEXT_KIND);
    sources.push_back(location.source);
  }
  return sources;
}

TEST(MessageLocations, AnAtomIsLocatedByItsPrimaryOutputTermsName) {
  LOCATED_NETLIST netlist;
  MSG_W message;
  cut_add_location_of_node(&message, netlist.atom("a"));
  cut_add_location_of_node(&message, netlist.atom("plain"));
  CDB_ATOM_NODE* bare = netlist.atom("b");
  // The name of the deleted term had a schema, but the atom has no output left that leads to it,
  // so nothing is added.
  bare->delete_output_term(netlist.out("b"));
  cut_add_location_of_node(&message, bare);
  EXPECT_EQ(sources_of(message), (std::vector<std::string>{"a.v"}));
}

TEST(MessageLocations, ASourceIsLocatedOnlyForADrivenInput) {
  LOCATED_NETLIST netlist;
  netlist.out("a")->insert_fanout(netlist.in("plain", DB_DATA_A));
  netlist.in("plain", DB_DATA_B)->set_vcc();
  MSG_W message;
  cut_add_location_of_source(&message, netlist.in("plain", DB_DATA_A));
  cut_add_location_of_source(&message, netlist.in("plain", DB_DATA_B));
  // in() creates this term unconnected, which is a different case from the constant on DB_DATA_B
  // and from the null term below.
  cut_add_location_of_source(&message, netlist.in("plain", DB_DATA_C));
  cut_add_location_of_source(&message, nullptr);
  EXPECT_EQ(sources_of(message), (std::vector<std::string>{"a.v"}));
}

TEST(MessageLocations, EachFanOutLocatesItsAtomAndUnlocatedOnesAreSkipped) {
  LOCATED_NETLIST netlist;
  CDB_ATOM_OTERM* driver = netlist.out("a");
  driver->insert_fanout(netlist.in("c", DB_DATA_A));
  driver->insert_fanout(netlist.in("plain", DB_DATA_A));
  driver->insert_fanout(netlist.in("b", DB_DATA_A));
  driver->insert_fanout(netlist.in("c", DB_DATA_B));
  MSG_W message;
  cut_add_location_of_destinations(&message, driver);
  cut_add_location_of_destinations(&message, netlist.out("plain"));
  // The fan-outs were inserted as c, plain, b, c: insertion order is kept, "plain" drops out and
  // "c" appears twice because two of its inputs are driven.
  EXPECT_EQ(sources_of(message), (std::vector<std::string>{"c.v", "b.v", "c.v"}));
}

}  // namespace
