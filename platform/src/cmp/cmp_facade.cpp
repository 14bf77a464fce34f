#include "cmp/cmp_facade.h"

#include <string_view>

#include "acf/acf_revision_manager.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "hdb/acf_variables.h"
#include "gen/gen_log.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"

namespace {

constexpr std::string_view PROJECT_EXTENSION = ".kpf";

}  // namespace

CMP_FACADE::CMP_FACADE(std::string project, std::string revision)
    : m_project(std::move(project)), m_revision(std::move(revision)) {
  std::string_view name = m_project;
  std::string directory = ".";
  if (auto const slash = name.rfind('/'); slash != std::string_view::npos) {
    directory = slash == 0 ? std::string("/") : std::string(name.substr(0, slash));
    name.remove_prefix(slash + 1);
  }
  if (name.size() > PROJECT_EXTENSION.size() && name.ends_with(PROJECT_EXTENSION))
    name.remove_suffix(PROJECT_EXTENSION.size());
  m_project_name.assign(name);
  if (m_revision.empty()) m_revision = ACF_REVISION_MANAGER::default_revision(directory, m_project_name);
  m_project_directory.change_directory(std::move(directory));
  gen_set_current_revision(m_project_directory.get_directory(), m_revision);
}

CMP_FACADE::~CMP_FACADE() {
  if (m_owns_namespace) delete m_namespace;
}

void CMP_FACADE::set_revision_namespace(HDB_NAMESPACE* name_space, bool owned) {
  if (m_owns_namespace && m_namespace != name_space) delete m_namespace;
  m_namespace = name_space;
  m_owns_namespace = owned && name_space != nullptr;
}

DEV_FAMILY_ENUM CMP_FACADE::get_family(CDB_ATOM_NETLIST const*) const { return m_family; }

int CMP_FACADE::get_optimization_technique(HDB_INSTANCE_NAME const* iname, bool node_only,
                                           bool with_default) const {
  using ENUM_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_ENUM>;
  if (ENUM_OPTION const* own = ENUM_OPTION::get_single_option(iname, ACF_VARIABLE_OPTIMIZATION_TECHNIQUE, !node_only))
    return own->get_value();
  if (!with_default) return ACF_ENUM_VALUE_INVALID;
  if (m_namespace) {
    if (ENUM_OPTION const* global =
            ENUM_OPTION::get_single_option(m_namespace, ACF_VARIABLE_OPTIMIZATION_TECHNIQUE, false))
      return global->get_value();
  }
  return acf_string_to_enum_type_enum("BALANCED");
}

DEV_FAMILY_ENUM CMP_FACADE::get_base_family() const { return DEV_FAMILY_MANAGER::get_base_family_enum(m_family); }

DEV_FAMILY_ENUM CMP_FACADE::get_device_family() const {
  DEV_FAMILY_ENUM const of_part = DEV_PART_MANAGER::get_family_of(m_part);
  return of_part != DEV_FAMILY_INVALID ? of_part : m_family;
}
