#include "hdb/hdb_namespace.h"

#include <algorithm>
#include <atomic>

#include "hdb/hdb_option.h"
#include "ktl/ktl_ascii.h"
#include "msg/msg_internal_error.h"

namespace {

std::atomic<std::uint64_t> l_next_serial{1};

std::uint64_t status_bit(int status) {
  KASSERT(status >= 0 && status < 64);
  return std::uint64_t{1} << status;
}

}  // namespace

bool HDB_NAMESPACE::test_compile_status(int status) const {
  return (m_compile_status & status_bit(status)) != 0;
}

void HDB_NAMESPACE::set_compile_status(int status, bool on) {
  if (on)
    m_compile_status |= status_bit(status);
  else
    m_compile_status &= ~status_bit(status);
}

HDB_SOURCE_FILE* HDB_NAMESPACE::add_source_file(HDB_SOURCE_FILE_TYPE type,
                                                std::string unmodified_filename,
                                                std::string directory) {
  HDB_SOURCE_FILE* file =
      &m_source_file_store.emplace_back(type, std::move(unmodified_filename), std::move(directory));
  m_source_files.push_back(file);
  return file;
}

void HDB_NAMESPACE::remove_source_file(HDB_SOURCE_FILE* file) {
  auto const at = std::find(m_source_files.begin(), m_source_files.end(), file);
  KASSERT(file && at != m_source_files.end());
  *at = nullptr;
}

HDB_NAMESPACE::HDB_NAMESPACE(std::string name, std::string_view root_name)
    : m_name(std::move(name)), m_serial(l_next_serial.fetch_add(1, std::memory_order_relaxed)), m_names(root_name) {
  m_names.set_namespace(this);
}

HDB_INSTANCE_NAME* HDB_NAMESPACE::get_instance_name(std::string_view path) {
  if (path.starts_with("||"))
    path.remove_prefix(2);
  else if (path.starts_with(HDB_INSTANCE_NAME::SEPARATOR))
    path.remove_prefix(1);
  return path.empty() ? get_rooted_at() : find_name(path);
}

HDB_DESIGN_UNIT* HDB_NAMESPACE::add_design_unit(std::string entity, std::string library,
                                                HDB_SOURCE_FILE const* file, int line) {
  return &m_units.emplace_back(std::move(entity), std::move(library), file, line);
}

void HDB_NAMESPACE::link_design_unit(HDB_INSTANCE_NAME const* name, HDB_DESIGN_UNIT const* unit) {
  KASSERT(name && name->get_table() == &m_names);
  if (unit)
    m_unit_of_name.insert_or_assign(name->get_id(), unit);
  else
    m_unit_of_name.erase(name->get_id());
}

HDB_DESIGN_UNIT const* HDB_NAMESPACE::get_design_unit(HDB_INSTANCE_NAME const* name) const {
  if (!name || name->get_table() != &m_names) return nullptr;
  auto const it = m_unit_of_name.find(name->get_id());
  return it == m_unit_of_name.end() ? nullptr : it->second;
}

HDB_DESIGN_UNIT const* HDB_NAMESPACE::find_entity(std::string_view name, bool case_insensitive,
                                                  char const* library,
                                                  std::vector<HDB_DESIGN_UNIT const*>* candidates) const {
  HDB_DESIGN_UNIT const* first = nullptr;
  for (HDB_DESIGN_UNIT const& unit : m_units) {
    bool const same_name = case_insensitive ? ktl_ascii_equal_ignoring_case(unit.get_entity_name(), name)
                                            : unit.get_entity_name() == name;
    if (!same_name) continue;
    if (library) {
      if (unit.get_library() == library) return &unit;
      continue;
    }
    if (!first) first = &unit;
    if (!candidates) break;
    candidates->push_back(&unit);
  }
  return first;
}

std::string HDB_NAME_MGR::get_iname_library(HDB_INSTANCE_NAME const* name) {
  HDB_NAMESPACE const* ns = name ? name->get_table()->get_namespace() : nullptr;
  HDB_DESIGN_UNIT const* unit = ns ? ns->get_design_unit(name) : nullptr;
  return unit ? unit->get_library() : std::string();
}

