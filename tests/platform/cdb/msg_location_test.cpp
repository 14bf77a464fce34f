/*
 * Checks how messages collect locations and how a few neighbouring types behave. Atoms, output
 * terms and instance names added to a message become (kind, id) nodes of a generic schema, while a
 * source position recorded for a name becomes a text location ahead of them. The helper `nodes_of`
 * flattens the generic locations into one list, so a test can compare order and repeats in a
 * single check. The remaining tests cover copied ASE schemas, the starting value of a static id
 * and interconnect nodes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_re_node.h"
#include "hut/cdb_msg_location.h"
#include "hut/hut_util.h"
#include "msg/msg_post.h"
#include "netlist_fixture.h"

namespace {

using NODES = std::vector<std::pair<unsigned, unsigned>>;

// The (kind, id) of every generic node of the message, schema by schema.
NODES nodes_of(MSG_POST const& msg) {
  NODES nodes;
  for (MSG_LOCATION const& location : msg.get_locations()) {
    // The kind check is what makes the static_cast below valid; a text location, for example, is
    // passed over.
    if (location.schema->get_kind() != MSG_LOCATION_SCHEMA::GENERIC_KIND) continue;
    for (auto const& object : static_cast<MSG_GEN_LOCATION_SCHEMA const&>(*location.schema).get_objects()) {
      auto const& node = dynamic_cast<MSG_GEN_LOC_NODE const&>(*object);
      nodes.emplace_back(node.m_kind, node.m_id);
    }
  }
  return nodes;
}

TEST(CdbAddMsgLocation, LocatesAtomsAsNodesOfOneGenericSchema) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* a = fixture.lcell(fixture.top(), "a");
  CDB_ATOM_NODE* b = fixture.lcell(fixture.top(), "b");
  MSG_E msg;
  cdb_add_msg_location(&msg, a, false);
  cdb_add_msg_location(&msg, NETLIST_FIXTURE::out(b), false);
  cdb_add_msg_location(&msg, a, false);
  // With true as last argument an atom that the message already holds is not added again; with
  // false it is, so `a` appears twice. `b` counts as present because its output term was recorded
  // under the id of `b`.
  cdb_add_msg_location(&msg, b, true);  // already there
  EXPECT_EQ(msg.get_locations().size(), 1u);
  EXPECT_EQ(nodes_of(msg), (NODES{{0, a->get_id()}, {0, b->get_id()}, {0, a->get_id()}}));
}

TEST(CdbAddMsgLocation, RecordedSourceLocationComesFirst) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* a = fixture.lcell(fixture.top(), "a");
  HUT_INAME_INFO info;
  info.location_schema = std::make_shared<MSG_TEXT_LOCATION_SCHEMA>("top.v", 12, 3);
  HUT_UTIL::set_iname_info(a->get_instance_name(), info);
  MSG_W msg;
  cdb_add_msg_location(&msg, a, false);
  // The record is kept under the name, outside the message. Forgetting it here leaves the location
  // already added untouched.
  HUT_UTIL::forget_iname(a->get_instance_name());
  ASSERT_EQ(msg.get_locations().size(), 2u);
  MSG_LOCATION const& source = msg.get_locations()[0];
  EXPECT_EQ(source.source, "top.v");
  auto const& text = dynamic_cast<MSG_TEXT_LOCATION_SCHEMA const&>(*source.schema);
  EXPECT_EQ(text.get_line(), 12);
  EXPECT_EQ(text.get_column(), 3);
  EXPECT_EQ(nodes_of(msg), (NODES{{0, a->get_id()}}));
}

TEST(HutAddInameLocation, LocatesTheInstanceByItsName) {
  HDB_NAME_TABLE names;
  HDB_INSTANCE_NAME* pin = names.create_path("top|pin");
  MSG_W msg;
  HUT_UTIL::add_iname_location_to_msg(&msg, pin, false);
  EXPECT_EQ(nodes_of(msg), (NODES{{1, pin->get_id()}}));
  EXPECT_EQ(msg.get_hierarchy_path(), "");
  // The node list is the same either way; true additionally stores the instance's full path as the
  // message's hierarchy path.
  HUT_UTIL::add_iname_location_to_msg(&msg, pin, true);
  EXPECT_EQ(msg.get_hierarchy_path(), "top|pin");
}

TEST(MsgLocationSchemas, AseSchemaKeepsItsNamesInCopies) {
  MSG_ASE_LOCATION_SCHEMA ase(1);
  ase.add_iname("top|a", 0);
  // A null name still takes its place in the list, as an empty string with its number.
  ase.add_iname(nullptr, 2);
  MSG_W msg;
  msg.add_location("proj/rev.ksf", ase, "", "");
  ase.add_iname("later", 0);  // the message keeps a copy
  auto const& kept = dynamic_cast<MSG_ASE_LOCATION_SCHEMA const&>(*msg.get_locations()[0].schema);
  EXPECT_EQ(kept.get_kind(), MSG_LOCATION_SCHEMA::ASE_KIND);
  EXPECT_EQ(kept.get_ase_type(), 1);
  EXPECT_EQ(kept.get_inames(), (std::vector<std::pair<std::string, int>>{{"top|a", 0}, {"", 2}}));
  EXPECT_EQ(msg.get_locations()[0].source, "proj/rev.ksf");
}

// The value is static, so this holds only while nothing run earlier in the same process has set
// it.
TEST(MsgPost, SourceIdIsUnsetUntilARunSetsIt) { EXPECT_EQ(MSG_POST::s_source_id, -1); }

TEST(CdbReNode, OnlyInterconnectNodesSayTheyAreInterconnect) {
  CDB_RE_NODE block(1, 4, 0);
  CDB_RE_INTERCONNECT_NODE wire(2, 9, 17);
  // The call through a base reference shows that the answer comes from the object's own type.
  CDB_RE_NODE const& as_base = wire;
  EXPECT_FALSE(block.is_an_interconnect());
  EXPECT_TRUE(as_base.is_an_interconnect());
  block.add_fanout(&wire);
  ASSERT_EQ(block.get_fanouts().size(), 1u);
  EXPECT_EQ(block.get_fanouts()[0]->get_index(), 17);
}

}  // namespace
