#pragma once
// Installs a legality checker for a test's life and puts the earlier one back.
#include <utility>

#include "cut_atom_legality_sys.h"

class CHECKER_SCOPE {
 public:
  explicit CHECKER_SCOPE(CUT_ATOM_LEGALITY_CHECKER checker)
      : m_previous(CUT_ATOM_LEGALITY::set_checker(std::move(checker))) {}
  ~CHECKER_SCOPE() { CUT_ATOM_LEGALITY::set_checker(std::move(m_previous)); }
  CHECKER_SCOPE(CHECKER_SCOPE const&) = delete;
  CHECKER_SCOPE& operator=(CHECKER_SCOPE const&) = delete;

 private:
  CUT_ATOM_LEGALITY_CHECKER m_previous;
};