HDB_SOURCE_COMPONENT* HDB_NAMESPACE::add_source_component(std::string name) {
  HDB_SOURCE_COMPONENT* component = &m_component_store.emplace_back(std::move(name));
  m_components.push_back(component);
  return component;
}

namespace {

// The latest of the options made from exactly the source, else the latest made
// from a source pattern matching it.
HDB_OPTION* pick_from_source(std::vector<HDB_OPTION*> const& options, std::string_view source) {
  HDB_OPTION* wildcard = nullptr;
  for (auto it = options.rbegin(); it != options.rend(); ++it) {
    std::string const& from = (*it)->get_source();
    if (from == source) return *it;
    if (!wildcard && hdb_is_pattern(from) && hdb_matches_pattern(from, source)) wildcard = *it;
  }
  return wildcard;
}

}  // namespace

bool HDB_NAMESPACE::get_pt_to_pt_assignments(ACF_VARIABLE_TYPE_ENUM variable,
                                             std::vector<HDB_INSTANCE_NAME*> const& sources,
                                             HDB_INSTANCE_NAME const* target,
                                             HDB_PT_TO_PT_PAIRS& pairs) const {
  if (!target) return false;
  std::vector<HDB_OPTION*> options;
  get_assignments().find_all_options(variable, target->get_hierarchy_path(), options);
  std::erase_if(options, [](HDB_OPTION const* option) { return option->get_source().empty(); });
  bool found = false;
  for (HDB_INSTANCE_NAME* source : sources) {
    if (!source) continue;
    if (HDB_OPTION* option = pick_from_source(options, source->get_hierarchy_path())) {
      pairs.emplace_back(source, option);
      found = true;
    }
  }
  return found;
}

void HDB_NAMESPACE::mk_options_for_duplicated_names(
    std::multimap<HDB_INSTANCE_NAME*, HDB_INSTANCE_NAME*> const& names,
    std::vector<HDB_ASSIGNMENT*>* created) {
  std::multimap<std::string, std::string> new_paths;  // by existing path
  for (auto const& [existing, duplicate] : names)
    if (existing && duplicate && !existing->is_root()) new_paths.emplace(existing->get_hierarchy_path(), duplicate->get_hierarchy_path());
  if (new_paths.empty()) return;
  std::vector<std::pair<HDB_ASSIGNMENT const*, std::string const*>> copies;
  get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& assignment) {
    auto const [first, last] = new_paths.equal_range(assignment.get_target());
    for (auto it = first; it != last; ++it) copies.emplace_back(&assignment, &it->second);
  });
  for (auto const& [assignment, target] : copies) {
    HDB_ASSIGNMENT* copy = get_assignments().add_copy(*assignment, *target);
    if (created) created->push_back(copy);
  }
}

HDB_SECTION* HDB_NAME_MGR::get_top_section() const { return m_namespace->get_top_section(); }

HDB_NAME_MGR* hdb_get_current_name_mgr() {
  HDB_NAMESPACE* ns = hdb_get_current_namespace();
  return ns ? &ns->m_manager : nullptr;
}

HDB_INSTANCE_NAME* HDB_NAME_MGR::get_iname(std::uint32_t id) {
  HDB_NAME_MGR const* manager = hdb_get_current_name_mgr();
  return manager ? manager->get_cap()->get_name_table()->get(id) : nullptr;
}

HDB_IP_BASIC_INFO const* HDB_NAMESPACE::find_ip_info(HDB_INSTANCE_NAME const* name) const {
  auto const it = name ? m_ip_infos.find(name->get_id()) : m_ip_infos.end();
  return it == m_ip_infos.end() ? nullptr : &it->second;
}

void HDB_NAMESPACE::set_ip_info(HDB_INSTANCE_NAME const* name, HDB_IP_BASIC_INFO info) {
  if (name) m_ip_infos[name->get_id()] = std::move(info);
}
