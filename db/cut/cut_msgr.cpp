#include "cut_msgr_sys.h"

#include <string>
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
  std::string const line = BREVANT::fmt_sprintf("%s%*s[%s] %s", head, 2 * level + 1, " ",
                                                msg->get_label(), msg->get_msg_text());
  msg_vdebug_impl(2, "%s", line.c_str());
  for (auto const& sub : msg->get_sub_msgs()) cut_print_msg_as_debug(sub.get(), prefix, level + 1);
}

bool matches(MSG_POST const& msg, MSG_POST_TYPE type, int level) {
  return (type == CUT_MSGR::ANY_TYPE || type == msg.get_type()) &&
         (level == CUT_MSGR::ANY_LEVEL || level == msg.get_severity_level());
}

}  // namespace

CUT_MSGR::CUT_MSGR(MODE mode) : m_use_queue(mode == QUEUE_MESSAGES) {}

// Whatever is still queued is deleted, even when the owner switched the
// collector to post at once after queueing: those messages would leak otherwise.
CUT_MSGR::~CUT_MSGR() {
  for (MSG_POST* msg : m_queue) delete msg;
}

void CUT_MSGR::add(MSG_POST* msg) {
  KASSERT(msg != 0);
  if (m_use_queue)
    m_queue.push_back(msg);
  else
    post(msg);
}

void CUT_MSGR::add(MSG_POST* msg, std::vector<CDB_ATOM_NODE*> const& atoms) {
  KASSERT(msg != 0);
  for (CDB_ATOM_NODE const* atom : atoms) add_locations(msg, atom);
  add(msg);
}

void CUT_MSGR::add(MSG_POST* msg, CDB_ATOM_NODE const* first, CDB_ATOM_NODE const* second) {
  KASSERT(msg != 0);
  add_locations(msg, first);
  add_locations(msg, second);
  add(msg);
}

void CUT_MSGR::add(MSG_POST* msg, CDB_ATOM_NODE const* atom) {
  KASSERT(msg != 0);
  add_locations(msg, atom);
  add(msg);
}

void CUT_MSGR::add(MSG_POST* msg, CDB_ATOM_OTERM const* oterm) {
  KASSERT(msg != 0);
  add_locations(msg, oterm);
  add(msg);
}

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
  std::list<MSG_POST*> queued;
  queued.swap(m_queue);
  for (MSG_POST* msg : queued) post(msg);
}

void CUT_MSGR::clear() {
  KASSERT(m_use_queue);
  for (MSG_POST* msg : m_queue) delete msg;
  m_queue.clear();
}

void CUT_MSGR::transfer_to(MSG_POST* parent) {
  KASSERT(parent != nullptr);
  for (MSG_POST* msg : m_queue) parent->add_sub_msg(msg);
  m_queue.clear();
}

void CUT_MSGR::transfer_to(std::list<MSG_POST*>& out) {
  KASSERT(m_use_queue);
  out = std::move(m_queue);
  m_queue.clear();
}

int CUT_MSGR::count(MSG_POST_TYPE type, int level) const {
  int total = 0;
  for (MSG_POST* msg : m_queue) total += count_matching(msg, type, level);
  return total;
}

int CUT_MSGR::count_matching(MSG_POST* msg, MSG_POST_TYPE type, int level) const {
  KASSERT(msg != 0);
  int total = matches(*msg, type, level) ? 1 : 0;
  for (auto const& sub : msg->get_sub_msgs()) total += count_matching(sub.get(), type, level);
  return total;
}

void CUT_MSGR::add_locations(MSG_POST* msg, HDB_INSTANCE_NAME* iname, unsigned int id) {
  KASSERT(msg != 0);
  HUT_UTIL::add_node_location_to_msg(msg, iname, id);
}

void CUT_MSGR::add_locations(MSG_POST* msg, CDB_ATOM_NODE const* atom) {
  KASSERT(msg != 0);
  KASSERT(atom != nullptr);
  if (CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm())
    add_locations(msg, oterm);
  else
    add_locations(msg, atom->get_instance_name(), atom->get_id());
}

void CUT_MSGR::add_locations(MSG_POST* msg, CDB_ATOM_OTERM const* oterm) {
  KASSERT(msg != 0);
  KASSERT(oterm != nullptr);
  add_locations(msg, oterm->get_instance_name(), oterm->get_id());
}
