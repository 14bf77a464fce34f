#pragma once
// Options: assignments as seen from what they apply to. An option source (a
// namespace, or a target path within a container) answers which assignments
// apply to it.
#include <string_view>
#include <vector>

#include "hdb/hdb_assignment.h"

class HDB_OPTION;
class HDB_INSTANCE_NAME;

// Processing flag of HDB_OPTION::get_option: also ask the chip's instance section.
inline constexpr int HDB_OPTION_LOOKUP_INSTANCE_SECTION = 4;
class HDB_NAMESPACE;

// The namespace whose settings instance names are looked up in (the loaded
// design's); null when none is set.
HDB_NAMESPACE* hdb_get_current_namespace();
void hdb_set_current_namespace(HDB_NAMESPACE* ns);
// The namespace whose settings answer for the name: the one owning its table, else
// the current one (null when neither is set).
HDB_NAMESPACE* hdb_get_settings_namespace(HDB_INSTANCE_NAME const* name);

// Something options can be asked of: the container holding its assignments,
// its target text in that container ("" for the container's global ones), and
// the source to ask next when lookups inherit.
class HDB_OPTION_INTERFACE {
 public:
  virtual ~HDB_OPTION_INTERFACE() = default;
  virtual HDB_ASGN_CONTAINER const* get_option_container() const = 0;
  virtual std::string_view get_option_target() const = 0;
  virtual HDB_OPTION_INTERFACE const* get_option_parent() const { return nullptr; }
};

// A target path in a container, as an option source.
class HDB_PATH_OPTION_SOURCE : public HDB_OPTION_INTERFACE {
 public:
  HDB_PATH_OPTION_SOURCE(HDB_ASGN_CONTAINER const* container, std::string_view path,
                         HDB_OPTION_INTERFACE const* parent = nullptr)
      : m_container(container), m_path(path), m_parent(parent) {}
  HDB_ASGN_CONTAINER const* get_option_container() const override { return m_container; }
  std::string_view get_option_target() const override { return m_path; }
  HDB_OPTION_INTERFACE const* get_option_parent() const override { return m_parent; }

 private:
  HDB_ASGN_CONTAINER const* m_container;
  std::string_view m_path;
  HDB_OPTION_INTERFACE const* m_parent;
};

// Every assignment is an option; its typed form is HDB_DERIVED_OPTION.
class HDB_OPTION : public HDB_ASSIGNMENT {
 public:
  using HDB_ASSIGNMENT::HDB_ASSIGNMENT;

  HDB_ASSIGNMENT* get_assignment() { return this; }
  HDB_ASSIGNMENT const* get_assignment() const { return this; }
  // The instance name at the option's other end: the name of its source's path
  // in the namespace (the current one when none is given); null for an option
  // without a source, a source pattern, or a path that names nothing.
  HDB_INSTANCE_NAME* cast_source_to_iname(HDB_NAMESPACE const* ns = nullptr) const;

  // The option of the variable that applies to the source: its latest
  // assignment without a source made to the source's target, or else the latest
  // such assignment whose target pattern matches it. With `inherit`, a source
  // that has none asks its parents in turn. Null for none, and for a null source.
  // `processing_flags` is accepted for the callers' sake and changes nothing.
  static HDB_OPTION* get_option(HDB_OPTION_INTERFACE const* source, ACF_VARIABLE_TYPE_ENUM variable,
                                bool inherit, int processing_flags = 0);
  // Every option of the variable made to the source's target, from any source,
  // exact targets and matching patterns alike, in the container's order. With
  // `inherit`, a source that has none asks its parents in turn.
  static std::vector<HDB_OPTION*> get_all_options(HDB_OPTION_INTERFACE const* source,
                                                  ACF_VARIABLE_TYPE_ENUM variable, bool inherit);

  // The same for an instance name, by its hierarchy path in the current
  // namespace's settings; `inherit` asks the enclosing names in turn (the root,
  // whose path is empty, is never asked). Null or empty without a current namespace.
  // With HDB_OPTION_LOOKUP_INSTANCE_SECTION in `processing_flags`, a name the chip's
  // own assignments have none for is also looked up in the chip's instance section.
  static HDB_OPTION* get_option(HDB_INSTANCE_NAME const* name, ACF_VARIABLE_TYPE_ENUM variable,
                                bool inherit, int processing_flags = 0);
  static std::vector<HDB_OPTION*> get_all_options(HDB_INSTANCE_NAME const* name,
                                                  ACF_VARIABLE_TYPE_ENUM variable, bool inherit);
};
