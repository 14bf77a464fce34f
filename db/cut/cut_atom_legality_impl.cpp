// The legality visitor core's message routines.
#include "cut_atom_legality_impl.h"

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"

namespace {

std::uint64_t key_of(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_HANDLE const handle = atom->get_handle();
  return (std::uint64_t{handle.id} << 32) | handle.generation;
}

}  // namespace

KTL_HASH_LITE<unsigned, CUT_ATOM_LEGALITY_IMPL::ATOM_KEYS> CUT_ATOM_LEGALITY_IMPL::s_message_map(60);

CUT_ATOM_LEGALITY_IMPL::CUT_ATOM_LEGALITY_IMPL(DEV_FAMILY_ENUM family, boost::optional<int> message_limit)
    : m_always_post_warnings(cfg_is_on("cut_atom_legality_always_post_warnings", false)),
      m_post_fit_mode(cfg_is_on("cut_atom_legality_post_fit_mode", false)),
      m_family(family),
      m_message_limit(message_limit) {}

void CUT_ATOM_LEGALITY_IMPL::process_error_msg(MSG_POST* error_msg) const {
  if (!error_msg) KINTERNAL_ERROR("error_msg != 0");
  if (!m_dont_post_error_messages) {
    error_msg->post();
    return;
  }
  msg_vdebug_impl(2, "%s", ("atom check failure: " + error_msg->get_msg_text()).c_str());
}

bool CUT_ATOM_LEGALITY_IMPL::post_msg_without_duplicates(MSG_POST* msg, CDB_ATOM_NODE* atom, int limit) {
  if (!msg || !atom) KINTERNAL_ERROR("msg!=0 && atom!=0");
  bool const always = msg->get_type() == MSG_POST_WARNING && m_always_post_warnings;
  if (!always) {
    ATOM_KEYS& atoms = s_message_map[msg->get_id()];
    if (limit > 0 && atoms.size() >= static_cast<std::size_t>(limit)) return false;
    if (!atoms.insert(key_of(atom)).second) return false;
  }
  if (msg->get_type() == MSG_POST_ERROR) {
    process_error_msg(msg);
  } else {
    msg->post();
  }
  return true;
}
