#pragma once
// CUT_COMPARE_ATOMS: whether a group of atoms may be merged into one block. Every atom
// is compared with atom 0, stage by stage: parameters kind by kind, the drivers of the
// input bits, partition boundaries and a custom hook of subclasses. Each difference
// becomes one error with info lines for atom 0 and each differing atom, queued in the
// caller's collector; without a collector the first difference answers false.
//
// Only the parameters of the atom type's catalogue list are compared; an id the type
// does not list is never read, so it never makes a difference.
//
// The object reads its INI switches once, when made, and is not changed afterwards:
// several threads may compare with one object at once, each with its own collector.
#include <iosfwd>
#include <string>
#include <vector>

#include "cga/cga_kind.h"
#include "cga/cga_object_members.h"
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"
#include "wys/dbs_translator.h"

class AMM_ATOM_MOD_MANAGER;
class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CUT_MSGR;
class MSG_I;
class MSG_POST;

// The stages are_atoms_equivalent runs: all of them, or one.
enum CUT_COMPARE_CHECK_TYPE : int {
  CUT_COMPARE_CHECK_ALL = 0,
  CUT_COMPARE_CHECK_PARAMETERS = 1,
  CUT_COMPARE_CHECK_CONSISTENT_SOURCE = 2,
  CUT_COMPARE_CHECK_SAME_SOURCE = 3,
  CUT_COMPARE_CHECK_PARTITION_SOURCE = 4,
  CUT_COMPARE_CHECK_PARTITION_BOUNDARY = 5,
  CUT_COMPARE_CHECK_CUSTOM = 6,
};

// The parameter kinds a subclass may filter, in the order of their filters: the
// atom's parameter kinds, then the member kinds of object parameters, then times.
#define CUT_COMPARE_FILTER_KINDS(X)                                                                  \
  X(BITVEC) X(BOOL) X(ENUM) X(ENUM_VEC) X(FLAG) X(FLAG_VEC) X(HDBID) X(INT) X(INT_2D) X(INT_VEC)     \
  X(ITERM_VEC) X(LUTMASK) X(OBJECT) X(OBJECT_VEC) X(OBJPTR) X(OBJPTR_2D) X(OBJPTR_VEC) X(OTERM_VEC) \
  X(POINTER) X(QWORD) X(STRING) X(STRING_VEC) X(UINT) X(UINT_VEC) X(OBJECT_BOOL) X(OBJECT_ENUM)      \
  X(OBJECT_ENUM_VEC) X(OBJECT_FLOAT) X(OBJECT_HDBID) X(OBJECT_INT) X(OBJECT_INT_VEC)                 \
  X(OBJECT_OBJPTR) X(OBJECT_OBJPTR_VEC) X(OBJECT_STRING) X(OBJECT_UINT) X(TIME)

// The parameter comparators in the order the parameter stage runs them.
#define CUT_COMPARE_PARAM_COMPARATORS(X)                                                     \
  X(bitvecs) X(bools) X(enums) X(enum_vecs) X(flags) X(flag_vecs) X(hdbids) X(ints)          \
  X(int_2ds) X(int_vecs) X(iterm_vecs) X(lutmasks) X(objects) X(object_vecs) X(objptrs)     \
  X(objptr_2ds) X(objptr_vecs) X(oterm_vecs) X(pointers) X(qwords) X(strings) X(string_vecs) \
  X(uints) X(uint_vecs) X(times)

// One row of the comparison debug table; a null column is an empty cell.
struct CUT_EXPORT CUT_DEBUG_CSV_INFO {
  char const* atom_type_user_name = nullptr;
  char const* atom_type_debug_name = nullptr;
  char const* kind = nullptr;  // "parameter", or the port check of the row
  char const* item_user_name = nullptr;
  char const* item_debug_name = nullptr;
  char const* valid_for_compare = nullptr;
};

class CUT_EXPORT CUT_COMPARE_ATOMS {
 public:
  // INI key names of the debug lines, the debug table, the profiling scope and the
  // strict validity check (each may be null), and the profiling scope's texts.
  CUT_COMPARE_ATOMS(char const* debug_msg_key, char const* output_csv_key, char const* profiler_key,
                    char const* profiler_group, char const* profiler_name, char const* assert_key);
  virtual ~CUT_COMPARE_ATOMS();
  CUT_COMPARE_ATOMS(CUT_COMPARE_ATOMS const&) = delete;
  CUT_COMPARE_ATOMS& operator=(CUT_COMPARE_ATOMS const&) = delete;

