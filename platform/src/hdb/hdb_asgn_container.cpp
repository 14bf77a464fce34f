/*
 * Stores settings assignments by value type and finds them again by variable, target and source.
 * Adding one parses the value, creates the option in the store for its type and enters the pointer
 * in m_order, in the exact-target index and, for a wildcard target, in the pattern list of its
 * variable. Removal takes it out of these but leaves the object in place, marked as removed.
 * Successful edits raise m_changes, and lookups prefer the latest addition.
 */
#include "hdb/hdb_asgn_container.h"

#include <algorithm>
#include <functional>

#include "msg/msg_internal_error.h"

// Matches without recursion and is case-sensitive; the text must be used up to its end. On a
// mismatch it returns to just after the latest star and lets that star take one more character.
// For "a*c" on "abcc" the first c leaves text over, so the star grows to "bc" and the last c
// matches.
bool hdb_matches_pattern(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool hdb_is_pattern(std::string_view target) {
  return target.find_first_of("*?") != std::string_view::npos;
}

// Mixes in the variable because many variables can share one target.
std::size_t HDB_ASGN_CONTAINER::KEY_HASH::operator()(KEY const& key) const {
  return std::hash<std::string_view>()(key.target) * 31 + static_cast<std::size_t>(key.variable);
}

namespace {

struct PARSED_VALUE {
  std::int64_t number = 0;
  double real = 0;
};

// On failure error, when given, receives the value, the variable and the parser's reason.
bool parse_value(ACF_VARIABLE_TYPE_ENUM variable, std::string_view value, PARSED_VALUE& parsed,
                 std::string* error) {
  std::string why;
  if (acf_parse_variable_value(variable, value, &parsed.number, &parsed.real, &why))
    return true;
  if (error)
    *error = std::string("value ") + hdb_quote_text(value) + " of " +
             acf_variable_type_to_string(variable) + ": " + why;
  return false;
}

}  // namespace

// Parses into a local first, so a refused value leaves the assignment as it was, and its text,
// number and real always change together.
bool HDB_ASGN_CONTAINER::parse_into(HDB_ASSIGNMENT& assignment, std::string_view value,
                                    std::string* error) {
  PARSED_VALUE parsed;
  if (!parse_value(assignment.m_variable, value, parsed, error)) return false;
  assignment.m_value.assign(value);
  assignment.m_number = parsed.number;
  assignment.m_real = parsed.real;
  return true;
}

HDB_OPTION* HDB_ASGN_CONTAINER::make(ACF_VALUE_TYPE_ENUM type) {
  HDB_OPTION* made = make_option(type);
  made->m_section = m_section;
  return made;
}

// The address returned here is kept in m_order and the indexes, so these stores must not move
// their elements as they grow. Times and frequencies share one store; m_value_type, set in add,
// tells them apart.
HDB_OPTION* HDB_ASGN_CONTAINER::make_option(ACF_VALUE_TYPE_ENUM type) {
  HDB_ASSIGNMENT::KEY const key{};
  switch (type) {
    case ACF_VALUE_BOOL: return &m_bools.emplace_back(key);
    case ACF_VALUE_STRING: return &m_strings.emplace_back(key);
    case ACF_VALUE_INT: return &m_ints.emplace_back(key);
    case ACF_VALUE_DOUBLE: return &m_reals.emplace_back(key);
    case ACF_VALUE_ENUM: return &m_enums.emplace_back(key);
    case ACF_VALUE_TIME:
    case ACF_VALUE_FREQUENCY: return &m_times.emplace_back(key);
    default: break;
  }
  KINTERNAL_ERROR("no option class for value type " + std::to_string(type));
}

// Does not look for an earlier assignment with the same variable, target and source: duplicates
// are kept side by side, and lookups take the newest. Returns nullptr with a reason for an unknown
// variable or a refused value.
HDB_OPTION* HDB_ASGN_CONTAINER::add(ACF_VARIABLE_TYPE_ENUM variable, std::string_view value,
                                    std::string_view target, std::string_view source,
                                    bool transient, std::string* error) {
  if (!acf_is_valid_variable(variable)) {
    if (error) *error = "settings variable " + std::to_string(variable) + " is not in the catalogue";
    return nullptr;
  }
  PARSED_VALUE parsed;  // checked first, so a refused value leaves nothing behind
  if (!parse_value(variable, value, parsed, error)) return nullptr;

  ACF_VALUE_TYPE_ENUM const type = acf_get_value_type(variable);
  HDB_OPTION* option = make(type);
  option->m_variable = variable;
  option->m_value_type = type;
  option->m_value.assign(value);
  option->m_number = parsed.number;
  option->m_real = parsed.real;
  option->m_target.assign(target);
  option->m_source.assign(source);
  option->m_transient = transient;
  option->m_wildcard = hdb_is_pattern(target);
  // m_order on the option is a lasting sequence number used for sorting, while m_slot is its
  // current position in the container's list and changes on compaction.
  option->m_order = m_next_order++;
  option->m_slot = m_order.size();
  m_order.push_back(option);
  m_by_target[KEY{variable, option->m_target}].push_back(option);
  if (option->m_wildcard) m_patterns[variable].push_back(option);
  ++m_live;
  ++m_changes;
  return option;
}

HDB_OPTION* HDB_ASGN_CONTAINER::add_assignment(ACF_VARIABLE_TYPE_ENUM variable,
                                               std::string_view value, std::string_view target,
                                               std::string_view source, std::string* error) {
  return add(variable, value, target, source, false, error);
}

HDB_OPTION* HDB_ASGN_CONTAINER::add_transient_assignment(ACF_VARIABLE_TYPE_ENUM variable,
                                                         std::string_view value,
                                                         std::string_view target,
                                                         std::string_view source,
                                                         std::string* error) {
  return add(variable, value, target, source, true, error);
}

// An empty target keeps the one of the original. The value was accepted once already, so a refusal
// here is an internal error and not reported to the caller.
HDB_OPTION* HDB_ASGN_CONTAINER::add_copy(HDB_ASSIGNMENT const& other, std::string_view target) {
  std::string error;
  HDB_OPTION* copy = add(other.get_type(), other.get_value_text(),
                         target.empty() ? std::string_view(other.get_target()) : target,
                         other.get_source(), other.is_transient(), &error);
  if (!copy) KINTERNAL_ERROR("copying an assignment: " + error);
  copy->m_arguments = other.m_arguments;
  return copy;
}

// Overwrites the argument if it is already present and appends it otherwise, so setting it twice
// leaves one entry. The text is stored without being parsed.
void HDB_ASGN_CONTAINER::set_argument_value(HDB_ASSIGNMENT* assignment, ACF_ARGUMENT_ENUM argument,
                                            std::string_view value) {
  KASSERT(assignment && !assignment->m_removed);
  for (auto& [id, text] : assignment->m_arguments) {
    if (id == argument) {
      text.assign(value);
      ++m_changes;
      return;
    }
  }
  assignment->m_arguments.emplace_back(argument, std::string(value));
  ++m_changes;
}

bool HDB_ASGN_CONTAINER::set_value(HDB_ASSIGNMENT* assignment, std::string_view value,
                                   std::string* error) {
  KASSERT(assignment && !assignment->m_removed);
  // Makes sure the assignment belongs to this container, since its slot must lead back to it.
  KASSERT(assignment->m_slot < m_order.size() && m_order[assignment->m_slot] == assignment);
  if (!parse_into(*assignment, value, error)) return false;
  ++assignment->m_edits;
  ++m_changes;
  return true;
}

// The object stays in its store until clear, so old pointers still reach it and can see m_removed.
void HDB_ASGN_CONTAINER::remove_assignment(HDB_ASSIGNMENT* assignment) {
  KASSERT(assignment && !assignment->m_removed);
  KASSERT(assignment->m_slot < m_order.size() && m_order[assignment->m_slot] == assignment);
  auto const at = m_by_target.find(KEY{assignment->m_variable, assignment->m_target});
  KASSERT(at != m_by_target.end());
  OPTIONS& options = at->second;
  // erase keeps the remaining options in the order they were added, which the newest-first lookups
  // rely on.
  options.erase(std::find(options.begin(), options.end(), assignment));
  if (options.empty()) m_by_target.erase(at);
  if (assignment->m_wildcard) {
    auto& patterns = m_patterns[assignment->m_variable];
    patterns.erase(std::find(patterns.begin(), patterns.end(), assignment));
  }
  // Leaves a gap instead of shifting the list, so other slots stay right; until compaction m_order
  // may hold null entries.
  m_order[assignment->m_slot] = nullptr;
  assignment->m_removed = true;
  --m_live;
  ++m_changes;
  // Waiting until more than half are gaps keeps removal cheap on average: with 100 slots it
  // compacts when 49 remain. Lists of 64 or fewer are left alone.
  if (m_order.size() > 64 && m_live < m_order.size() / 2) compact_order();
}

// Closes the gaps without changing the order, then renumbers the slots, which set_value and
// remove_assignment check.
void HDB_ASGN_CONTAINER::compact_order() {
  auto const end = std::remove(m_order.begin(), m_order.end(), nullptr);
  m_order.erase(end, m_order.end());
  for (std::size_t i = 0; i < m_order.size(); ++i) m_order[i]->m_slot = i;
}

// Destroys the options themselves, so pointers handed out earlier must not be used afterwards.
// m_next_order is not reset, and m_clears lets a clear be told from other changes.
void HDB_ASGN_CONTAINER::clear() {
  m_by_target.clear();
  m_patterns.clear();
  m_order.clear();
  m_bools.clear();
  m_strings.clear();
  m_ints.clear();
  m_reals.clear();
  m_enums.clear();
  m_times.clear();
  m_live = 0;
  ++m_changes;
  ++m_clears;
}

void HDB_ASGN_CONTAINER::reserve(std::size_t count) {
  m_order.reserve(count);
  m_by_target.reserve(count);
}

// Compares the target as text, so a wildcard target is found only by its own spelling. Scanning
// from the back returns the newest entry with that source.
HDB_OPTION* HDB_ASGN_CONTAINER::find_assignment(ACF_VARIABLE_TYPE_ENUM variable,
                                                std::string_view source,
                                                std::string_view target) const {
  auto const at = m_by_target.find(KEY{variable, target});
  if (at == m_by_target.end()) return nullptr;
  for (auto it = at->second.rbegin(); it != at->second.rend(); ++it)
    if ((*it)->m_source == source) return *it;
  return nullptr;
}

// Considers only options without a source. An exact target wins over any pattern, even one added
// later; among patterns the newest match wins.
HDB_OPTION* HDB_ASGN_CONTAINER::find_option(ACF_VARIABLE_TYPE_ENUM variable,
                                            std::string_view target) const {
  if (HDB_OPTION* exact = find_assignment(variable, {}, target)) return exact;
  if (target.empty()) return nullptr;  // patterns name instances, never the global scope
  auto const at = m_patterns.find(variable);
  if (at == m_patterns.end()) return nullptr;
  for (auto it = at->second.rbegin(); it != at->second.rend(); ++it)
    if ((*it)->m_source.empty() && hdb_matches_pattern((*it)->m_target, target)) return *it;
  return nullptr;
}

// Appends exact and wildcard matches of any source in the order they were added, leaving what
// found already held untouched.
void HDB_ASGN_CONTAINER::find_all_options(ACF_VARIABLE_TYPE_ENUM variable, std::string_view target,
                                          std::vector<HDB_OPTION*>& found) const {
  std::size_t const first = found.size();
  if (auto const at = m_by_target.find(KEY{variable, target}); at != m_by_target.end())
    found.insert(found.end(), at->second.begin(), at->second.end());
  if (target.empty()) return;
  auto const patterns = m_patterns.find(variable);
  if (patterns == m_patterns.end()) return;
  bool matched = false;
  for (HDB_OPTION* option : patterns->second) {
    // An option whose target is spelled the same was already taken from the exact index, so
    // skipping it avoids listing it twice.
    if (option->m_target != target && hdb_matches_pattern(option->m_target, target)) {
      found.push_back(option);
      matched = true;
    }
  }
  // Exact matches alone are already in order. With a pattern the two runs must be merged: exact
  // options 2 and 7 and pattern 4 become 2, 4, 7.
  if (matched)
    std::sort(found.begin() + first, found.end(),
              [](HDB_OPTION const* a, HDB_OPTION const* b) { return a->m_order < b->m_order; });
}
