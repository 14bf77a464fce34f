/*
 * Finds the options that apply to a source or an instance name: each level is looked up in an
 * assignment container and, when inheritance is asked for, the search climbs to the parent until
 * something is found. Lookups by instance name first settle on a namespace, the one of the name's
 * table or else the process-wide current one, and stop before the root. Assignment flags and the
 * current namespace are atomics, so reading or changing one needs no lock.
 */
#include "hdb/hdb_assignment.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "gen/gen_util.h"
#include "hdb/hdb_asgn_container.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_location_option.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "msg/msg_internal_error.h"

namespace {

std::atomic<HDB_NAMESPACE*> l_current_namespace{nullptr};

std::uint64_t flag_bit(HDB_ASSIGNMENT::FLAG_ENUM flag) {
  // Checked before the shift, because shifting a 64-bit value by a negative amount or by 64 or
  // more is undefined. Flag 3 gives the mask 8.
  KASSERT(flag >= 0 && flag < 64);
  return std::uint64_t{1} << flag;
}

}  // namespace

std::string hdb_quote_text(std::string_view text) {
  return '"' + gen_escape_line(text, "\"") + '"';
}

std::string HDB_ASSIGNMENT::get_value(bool quoted) const {
  return quoted ? hdb_quote_text(m_value) : m_value;
}

void HDB_ASSIGNMENT::set_flag(FLAG_ENUM flag, HDB_NAMESPACE const*) const {
  // Flags can change on a const assignment, and fetch_or keeps the bits other threads set at the
  // same moment. Relaxed order covers the flag word alone: seeing a flag set tells nothing about
  // other writes by the thread that set it.
  m_flags.fetch_or(flag_bit(flag), std::memory_order_relaxed);
}

void HDB_ASSIGNMENT::clear_flag(FLAG_ENUM flag, HDB_NAMESPACE const*) const {
  m_flags.fetch_and(~flag_bit(flag), std::memory_order_relaxed);
}

bool HDB_ASSIGNMENT::test_flag(FLAG_ENUM flag) const {
  return (m_flags.load(std::memory_order_relaxed) & flag_bit(flag)) != 0;
}

bool HDB_ASSIGNMENT::has_wildcard_source() const { return hdb_is_pattern(m_source); }

bool HDB_ASSIGNMENT::get_argument_value(ACF_ARGUMENT_ENUM argument, std::string* value) const {
  for (auto const& [id, text] : m_arguments) {
    if (id != argument) continue;
    // A null `value` makes the call a plain test for presence. On a miss the caller's string keeps
    // what it held.
    if (value) *value = text;
    return true;
  }
  return false;
}

void hdb_check_option_kind(ACF_VARIABLE_TYPE_ENUM variable, ACF_VALUE_TYPE_ENUM kind,
                           ACF_VALUE_TYPE_ENUM second_kind) {
  ACF_VALUE_TYPE_ENUM const type = acf_get_value_type(variable);
  // ACF_VALUE_NONE as the second kind means there is none, so it must not match a variable whose
  // own type is ACF_VALUE_NONE.
  if (type == kind || (second_kind != ACF_VALUE_NONE && type == second_kind)) return;
  KINTERNAL_ERROR("settings variable " + std::to_string(variable) + " (" +
                  acf_variable_type_to_string(variable) + ") has value type " +
                  std::to_string(type) + ", not the option's " + std::to_string(kind));
}

HDB_OPTION* HDB_OPTION::get_option(HDB_OPTION_INTERFACE const* source,
                                   ACF_VARIABLE_TYPE_ENUM variable, bool inherit, int) {
  for (; source; source = inherit ? source->get_option_parent() : nullptr) {
    if (HDB_ASGN_CONTAINER const* container = source->get_option_container())
      if (HDB_OPTION* option = container->find_option(variable, source->get_option_target()))
        return option;
  }
  return nullptr;
}

