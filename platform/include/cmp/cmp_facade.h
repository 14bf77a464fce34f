#pragma once
// The running compilation: the project and revision it works on, the revision's
// design namespace once a design is loaded, and the device family and part the
// compilation targets.
#include <string>

#include "dev/dev_enums.h"
#include "fio/fio_path.h"

class CDB_ATOM_NETLIST;
class HDB_INSTANCE_NAME;
class HDB_NAMESPACE;

class CMP_FACADE {
 public:
  // `project` names the project as "<dir>/<name>" (a trailing ".kpf" is allowed);
  // an empty revision means the project's default one, as the settings manager
  // chooses it (ACF_REVISION_MANAGER::default_revision).
  CMP_FACADE(std::string project, std::string revision);
  CMP_FACADE(CMP_FACADE const&) = delete;
  CMP_FACADE& operator=(CMP_FACADE const&) = delete;

  // The project as given on the command line.
  std::string const& get_project() const { return m_project; }
  // The revision given, or else the project's default one.
  std::string const& get_revision() const { return m_revision; }
  char const* get_revision_name() const { return m_revision.c_str(); }
  // The project's name: the last part of the project without ".kpf".
  std::string const& get_project_name() const { return m_project_name; }
  // The directory holding the project file, as a path without a file name: its
  // fullpath() is the directory followed by '/'.
  FIO_PATH const& get_project_directory() const { return m_project_directory; }

  // The revision's design namespace; null until a design is loaded and handed over.
  HDB_NAMESPACE* get_revision_namespace() const { return m_namespace; }
  HDB_NAMESPACE* get_design_namespace() const { return m_namespace; }
  // `owned` tells whether the facade takes the namespace over; the design
  // database keeps its own and passes false.
  void set_revision_namespace(HDB_NAMESPACE* name_space, bool owned);

  DEV_FAMILY_ENUM get_family() const { return m_family; }
  void set_family(DEV_FAMILY_ENUM family) { m_family = family; }
  // The family a netlist of this compilation is built for: the compilation's own.
  DEV_FAMILY_ENUM get_family(CDB_ATOM_NETLIST const* netlist) const;
  // The family the user chose (get_family), its base family, and the family of the
  // compilation's part (get_family without a valid part).
  DEV_FAMILY_ENUM get_user_family() const { return m_family; }
  DEV_FAMILY_ENUM get_base_family() const;
  DEV_FAMILY_ENUM get_device_family() const;
  // The optimisation technique (an OPTIMIZATION_TECHNIQUE enumeration value) set for
  // the instance; node_only leaves the enclosing instances' settings out; with
  // with_default, an instance without one takes the design's global setting and
  // then BALANCED. ACF_ENUM_VALUE_INVALID when nothing applies.
  int get_optimization_technique(HDB_INSTANCE_NAME const* iname, bool node_only, bool with_default) const;

  DEV_PART_ENUM get_part() const { return m_part; }
  void set_part(DEV_PART_ENUM part) { m_part = part; }

  ~CMP_FACADE();

 private:
  std::string m_project;
  std::string m_revision;
  std::string m_project_name;
  FIO_PATH m_project_directory;
  HDB_NAMESPACE* m_namespace = nullptr;
  bool m_owns_namespace = false;
  DEV_FAMILY_ENUM m_family = DEV_FAMILY_INVALID;
  DEV_PART_ENUM m_part = DEV_PART_INVALID;
};
