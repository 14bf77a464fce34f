#pragma once
// CUT_ATOM_LEGALITY_IMPL: what the legality plug-ins and legality rules use of a front
// end's implementation (CUT_ATOM_LEGALITY::get_impl): its family and message limit, the
// verdict of the atom being checked, its posting modes and the posting calls. The
// visitor core that checks atoms without a plug-in is the library's own and derives
// from it; only the core makes one.
//
// A plug-in's rules clear the verdict for their errors; a plug-in may also clear it
// itself. The front end hands each plug-in call a legal verdict and keeps the visitor
// core's verdict around it.
#include <boost/optional.hpp>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NODE;
class MSG_POST;

class CUT_EXPORT CUT_ATOM_LEGALITY_IMPL {
 public:
  virtual ~CUT_ATOM_LEGALITY_IMPL();
  CUT_ATOM_LEGALITY_IMPL(CUT_ATOM_LEGALITY_IMPL const&) = delete;
  CUT_ATOM_LEGALITY_IMPL& operator=(CUT_ATOM_LEGALITY_IMPL const&) = delete;

  DEV_FAMILY_ENUM get_family() const { return m_family; }
  boost::optional<int> get_message_limit() const { return m_message_limit; }
  bool is_legal() const { return m_is_legal; }
  void set_legal(bool legal) { m_is_legal = legal; }
  bool is_dont_post_error_messages() const { return m_dont_post_error_messages; }

  // Posts the message, or writes the debug line "atom check failure: <text>" when this
  // front end posts no errors. The caller keeps the message.
  void process_error_msg(MSG_POST* error_msg) const;
  // Posts the message at most once per atom and message id for the life of the
  // process (a warning every time while always-post is on), and not for a further
  // atom once limit atoms (limit > 0) have it. True when it was posted or handed to
  // process_error_msg. The caller keeps the message.
  bool post_msg_without_duplicates(MSG_POST* msg, CDB_ATOM_NODE* atom, int limit);

  // The front end's modes (CUT_ATOM_LEGALITY's setters write them).
  bool m_always_post_warnings;
  bool m_dont_post_error_messages = false;
  bool m_post_fit_mode;
  bool m_post_clkbuf_merge_mode = false;

 protected:
  // The post-fit and always-post-warnings modes start as the INI switches
  // "cut_atom_legality_post_fit_mode" and "cut_atom_legality_always_post_warnings" say.
  CUT_ATOM_LEGALITY_IMPL(DEV_FAMILY_ENUM family, boost::optional<int> message_limit);

  DEV_FAMILY_ENUM m_family;
  boost::optional<int> m_message_limit;
  bool m_is_legal = true;
};
