#pragma once
// The rule-checker instance writer behind CUT_ATOM_BCM_INSTANCE_WRITER.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "cut_atom_bcm_instance_writer_sys.h"

class CUT_ATOM_PARAMETER;
class CUT_PARAMETER_UTIL;
class CUT_UTIL;

class CUT_ATOM_BCM_INSTANCE_WRITER_IMPL {
 public:
  // The lister works over a context of the family's base family.
  explicit CUT_ATOM_BCM_INSTANCE_WRITER_IMPL(DEV_FAMILY_ENUM family);
  ~CUT_ATOM_BCM_INSTANCE_WRITER_IMPL();
  CUT_ATOM_BCM_INSTANCE_WRITER_IMPL(CUT_ATOM_BCM_INSTANCE_WRITER_IMPL const&) = delete;
  CUT_ATOM_BCM_INSTANCE_WRITER_IMPL& operator=(CUT_ATOM_BCM_INSTANCE_WRITER_IMPL const&) = delete;

  std::string get_bcm_name(CDB_ATOM_NODE const* atom) const;
  bool write_bcm_instance_file(FIO_PATH const& path, CDB_ATOM_NODE* atom);
  // The parameter section: its head, one line per listed parameter, and a line end or
  // "# No parameters found" when no line holds a setting.
  void write_atom_parameters(std::ostream& out, CDB_ATOM_NODE* atom);
  // The section's lines of a list; true when one holds a setting. A BCM atom's strings
  // are settings in upper case; other atoms' strings are commented.
  static bool write_parameter_lines(std::ostream& out, std::vector<CUT_ATOM_PARAMETER> const& list, bool bcm_atom);

 private:
  void write_header(std::ostream& out, CDB_ATOM_NODE const& atom, std::string const& path) const;

  DEV_FAMILY_ENUM m_family;
  std::unique_ptr<CUT_UTIL> m_util;
  std::unique_ptr<CUT_PARAMETER_UTIL> m_param_util;
};
