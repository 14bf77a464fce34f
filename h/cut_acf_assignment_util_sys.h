#pragma once
// Settings that apply to atoms and output terms.
//
// The option getters answer the one option of a variable that applies to an atom:
// the one at its primary output term's instance name, else the one at the atom's
// own name (both looked up with inheritance from enclosing names).
//
// get_acf_assignments collects, for a target output term, the point-to-point
// assignments of a variable made from any of the candidate source terms, as
// (source term, value) pairs appended to the result. A source stands for its own
// instance name and, when different, its atom's; the first source standing for a
// name gets the assignments made from it. Pairs come in this order: with
// `wildcard_sources`, the assignments the current namespace matches (exact or
// pattern sources) first; then the options at the target's name, or, when that
// name has none at all, those at its atom's name; options from a source pattern
// are met only through the first step. Nothing is de-duplicated, and every pair
// found marks its assignment HDB_ASSIGNMENT::FLAG_MATCHED. Without candidates the
// target's own single option is the one pair (target, value), and only the
// enumeration form with `wildcard_sources` then falls back to the atom's name.
// A variable of another value type than the form's is an internal error.
#include <string>
#include <utility>
#include <vector>

#include "acf/acf_variables.h"
#include "acf/big_time.h"
#include "cut_export_sys.h"
#include "hdb/hdb_derived_option.h"

class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;

class CUT_EXPORT CUT_ACF_ASSIGNMENT_UTIL {
 public:
  using OTERMS = std::vector<CDB_ATOM_OTERM*>;
  template <class VALUE>
  using FOUND = std::vector<std::pair<CDB_ATOM_OTERM*, VALUE>>;

  // Always true. The target is required.
  static bool get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources, OTERMS const& sources,
                                  CDB_ATOM_OTERM* target, FOUND<std::string>* result);
  static bool get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources, OTERMS const& sources,
                                  CDB_ATOM_OTERM* target, FOUND<int>* result);
  static bool get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources, OTERMS const& sources,
                                  CDB_ATOM_OTERM* target, FOUND<double>* result);
  static bool get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources, OTERMS const& sources,
                                  CDB_ATOM_OTERM* target, FOUND<ACF_ENUM_VALUE_ENUM>* result);
  // Time and frequency variables alike.
  static bool get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources, OTERMS const& sources,
                                  CDB_ATOM_OTERM* target, FOUND<BIG_TIME>* result);
  // A value text reads true exactly when it is "ON" or "TRUE" in any case.
  static bool get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources, OTERMS const& sources,
                                  CDB_ATOM_OTERM* target, FOUND<bool>* result);

  // Null when neither name has an option of the variable.
  static HDB_DERIVED_OPTION<ACF_VALUE_INT>* get_int_option_from_acf(CDB_ATOM_NODE* atom,
                                                                    ACF_VARIABLE_TYPE_ENUM variable);
  static HDB_DERIVED_OPTION<ACF_VALUE_BOOL>* get_bool_option_from_acf(CDB_ATOM_NODE* atom,
                                                                      ACF_VARIABLE_TYPE_ENUM variable);
  // A name missing where it is looked up (the primary output term's, when the atom
  // has one, or the atom's) is an internal error; writes the lookups as debug lines.
  static HDB_DERIVED_OPTION<ACF_VALUE_ENUM>* get_enum_option_from_acf(CDB_ATOM_NODE* atom,
                                                                      ACF_VARIABLE_TYPE_ENUM variable);
  static HDB_OPTION* get_option_from_acf(CDB_ATOM_NODE* atom, ACF_VARIABLE_TYPE_ENUM variable);
};
