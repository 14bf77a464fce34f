/*
 * Collects messages and either posts each one at once or queues them until the owner posts, drops
 * or hands them on. The add variants end in add_at, which in queue mode boils a plain message down
 * to a small record and keeps other messages whole. Posting and both transfers go through
 * take_queue, which turns the records back into full messages in arrival order, while counting
 * reads the queue as it stands. A message given to add belongs to the collector from that call on,
 * so the caller must not use or delete it afterwards.
 */
#include "cut_msgr_sys.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "hut/hut_util.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
[[maybe_unused]] bool const l_snaw_flag_set = (cdb_snaw_init_using_ddm(), true);

// One debug line per message, sub-messages below it indented two more blanks.
void cut_print_msg_as_debug(MSG_POST* msg, char const* prefix, int level) {
  KASSERT(msg != 0);
  if (!msg_debug_is_on(KMODULE_NAME, 2)) return;  // build no text for a channel that is off
  std::string const head = prefix ? BREVANT::fmt_sprintf("%s:", prefix) : std::string();
  // The width pads a single blank to 2 * level + 1 columns: level 0 gives one blank before the
  // bracket, level 1 three, level 2 five.
  std::string const line = BREVANT::fmt_sprintf("%s%*s[%s] %s", head, 2 * level + 1, " ",
                                                msg->get_label(), msg->get_msg_text());
  msg_vdebug_impl(2, "%s", line.c_str());
  for (auto const& sub : msg->get_sub_msgs()) cut_print_msg_as_debug(sub.get(), prefix, level + 1);
}

// The first pair describes the message and the second is the filter. The ANY values are wildcards
// in the filter only, so the pairs cannot be swapped.
bool matches(MSG_POST_TYPE msg_type, int msg_level, MSG_POST_TYPE type, int level) {
  return (type == CUT_MSGR::ANY_TYPE || type == msg_type) && (level == CUT_MSGR::ANY_LEVEL || level == msg_level);
}

// A message the queue can keep as a record: one of the three plain kinds, of its
// kind's own type, filled from a literal and carrying nothing a record leaves out.
bool is_plain(MSG_POST const& msg) {
  // typeid on a reference gives the dynamic class, so a class derived from one of the three kinds
  // does not match and is kept whole. A record could only bring back the base kind.
  std::type_info const& kind = typeid(msg);
  MSG_POST_TYPE const natural = kind == typeid(MSG_E)   ? MSG_POST_ERROR
                                : kind == typeid(MSG_I) ? MSG_POST_INFO
                                : kind == typeid(MSG_W) ? MSG_POST_WARNING
                                                        : CUT_MSGR::ANY_TYPE;
  // The type must agree with the class because rebuild picks the class from the type alone: a
  // MSG_W whose type was set to error would come back as a MSG_E.
  return natural == msg.get_type() && msg.get_literal() && msg.get_sub_msgs().empty() &&
         msg.get_locations().empty() && msg.get_tags().empty() && msg.get_hierarchy_path().empty() &&
         !msg.is_suppressed();
}

// Records pass is_plain first, so the type is one of three and the default branch stands for
// warnings.
MSG_POST* make_plain(MSG_POST_TYPE type, MSG_REPORT* report) {
  switch (type) {
    case MSG_POST_ERROR: return new MSG_E(report);
    case MSG_POST_INFO: return new MSG_I(report);
    default: return new MSG_W(report);
  }
}

// The values one after another, each ended by '\0' (a value comes from a C string
// or a number, so it holds none).
std::unique_ptr<char[]> pack_values(std::vector<std::string> const& values) {
  // The values "ab" and "" need 3 + 1 = 4 bytes. Without values the size is 0, and unpacking with
  // a count of 0 reads nothing.
  std::size_t size = 0;
  for (std::string const& value : values) size += value.size() + 1;
  // The buffer starts uninitialized, which is fine because the copies below fill every byte of it.
  auto packed = std::make_unique_for_overwrite<char[]>(size);
  char* at = packed.get();
  for (std::string const& value : values) at = std::copy(value.c_str(), value.c_str() + value.size() + 1, at);
  return packed;
}

