#pragma once
// A design namespace: a compiled revision's name, compile status, source files,
// its instance-name table, its chip (whose assignments are the settings the
// design was compiled with) and its settings sources. As an option source it
// answers the global options of its settings.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hdb/hdb_asgn_container.h"
#include "hdb/hdb_design_unit.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_ip_basic_info.h"
#include "hdb/hdb_section.h"
#include "hdb/hdb_source_file.h"

class HDB_NAMESPACE;

// (source name, assignment) pairs of point-to-point lookups.
using HDB_PT_TO_PT_PAIRS = std::vector<std::pair<HDB_INSTANCE_NAME*, HDB_ASSIGNMENT*>>;

// The name manager: the process's view of the design namespace that settings
// and names are looked up in (see hdb_set_current_namespace). `cap` and
// `cap_inst` both answer that namespace.
class HDB_NAME_MGR {
 public:
  explicit HDB_NAME_MGR(HDB_NAMESPACE* ns) : m_namespace(ns) {}
  HDB_NAMESPACE* get_cap() const { return m_namespace; }
  HDB_NAMESPACE* get_cap_inst() const { return m_namespace; }
  HDB_SECTION* get_top_section() const;
  // The current namespace's name of the id; null without a current namespace
  // and for an id that names none.
  static HDB_INSTANCE_NAME* get_iname(std::uint32_t id);
  // The id that names the name in its table's numbering; 0 for null.
  static std::uint32_t get_iname_id(HDB_INSTANCE_NAME const* name) { return name ? name->get_id() : 0; }
  // The library of the design unit the name is linked to; "" without one (also for
  // null and for a name whose table no namespace owns).
  static std::string get_iname_library(HDB_INSTANCE_NAME const* name);

 private:
  HDB_NAMESPACE* m_namespace;
};

class HDB_NAMESPACE : public HDB_OPTION_INTERFACE {
 public:
  explicit HDB_NAMESPACE(std::string name, std::string_view root_name = {});
  HDB_NAMESPACE(HDB_NAMESPACE const&) = delete;
  HDB_NAMESPACE& operator=(HDB_NAMESPACE const&) = delete;

  std::string const& get_name() const { return m_name; }
  // A number no other namespace of the process has had: tells a namespace from an
  // earlier one whose freed address it reuses.
  std::uint64_t get_serial() const { return m_serial; }

  // Compile status: numbered bits 0 to 63 that the compiler's stages set.
  bool test_compile_status(int status) const;
  void set_compile_status(int status, bool on = true);
  std::uint64_t get_compile_status_bits() const { return m_compile_status; }
  void set_compile_status_bits(std::uint64_t bits) { m_compile_status = bits; }

  // Source files in the order they were added. Iteration yields null where a
  // file was removed; the others keep their address for the namespace's life.
  using SOURCE_FILE_ITERATOR = std::vector<HDB_SOURCE_FILE*>::const_iterator;
  HDB_SOURCE_FILE* add_source_file(HDB_SOURCE_FILE_TYPE type, std::string unmodified_filename,
                                   std::string directory);
  void remove_source_file(HDB_SOURCE_FILE* file);
  SOURCE_FILE_ITERATOR begin_source_file() const { return m_source_files.begin(); }
  SOURCE_FILE_ITERATOR end_source_file() const { return m_source_files.end(); }

  // The settings the design was compiled with: global assignments are the
  // namespace's own options, instance assignments those of the design's names.
  HDB_ASGN_CONTAINER& get_assignments() { return m_chip.get_assignments(); }
  HDB_ASGN_CONTAINER const& get_assignments() const { return m_chip.get_assignments(); }
  HDB_CHIP* get_chip() { return &m_chip; }
  HDB_CHIP const* get_chip() const { return &m_chip; }
  // The chip's top section, where the instance and output-load sections live.
  HDB_SECTION* get_top_section() { return m_chip.get_top_section(); }

  HDB_ASGN_CONTAINER const* get_option_container() const override { return &get_assignments(); }
  std::string_view get_option_target() const override { return {}; }

