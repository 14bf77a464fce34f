#pragma once
// The instance file of one atom for the rule-based checker: the atom's cell kind (its
// BCM name), an instance name and its parameter settings one per line, under a header
// that says how to run the check. Only families whose atoms keep their parameters in
// the parameter store have such files.
#include <string>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NODE;
class CUT_ATOM_BCM_INSTANCE_WRITER_IMPL;
class FIO_PATH;

class CUT_EXPORT CUT_ATOM_BCM_INSTANCE_WRITER {
 public:
  // A family without parameter-store support is an internal error.
  explicit CUT_ATOM_BCM_INSTANCE_WRITER(DEV_FAMILY_ENUM family);
  ~CUT_ATOM_BCM_INSTANCE_WRITER();
  CUT_ATOM_BCM_INSTANCE_WRITER(CUT_ATOM_BCM_INSTANCE_WRITER const&) = delete;
  CUT_ATOM_BCM_INSTANCE_WRITER& operator=(CUT_ATOM_BCM_INSTANCE_WRITER const&) = delete;

  // The primitive's name for the writer's family; a BCM atom's loses everything up to
  // and including its first "_bcm_". A generic atom is an internal error.
  std::string get_bcm_name(CDB_ATOM_NODE* atom);
  // Writes the atom's instance file at the path, making its directory when missing.
  // False, after a debug line, when the file cannot be written.
  bool write_bcm_instance_file(FIO_PATH const& path, CDB_ATOM_NODE* atom);

 private:
  CUT_ATOM_BCM_INSTANCE_WRITER_IMPL* m_impl;
};
