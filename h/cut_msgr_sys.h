#pragma once
// The message collector: keeps the messages a check builds in arrival order until
// its owner posts, clears, counts or transfers them, or posts each one as it
// arrives. It owns every message handed to it. On the way in it can locate a
// message at atoms. With a debug prefix set, posting prints debug lines instead.
//
// A queued plain catalogue message (an error, info or warning filled from its
// literal, with no sub-message, tag, hierarchy path or location of its own but the
// atoms it is added at) is kept as what rebuilds it: its literal, values, id, level
// and atom locations. The message handed in is deleted at once and an equal one is
// made when the queue is posted or handed over, so a check queuing a million
// messages holds a small record for each.
#include <deque>
#include <initializer_list>
#include <list>
#include <memory>
#include <vector>

#include "cut_export_sys.h"
#include "msg/msg_post.h"

class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class HDB_INSTANCE_NAME;

class CUT_EXPORT CUT_MSGR {
 public:
  // Construction mode: 0 queues, every other value posts at once.
  enum MODE : int { QUEUE_MESSAGES = 0, POST_MESSAGES = 1 };
  // Wildcards of count and count_matching.
  static constexpr MSG_POST_TYPE ANY_TYPE = static_cast<MSG_POST_TYPE>(6);
  static constexpr int ANY_LEVEL = -1;

  explicit CUT_MSGR(MODE mode);
  // Deletes the queued messages without posting them.
  ~CUT_MSGR();
  CUT_MSGR(CUT_MSGR const&) = delete;
  CUT_MSGR& operator=(CUT_MSGR const&) = delete;

  // Queues the message, or posts it at once.
  void add(MSG_POST* msg);
  // The same after locating the message at the atoms, in order.
  void add(MSG_POST* msg, std::vector<CDB_ATOM_NODE*> const& atoms);
  void add(MSG_POST* msg, CDB_ATOM_NODE const* first, CDB_ATOM_NODE const* second);
  void add(MSG_POST* msg, CDB_ATOM_NODE const* atom);
  void add(MSG_POST* msg, CDB_ATOM_OTERM const* oterm);

  // Posts the message (or prints it as debug lines under the prefix) and deletes it.
  void post(MSG_POST* msg);
  // Queueing only: posts the queued messages in order and empties the queue.
  void post();
  // Queueing only: deletes the queued messages unposted.
  void clear();
  // Moves the queued messages, in order, under parent as its sub-messages.
  void transfer_to(MSG_POST* parent);
  // Queueing only: out becomes exactly the queued messages (what it held is
  // dropped, not deleted); the caller owns them.
  void transfer_to(std::list<MSG_POST*>& out);

  // Queued messages and all their sub-messages of the type and level
  // (ANY_TYPE and ANY_LEVEL match all).
  int count(MSG_POST_TYPE type, int level) const;
  // The message and all its sub-messages, at every depth, that match.
  int count_matching(MSG_POST* msg, MSG_POST_TYPE type, int level) const;

  // Locates the message at a netlist node: the instance's own location schema
  // (if any) is added, and the id joins the message's last generic location
  // schema, which is created when there is none.
  static void add_locations(MSG_POST* msg, HDB_INSTANCE_NAME* iname, unsigned int id);
  // An atom is located by its preferred output terminal when it has one.
  static void add_locations(MSG_POST* msg, CDB_ATOM_NODE const* atom);
  static void add_locations(MSG_POST* msg, CDB_ATOM_OTERM const* oterm);

 private:
  // A node a message is located at: its instance name (may be null) and id.
  struct NODE_PLACE {
    HDB_INSTANCE_NAME const* iname;
    unsigned id;
  };
  // A place as the message will show it: the instance's own location schema, if any.
  struct QUEUED_PLACE {
    std::shared_ptr<MSG_LOCATION_SCHEMA const> own_schema;
    unsigned id;
  };
  struct QUEUED {
    std::unique_ptr<MSG_POST> whole;  // null for a rebuilt-on-demand record
    char const* literal = nullptr;
    std::unique_ptr<char[]> values;  // each placeholder value ended by '\0'
    MSG_REPORT* report = nullptr;
    unsigned id = 0;
    int level = 0;
    MSG_POST_TYPE type = MSG_POST_ERROR;
    unsigned num_values = 0;
    std::vector<QUEUED_PLACE> places;
  };

  static NODE_PLACE place_of(CDB_ATOM_NODE const* atom);
  static NODE_PLACE place_of(CDB_ATOM_OTERM const* oterm);
  void add_at(MSG_POST* msg, NODE_PLACE const* places, std::size_t count);
  void add_at(MSG_POST* msg, std::initializer_list<NODE_PLACE> places) {
    add_at(msg, places.begin(), places.size());
  }
  static QUEUED compact(MSG_POST* msg, NODE_PLACE const* places, std::size_t count);
  static MSG_POST* rebuild(QUEUED& queued);
  void delete_queue();
  // Empties the queue, answering its messages in order, each whole.
  std::vector<MSG_POST*> take_queue();

  std::deque<QUEUED> m_queue;

 public:
  // Not owned; null for normal posting.
  char const* m_debug_prefix = nullptr;
  bool m_use_queue;
};