// The buffer has no end mark, so count must be the number of values that were packed.
std::vector<std::string> unpack_values(char const* packed, unsigned count) {
  std::vector<std::string> values;
  values.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    values.emplace_back(packed);
    packed += values.back().size() + 1;
  }
  return values;
}

}  // namespace

CUT_MSGR::CUT_MSGR(MODE mode) : m_use_queue(mode == QUEUE_MESSAGES) {}

// Whatever is still queued is deleted, even when the owner switched the
// collector to post at once after queueing: those messages would leak otherwise.
CUT_MSGR::~CUT_MSGR() { delete_queue(); }

void CUT_MSGR::add(MSG_POST* msg) {
  KASSERT(msg != 0);
  add_at(msg, nullptr, 0);
}

void CUT_MSGR::add(MSG_POST* msg, std::vector<CDB_ATOM_NODE*> const& atoms) {
  KASSERT(msg != 0);
  std::vector<NODE_PLACE> places;
  places.reserve(atoms.size());
  for (CDB_ATOM_NODE const* atom : atoms) places.push_back(place_of(atom));
  add_at(msg, places.data(), places.size());
}

void CUT_MSGR::add(MSG_POST* msg, CDB_ATOM_NODE const* first, CDB_ATOM_NODE const* second) {
  KASSERT(msg != 0);
  add_at(msg, {place_of(first), place_of(second)});
}

void CUT_MSGR::add(MSG_POST* msg, CDB_ATOM_NODE const* atom) {
  KASSERT(msg != 0);
  add_at(msg, {place_of(atom)});
}

void CUT_MSGR::add(MSG_POST* msg, CDB_ATOM_OTERM const* oterm) {
  KASSERT(msg != 0);
  add_at(msg, {place_of(oterm)});
}

void CUT_MSGR::add_at(MSG_POST* msg, NODE_PLACE const* places, std::size_t count) {
  // The test has to run before locations are added, since is_plain rejects a message that has
  // some. For a plain message the places go into the record instead.
  if (m_use_queue && is_plain(*msg)) {
    m_queue.push_back(compact(msg, places, count));
    return;
  }
  for (std::size_t i = 0; i < count; ++i) HUT_UTIL::add_node_location_to_msg(msg, places[i].iname, places[i].id);
  // A filled whole pointer marks an entry that holds the real message; in a record it stays null.
  // The later steps tell the two apart by this alone.
  if (m_use_queue)
    m_queue.emplace_back().whole.reset(msg);
  else
    post(msg);
}

CUT_MSGR::NODE_PLACE CUT_MSGR::place_of(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != nullptr);
  // The primary output term's name and id are preferred; the atom's own serve only when it has no
  // such term.
  if (CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm()) return place_of(oterm);
  return {atom->get_instance_name(), atom->get_id()};
}

CUT_MSGR::NODE_PLACE CUT_MSGR::place_of(CDB_ATOM_OTERM const* oterm) {
  KASSERT(oterm != nullptr);
  return {oterm->get_instance_name(), oterm->get_id()};
}

// The record keeps what the message's own fields and its locations are made of; the
// instance's schema is taken now, as locating the message now would copy it.
CUT_MSGR::QUEUED CUT_MSGR::compact(MSG_POST* msg, NODE_PLACE const* places, std::size_t count) {
  // The message is deleted on return, also if a step below throws, so its values are copied into a
  // buffer the record owns.
  std::unique_ptr<MSG_POST> const owned(msg);
  QUEUED queued;
  queued.literal = msg->get_literal();
  queued.values = pack_values(msg->get_args());
  queued.num_values = static_cast<unsigned>(msg->get_args().size());
  queued.report = msg->get_report();
  queued.id = msg->get_id();
  queued.level = msg->get_severity_level();
  queued.type = msg->get_type();
  queued.places.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    queued.places.push_back({HUT_UTIL::iname_get_location_schema(places[i].iname), places[i].id});
  return queued;
}

