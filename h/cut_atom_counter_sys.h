#pragma once
// CUT_ATOM_COUNTER: how many atoms of a netlist occupy each device element kind.
//
// A count walks the netlist flattened (black boxes with atoms give their child netlists'
// atoms instead of themselves). An atom's WYSIWYG type tells its element: the library's
// table for the types 0 to 387, and for a type defined at run time the element its atom
// definition names. The element values DEV_ELEMENT_INVALID and the generic element (and
// above) are no element and are never counted. Every failure is an internal error.
#include <cstdint>
#include <vector>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;

class CUT_EXPORT CUT_ATOM_COUNTER {
 public:
  CUT_ATOM_COUNTER();
  ~CUT_ATOM_COUNTER();

  // Counts the netlist from zero: the counts describe the last netlist counted.
  void count_used_resources(CDB_ATOM_NETLIST* netlist);
  // The same count of the netlist's atoms as its FLATTEN walk lists them.
  void count_used_resources(std::vector<CDB_ATOM_NODE*> const& atoms);
  // The count of a real element (above DEV_ELEMENT_INVALID, below the generic one), once
  // a count has completed.
  std::int32_t get_count_of(DEV_ELEMENT_ENUM element) const;
  // Adds `atoms` (1 unless told) for each entry that is a real element; other entries
  // are skipped.
  void update_element_count_for(std::vector<DEV_ELEMENT_ENUM> const& elements, std::int32_t atoms = 1);

 private:
  std::vector<std::int32_t> m_counts;  // by element, 0 to the generic element - 1
  bool m_counted;
};
