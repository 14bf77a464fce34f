#pragma once
// Netlist constraints: constraints attached to atoms, input and output terms and
// clocks, kept per netlist (CDB_CONSTRAINTS_MGR), copied, and dumped as text.
//
// A constraint has a type, an optional label and number, named parameters with
// optional values, and groups of targets and of source objects, each target or source
// object with the kind the constraint first named it as (its original type). Targets
// are pointers the set does not own: an atom or term that goes away must first be
// taken out (remove_target). A copy keeps the targets, and its clock targets point at
// the clocks of the set it was copied from.
#include <compare>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "dsym/dsym.h"
#include "hdb/hdb_instance_name.h"
#include "ksym/ksym.h"
#include "msg/msg_internal_error.h"

// Objects of the synthesis-gate netlist, which this netlist does not model: a
// constraint never holds them here, and printing one is an internal error.
class CDB_SGATE_NODE;
class CDB_SGATE_ITERM;
class CDB_SGATE_OTERM;

struct CDB_CONSTRAINTS_CLK {
  std::string name;
};

// The kind of object a constraint named a target as.
enum CDB_TARGET_ORIGINAL_TYPE : int {
  CDB_TARGET_ORIGINAL_TYPE_PIN = 0,
  CDB_TARGET_ORIGINAL_TYPE_PORT = 1,
  CDB_TARGET_ORIGINAL_TYPE_CELL = 2,
  CDB_TARGET_ORIGINAL_TYPE_NET = 3,
  CDB_TARGET_ORIGINAL_TYPE_CLOCK = 4,
};
inline constexpr char const* CDB_TARGET_ORIGINAL_TYPE_STRING_MAPPING[] = {"PIN", "PORT", "CELL", "NET", "CLOCK"};

// Source objects: what the constraint's source text named, by name.
namespace CDB_CONSTRAINT_SOBJ {
struct NODE {
  std::string name;
  auto operator<=>(NODE const&) const = default;
};
struct IPORT {
  std::string name;
  auto operator<=>(IPORT const&) const = default;
};
struct OPORT {
  std::string name;
  auto operator<=>(OPORT const&) const = default;
};
}  // namespace CDB_CONSTRAINT_SOBJ

using CDB_CONSTRAINT_TARGET =
    std::variant<CDB_SGATE_NODE const*, CDB_SGATE_ITERM const*, CDB_SGATE_OTERM const*, CDB_ATOM_NODE const*,
                 CDB_ATOM_ITERM const*, CDB_ATOM_OTERM const*, CDB_CONSTRAINTS_CLK const*>;
using CDB_CONSTRAINT_VALUE = std::variant<std::string, int, double, bool>;
using CDB_CONSTRAINT_SOURCE = std::variant<CDB_CONSTRAINT_SOBJ::NODE, CDB_CONSTRAINT_SOBJ::IPORT,
                                           CDB_CONSTRAINT_SOBJ::OPORT, CDB_CONSTRAINTS_CLK const*>;

namespace CDB_CONSTRAINTS_DETAIL {
struct INT_PAIR_HASH {
  std::size_t operator()(std::pair<int, int> const& p) const noexcept {
    return std::hash<std::uint64_t>{}(std::uint64_t{static_cast<std::uint32_t>(p.first)} << 32 |
                                      static_cast<std::uint32_t>(p.second));
  }
};
using INT_PAIR_SET = std::unordered_set<std::pair<int, int>, INT_PAIR_HASH>;
}  // namespace CDB_CONSTRAINTS_DETAIL

// The constraints of a set by id, with two indexes: the (constraint, group) pairs that
// hold targets, and for each target the (constraint, group) pairs that hold it.
template <class TARGET, class ORIGINAL, class TYPE, class PNAME, class PVALUE, class GNAME, class SOBJ>
class CDB_CONSTRAINTS_DEPOT {
 public:
  using TARGET_SET = std::set<std::pair<TARGET, ORIGINAL>>;
  using SOURCE_SET = std::set<std::pair<SOBJ, ORIGINAL>>;
  struct _CONSTRAINT {
    TYPE type;
    std::optional<std::string> label;
    std::optional<int> number;
    std::map<PNAME, std::optional<PVALUE>> parameters;
    std::vector<std::pair<GNAME, TARGET_SET>> target_groups;
    std::vector<std::pair<GNAME, SOURCE_SET>> source_groups;
  };

  int create(TYPE type, std::optional<std::string> label, std::optional<int> number) {
    int const id = m_counter++;
    m_constraints.emplace(id, _CONSTRAINT{type, std::move(label), number, {}, {}, {}});
    return id;
  }
  // The constraint of an id; an unknown id throws std::out_of_range.
  _CONSTRAINT const& at(int id) const { return m_constraints.at(id); }
  _CONSTRAINT& at(int id) { return m_constraints.at(id); }
  bool contains(int id) const { return m_constraints.count(id) != 0; }