// The caller owns the result. An entry kept whole gives up its message here, so each entry can be
// rebuilt only once.
MSG_POST* CUT_MSGR::rebuild(QUEUED& queued) {
  if (queued.whole) return queued.whole.release();
  MSG_POST* msg = make_plain(queued.type, queued.report);
  msg->fill_texts(queued.literal, unpack_values(queued.values.get(), queued.num_values));
  msg->set_severity_level(queued.level);
  msg->set_id(queued.id);
  for (QUEUED_PLACE const& place : queued.places) {
    // A place without a schema still contributes its node id.
    if (place.own_schema) msg->add_schema_location(*place.own_schema);
    msg->add_gen_location_node(MSG_GEN_LOC_NODE::NETLIST_NODE_KIND, place.id);
  }
  return msg;
}

// In arrival order, as posting would.
void CUT_MSGR::delete_queue() {
  // Each message is deleted explicitly, front to back, because clearing a deque promises no order
  // of destruction.
  for (QUEUED& queued : m_queue) queued.whole.reset();
  m_queue.clear();
}

std::vector<MSG_POST*> CUT_MSGR::take_queue() {
  std::deque<QUEUED> queued;
  // The member queue is emptied before anything is rebuilt or posted, so a message added during
  // posting lands in a fresh queue and is not part of this round.
  queued.swap(m_queue);
  std::vector<MSG_POST*> msgs;
  msgs.reserve(queued.size());
  for (QUEUED& record : queued) msgs.push_back(rebuild(record));
  return msgs;
}

// With a debug prefix set, the message goes to the debug channel instead of being posted. It is
// deleted either way.
void CUT_MSGR::post(MSG_POST* msg) {
  if (m_debug_prefix)
    cut_print_msg_as_debug(msg, m_debug_prefix, 0);
  else {
    KASSERT(msg != 0);
    msg->post();
  }
  delete msg;
}

void CUT_MSGR::post() {
  KASSERT(m_use_queue);
  for (MSG_POST* msg : take_queue()) post(msg);
}

void CUT_MSGR::clear() {
  KASSERT(m_use_queue);
  delete_queue();
}

// An empty queue adds nothing to the parent, so this can be called in either mode.
void CUT_MSGR::transfer_to(MSG_POST* parent) {
  KASSERT(parent != nullptr);
  for (MSG_POST* msg : take_queue()) parent->add_sub_msg(msg);
}

void CUT_MSGR::transfer_to(std::list<MSG_POST*>& out) {
  KASSERT(m_use_queue);
  std::vector<MSG_POST*> const msgs = take_queue();
  // The list's earlier contents are replaced, not extended, and the pointers it held are not
  // deleted. The caller takes over the new messages.
  out.assign(msgs.begin(), msgs.end());
}

int CUT_MSGR::count(MSG_POST_TYPE type, int level) const {
  int total = 0;
  // A record counts as one message at most, having no sub-messages, while a whole message is
  // counted with its entire tree. A whole error with two warnings below it gives 3 for ANY_TYPE
  // and 2 for warnings, at any level.
  for (QUEUED const& queued : m_queue)
    total += queued.whole ? count_matching(queued.whole.get(), type, level)
                          : matches(queued.type, queued.level, type, level);
  return total;
}

int CUT_MSGR::count_matching(MSG_POST* msg, MSG_POST_TYPE type, int level) const {
  KASSERT(msg != 0);
  int total = matches(msg->get_type(), msg->get_severity_level(), type, level) ? 1 : 0;
  for (auto const& sub : msg->get_sub_msgs()) total += count_matching(sub.get(), type, level);
  return total;
}

// The add_locations variants work on a message the caller still holds and leave the queue alone. A
// message that has gained locations this way is no longer plain, so a later add queues it whole.
void CUT_MSGR::add_locations(MSG_POST* msg, HDB_INSTANCE_NAME* iname, unsigned int id) {
  KASSERT(msg != 0);
  HUT_UTIL::add_node_location_to_msg(msg, iname, id);
}

void CUT_MSGR::add_locations(MSG_POST* msg, CDB_ATOM_NODE const* atom) {
  KASSERT(msg != 0);
  NODE_PLACE const place = place_of(atom);
  HUT_UTIL::add_node_location_to_msg(msg, place.iname, place.id);
}

void CUT_MSGR::add_locations(MSG_POST* msg, CDB_ATOM_OTERM const* oterm) {
  KASSERT(msg != 0);
  NODE_PLACE const place = place_of(oterm);
  HUT_UTIL::add_node_location_to_msg(msg, place.iname, place.id);
}
