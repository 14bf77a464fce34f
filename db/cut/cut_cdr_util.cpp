#include "cut_cdr_util_sys.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_io_terms.h"
#include "hinf/hinf_device_data.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

using namespace cut_atom_io_terms;

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The current device's transceiver element kinds; empty without transceiver data.
std::vector<DEV_ELEMENT_ENUM> transceiver_elements() {
  HINF_DEVICE_DATA* data = hinf_device_data_create_from_current_device(false);
  if (!data) return {};
  std::vector<DEV_ELEMENT_ENUM> elements = data->get_transceiver_elements();
  hinf_device_data_destroy(data);
  return elements;
}

bool in_transceiver_element(CDB_ATOM_NODE const* atom, std::vector<DEV_ELEMENT_ENUM> const& elements) {
  auto const element = static_cast<DEV_ELEMENT_ENUM>(atom->get_device_element().number);
  return std::find(elements.begin(), elements.end(), element) != elements.end();
}

bool input_feeds_transceiver(CDB_ATOM_NODE const* pin, std::vector<DEV_ELEMENT_ENUM> const& elements) {
  CDB_ATOM_NODE const* ibuf = CUT_ATOM_IO::get_input_buffer(pin);
  CDB_ATOM_OTERM const* out = ibuf ? ibuf->get_output_term_by_type(POS_OUT) : nullptr;
  if (!cut_is_connected(out)) return false;
  for (CDB_ATOM_ITERM const* fanout : out->fanout(CDB_TRAVERSE::FLATTEN))
    if (in_transceiver_element(fanout->get_atom(), elements)) return true;
  return false;
}

bool output_fed_by_transceiver(CDB_ATOM_NODE const* pin, std::vector<DEV_ELEMENT_ENUM> const& elements) {
  if (!pin->is_output()) return false;
  CDB_ATOM_NODE const* obuf = CUT_ATOM_IO::get_output_buffer(pin);
  CDB_ATOM_ITERM const* in = obuf ? obuf->get_input_term_by_type(OBUF_DATA_IN) : nullptr;
  CDB_ATOM_OTERM const* source = in ? in->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  return source && in_transceiver_element(source->get_atom(), elements);
}

}  // namespace

bool CUT_CDR_UTIL::is_hssi_differential_pin(CDB_ATOM_NODE const* atom, bool*) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_io_pad()) return false;
  std::vector<DEV_ELEMENT_ENUM> const elements = transceiver_elements();
  if (elements.empty()) return false;
  if (atom->is_input() && !atom->is_bidir()) return input_feeds_transceiver(atom, elements);
  return output_fed_by_transceiver(atom, elements);
}