  void add_target(int id, int group, TARGET const& target, ORIGINAL original) {
    at(id).target_groups.at(static_cast<std::size_t>(group)).second.emplace(target, original);
    m_groups_with_targets.emplace(id, group);
    m_target_index[target].emplace(id, group);
  }
  // Takes the target out of every group that holds it.
  void remove_target(TARGET const& target) {
    auto const found = m_target_index.find(target);
    if (found == m_target_index.end()) return;
    for (auto const& [id, group] : found->second) {
      TARGET_SET& set = at(id).target_groups[static_cast<std::size_t>(group)].second;
      for (auto it = set.lower_bound({target, ORIGINAL{}}); it != set.end() && it->first == target;) it = set.erase(it);
      if (set.empty()) m_groups_with_targets.erase({id, group});
    }
    m_target_index.erase(found);
  }
  bool holds_target(TARGET const& target) const { return m_target_index.count(target) != 0; }

 private:
  CDB_CONSTRAINTS_DETAIL::INT_PAIR_SET m_groups_with_targets;
  std::map<int, _CONSTRAINT> m_constraints;
  std::unordered_map<TARGET, CDB_CONSTRAINTS_DETAIL::INT_PAIR_SET> m_target_index;
  int m_counter = 0;
};

// A view of one constraint of a set.
template <class CONSTRAINT>
struct CDB_CONSTRAINT_T {
  int id;
  CONSTRAINT const* constraint;
};

template <class TARGET, class ORIGINAL, class TYPE, class PNAME, class PVALUE, class GNAME, class SOBJ>
class CDB_CONSTRAINTS_T {
 public:
  using DEPOT = CDB_CONSTRAINTS_DEPOT<TARGET, ORIGINAL, TYPE, PNAME, PVALUE, GNAME, SOBJ>;
  using CONSTRAINT = typename DEPOT::_CONSTRAINT;

  // A new constraint at the end of the order; answers its id.
  int add_constraint(TYPE type, std::optional<std::string> label = {}, std::optional<int> number = {}) {
    int const id = m_depot.create(type, std::move(label), number);
    m_order.push_back(id);
    return id;
  }
  void set_parameter(int id, PNAME const& name, std::optional<PVALUE> value) {
    m_depot.at(id).parameters[name] = std::move(value);
  }
  // A new empty group of the constraint; answers its index.
  int add_target_group(int id, GNAME name) { return add_group(m_depot.at(id).target_groups, std::move(name)); }
  void add_target(int id, int group, TARGET const& target, ORIGINAL original) {
    m_depot.add_target(id, group, target, original);
  }
  void remove_target(TARGET const& target) { m_depot.remove_target(target); }
  int add_source_group(int id, GNAME name) { return add_group(m_depot.at(id).source_groups, std::move(name)); }
  void add_source_object(int id, int group, SOBJ const& source, ORIGINAL original) {
    m_depot.at(id).source_groups.at(static_cast<std::size_t>(group)).second.emplace(source, original);
  }
  // The set's clock of that name, made on first use; it stays at its address.
  CDB_CONSTRAINTS_CLK const* use_clock(std::string const& name) {
    return &m_clocks.try_emplace(name, CDB_CONSTRAINTS_CLK{name}).first->second;
  }

  std::vector<CDB_CONSTRAINT_T<CONSTRAINT>> constraints() const {
    std::vector<CDB_CONSTRAINT_T<CONSTRAINT>> views;
    views.reserve(m_order.size());
    for (int id : m_order) views.push_back({id, &m_depot.at(id)});
    return views;
  }
  CONSTRAINT const& get_constraint(int id) const { return m_depot.at(id); }
  DEPOT const& depot() const { return m_depot; }
  std::map<std::string, CDB_CONSTRAINTS_CLK> const& clocks() const { return m_clocks; }
  bool empty() const { return m_order.empty(); }

  // Writes each constraint in creation order: a heading line "### [ label][: number]",
  // then a line with the type, the parameters in name order (" [name] { value } ") and
  // the target groups (" [name] { target ... }"), each group's targets ordered by
  // their texts and a text written once. An id the depot lacks throws out_of_range.
  template <class TARGET_PRINTER, class VALUE_PRINTER, class ORIGINAL_PRINTER>
  void dump(std::ostream& os, TARGET_PRINTER target_text, VALUE_PRINTER value_text,
            ORIGINAL_PRINTER original_text) const {
    for (int id : m_order) {
      CONSTRAINT const& c = m_depot.at(id);
      os << "### ";
      if (c.label && os.good()) os << ' ' << *c.label;
      if (c.number) {
        os << ':';
        if (os.good()) os << ' ' << *c.number;
      }
      os << std::endl;
      write_type(os, c.type);
      os << ' ';
      for (auto const& [name, value] : c.parameters) os << " [" << name << "] { " << value_text(value) << " } ";
      for (auto const& [name, targets] : c.target_groups) {
        os << " [" << name << "] { ";
        std::map<std::string, ORIGINAL> ordered;
        for (auto const& [target, original] : targets) ordered.try_emplace(target_text(target), original);
        for (auto const& [text, original] : ordered) os << text << original_text(original) << ' ';
        os << " }";
      }
      os << std::endl;
    }
  }

