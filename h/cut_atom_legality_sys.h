#pragma once
// The legality front end: checks atoms against the device's rules for a family.
// The front end most recently made is the process's current one until any front end
// is destroyed, so only one is alive at a time. An atom whose type has a registered
// plug-in is checked by the plug-in; any other by the visitor core, which runs the
// family check of the atom's type and asks the suite's own atom checker. The first
// front end of a process loads the legality plug-in library, libperiph_kfam.so, from
// libatomkit's own directory unless the host set the run-time loader's search
// directory; the library registers its plug-ins through add_plugin. A library that
// cannot be loaded, or lacks its entry, posts error 25100 and the run goes on: the
// front end is current and checks without plug-ins, and the next one tries the load
// again.
#include <cstddef>
#include <functional>
#include <memory>

#include <boost/optional.hpp>

#include "cal/cal_atom_checker.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class CUT_ATOM_LEGALITY_IMPL;
class CUT_ATOM_LEGALITY_PLUGIN;
class HDB_NAMESPACE;
class MSG_E;

class CUT_ATOM_LEGALITY;
// Answers whether the atom is legal, posting a message for each violation.
using CUT_ATOM_LEGALITY_CHECKER =
    std::function<bool(CUT_ATOM_LEGALITY& legality, CDB_ATOM_NODE* atom, RBCGEN_FLOW_TYPE_ENUM flow)>;

class CUT_EXPORT CUT_ATOM_LEGALITY {
 public:
  // message_limit: how many detailed messages the checks may post (no limit when empty).
  CUT_ATOM_LEGALITY(DEV_FAMILY_ENUM family, boost::optional<int> message_limit);
  ~CUT_ATOM_LEGALITY();
  CUT_ATOM_LEGALITY(CUT_ATOM_LEGALITY const&) = delete;
  CUT_ATOM_LEGALITY& operator=(CUT_ATOM_LEGALITY const&) = delete;

  bool check_atom(CDB_ATOM_NODE* atom, RBCGEN_FLOW_TYPE_ENUM flow);
  // The answer for the most recent atom the visitor core checked (true before any);
  // plug-in answers leave it as it was. A plug-in sees it true when asked, and the
  // rules it processes clear it for their errors; check_atom then puts back the visitor
  // core's.
  bool is_legal() const;
  DEV_FAMILY_ENUM get_family() const;
  boost::optional<int> get_message_limit() const;
  CUT_ATOM_LEGALITY_IMPL* get_impl() { return m_impl.get(); }

  // What the checks post: warnings even where a rule posts them only once, and no
  // error messages at all (an atom still fails).
  void set_always_post_warnings(bool on);
  bool is_always_post_warnings() const;
  void set_dont_post_error_messages(bool on);
  bool is_dont_post_error_messages() const;
  // Post-fit mode: the atom is checked as a placed atom.
  void set_post_fit_mode(bool on);
  bool is_post_fit_mode() const;
  // Kept for the callers that set it; no check reads it.
  void set_post_clkbuf_merge_mode(bool on);
  bool is_post_clkbuf_merge_mode() const;

  // Posts the error through the current front end (a debug line when it posts no
  // errors), or directly when there is none. The caller keeps and deletes the message.
  static void process_error_msg(MSG_E* msg);
  // Takes ownership of the plug-in until process exit and registers it for each of
  // its atom types; a type has at most one plug-in.
  static void add_plugin(CUT_ATOM_LEGALITY_PLUGIN* plugin);
  // The registry, read-only: how many plug-ins it owns, how many atom types have an
  // entry, and the plug-in of a type (null when the type has none).
  static std::size_t get_plugin_count();
  static std::size_t get_plugin_type_count();
  static CUT_ATOM_LEGALITY_PLUGIN* get_plugin(CDB_ATOM_TYPE type);

  // The current front end, or null when none is alive.
  static CUT_ATOM_LEGALITY* get_current();
  // Installs the checker the visitor core asks, as the suite's own atom checker, for
  // the current front end; an empty one makes every atom legal. Answers the checker
  // installed before.
  static CUT_ATOM_LEGALITY_CHECKER set_checker(CUT_ATOM_LEGALITY_CHECKER checker);

 private:
  std::unique_ptr<CUT_ATOM_LEGALITY_IMPL> m_impl;
};

// The design's limit of detailed legality messages: its integer setting 1667, when set.
CUT_EXPORT boost::optional<int> cut_get_drc_detail_message_limit_from_global_namespace(HDB_NAMESPACE const* ns);
