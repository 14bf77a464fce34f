#pragma once
// The message collector: keeps the messages a check builds in arrival order until
// its owner posts, clears, counts or transfers them, or posts each one as it
// arrives. It owns every message handed to it. On the way in it can locate a
// message at atoms. With a debug prefix set, posting prints debug lines instead.
#include <list>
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
  std::list<MSG_POST*> m_queue;

 public:
  // Not owned; null for normal posting.
  char const* m_debug_prefix = nullptr;
  bool m_use_queue;
};