std::vector<HDB_OPTION*> HDB_OPTION::get_all_options(HDB_OPTION_INTERFACE const* source,
                                                     ACF_VARIABLE_TYPE_ENUM variable,
                                                     bool inherit) {
  std::vector<HDB_OPTION*> found;
  // Stops after the first level that yields anything, so a source's own options hide its
  // ancestors' instead of joining them.
  for (; source && found.empty(); source = inherit ? source->get_option_parent() : nullptr) {
    if (HDB_ASGN_CONTAINER const* container = source->get_option_container())
      container->find_all_options(variable, source->get_option_target(), found);
  }
  return found;
}

HDB_NAMESPACE* hdb_get_current_namespace() { return l_current_namespace.load(); }

void hdb_set_current_namespace(HDB_NAMESPACE* ns) { l_current_namespace.store(ns); }

HDB_NAMESPACE* hdb_get_settings_namespace(HDB_INSTANCE_NAME const* name) {
  if (name && name->get_table()->get_namespace()) return name->get_table()->get_namespace();
  return hdb_get_current_namespace();
}

HDB_INSTANCE_NAME* HDB_OPTION::cast_source_to_iname(HDB_NAMESPACE const* ns) const {
  if (!ns) ns = hdb_get_current_namespace();
  // An empty source or a pattern names no single instance, so neither reaches the lookup.
  if (!ns || get_source().empty() || has_wildcard_source()) return nullptr;
  return ns->find_name(get_source());
}

HDB_OPTION* HDB_OPTION::get_option(HDB_INSTANCE_NAME const* name, ACF_VARIABLE_TYPE_ENUM variable,
                                   bool inherit, int processing_flags) {
  HDB_NAMESPACE const* ns = hdb_get_settings_namespace(name);
  if (!ns) return nullptr;
  HDB_SECTION const* section = nullptr;
  if (processing_flags & HDB_OPTION_LOOKUP_INSTANCE_SECTION)
    section = HDB_SECTION::find_section(ns->get_chip()->get_top_section(), HDB_SECTION_TYPE_INSTANCE, "");
  // At one level the namespace's assignments win over the section's, but a nearer level wins over
  // both: for b inside a, a section option on b is taken before a namespace option on a.
  for (; name && !name->is_root(); name = inherit ? name->get_parent() : nullptr) {
    std::string const path = name->get_hierarchy_path();
    if (HDB_OPTION* option = ns->get_assignments().find_option(variable, path)) return option;
    if (section)
      if (HDB_OPTION* option = section->get_assignments().find_option(variable, path)) return option;
  }
  return nullptr;
}

std::vector<HDB_OPTION*> HDB_OPTION::get_all_options(HDB_INSTANCE_NAME const* name,
                                                     ACF_VARIABLE_TYPE_ENUM variable,
                                                     bool inherit) {
  std::vector<HDB_OPTION*> found;
  HDB_NAMESPACE const* ns = hdb_get_settings_namespace(name);
  if (!ns) return found;
  for (; name && !name->is_root() && found.empty(); name = inherit ? name->get_parent() : nullptr)
    ns->get_assignments().find_all_options(variable, name->get_hierarchy_path(), found);
  return found;
}

HDB_LOCATION_OPTION::OPTION* HDB_LOCATION_OPTION::get_option(HDB_INSTANCE_NAME const* name, bool inherit) {
  return OPTION::get_single_option(name, ACF_VARIABLE_LOCATION, inherit);
}

void HDB_LOCATION_OPTION::get_all_location_opt(std::span<HDB_INSTANCE_NAME const* const> names,
                                               std::vector<OPTION*>& options) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Only the first occurrence counts: in {a, b, a} the search for index 2 finds index 0, so a is
    // not looked up again. The cost grows with the square of the number of names.
    if (!names[i] || std::find(names.begin(), names.begin() + i, names[i]) != names.begin() + i) continue;
    if (OPTION* option = get_option(names[i], false)) options.push_back(option);
  }
}

char const* HDB_ASSIGNMENT::get_name() const { return acf_variable_type_to_string(m_variable); }