  // The instance names of the design; the namespace owns them.
  HDB_NAME_TABLE* get_name_table() { return &m_names; }
  HDB_NAME_TABLE const* get_name_table() const { return &m_names; }
  // Every name in id order, the root first.
  HDB_NAME_TABLE::NAMES get_names() const { return m_names.get_names(); }
  // The root of the name tree (also the root of the action-point tree).
  HDB_INSTANCE_NAME* get_rooted_at() { return m_names.get_root(); }
  HDB_INSTANCE_NAME* get_action_pt_tree() { return m_names.get_root(); }
  // The name at the path below the root, or null.
  HDB_INSTANCE_NAME* find_name(std::string_view path) const { return m_names.find_path(path); }
  // As find_name, for a path that may start with "||" or "|"; "" and "|" name the root.
  HDB_INSTANCE_NAME* get_instance_name(std::string_view path);

  // The design units of the design, in the order they were added; they live as long
  // as the namespace.
  HDB_DESIGN_UNIT* add_design_unit(std::string entity, std::string library, HDB_SOURCE_FILE const* file,
                                   int line);
  // Links the instance name to the unit it instantiates (null unlinks it).
  void link_design_unit(HDB_INSTANCE_NAME const* name, HDB_DESIGN_UNIT const* unit);
  // The unit the name is linked to, or null.
  HDB_DESIGN_UNIT const* get_design_unit(HDB_INSTANCE_NAME const* name) const;
  // With a library: the unit of that entity name in it. Without: the first unit of the
  // name, every unit of the name appended to `candidates` when given. Names are
  // compared ignoring case when asked; libraries always exactly. Null when none.
  HDB_DESIGN_UNIT const* find_entity(std::string_view name, bool case_insensitive, char const* library,
                                     std::vector<HDB_DESIGN_UNIT const*>* candidates) const;

  // The IP records of the namespace's instance names (see HDB_IP); null for a name without one.
  HDB_IP_BASIC_INFO const* find_ip_info(HDB_INSTANCE_NAME const* name) const;
  void set_ip_info(HDB_INSTANCE_NAME const* name, HDB_IP_BASIC_INFO info);

  // Settings sources, in the order they were added; they live as long as the namespace.
  HDB_SOURCE_COMPONENT* add_source_component(std::string name);
  HDB_SOURCE_COMPONENTS const* get_source_components() const { return &m_components; }

  // Appends, for each source name in order, the point-to-point assignment of the
  // variable to the target made from that source: the latest one whose source is
  // exactly the name's path, or else the latest one whose source pattern matches
  // it. An assignment's target is the target's path or a pattern matching it.
  // True when a pair was appended.
  bool get_pt_to_pt_assignments(ACF_VARIABLE_TYPE_ENUM variable,
                                std::vector<HDB_INSTANCE_NAME*> const& sources,
                                HDB_INSTANCE_NAME const* target, HDB_PT_TO_PT_PAIRS& pairs) const;
  // For each (existing, new) entry, copies every assignment made to exactly the
  // existing name's path (from any source) as one made to the new name's;
  // appends the copies to `created` when given.
  void mk_options_for_duplicated_names(std::multimap<HDB_INSTANCE_NAME*, HDB_INSTANCE_NAME*> const& names,
                                       std::vector<HDB_ASSIGNMENT*>* created);

 private:
  std::string m_name;
  std::uint64_t m_serial;
  std::uint64_t m_compile_status = 0;
  std::deque<HDB_SOURCE_FILE> m_source_file_store;
  std::vector<HDB_SOURCE_FILE*> m_source_files;
  HDB_NAME_TABLE m_names;
  HDB_CHIP m_chip;
  std::deque<HDB_SOURCE_COMPONENT> m_component_store;
  HDB_SOURCE_COMPONENTS m_components;
  HDB_NAME_MGR m_manager{this};
  std::unordered_map<std::uint32_t, HDB_IP_BASIC_INFO> m_ip_infos;
  std::deque<HDB_DESIGN_UNIT> m_units;
  std::unordered_map<std::uint32_t, HDB_DESIGN_UNIT const*> m_unit_of_name;  // by name id
  friend HDB_NAME_MGR* hdb_get_current_name_mgr();
};

// The manager of the current namespace; null when none is set.
HDB_NAME_MGR* hdb_get_current_name_mgr();

// The name that keys the name in tables made case-blind: the name itself, since the
// name table keeps one form of each name.
inline HDB_INSTANCE_NAME* hdb_get_lower_equivalent_name(HDB_INSTANCE_NAME* name) { return name; }
inline HDB_INSTANCE_NAME const* hdb_get_lower_equivalent_name(HDB_INSTANCE_NAME const* name) { return name; }