  // Whether parameter `id` of the kind takes part in comparing atoms of the type.
#define CUT_COMPARE_FILTER(KIND) virtual bool is_valid_for_compare(CDB_ATOM_TYPE type, CGA_##KIND##_DATA_ENUM id) const;
  CUT_COMPARE_FILTER_KINDS(CUT_COMPARE_FILTER)
#undef CUT_COMPARE_FILTER
  // Whether bit `index` of the input port takes part in the port check.
  virtual bool is_valid_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port, unsigned short index,
                                    CUT_COMPARE_CHECK_TYPE check) const;
  // The custom stage of subclasses.
  virtual bool are_atoms_equivalent_custom(std::vector<CDB_ATOM_NODE*>& atoms, CUT_MSGR* msgr) const;

  // Runs the stages `check` selects on the atoms, atom 0 the reference. A given
  // collector is switched to queue mode and receives one error per difference.
  bool are_atoms_equivalent(std::vector<CDB_ATOM_NODE*>& atoms, CUT_COMPARE_CHECK_TYPE check,
                            CUT_MSGR* msgr) const;
  // False when an atom is null; in strict mode that and fewer than two atoms are
  // internal errors.
  bool are_atoms_valid(std::vector<CDB_ATOM_NODE*>& atoms) const;
  // The parameter stage: every comparator in turn (the check type is not used).
  bool are_params_equivalent(std::vector<CDB_ATOM_NODE*>& atoms, CUT_COMPARE_CHECK_TYPE check,
                             CUT_MSGR* msgr) const;

  // The port-source stage for one of the three source checks: every input bit of
  // atom 0's port map, looked at through router-created wires, against the same bit of
  // each other atom.
  bool are_ports_equivalent(std::vector<CDB_ATOM_NODE*>& atoms, CUT_COMPARE_CHECK_TYPE check, CUT_MSGR* msgr) const;
  // The source text of a term ("not connected", "gnd", "vcc" or the source's path)
  // and its source, null when the term is missing, unconnected or tied.
  CDB_ATOM_OTERM* find_iterm_source_and_string(std::string* text, CDB_ATOM_ITERM const* iterm) const;
  // The partition-source rule of two terms: every pair passes.
  bool are_kic_sources_equivalent(CDB_ATOM_ITERM* iterm_a, CDB_ATOM_ITERM* iterm_b) const;
  // The partition-boundary stage: the atom-modification manager's answer on the
  // atoms' partition assignments (passes without a manager).
  bool are_kic_boundries_equivalent(std::vector<CDB_ATOM_NODE*>& atoms, CUT_MSGR* msgr) const;

  // The message builders. For one parameter (or port bit) the caller starts with
  // `error` and `info_a` null and calls once per atom that differs from atom 0: the
  // error is made on the first call, atom 0's info once, then one info per atom; an
  // empty value text adds no info. The caller hands `error` to the collector.
  bool param_error_msg(CDB_ATOM_NODE* atom_a, CDB_ATOM_NODE* atom_b, char const* param_name, char const* value_a,
                       char const* value_b, MSG_POST*& error, MSG_I*& info_a, CUT_MSGR* msgr) const;
  bool port_error_msg(CDB_ATOM_NODE* atom_a, CDB_ATOM_NODE* atom_b, char const* port_name, char const* source_a,
                      char const* source_b, CUT_COMPARE_CHECK_TYPE check, MSG_POST*& error, MSG_I*& info_a,
                      CUT_MSGR* msgr) const;
  bool khd_boundry_error_msg(CDB_ATOM_NODE* atom_a, CDB_ATOM_NODE* atom_b, MSG_POST*& error, MSG_I*& info_a,
                             CUT_MSGR* msgr) const;

  // Writes the table of what the class compares for the atom type to the file of that
  // plain name in the project directory, replacing it: one row per parameter a new
  // atom of the type has, three per input bit. False when the table switch is off or
  // the name is not a plain file name (nothing written) or a row lacked a column.
  bool debug_output_csv(CDB_ATOM_TYPE atom_type, char const* filename) const;
  // One row, cells joined by ","; true when no column was null.
  bool debug_output_csv_row(std::ostream& fout, CUT_DEBUG_CSV_INFO& info) const;

  // The parameter comparators, one per kind: true when no compared parameter of any
  // atom differs from atom 0.
#define CUT_COMPARE_COMPARATOR(kinds) \
  bool are_##kinds##_equivalent(std::vector<CDB_ATOM_NODE*>& atoms, CUT_MSGR* msgr) const;
  CUT_COMPARE_PARAM_COMPARATORS(CUT_COMPARE_COMPARATOR)
#undef CUT_COMPARE_COMPARATOR

  // The generic scheme of the helper kinds: the comparable parameters of atom 0's
  // type (listed once per type and kept), compared along the list.
  template <class HELPER>
  bool are_params_equivalent_t(std::vector<CDB_ATOM_NODE*>& atoms, CUT_MSGR* msgr, HELPER* helper) const;
  template <class HELPER, class LIST>
  bool are_params_equivalent_in_enum_range_t(std::vector<CDB_ATOM_NODE*>& atoms, CUT_MSGR* msgr, HELPER* helper,
                                             LIST const& list) const;

 protected:
  bool m_debug_msg;
  bool m_enable_output_csv;
  bool m_enable_profiler;
  bool m_assert_valid_atoms;
  char const* m_true_string;
  char const* m_false_string;
  char const* m_not_connected_string;
  char const* m_gnd_string;
  char const* m_vcc_string;
  DBS_TRANSLATOR m_translator;
  char const* m_profiler_group;
  char const* m_profiler_name;
  AMM_ATOM_MOD_MANAGER* m_atom_mod_manager;  // not owned; may be null

 private:
  // The two halves of find_iterm_source_and_string: the source alone, and the text of a
  // term whose source that is (made only where a debug line or a message shows it).
  static CDB_ATOM_OTERM* iterm_source(CDB_ATOM_ITERM const* iterm);
  void source_text(std::string* text, CDB_ATOM_ITERM const* iterm, CDB_ATOM_OTERM const* source) const;
};
