#pragma once
// The parameter lister behind CUT_PARAMETER_UTIL: a visitor over the atom netlist that
// appends one atom's parameters to the caller's list, with the text forms of listed
// values that every listing member shares.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cdb/cdb_atom_visitor.h"
#include "cut_export_sys.h"
#include "cut_parameter_util_sys.h"

class BIG_TIME;
class CDB_ATOM_DEFINITION_PARAM;
class KTL_BOOL_VECTOR;

class CUT_INTERNAL_API CUT_PARAMETER_UTIL_IMPL : private CDB_ATOM_VISITOR {
 public:
  // The context is never read by a listing; null is an internal error.
  explicit CUT_PARAMETER_UTIL_IMPL(CUT_UTIL* cut_util);
  ~CUT_PARAMETER_UTIL_IMPL() override = default;
  CUT_PARAMETER_UTIL_IMPL(CUT_PARAMETER_UTIL_IMPL const&) = delete;
  CUT_PARAMETER_UTIL_IMPL& operator=(CUT_PARAMETER_UTIL_IMPL const&) = delete;

  // Lists the atom into the empty list: dynamic atoms by their type's dispatch, every
  // other atom as nothing.
  void get_parameter_list(CDB_ATOM_NODE* atom, std::vector<CUT_ATOM_PARAMETER>* param_list, bool ignored_flag,
                          bool extended_output);

 private:
  // The dispatch by atom type (cut_parameter_util_visits.def), else the generic listing.
  void visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) override;
  void default_visit(CDB_ATOM_NODE* atom) override;
  // One record per parameter definition of the atom, in the definitions' order.
  void list_by_definition(CDB_ATOM_DYNAMIC const* atom);

  std::vector<CUT_ATOM_PARAMETER>* m_param_list = nullptr;  // the caller's, while a listing runs
  CUT_UTIL* m_cut_util;
  bool m_ignored_flag = false;
  bool m_extended_output = false;  // of the latest listing
};

// The text forms of listed values.
// A truth value: the primitive library's true or false word.
CUT_INTERNAL_API std::string cut_parameter_bool_text(bool value);
// One "0" or "1" per bit, the highest bit first; "" for an empty vector.
CUT_INTERNAL_API std::string cut_parameter_bit_vector_text(KTL_BOOL_VECTOR const& bits);
// The time in its own unit at that unit's finest precision.
CUT_INTERNAL_API std::string cut_parameter_time_text(BIG_TIME const& time);
// A LUT mask: 16 hexadecimal digits, zero-padded.
CUT_INTERNAL_API std::string cut_parameter_lutmask_text(std::uint64_t mask);
// An unsigned value in an INTEGER record: its 32 bits as a signed number.
inline int cut_parameter_uint_value(unsigned value) { return static_cast<int>(value); }

// The generic listing's record of one parameter definition of the atom: the value read
// through the atom's getter of the definition's kind. None for slice information, which
// has no listed form; a kind without a reader is an internal error.
CUT_INTERNAL_API std::optional<CUT_ATOM_PARAMETER> cut_parameter_of_definition(
    CDB_ATOM_DYNAMIC const& atom, CDB_ATOM_DEFINITION_PARAM const& definition);
