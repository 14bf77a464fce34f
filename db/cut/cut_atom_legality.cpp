// The legality front end, the process's current one and the plug-in registry.
#include "cut_atom_legality_sys.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_plugin.h"
#include "cut_library_directory.h"
#include "cut_msgs.h"
#include "dsym/dsym.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "thr/thr_drl.h"
#include "thr/thr_mutex.h"

namespace {

// Setting 1667 holds the limit of detailed legality messages.
constexpr ACF_VARIABLE_TYPE_ENUM DRC_DETAIL_MESSAGE_LIMIT = ACF_VARIABLE_MAX_FANOUT_LIMIT;

// The current front end and its implementation.
CUT_ATOM_LEGALITY* s_current = nullptr;
CUT_ATOM_LEGALITY_IMPL* s_impl = nullptr;

// Every plug-in ever registered, in registration order, deleted at process exit; and
// which plug-in checks which atom type (null: the visitor core does).
std::vector<std::unique_ptr<CUT_ATOM_LEGALITY_PLUGIN>> s_plugins;
std::unordered_map<CDB_ATOM_TYPE, CUT_ATOM_LEGALITY_PLUGIN*> s_atom_plugin = [] {
  std::unordered_map<CDB_ATOM_TYPE, CUT_ATOM_LEGALITY_PLUGIN*> map;
  map.max_load_factor(1.0f);
  return map;
}();

// Held while the plug-in library is loaded and registers its plug-ins.
THR_MUTEX_OBJ s_plugin_lock;

CUT_ATOM_LEGALITY_CHECKER& installed_checker() {
  static CUT_ATOM_LEGALITY_CHECKER checker;
  return checker;
}

void give_every_type_an_entry() {
  int const max_type = dsym_get_max_cdb_atom_type();
  s_atom_plugin.reserve(static_cast<std::size_t>(max_type));
  for (int type = 0; type < max_type; ++type) s_atom_plugin.emplace(static_cast<CDB_ATOM_TYPE>(type), nullptr);
}

// A damaged installation (the library missing, unreadable or without its entry) is an
// error the caller sees in the error count; the front ends then check without plug-ins.
void post_unloadable(std::string const& library) {
  std::unique_ptr<MSG_POST> const error(
      MSG_CUT::E::CUT_LEGALITY_PLUGIN_LIBRARY_NOT_LOADED(library.c_str(), thr_drl_get_error()));
  error->post();
}

// Loads the legality plug-in library once per process; it registers its plug-ins
// through add_plugin. Without a search directory from the host, the loader looks
// beside this library. The library counts as loaded once its entry has run, so after
// a failed load the next front end tries again.
void ensure_plugins_are_loaded() {
  std::lock_guard const hold(s_plugin_lock);
  static bool s_loaded_plugins = false;
  if (s_loaded_plugins) return;
  std::string const library = std::string("periph") + "_" + "kfam";
  std::string const entry = std::string("kfam") + "_load_cut_atom_legality_plugins";
  cut_default_loader_search_directory();
  THR_DRL_HANDLE const handle = thr_drl_load(library.c_str());
  THR_DRL_FUNCTION const load = handle ? thr_drl_find_function(handle, entry.c_str()) : nullptr;
  if (!load) return post_unloadable(library);
  load();
  s_loaded_plugins = true;
}

}  // namespace

// The plug-in library is loaded before this front end becomes current; a failed load
// posts its error and the front end still becomes current, checking without plug-ins.
CUT_ATOM_LEGALITY::CUT_ATOM_LEGALITY(DEV_FAMILY_ENUM family, boost::optional<int> message_limit)
    : m_impl(std::make_unique<CUT_ATOM_LEGALITY_VISITOR_CORE>(family, message_limit)) {
  ensure_plugins_are_loaded();
  s_current = this;
  s_impl = m_impl.get();
}

CUT_ATOM_LEGALITY::~CUT_ATOM_LEGALITY() {
  s_current = nullptr;
  s_impl = nullptr;
}

