#pragma once
// The check of the user's I/O assignments: every user pin of a netlist must carry the
// I/O standard, drive strength and slew rate its standard calls for. Missing settings
// become rows of the report tables "I/O Assignment Warnings" and "I/O Assignment
// Errors"; missing standards on output pins are errors where the family generates
// them. One object per process, alive for one call of check_legality.
#include <string>
#include <vector>

#include "acf/acf_variable_type.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CMP_FACADE;
class CUT_ATOM_IO;
class CUT_MSGR;
class DEV_IO_STANDARD_DESC;
class MSG_POST;
class RDB_TABLE_OBJECT;

class CUT_EXPORT CUT_ATOM_IO_ASSIGNMENT_LEGALITY {
 public:
  // True when no pin failed; always true with the check switched off.
  static bool check_legality(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist);
  static CUT_ATOM_IO_ASSIGNMENT_LEGALITY* create_utility(CMP_FACADE* facade);
  static CUT_ATOM_IO_ASSIGNMENT_LEGALITY* get_utility();
  static void destroy_utility();

  bool work(CDB_ATOM_NETLIST* netlist);
  bool is_legal(CDB_ATOM_NODE* pin);
  // False when an output-load section is named after no I/O standard.
  bool check_output_pin_load_assignments();
  bool add_warning(CDB_ATOM_NODE* atom, std::string const& reason);
  bool add_error(CDB_ATOM_NODE* atom, std::string const& reason);
  RDB_TABLE_OBJECT* get_warning_table();
  RDB_TABLE_OBJECT* get_error_table();
  void post();

  bool atom_has_user_io_standard_setting(CDB_ATOM_NODE const* atom);
  bool atom_has_user_current_strength_setting(CDB_ATOM_NODE const* atom) const;
  bool atom_has_user_termination_setting(CDB_ATOM_NODE const* atom) const;
  bool atom_has_user_drive_strength_setting(CDB_ATOM_NODE const* atom) const;
  bool atom_has_user_slew_rate_setting(CDB_ATOM_NODE const* atom) const;
  bool atom_needs_current_strength_setting(CDB_ATOM_NODE const* atom);
  bool atom_needs_termination_setting(CDB_ATOM_NODE const* atom);
  bool atom_needs_drive_strength_setting(CDB_ATOM_NODE const* atom);
  bool atom_needs_slew_rate_setting(CDB_ATOM_NODE const* atom);

  // The pin's standard from its settings, else the chip's default; 0 for none.
  DEV_IO_STANDARD_ENUM get_io_standard(CDB_ATOM_NODE const* atom);
  DEV_IO_STANDARD_DESC const* get_io_standard_desc(CDB_ATOM_NODE const* atom);
  DEV_IO_STANDARD_DESC const* get_default_io_standard_desc(CDB_ATOM_NODE const* atom);
  DEV_IO_STANDARD_DESC const* get_default_io_standard_desc(DEV_IO_STANDARD_ENUM standard);
  // The text of the chip's option of the variable; empty when it has none.
  std::string get_global_string_assignment(ACF_VARIABLE_TYPE_ENUM variable) const;
  bool family_generates_errors(DEV_FAMILY_ENUM family) const;
  bool family_generates_errors() const;

 private:
  explicit CUT_ATOM_IO_ASSIGNMENT_LEGALITY(CMP_FACADE* facade);
  ~CUT_ATOM_IO_ASSIGNMENT_LEGALITY();
  CUT_ATOM_IO_ASSIGNMENT_LEGALITY(CUT_ATOM_IO_ASSIGNMENT_LEGALITY const&) = delete;
  CUT_ATOM_IO_ASSIGNMENT_LEGALITY& operator=(CUT_ATOM_IO_ASSIGNMENT_LEGALITY const&) = delete;

  bool missing_io_standard(CDB_ATOM_NODE* pin);

  CUT_ATOM_IO* m_io;
  MSG_POST* m_incomplete_msg = nullptr;
  CUT_MSGR* m_msgr;
  RDB_TABLE_OBJECT* m_warning_table = nullptr;
  RDB_TABLE_OBJECT* m_error_table = nullptr;
  bool m_generates_errors;
  CMP_FACADE* m_facade;
  // Each standard's default descriptor on the current device, filled on first use.
  std::vector<DEV_IO_STANDARD_DESC const*> m_default_descs;

  static CUT_ATOM_IO_ASSIGNMENT_LEGALITY* s_instance;
};
