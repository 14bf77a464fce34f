/*
 * Checks the message collector CUT_MSGR, which either queues messages or posts them inside add().
 * Probe messages write their posting and deletion into a shared log, and the tests compare that
 * log with the expected order to pin down who owns a message and when it dies. Further tests cover
 * the debug prefix, counting through nested sub-messages, hand-over to a parent or a list, and
 * internal errors on null. The last group attaches netlist atoms as locations and compares
 * messages that went through the queue with twins located directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cfg/cfg.h"
#include "cut_msgr_sys.h"
#include "hdb/hdb_instance_name.h"
#include "hut/hut_util.h"
#include "internal_error_catcher.h"
#include "msg/msg_system.h"

namespace {

using NAMES = std::vector<std::string>;

// Probes write here from their destructors, so a LOG has to be declared before the collector or
// probe that uses it and thus be destroyed after it.
struct LOG {
  NAMES posted;
  NAMES deleted;
};

// A message that records being posted and deleted instead of printing.
class PROBE : public MSG_POST {
 public:
  PROBE(LOG& log, std::string name, MSG_POST_TYPE type = MSG_POST_ERROR, int level = 0)
      : MSG_POST(type, nullptr), m_log(log), m_name(std::move(name)) {
    // The text comes from m_name because the parameter has already been moved from. Probe "a" gets
    // text "a" and key "K_a", which the debug output shows in brackets.
    set_text(m_name, "K_" + m_name);
    set_severity_level(level);
  }
  // This body runs before the base class destructor releases the sub-messages, so a parent is
  // logged ahead of its children.
  ~PROBE() override { m_log.deleted.push_back(m_name); }
  // Posting does not delete the probe, so an entry in the deleted list comes from whoever owns it.
  void post() override { m_log.posted.push_back(m_name); }
  // The sub-message belongs to this probe afterwards and is deleted with it. Returning this lets a
  // tree be built in a single expression.
  PROBE* with(MSG_POST* sub) {
    add_sub_msg(sub);
    return this;
  }

 private:
  LOG& m_log;
  std::string m_name;
};

NAMES texts_of(std::list<MSG_POST*> const& msgs) {
  NAMES out;
  for (auto const* msg : msgs) out.push_back(msg->get_msg_text());
  return out;
}

// Reads direct children only; deeper levels are not visited.
NAMES sub_texts_of(MSG_POST const& msg) {
  NAMES out;
  for (auto const& sub : msg.get_sub_msgs()) out.push_back(sub->get_msg_text());
  return out;
}

TEST(CutMsgr, QueueingCollectorDestroyedDeletesItsMessagesUnposted) {
  LOG log;
  {
    CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
    for (auto const* name : {"a", "b", "c"}) msgr.add(new PROBE(log, name));
    EXPECT_EQ(msgr.count(CUT_MSGR::ANY_TYPE, CUT_MSGR::ANY_LEVEL), 3);
    EXPECT_TRUE(log.deleted.empty());
  }
  EXPECT_EQ(log.deleted, (NAMES{"a", "b", "c"}));
  EXPECT_TRUE(log.posted.empty());
}

TEST(CutMsgr, QueueIsPostedInArrivalOrderAndEmptied) {
  LOG log;
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  for (auto const* name : {"a", "b", "c"}) msgr.add(new PROBE(log, name));
  msgr.post();
  EXPECT_EQ(log.posted, (NAMES{"a", "b", "c"}));
  EXPECT_EQ(log.deleted, (NAMES{"a", "b", "c"}));
  EXPECT_EQ(msgr.count(CUT_MSGR::ANY_TYPE, CUT_MSGR::ANY_LEVEL), 0);
  // Posting an emptied queue is allowed and does nothing: the log stays at three entries.
  msgr.post();
  EXPECT_EQ(log.posted.size(), 3u);
}

TEST(CutMsgr, PostAtOnceCollectorPostsInsideAddAndKeepsNoQueue) {
  LOG log;
  CUT_MSGR msgr(static_cast<CUT_MSGR::MODE>(7));  // any mode but 0 posts at once
  msgr.add(new PROBE(log, "a", MSG_POST_WARNING));
  EXPECT_EQ(log.posted, NAMES{"a"});
  // The message is already gone when add() returns, so a caller must not touch it afterwards in
  // this mode.
  EXPECT_EQ(log.deleted, NAMES{"a"});
  EXPECT_EQ(msgr.count(CUT_MSGR::ANY_TYPE, CUT_MSGR::ANY_LEVEL), 0);

  PROBE parent(log, "parent");
  // Transfer to a parent is accepted without a queue and adds nothing, unlike clear(), post() and
  // transfer to a list below, which raise an internal error.
  msgr.transfer_to(&parent);
  EXPECT_TRUE(parent.get_sub_msgs().empty());

  std::list<MSG_POST*> out;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(msgr.clear()), "m_use_queue");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(msgr.post()), "m_use_queue");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(msgr.transfer_to(out)), "m_use_queue");
}

TEST(CutMsgr, ClearDeletesTheQueueUnposted) {
  LOG log;
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  msgr.add(new PROBE(log, "a"));
  msgr.add(new PROBE(log, "b"));
  msgr.clear();
  // Deletion follows arrival order, as it does when the collector is destroyed.
  EXPECT_EQ(log.deleted, (NAMES{"a", "b"}));
  EXPECT_TRUE(log.posted.empty());
  EXPECT_EQ(msgr.count(CUT_MSGR::ANY_TYPE, CUT_MSGR::ANY_LEVEL), 0);
}

TEST(CutMsgr, QueuedMessagesAreDeletedEvenAfterSwitchingToPostAtOnce) {
  LOG log;
  {
    CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
    msgr.add(new PROBE(log, "queued"));
    // The flag steers later add() calls, but the messages already queued still belong to the
    // collector, and its destructor has to release them whatever the flag says.
    msgr.m_use_queue = false;
    msgr.add(new PROBE(log, "posted"));
  }
  EXPECT_EQ(log.posted, NAMES{"posted"});
  // "posted" comes first because it dies inside add(), while "queued" waits for the end of the
  // scope.
  EXPECT_EQ(log.deleted, (NAMES{"posted", "queued"}));
}

class CutMsgrDebug : public testing::Test {
 protected:
  void SetUp() override {
    cfg_set_value("debug_msg_modules", "CUT:2");
    // The changed setting takes effect through the reload, which is why both SetUp and TearDown
    // call it after touching the configuration.
    msg_reload_debug_settings();
  }
  void TearDown() override {
    // The setting is global, so leaving it in place would let debug output leak into later tests.
    cfg_unset_value("debug_msg_modules");
    msg_reload_debug_settings();
  }
};

TEST_F(CutMsgrDebug, PrefixPrintsEachMessageAsIndentedDebugLinesAndPostsNothing) {
  LOG log;
  CUT_MSGR msgr(CUT_MSGR::POST_MESSAGES);
  msgr.m_debug_prefix = "PLL_COMP";
  // The tree has three levels: head holds one and two, and one holds deep. The printout goes depth
  // first, with two more spaces per level, so deep appears before two.
  auto* head = (new PROBE(log, "head"))
                   ->with((new PROBE(log, "one"))->with(new PROBE(log, "deep")))
                   ->with(new PROBE(log, "two"));
  // Capture has to start before add(), since this collector prints right there.
  testing::internal::CaptureStdout();
  msgr.add(head);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Debug (CUT): PLL_COMP: [K_head] head\n"
            "Debug (CUT): PLL_COMP:   [K_one] one\n"
            "Debug (CUT): PLL_COMP:     [K_deep] deep\n"
            "Debug (CUT): PLL_COMP:   [K_two] two\n");
  EXPECT_TRUE(log.posted.empty());
  // Only head was handed over; the other three are deleted with it as its sub-messages.
  EXPECT_EQ(log.deleted.size(), 4u);
}

TEST_F(CutMsgrDebug, QueuedMessagesArePrintedWhenTheQueueIsPostedUnderAPrefix) {
  LOG log;
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  msgr.m_debug_prefix = "CHK";
  msgr.add(new PROBE(log, "a"));
  // Capture starts after add(), so the compared line is the one printed by post().
  testing::internal::CaptureStdout();
  msgr.post();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Debug (CUT): CHK: [K_a] a\n");
  EXPECT_TRUE(log.posted.empty());
  EXPECT_EQ(log.deleted, NAMES{"a"});
}

TEST(CutMsgrCount, TypeSixAndLevelMinusOneMatchAnything) {
  LOG log;
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  // Six messages in two shapes: e holds w1 and w0, and w0 holds i0, while cw and i stand alone.
  // Warnings of level 1 are w1 and cw, giving 2; warnings of any level add w0, giving 3; level-0
  // infos are i0 and i, giving 2.
  msgr.add((new PROBE(log, "e", MSG_POST_ERROR, 0))
               ->with(new PROBE(log, "w1", MSG_POST_WARNING, 1))
               ->with((new PROBE(log, "w0", MSG_POST_WARNING, 0))
                          ->with(new PROBE(log, "i0", MSG_POST_INFO, 0))));
  // In spite of its name, cw has the plain warning type, so the count of critical warnings is 0.
  msgr.add(new PROBE(log, "cw", MSG_POST_WARNING, 1));
  msgr.add(new PROBE(log, "i", MSG_POST_INFO, 0));
  struct CASE {
    MSG_POST_TYPE type;
    int level;
    int expected;
  };
  CASE const cases[] = {
      {CUT_MSGR::ANY_TYPE, CUT_MSGR::ANY_LEVEL, 6},
      {MSG_POST_ERROR, CUT_MSGR::ANY_LEVEL, 1},
      {MSG_POST_WARNING, 1, 2},
      {MSG_POST_WARNING, CUT_MSGR::ANY_LEVEL, 3},
      {MSG_POST_INFO, 0, 2},
      {CUT_MSGR::ANY_TYPE, 1, 2},
      {MSG_POST_CRITICAL_WARNING, CUT_MSGR::ANY_LEVEL, 0},
  };
  for (auto const& c : cases)
    EXPECT_EQ(msgr.count(c.type, c.level), c.expected) << c.type << " " << c.level;
}

TEST(CutMsgrCount, CountMatchingCountsEveryDepth) {
  LOG log;
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  PROBE tree(log, "root");
  tree.with((new PROBE(log, "a"))->with(new PROBE(log, "a1")))
      ->with((new PROBE(log, "b"))->with(new PROBE(log, "b1")));
  // The root counts too: root, a, a1, b and b1 make 5. The tree was never added to the collector,
  // so the function works on its argument and not on the queue.
  EXPECT_EQ(msgr.count_matching(&tree, MSG_POST_ERROR, 0), 5);
  EXPECT_EQ(msgr.count_matching(&tree, MSG_POST_WARNING, CUT_MSGR::ANY_LEVEL), 0);
}

TEST(CutMsgrTransfer, ToAParentKeepsTheOrderAndEmptiesTheQueue) {
  LOG log;
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  for (auto const* name : {"a", "b", "c"}) msgr.add(new PROBE(log, name));
  auto parent = std::make_unique<PROBE>(log, "parent");
  msgr.transfer_to(parent.get());
  EXPECT_EQ(sub_texts_of(*parent), (NAMES{"a", "b", "c"}));
  EXPECT_EQ(msgr.count(CUT_MSGR::ANY_TYPE, CUT_MSGR::ANY_LEVEL), 0);
  // A second transfer finds an empty queue and leaves the parent's three children as they are.
  msgr.transfer_to(parent.get());
  EXPECT_EQ(parent->get_sub_msgs().size(), 3u);
  // Nothing was deleted by the move: ownership passed to the parent, whose end on the next line
  // takes the children with it.
  EXPECT_TRUE(log.deleted.empty());
  parent.reset();
  EXPECT_EQ(log.deleted, (NAMES{"parent", "a", "b", "c"}));
}

TEST(CutMsgrTransfer, IntoAListReplacesItsContentsWithoutDeletingThem) {
  LOG log;
  PROBE earlier1(log, "x");
  PROBE earlier2(log, "y");
  // These two live on the stack, and the list merely points at them. Deleting them during the
  // transfer would be an error and would show up in the log.
  std::list<MSG_POST*> out{&earlier1, &earlier2};
  {
    CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
    msgr.add(new PROBE(log, "a"));
    msgr.add(new PROBE(log, "b"));
    msgr.transfer_to(out);
    EXPECT_EQ(msgr.count(CUT_MSGR::ANY_TYPE, CUT_MSGR::ANY_LEVEL), 0);
  }
  EXPECT_EQ(texts_of(out), (NAMES{"a", "b"}));
  // The collector is gone by now, yet a and b live on, so the list's holder must delete them, as
  // the loop below does.
  EXPECT_TRUE(log.deleted.empty());
  for (auto* msg : out) delete msg;
}

TEST(CutMsgrErrors, NullMessagesAreInternalErrors) {
  LOG log;
  CUT_MSGR queueing(CUT_MSGR::QUEUE_MESSAGES);
  CUT_MSGR debugging(CUT_MSGR::POST_MESSAGES);
  debugging.m_debug_prefix = "PLL_COMP";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(queueing.add(nullptr)), "msg != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(queueing.count_matching(nullptr, MSG_POST_ERROR, 0)), "msg != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(queueing.post(nullptr)), "msg != 0");
  // The null check is tried on both routes of post(): the plain one above and the one with a debug
  // prefix here.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(debugging.post(nullptr)), "msg != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MSGR::add_locations(nullptr, nullptr, 3)), "msg != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(queueing.transfer_to(static_cast<MSG_POST*>(nullptr))),
            "parent != nullptr");
  // The failed add() left nothing behind in the queue.
  EXPECT_EQ(queueing.count(CUT_MSGR::ANY_TYPE, CUT_MSGR::ANY_LEVEL), 0);
}

// The node ids held by each generic location of the message, in order.
std::vector<std::vector<unsigned>> generic_node_ids(MSG_POST const& msg) {
  std::vector<std::vector<unsigned>> out;
  for (auto const& location : msg.get_locations()) {
    // Source-file locations carry no nodes and are skipped. The check also makes the static_cast
    // below valid.
    if (location.schema->get_kind() != MSG_LOCATION_SCHEMA::GENERIC_KIND) continue;
    // The entry is added before its nodes are read, so a generic location without nodes still
    // appears, as an empty list.
    auto& ids = out.emplace_back();
    auto const& generic = static_cast<MSG_GEN_LOCATION_SCHEMA const&>(*location.schema);
    for (auto const& object : generic.get_objects()) {
      // Casting to a reference throws std::bad_cast if the location holds some other kind of
      // object.
      auto const& node = dynamic_cast<MSG_GEN_LOC_NODE const&>(*object);
      EXPECT_EQ(node.m_kind, 0u);
      ids.push_back(node.m_id);
    }
  }
  return out;
}

TEST(CutMsgrLocations, NodeIdsGatherInTheMessagesLastGenericSchema) {
  LOG log;
  PROBE fresh(log, "fresh");
  CUT_MSGR::add_locations(&fresh, nullptr, 17);
  CUT_MSGR::add_locations(&fresh, nullptr, 42);
  // Two calls, one location: the second id joins the generic schema that the first call created.
  ASSERT_EQ(fresh.get_locations().size(), 1u);
  EXPECT_EQ(generic_node_ids(fresh), (std::vector<std::vector<unsigned>>{{17, 42}}));

  PROBE located(log, "located");
  MSG_GEN_LOCATION_SCHEMA first;
  located.add_location("", first, "", "");
  located.add_location("file.v", MSG_LOCATION_SCHEMA(3, "file.v"), "", "");
  located.add_location("", MSG_GEN_LOCATION_SCHEMA(), "", "");
  located.add_location("top.v", MSG_LOCATION_SCHEMA(3, "top.v"), "", "");
  // The last generic location is the third of four, neither the first generic one nor the last
  // location overall. Id 5 goes there, the earlier generic one stays empty, and no fifth location
  // appears.
  CUT_MSGR::add_locations(&located, nullptr, 5);
  EXPECT_EQ(located.get_locations().size(), 4u);
  EXPECT_EQ(generic_node_ids(located), (std::vector<std::vector<unsigned>>{{}, {5}}));
}

// Two atoms with instance names, the first with its own location schema.
class CutMsgrAtoms : public testing::Test {
 protected:
  // The order of these members matters: first and second are initialised through make_atom(),
  // which uses names and netlist, so both must be built by then.
  HDB_NAME_TABLE names{"design"};
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* first = make_atom("top|a");
  CDB_ATOM_NODE* second = make_atom("top|b");
  LOG log;

  void SetUp() override {
    HUT_INAME_INFO info;
    // Only the first atom's name gets a source location. That difference lets the tests tell the
    // two atoms apart by source: "a.v:12" for the first and nothing of its own for the second.
    info.location_schema = std::make_shared<MSG_LOCATION_SCHEMA>(3, "a.v:12");
    HUT_UTIL::set_iname_info(first->get_instance_name(), info);
  }
  // The name information was registered through a static call and not in this fixture, so it has
  // to be dropped explicitly.
  void TearDown() override { HUT_UTIL::forget_all_inames(); }

  CDB_ATOM_NODE* make_atom(char const* path) {
    CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
    atom->set_instance_name(names.create_path(path));
    return atom;
  }
  // An empty string in the result stands for a generic location, which has no source text.
  static NAMES sources_of(MSG_POST const& msg) {
    NAMES out;
    for (auto const& location : msg.get_locations()) out.push_back(location.source);
    return out;
  }
};

TEST_F(CutMsgrAtoms, AtomsAreLocatedInOrderByTheirNodeIds) {
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  auto* msg = new PROBE(log, "m");
  msgr.add(msg, std::vector<CDB_ATOM_NODE*>{second, first});
  // The second atom has no schema of its own, so its id creates the generic location first. Then
  // "a.v:12" is appended for the first atom, whose id joins the generic location already there.
  EXPECT_EQ(sources_of(*msg), (NAMES{"", "a.v:12"}));
  EXPECT_EQ(generic_node_ids(*msg),
            (std::vector<std::vector<unsigned>>{{second->get_id(), first->get_id()}}));
  EXPECT_EQ(msgr.count(CUT_MSGR::ANY_TYPE, CUT_MSGR::ANY_LEVEL), 1);

  auto* pair = new PROBE(log, "pair");
  msgr.add(pair, first, second);
  EXPECT_EQ(generic_node_ids(*pair),
            (std::vector<std::vector<unsigned>>{{first->get_id(), second->get_id()}}));
  // The instance's own schema comes once per call, before the generic one.
  EXPECT_EQ(sources_of(*pair), (NAMES{"a.v:12", ""}));
}

TEST_F(CutMsgrAtoms, AnOutputTermIsLocatedByItsOwnInstanceNameAndId) {
  CDB_ATOM_OTERM* oterm = second->create_output_term(DB_COMB_OUT);
  // The term sits on the second atom but bears the first one's name. The result therefore shows
  // which is used: the source follows the term's name, and the id is the term's, not its atom's.
  oterm->set_instance_name(first->get_instance_name());
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  auto* by_term = new PROBE(log, "by term");
  msgr.add(by_term, oterm);
  EXPECT_EQ(sources_of(*by_term), (NAMES{"a.v:12", ""}));
  EXPECT_EQ(generic_node_ids(*by_term), (std::vector<std::vector<unsigned>>{{oterm->get_id()}}));
}

// An I/O pad's messages carry the location of its primary output term (the pin's
// name), not of the pad atom's own name.
TEST_F(CutMsgrAtoms, AnIoAtomIsLocatedByItsPrimaryOutputTerm) {
  CDB_ATOM_NODE* pad = netlist.create_node(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM);
  // No source location is registered for this name, so "a.v:12" in the result can come only from
  // the output term.
  pad->set_instance_name(names.create_path("top|pad~internal"));
  CDB_ATOM_OTERM* pin = pad->create_output_term(DB_DATA_OUT);
  pin->set_instance_name(first->get_instance_name());
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  auto* msg = new PROBE(log, "pad");
  msgr.add(msg, pad);
  EXPECT_EQ(sources_of(*msg), (NAMES{"a.v:12", ""}));
  EXPECT_EQ(generic_node_ids(*msg), (std::vector<std::vector<unsigned>>{{pin->get_id()}}));

  // An atom without output terms is located by its own name and id.
  auto* bare = new PROBE(log, "bare");
  msgr.add(bare, second);
  EXPECT_EQ(sources_of(*bare), NAMES{""});
  EXPECT_EQ(generic_node_ids(*bare), (std::vector<std::vector<unsigned>>{{second->get_id()}}));
}

TEST_F(CutMsgrAtoms, AddingANullMessageFailsBeforeAnyLocation) {
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  // The three overloads taking atoms all report the null message itself, although the atoms passed
  // are valid.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(msgr.add(nullptr, first)), "msg != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(msgr.add(nullptr, first, second)), "msg != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(msgr.add(nullptr, std::vector<CDB_ATOM_NODE*>{first})), "msg != 0");
}

// What a message shows and records: kind, fields, texts, values, locations with their
// schemas' kinds and sources and their nodes, tags and sub-messages.
std::string describe(MSG_POST const& msg) {
  // Two messages count as equal when these strings match. The dynamic type name is part of it, so
  // a message that came back with the same text but as another class would differ.
  std::string out = std::string(typeid(msg).name()) + " type " + std::to_string(msg.get_type()) + " id " +
                    std::to_string(msg.get_id()) + " level " + std::to_string(msg.get_severity_level()) +
                    " null " + std::to_string(msg.is_null()) + " [" + msg.get_msg_text() + "] key " +
                    msg.get_key() + " path " + msg.get_hierarchy_path();
  for (std::string const& value : msg.get_args()) out += " arg " + value;
  for (auto const& location : msg.get_locations()) {
    out += " at " + location.source + "/" + std::to_string(location.schema->get_kind()) + "/" +
           location.schema->get_unmodified_source().get_string();
    if (location.schema->get_kind() == MSG_LOCATION_SCHEMA::GENERIC_KIND)
      for (auto const& object : static_cast<MSG_GEN_LOCATION_SCHEMA const&>(*location.schema).get_objects())
        out += " node " + std::to_string(dynamic_cast<MSG_GEN_LOC_NODE const&>(*object).m_id);
  }
  for (auto const& [tag, value] : msg.get_tags()) out += " tag " + std::to_string(tag) + "=" + value;
  // Recursion covers sub-messages at any depth, with braces marking the nesting.
  for (auto const& sub : msg.get_sub_msgs()) out += " {" + describe(*sub) + "}";
  return out;
}

// The text before the slash is the format, and the part after it does not show in the message
// text. Arguments "A", "one" and 1 give: Port A of "one" is 1 bits wide.
char const* const LITERAL = "Port %1!s! of \"%2!s!\" is %3!d! bits wide/CUT_TEST_WIDTH";

struct QUEUE_CASE {
  char const* name;
  // A factory and not a message, because each run needs two equal messages: one for the queue,
  // which takes ownership, and one as reference.
  std::function<MSG_POST*()> make;
};

// Every kind of message comes out of the queue as it would have been queued whole,
// located at the same atoms in the same order, and in arrival order among the others.
TEST_F(CutMsgrAtoms, EveryMessageLeavesTheQueueAsItWouldHaveBeenQueuedWhole) {
  MSG_REPORT* const report = reinterpret_cast<MSG_REPORT*>(0x10);  // only carried, never used
  std::vector<QUEUE_CASE> const cases = {
      {"error", [] { return msg_build_error(15649, -1, LITERAL, "AX", "top|a", 18); }},
      {"critical warning", [] { return msg_build_warning(15650, 1, LITERAL, "AY", "top|b", 27); }},
      {"info with a report", [report] {
         auto* msg = new MSG_I(report);
         msg->fill_args("Done/CUT_TEST_DONE");
         return msg;
       }},
      {"text set after filling", [] {
         MSG_POST* msg = msg_build_error(1, -1, LITERAL, "A", "b", 3);
         msg->set_text("own text", "OWN");
         return msg;
       }},
      {"tagged", [] {
         MSG_POST* msg = msg_build_error(2, -1, LITERAL, "A", "b", 3);
         msg->add_tag(MSG_TAG_LIBRARY, "work");
         return msg;
       }},
      {"with a sub-message", [] {
         MSG_POST* msg = msg_build_error(3, -1, LITERAL, "A", "b", 3);
         msg->add_sub_msg(msg_build_info(4, -1, "Sub %1!d!/CUT_TEST_SUB", 9));
         return msg;
       }},
      {"already located", [] {
         MSG_POST* msg = msg_build_error(5, -1, LITERAL, "A", "b", 3);
         CUT_MSGR::add_locations(msg, nullptr, 77);
         return msg;
       }},
      {"retyped", [] {
         MSG_POST* msg = msg_build_error(6, -1, LITERAL, "A", "b", 3);
         msg->set_type(MSG_POST_WARNING);
         return msg;
       }},
      {"null", [] { return new MSG_W_NULL(); }},
  };
  using PLACES = std::function<void(CUT_MSGR&, MSG_POST*)>;
  // In each pair the first function queues a message with its atoms, and the second puts the same
  // locations straight onto the reference. The first pair uses no atoms, so its second function is
  // empty. The last names the same atom twice, which checks repeated locations.
  std::vector<std::pair<PLACES, PLACES>> const placements = {
      {[](CUT_MSGR& m, MSG_POST* msg) { m.add(msg); }, [](CUT_MSGR&, MSG_POST*) {}},
      {[this](CUT_MSGR& m, MSG_POST* msg) { m.add(msg, first); },
       [this](CUT_MSGR&, MSG_POST* msg) { CUT_MSGR::add_locations(msg, first); }},
      {[this](CUT_MSGR& m, MSG_POST* msg) { m.add(msg, second, first); },
       [this](CUT_MSGR&, MSG_POST* msg) {
         CUT_MSGR::add_locations(msg, second);
         CUT_MSGR::add_locations(msg, first);
       }},
      {[this](CUT_MSGR& m, MSG_POST* msg) { m.add(msg, std::vector<CDB_ATOM_NODE*>{first, second, first}); },
       [this](CUT_MSGR&, MSG_POST* msg) {
         for (CDB_ATOM_NODE const* atom : {first, second, first}) CUT_MSGR::add_locations(msg, atom);
       }},
  };
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  NAMES expected;
  for (auto const& [place, locate] : placements)
    for (QUEUE_CASE const& c : cases) {
      std::unique_ptr<MSG_POST> const reference(c.make());
      locate(msgr, reference.get());
      expected.push_back(c.name + std::string(": ") + describe(*reference));
      // This is a second, separate message; the reference stays outside the queue and is freed at
      // the end of each pass.
      place(msgr, c.make());
    }
  // Each of the four placements queues five errors: the plain one, the one with its own text, the
  // tagged one, the one with a sub-message and the located one. The retyped message counts as a
  // warning.
  EXPECT_EQ(msgr.count(MSG_POST_ERROR, CUT_MSGR::ANY_LEVEL), 4 * 5);
  EXPECT_EQ(msgr.count(MSG_POST_WARNING, 1), 4);
  // Two per placement: the info with a report and the sub-message inside one of the errors.
  EXPECT_EQ(msgr.count(MSG_POST_INFO, CUT_MSGR::ANY_LEVEL), 4 * 2);

  std::list<MSG_POST*> out;
  msgr.transfer_to(out);
  // This must stop the test on a mismatch, since the loop below advances through expected once per
  // message without checking for its end.
  ASSERT_EQ(out.size(), expected.size());
  auto want = expected.begin();
  for (MSG_POST* msg : out) {
    // The case name is taken from the expected string and put on both sides, so a failure names
    // the case while only the description can differ.
    std::string const name = want->substr(0, want->find(':'));
    EXPECT_EQ(name + ": " + describe(*msg), *want++);
    // The transfer made this test the owner of the messages.
    delete msg;
  }
}

// Handing the queue to a parent or posting it rebuilds the records in arrival order
// among the messages kept whole.
TEST_F(CutMsgrAtoms, RecordsAndWholeMessagesKeepTheirOrderWhenHandedOver) {
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  msgr.add(msg_build_error(1, -1, LITERAL, "A", "one", 1), first);
  // The probe sits between two built messages, so putting one sort ahead of the other on hand-over
  // would change the order checked below.
  msgr.add(new PROBE(log, "two"));
  msgr.add(msg_build_warning(3, -1, LITERAL, "C", "three", 3));
  PROBE parent(log, "parent");
  msgr.transfer_to(&parent);
  EXPECT_EQ(sub_texts_of(parent), (NAMES{"Port A of \"one\" is 1 bits wide", "two", "Port C of \"three\" is 3 bits wide"}));
  EXPECT_EQ(msgr.count(CUT_MSGR::ANY_TYPE, CUT_MSGR::ANY_LEVEL), 0);
}

}  // namespace
