#pragma once
// An ordered store of assignments with lookups by variable and target. The
// settings manager keeps a revision's settings in one; each namespace keeps the
// settings its design was compiled with in another.
//
// Assignments keep their address for the container's life (removed ones stay
// allocated until clear()). Reads are const and may run on several threads at
// once; changes need the caller's exclusive access.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "hdb/hdb_derived_option.h"

// Whether the text matches the pattern, where * stands for any text and ? for
// any one character; other characters match themselves.
bool hdb_matches_pattern(std::string_view pattern, std::string_view text);
// Whether a target text is a pattern (holds * or ?).
bool hdb_is_pattern(std::string_view target);

class HDB_SECTION;

class HDB_ASGN_CONTAINER {
 public:
  HDB_ASGN_CONTAINER() = default;
  HDB_ASGN_CONTAINER(HDB_ASGN_CONTAINER const&) = delete;
  HDB_ASGN_CONTAINER& operator=(HDB_ASGN_CONTAINER const&) = delete;
  HDB_ASGN_CONTAINER(HDB_ASGN_CONTAINER&&) = default;
  HDB_ASGN_CONTAINER& operator=(HDB_ASGN_CONTAINER&&) = default;

  // Adds an assignment after all others. Null, with the reason in `error`, when
  // the variable is not in the catalogue or the value does not suit its type.
  HDB_OPTION* add_assignment(ACF_VARIABLE_TYPE_ENUM variable, std::string_view value,
                             std::string_view target = {}, std::string_view source = {},
                             std::string* error = nullptr);
  // The same for an assignment that is never saved (see HDB_ASSIGNMENT::is_transient).
  HDB_OPTION* add_transient_assignment(ACF_VARIABLE_TYPE_ENUM variable, std::string_view value,
                                       std::string_view target = {},
                                       std::string_view source = {}, std::string* error = nullptr);
  // A copy of another container's assignment (flags are not copied), made to
  // the target given, or else to the other's target.
  HDB_OPTION* add_copy(HDB_ASSIGNMENT const& other, std::string_view target = {});
  // Sets a qualifier of the assignment, replacing one of the same argument.
  void set_argument_value(HDB_ASSIGNMENT* assignment, ACF_ARGUMENT_ENUM argument,
                          std::string_view value);
  // Changes the value; false, with the reason, when it does not suit the type.
  bool set_value(HDB_ASSIGNMENT* assignment, std::string_view value, std::string* error = nullptr);
  // The assignment must be this container's and not removed yet.
  void remove_assignment(HDB_ASSIGNMENT* assignment);
  void clear();
  // Makes room for this many assignments in all.
  void reserve(std::size_t count);
  // The section assignments made from now on belong to (see HDB_ASSIGNMENT::get_section).
  void set_section(HDB_SECTION* section) { m_section = section; }

  // The latest assignment of the variable made from exactly this source to
  // exactly this target ("" for none: a global assignment has neither).
  HDB_OPTION* find_assignment(ACF_VARIABLE_TYPE_ENUM variable, std::string_view source = {},
                              std::string_view target = {}) const;
  // The option that applies to the target: the latest assignment without source
  // made to exactly the target, or else the latest one whose pattern matches it.
  // Patterns never match the empty (global) target.
  HDB_OPTION* find_option(ACF_VARIABLE_TYPE_ENUM variable, std::string_view target) const;
  // Appends every assignment of the variable made to the target, from any
  // source, exact targets and matching patterns alike, in the container's order.
  void find_all_options(ACF_VARIABLE_TYPE_ENUM variable, std::string_view target,
                        std::vector<HDB_OPTION*>& found) const;

  // Calls visit(HDB_OPTION&) for each assignment in order.
  template <class VISIT>
  void for_each_assignment(VISIT&& visit) const {
    for (HDB_OPTION* option : m_order)
      if (option) visit(*option);
  }
  std::size_t size() const { return m_live; }
  bool empty() const { return m_live == 0; }
  // Advances with every addition, change and removal.
  std::uint64_t get_change_count() const { return m_changes; }
  // The order number of the latest assignment added (0 before the first).
  std::uint64_t get_last_order() const { return m_next_order - 1; }
  // Advances with every clear(), after which earlier assignments are gone.
  std::uint64_t get_clear_count() const { return m_clears; }

 private:
  struct KEY {
    ACF_VARIABLE_TYPE_ENUM variable;
    std::string_view target;
    bool operator==(KEY const&) const = default;
  };
  struct KEY_HASH {
    std::size_t operator()(KEY const& key) const;
  };
  using OPTIONS = boost::container::small_vector<HDB_OPTION*, 1>;

  HDB_OPTION* make(ACF_VALUE_TYPE_ENUM type);
  HDB_OPTION* make_option(ACF_VALUE_TYPE_ENUM type);
  HDB_OPTION* add(ACF_VARIABLE_TYPE_ENUM variable, std::string_view value, std::string_view target,
                  std::string_view source, bool transient, std::string* error);
  static bool parse_into(HDB_ASSIGNMENT& assignment, std::string_view value, std::string* error);
  void compact_order();

  std::deque<HDB_DERIVED_OPTION<ACF_VALUE_BOOL>> m_bools;
  std::deque<HDB_DERIVED_OPTION<ACF_VALUE_STRING>> m_strings;
  std::deque<HDB_DERIVED_OPTION<ACF_VALUE_INT>> m_ints;
  std::deque<HDB_DERIVED_OPTION<ACF_VALUE_DOUBLE>> m_reals;
  std::deque<HDB_DERIVED_OPTION<ACF_VALUE_ENUM>> m_enums;
  std::deque<HDB_DERIVED_OPTION<ACF_VALUE_TIME, ACF_VALUE_FREQUENCY>> m_times;
  std::vector<HDB_OPTION*> m_order;  // null where an assignment was removed
  std::size_t m_live = 0;
  std::uint64_t m_next_order = 1;
  std::uint64_t m_changes = 0;
  std::uint64_t m_clears = 0;
  std::unordered_map<KEY, OPTIONS, KEY_HASH> m_by_target;
  std::unordered_map<int, std::vector<HDB_OPTION*>> m_patterns;  // by variable
  HDB_SECTION* m_section = nullptr;
};
