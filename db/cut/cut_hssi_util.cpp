#include "cut_hssi_util_sys.h"

#include <algorithm>
#include <memory>

#include "cdb/cdb_atom_node.h"
#include "hinf/hinf_device_data.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

struct DEVICE_DATA_DELETER {
  void operator()(HINF_DEVICE_DATA* data) const { hinf_device_data_destroy(data); }
};

}  // namespace

bool CUT_HSSI_UTIL::is_hssi_atom(CDB_ATOM_NODE const* atom) {
  if (!atom) return false;
  std::unique_ptr<HINF_DEVICE_DATA, DEVICE_DATA_DELETER> const data(hinf_device_data_create_from_current_device(false));
  if (!data) return false;
  auto const element = static_cast<DEV_ELEMENT_ENUM>(atom->get_device_element().number);
  std::vector<DEV_ELEMENT_ENUM> const& elements = data->get_transceiver_elements();
  return std::find(elements.begin(), elements.end(), element) != elements.end();
}
