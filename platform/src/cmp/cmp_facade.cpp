#include "cmp/cmp_facade.h"

#include <string_view>

#include "acf/acf_revision_manager.h"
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
}

CMP_FACADE::~CMP_FACADE() {
  if (m_owns_namespace) delete m_namespace;
}

void CMP_FACADE::set_revision_namespace(HDB_NAMESPACE* name_space, bool owned) {
  if (m_owns_namespace && m_namespace != name_space) delete m_namespace;
  m_namespace = name_space;
  m_owns_namespace = owned && name_space != nullptr;
}
