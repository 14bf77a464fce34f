#pragma once
// One assignment of the settings: a value of a settings variable, either global
// or made to a target (an instance path, or a pattern where * stands for any
// text and ? for any one character), and for point-to-point settings made from
// a source. Assignments live in an HDB_ASGN_CONTAINER, which alone makes,
// changes and removes them.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hdb/acf_variables.h"

class HDB_NAMESPACE;
class HDB_ASGN_CONTAINER;
class HDB_SECTION;

class HDB_ASSIGNMENT {
 public:
  // Marks that lookups and checks leave on assignments (numbers 0 to 63).
  enum FLAG_ENUM : int {
    FLAG_USED = 1,       // the assignment reached an existing node
    FLAG_GENERATED = 5,  // the library made the assignment; no settings file gave it
    FLAG_MATCHED = 14    // a lookup matched the assignment to a source term
  };

  // Only the container can make the key that constructs an assignment.
  class KEY {
    KEY() = default;
    friend class HDB_ASGN_CONTAINER;
  };
  explicit HDB_ASSIGNMENT(KEY) {}
  HDB_ASSIGNMENT(HDB_ASSIGNMENT const&) = delete;
  HDB_ASSIGNMENT& operator=(HDB_ASSIGNMENT const&) = delete;

  // The settings variable (the namespace argument is accepted and not needed).
  ACF_VARIABLE_TYPE_ENUM get_type(HDB_NAMESPACE const* = nullptr) const { return m_variable; }
  ACF_VARIABLE_TYPE_ENUM get_acf_type() const { return m_variable; }
  ACF_VALUE_TYPE_ENUM get_value_type() const { return m_value_type; }
  // The value as the settings give it, without quotes.
  std::string const& get_value_text() const { return m_value; }
  bool get_value_str(std::string& text, HDB_NAMESPACE const* = nullptr) const {
    text = m_value;
    return true;
  }
  // The value text; with `quoted`, in double quotes with " and \ escaped, as a
  // settings file writes it.
  std::string get_value(bool quoted) const;
  // "" for a global assignment, and for one without a source.
  std::string const& get_target() const { return m_target; }
  std::string const& get_source() const { return m_source; }
  char const* get_target_str() const { return m_target.c_str(); }
  char const* get_source_str() const { return m_source.c_str(); }
  // The target under the name point-to-point readers use (a "-to" target).
  char const* get_destination_str() const { return m_target.c_str(); }
  // The settings variable's name ("LOCATION").
  char const* get_name() const;
  bool is_global() const { return m_target.empty(); }
  bool has_wildcard_target() const { return m_wildcard; }
  // A point-to-point assignment made from a source pattern: it names no one
  // source instance, so lookups meet it through the pattern.
  bool has_wildcard_source() const;

  // The value by type: booleans, whole numbers and enumeration values are
  // numbers, reals are reals; other types answer 0.
  bool get_bool_value() const { return m_number != 0; }
  int get_int_value() const { return static_cast<int>(m_number); }
  double get_double_value() const { return m_real; }
  ACF_ENUM_VALUE_ENUM get_enum_value() const { return ACF_ENUM_VALUE_ENUM(m_number); }

  // Flags are marks: setting one on a shared assignment is safe from any thread.
  void set_flag(FLAG_ENUM flag, HDB_NAMESPACE const* = nullptr) const;
  void clear_flag(FLAG_ENUM flag, HDB_NAMESPACE const* = nullptr) const;
  bool test_flag(FLAG_ENUM flag) const;
  void clear_all_flags() const { m_flags.store(0, std::memory_order_relaxed); }

  // A qualifier of the assignment (ACF_ARGUMENT_<NAME> of acf_arguments.def):
  // false when the assignment has none of that argument, else its text in `value`
  // when given.
  bool get_argument_value(ACF_ARGUMENT_ENUM argument, std::string* value = nullptr) const;

  // A transient assignment (a command-line override) is read like any other but
  // never written to a settings file.
  bool is_transient() const { return m_transient; }
  // How often the value was changed since the assignment was made.
  std::uint32_t get_edit_count() const { return m_edits; }
  // Position in the container's order: a later assignment has a larger number.
  std::uint64_t get_order() const { return m_order; }
  bool is_removed() const { return m_removed; }
  // The section holding the assignment (a chip's own assignments belong to its top
  // section); null for one of a container no section holds (the settings manager's).
  HDB_SECTION* get_section() const { return m_section; }

 private:
  friend class HDB_ASGN_CONTAINER;

  ACF_VARIABLE_TYPE_ENUM m_variable = ACF_VARIABLE_NONE;
  ACF_VALUE_TYPE_ENUM m_value_type = ACF_VALUE_NONE;
  bool m_transient = false;
  bool m_removed = false;
  bool m_wildcard = false;
  std::uint32_t m_edits = 0;
  std::uint64_t m_order = 0;
  std::size_t m_slot = 0;  // index in the container's order list
  std::int64_t m_number = 0;
  double m_real = 0;
  std::string m_value;
  std::string m_target;
  std::string m_source;
  std::vector<std::pair<ACF_ARGUMENT_ENUM, std::string>> m_arguments;
  HDB_SECTION* m_section = nullptr;
  mutable std::atomic<std::uint64_t> m_flags{0};
};

// The text in double quotes, with " and \ escaped by a backslash and a line feed
// written as \n (gen_escape_line), so that it stays on one line of a settings file.
std::string hdb_quote_text(std::string_view text);

// ACF_ASSIGNMENT is the settings manager's name for the same record.
using ACF_ASSIGNMENT = HDB_ASSIGNMENT;
