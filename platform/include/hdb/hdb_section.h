#pragma once
// Settings sections: a tree of typed, named groups of assignments. A chip and
// each source component of a namespace have a top section; below it, sections
// of a kind and name (the instance section, kind HDB_SECTION_TYPE_INSTANCE with
// an empty name; the operating-conditions section, kind 13 with an empty name;
// output-load sections named by I/O standard ...). A section is an option source
// of its own assignments.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "hdb/hdb_asgn_container.h"

// HDB_SECTION_TYPE_INSTANCE ...: the section kinds of hdb_section_types.def.
enum HDB_SECTION_TYPE : int {
#define HDB_SECTION_TYPE(number, NAME) HDB_SECTION_TYPE_##NAME = number,
#include "hdb_section_types.def"
};

struct HDB_CREATE_ASGN_INFO;
class HDB_SOURCE_COMPONENT;

class HDB_SECTION : public HDB_OPTION_INTERFACE {
 public:
  HDB_SECTION(HDB_SECTION_TYPE type, std::string name, HDB_SOURCE_COMPONENT* component = nullptr)
      : m_type(type), m_name(std::move(name)), m_component(component) {
    m_assignments.set_section(this);
  }
  HDB_SECTION(HDB_SECTION const&) = delete;
  HDB_SECTION& operator=(HDB_SECTION const&) = delete;

  HDB_SECTION_TYPE get_type() const { return m_type; }
  std::string const& get_name() const { return m_name; }
  HDB_ASGN_CONTAINER& get_assignments() { return m_assignments; }
  HDB_ASGN_CONTAINER const& get_assignments() const { return m_assignments; }
  // The source component whose sections hold this one; null for a chip's sections.
  HDB_SOURCE_COMPONENT* get_source_component() const { return m_component; }

  // The child section of the kind and name, made when missing; children keep
  // their address and creation order.
  HDB_SECTION* add_section(HDB_SECTION_TYPE type, std::string_view name);
  std::vector<HDB_SECTION*> const& get_sections() const { return m_children; }
  // The children of one kind, in creation order.
  std::vector<HDB_SECTION*> get_sections(HDB_SECTION_TYPE type) const;
  // The child section of the kind and name of the parent, or null (also for a null parent).
  static HDB_SECTION* find_section(HDB_SECTION const* parent, HDB_SECTION_TYPE type,
                                   std::string_view name);
  // The child section of the kind and name, or null.
  HDB_SECTION* find_section(HDB_SECTION_TYPE type, std::string_view name) const {
    return find_section(this, type, name);
  }

  HDB_ASGN_CONTAINER const* get_option_container() const override { return &m_assignments; }
  std::string_view get_option_target() const override { return {}; }

  // The assignment the record describes, added to the section's assignments. Null,
  // with the reason in `error`, for a null section, a section of another kind than
  // the record's, and a variable or value the container refuses.
  static HDB_OPTION* create_assignment(HDB_SECTION* section, HDB_CREATE_ASGN_INFO const& info,
                                       std::string* error = nullptr);

  // Clears every flag of the section's assignments (the argument is accepted
  // for the callers' sake).
  void reset_assignment_flags(int = 0);

 private:
  HDB_SECTION_TYPE m_type;
  std::string m_name;
  HDB_SOURCE_COMPONENT* m_component;
  HDB_ASGN_CONTAINER m_assignments;
  std::deque<HDB_SECTION> m_store;
  std::vector<HDB_SECTION*> m_children;
};

// A source of settings of a namespace (a settings file, a partition's
// settings): its name and its sections.
class HDB_SOURCE_COMPONENT {
 public:
  explicit HDB_SOURCE_COMPONENT(std::string name)
      : m_name(std::move(name)), m_top(HDB_SECTION_TYPE_TOP, {}, this) {}
  std::string const& get_name() const { return m_name; }
  HDB_SECTION* get_top_section() { return &m_top; }
  HDB_SECTION const* get_top_section() const { return &m_top; }
  // A hidden name stays out of the tables that name an assignment's entity.
  bool is_name_hidden() const { return m_name_hidden; }
  void set_name_hidden(bool hidden) { m_name_hidden = hidden; }

 private:
  std::string m_name;
  bool m_name_hidden = false;
  HDB_SECTION m_top;
};

// A chip: its assignments (what options of its names answer) and its sections.
class HDB_CHIP {
 public:
  explicit HDB_CHIP(std::string name = {})
      : m_name(std::move(name)), m_top(HDB_SECTION_TYPE_TOP, {}) {
    m_assignments.set_section(&m_top);
  }
  HDB_CHIP(HDB_CHIP const&) = delete;
  HDB_CHIP& operator=(HDB_CHIP const&) = delete;

  std::string const& get_name() const { return m_name; }
  HDB_ASGN_CONTAINER& get_assignments() { return m_assignments; }
  HDB_ASGN_CONTAINER const& get_assignments() const { return m_assignments; }
  HDB_SECTION* get_top_section() { return &m_top; }
  HDB_SECTION const* get_top_section() const { return &m_top; }
  // Files a copy of a settings assignment where the chip keeps its kind: the operating
  // conditions (core supply voltage, junction temperatures) in the top section's
  // operating-conditions section and the SEU settings (report switch, neutron-flux
  // multiplier) in its SEU section, each with the empty name and made when missing;
  // every other one in the chip's own assignments.
  HDB_OPTION* file_assignment(HDB_ASSIGNMENT const& assignment);
  // Clears every flag of the chip's own assignments (its sections keep theirs;
  // the argument is accepted for the callers' sake).
  void reset_assignment_flags(int = 0);

 private:
  std::string m_name;
  HDB_ASGN_CONTAINER m_assignments;
  HDB_SECTION m_top;
};