// The plug-in starts from a legal verdict, and the visitor core's verdict is put back
// after it: the rules a plug-in processes clear the verdict.
bool CUT_ATOM_LEGALITY::check_atom(CDB_ATOM_NODE* atom, RBCGEN_FLOW_TYPE_ENUM flow) {
  CUT_ATOM_LEGALITY_VISITOR_CORE& core = cut_visitor_core(*this);
  CUT_ATOM_LEGALITY_PLUGIN* const plugin = get_plugin(atom->get_atom_type());
  if (!plugin) return core.check_atom(atom, flow);
  bool const buses_fit = !core.is_bus_width_check_on() || core.check_wysiwyg_bus_width(atom);
  bool const visitor_verdict = m_impl->is_legal();
  m_impl->set_legal(true);
  bool const legal = plugin->evaluate_atom(this, atom);
  m_impl->set_legal(visitor_verdict);
  return legal && buses_fit;
}

bool CUT_ATOM_LEGALITY::is_legal() const { return m_impl->is_legal(); }
DEV_FAMILY_ENUM CUT_ATOM_LEGALITY::get_family() const { return m_impl->get_family(); }
boost::optional<int> CUT_ATOM_LEGALITY::get_message_limit() const { return m_impl->get_message_limit(); }

void CUT_ATOM_LEGALITY::set_always_post_warnings(bool on) { m_impl->m_always_post_warnings = on; }
bool CUT_ATOM_LEGALITY::is_always_post_warnings() const { return m_impl->m_always_post_warnings; }
void CUT_ATOM_LEGALITY::set_dont_post_error_messages(bool on) { m_impl->m_dont_post_error_messages = on; }
bool CUT_ATOM_LEGALITY::is_dont_post_error_messages() const { return m_impl->m_dont_post_error_messages; }
void CUT_ATOM_LEGALITY::set_post_fit_mode(bool on) { m_impl->m_post_fit_mode = on; }
bool CUT_ATOM_LEGALITY::is_post_fit_mode() const { return m_impl->m_post_fit_mode; }
void CUT_ATOM_LEGALITY::set_post_clkbuf_merge_mode(bool on) { m_impl->m_post_clkbuf_merge_mode = on; }
bool CUT_ATOM_LEGALITY::is_post_clkbuf_merge_mode() const { return m_impl->m_post_clkbuf_merge_mode; }

void CUT_ATOM_LEGALITY::process_error_msg(MSG_E* msg) {
  if (s_impl) {
    s_impl->process_error_msg(msg);
    return;
  }
  if (!msg) KINTERNAL_ERROR("error_msg != 0");
  msg->post();
}

void CUT_ATOM_LEGALITY::add_plugin(CUT_ATOM_LEGALITY_PLUGIN* plugin) {
  if (s_plugins.empty()) give_every_type_an_entry();
  s_plugins.emplace_back(plugin);
  for (std::uint32_t j = 0; j < plugin->num_supported_atom_types; ++j) {
    CUT_ATOM_LEGALITY_PLUGIN*& entry = s_atom_plugin[static_cast<CDB_ATOM_TYPE>(plugin->supported_atom_types[j])];
    if (entry) KINTERNAL_ERROR("s_atom_plugin[supported_atom_types[j]] == 0");
    entry = plugin;
  }
}

std::size_t CUT_ATOM_LEGALITY::get_plugin_count() { return s_plugins.size(); }
std::size_t CUT_ATOM_LEGALITY::get_plugin_type_count() { return s_atom_plugin.size(); }

CUT_ATOM_LEGALITY_PLUGIN* CUT_ATOM_LEGALITY::get_plugin(CDB_ATOM_TYPE type) {
  auto const found = s_atom_plugin.find(type);
  return found == s_atom_plugin.end() ? nullptr : found->second;
}

CUT_ATOM_LEGALITY* CUT_ATOM_LEGALITY::get_current() { return s_current; }

// The installed checker answers for the suite's own atom checker, for the current
// front end.
CUT_ATOM_LEGALITY_CHECKER CUT_ATOM_LEGALITY::set_checker(CUT_ATOM_LEGALITY_CHECKER checker) {
  CAL_ATOM_CHECKER hook;
  if (checker) {
    hook = [](RBCGEN_FLOW_TYPE_ENUM flow, CDB_ATOM_NODE* atom) {
      return !s_current || installed_checker()(*s_current, atom, flow);
    };
  }
  cal_set_atom_checker(std::move(hook));
  return std::exchange(installed_checker(), std::move(checker));
}

boost::optional<int> cut_get_drc_detail_message_limit_from_global_namespace(HDB_NAMESPACE const* ns) {
  using INT_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_INT>;
  INT_OPTION const* option = INT_OPTION::get_single_option(ns, DRC_DETAIL_MESSAGE_LIMIT, true);
  if (!option) return boost::none;
  return option->get_value();
}
