// CUT_ATOM_UTIL's scans of whole netlists.
#include <memory>
#include <set>

#include "cdb_atom_netlist_sys.h"
#include "cut_atom_util_sys.h"
#include "dsym/dsym.h"
#include "hinf/hinf_device_data.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Lets unique_ptr release the device data through its own destroy function on every return path.
struct HINF_DEVICE_DATA_DELETER {
  void operator()(HINF_DEVICE_DATA* data) const { hinf_device_data_destroy(data); }
};
}  // namespace

// The result vector must be empty on entry, unlike in the fan-out collectors, which append. The
// largest type value matches all atom types, and a null filter accepts everything.
void CUT_ATOM_UTIL::get_atoms_by_type(std::vector<CDB_ATOM_NODE*>& atoms, CDB_ATOM_NETLIST* netlist,
                                      CDB_ATOM_TYPE type, ATOM_FILTER filter) {
  if (!netlist) KINTERNAL_ERROR("atom_netlist != NULL");
  if (!atoms.empty()) KINTERNAL_ERROR("atom_vec.empty()");
  bool const any_type = type == dsym_get_max_cdb_atom_type();
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if ((any_type || atom->get_atom_type() == type) && (!filter || filter(atom))) atoms.push_back(atom);
  }
}

bool CUT_ATOM_UTIL::design_has_hssi_or_IOs_that_require_calibration(CDB_ATOM_NETLIST* netlist) {
  std::unique_ptr<HINF_DEVICE_DATA, HINF_DEVICE_DATA_DELETER> const data(
      hinf_device_data_create_from_current_device(true));
  // Without device data the answer is false before a single atom is examined, so the EMIF test
  // below is not tried either.
  if (!data) return false;
  std::set<DEV_ELEMENT_ENUM> calibrated;
  data->get_elements_requiring_calibration(calibrated);
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    // Passing null declines the optional out parameter, as the scan needs just a yes or no and
    // stops at the first hit.
    if (is_calibration_required_for_emif_io_atom(atom, nullptr)) return true;
    if (calibrated.count(static_cast<DEV_ELEMENT_ENUM>(atom->get_device_element().number))) return true;
  }
  return false;
}