 private:
  template <class GROUPS>
  static int add_group(GROUPS& groups, GNAME name) {
    groups.emplace_back(std::move(name), typename GROUPS::value_type::second_type{});
    return static_cast<int>(groups.size() - 1);
  }
  static void write_type(std::ostream& os, KSYM type) { os << type.cname(); }
  template <class T>
  static void write_type(std::ostream& os, T const& type) {
    os << type;
  }

  std::list<int> m_order;
  DEPOT m_depot;
  std::map<std::string, CDB_CONSTRAINTS_CLK> m_clocks;
};

namespace CDB_NETLIST_TOOLS {
// A target's text: "(#atom)path", "(#iterm)path|port", "(#oterm)path|port" or
// "(#clk)name", the path being the atom's short hierarchy path and the port the port
// type's name, or "_IPORT[index]" ("_OPORT[index]") for a term of no port type.
// Without WITH_KIND the "(#...)" tags are left out. Gate-level targets are an internal
// error.
template <bool WITH_KIND>
struct TARGET_DEBUG_PRINTER {
  std::string operator()(CDB_CONSTRAINT_TARGET const& target) const {
    return std::visit([](auto const* object) { return text(object); }, target);
  }

 private:
  static char const* kind(char const* tag) { return WITH_KIND ? tag : ""; }
  static std::string path(CDB_ATOM_NODE const* atom) {
    HDB_INSTANCE_NAME const* name = atom->get_instance_name();
    return name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL) : std::string();
  }
  template <class PORT, class TERM>
  static std::string port(TERM const* term, char const* no_port) {
    if (term->get_port_symbol() == dsym_enum_to_symbol(dsym_get_max_enum<PORT>()))
      return std::string(no_port) + "[" + std::to_string(term->get_port_index()) + "]";
    return dsym_enum_to_string(term->get_port_type(), DSYM_NAME_REPRESENTATION);
  }
  static std::string text(CDB_ATOM_NODE const* atom) { return kind("(#atom)") + path(atom); }
  static std::string text(CDB_ATOM_ITERM const* term) {
    return kind("(#iterm)") + path(term->get_atom()) + "|" + port<DB_INPUT_PORT_TYPE>(term, "_IPORT");
  }
  static std::string text(CDB_ATOM_OTERM const* term) {
    return kind("(#oterm)") + path(term->get_atom()) + "|" + port<DB_OUTPUT_PORT_TYPE>(term, "_OPORT");
  }
  static std::string text(CDB_CONSTRAINTS_CLK const* clock) { return kind("(#clk)") + clock->name; }
  template <class GATE>
  static std::string text(GATE const*) {
    KINTERNAL_ERROR(BREVANT::fmt_sprintf("Unexpected constraint target type (%s) found.", typeid(GATE const*).name()));
  }
};
}  // namespace CDB_NETLIST_TOOLS

namespace CDB_CONSTRAINTS_DETAIL {
// Orders (target, original type) pairs by the targets' texts alone.
struct SIMPLE_TARGET_LESS {
  bool operator()(std::pair<CDB_CONSTRAINT_TARGET, CDB_TARGET_ORIGINAL_TYPE> const& a,
                  std::pair<CDB_CONSTRAINT_TARGET, CDB_TARGET_ORIGINAL_TYPE> const& b) const {
    CDB_NETLIST_TOOLS::TARGET_DEBUG_PRINTER<true> const text;
    return text(a.first) < text(b.first);
  }
};

// "--" for no value, else a space and the value as a default-formatted stream writes it.
struct SIMPLE_VALUE_PRINTER {
  std::string operator()(std::optional<CDB_CONSTRAINT_VALUE> const& value) const {
    if (!value) return "--";
    std::ostringstream text;
    text << ' ';
    std::visit([&text](auto const& v) { text << v; }, *value);
    return text.str();
  }
};

struct HIDDEN_ORIGINAL_TYPE_PRINTER {
  std::string operator()(CDB_TARGET_ORIGINAL_TYPE) const { return std::string(); }
};
}  // namespace CDB_CONSTRAINTS_DETAIL

// The set a netlist keeps (CDB_CONSTRAINTS_MGR).
class CDB_NETLIST_CONSTRAINTS
    : public CDB_CONSTRAINTS_T<CDB_CONSTRAINT_TARGET, CDB_TARGET_ORIGINAL_TYPE, KSYM, std::string,
                               CDB_CONSTRAINT_VALUE, std::string, CDB_CONSTRAINT_SOURCE> {
 public:
  // The debug dump: targets with their kinds, values as SIMPLE_VALUE_PRINTER writes
  // them, original types hidden.
  void dump(std::ostream& os) const {
    CDB_CONSTRAINTS_T::dump(os, CDB_NETLIST_TOOLS::TARGET_DEBUG_PRINTER<true>(),
                            CDB_CONSTRAINTS_DETAIL::SIMPLE_VALUE_PRINTER(),
                            CDB_CONSTRAINTS_DETAIL::HIDDEN_ORIGINAL_TYPE_PRINTER());
  }
  using CDB_CONSTRAINTS_T::dump;
};
