#pragma once
// The equation builder: what drives one output term of an atom, as a Boolean equation.
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_OTERM;
class CDB_EQN_INFO;

class CUT_EXPORT CUT_EQN_UTIL {
 public:
  // Appends the equation of `oterm` to `eq`; an equation left without cells means the
  // term has none; a term without an instance name gets its equation all the same. A
  // term of an instance from an encrypted design file gets only the names of the
  // sources it depends on unless `allow_full` is set. `port_type` and `index` are
  // handed to the per-family members.
  static void fill_in_eqn(CDB_ATOM_OTERM* oterm, CDB_EQN_INFO* eq, DB_INPUT_PORT_TYPE port_type, int index,
                          bool allow_full);
};
