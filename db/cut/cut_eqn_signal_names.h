#pragma once
// The names an equation file gives signals. An output term goes by its very short name
// (its leaf) unless another output of the file has the same leaf; then each of them takes
// as many levels of its hierarchy path as tell it from the others ("m1|q[0]",
// "m2|q[0]"), so that one name stands for one signal in the file.
#include <string>
#include <unordered_map>

#include "cut_export_sys.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_OTERM;

class CUT_INTERNAL_API CUT_EQN_SIGNAL_NAMES {
 public:
  // The names of the output terms of every atom of the netlist's flattened walk.
  explicit CUT_EQN_SIGNAL_NAMES(CDB_ATOM_NETLIST const& netlist);
  std::string name_of(CDB_ATOM_OTERM const* oterm) const;

  // Makes the names those cut_eqn_signal_name answers on this thread while it lives.
  class SCOPE {
   public:
    explicit SCOPE(CUT_EQN_SIGNAL_NAMES const& names);
    ~SCOPE();
    SCOPE(SCOPE const&) = delete;
    SCOPE& operator=(SCOPE const&) = delete;

   private:
    CUT_EQN_SIGNAL_NAMES const* m_outer;
  };

 private:
  // The terms whose leaf another term shares, with their longer names.
  std::unordered_map<CDB_ATOM_OTERM const*, std::string> m_longer;
};

// The term's name in the equation file this thread writes; its very short name when the
// thread writes none.
CUT_INTERNAL_API std::string cut_eqn_signal_name(CDB_ATOM_OTERM const* oterm);
