// Logic modules: LUT inputs, chain membership and the propagate-chain settings.
#include "cut_logic_module_util_sys.h"

#include <algorithm>
#include <iterator>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cga/cga_interface.h"
#include "cut_lcell_util_sys.h"
#include "cut_msgs.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "ktl_enum_type_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

// Namespace-scope objects of one file are initialised in the order they are declared, so this
// object is built before the call on the next line runs. Keep the two in this order.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call for its side effect during static initialisation and stores
// 0; the constant itself carries no information.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr CDB_TRAVERSE k_flat = CDB_TRAVERSE::FLATTEN;
constexpr DB_INPUT_PORT_TYPE k_lut_inputs[] = {
    DB_IPORT_LOGIC_MODULE_3687, DB_IPORT_LOGIC_MODULE_3689, DB_IPORT_LOGIC_MODULE_3690, DB_IPORT_LOGIC_MODULE_3691,
    DB_IPORT_LOGIC_MODULE_3692, DB_IPORT_LOGIC_MODULE_3693, DB_IPORT_LOGIC_MODULE_3694, DB_IPORT_LOGIC_MODULE_3695,
    DB_IPORT_LOGIC_MODULE_3696, DB_IPORT_LOGIC_MODULE_3697};
// The tie-offs run 0, 1, 0, 1, 0 and start again at every fifth module; the sixth
// module inverts its propagate input when a real signal drives it.
constexpr unsigned k_tie_off_period = 5;
// Zero-based, so it means the sixth module. It is not periodic: index 10 also starts a tie-off
// group but expects no invert.
constexpr std::size_t k_inverting_position = 5;

bool is_lut_input(CDB_ATOM_ITERM const* iterm) {
  return std::any_of(std::begin(k_lut_inputs), std::end(k_lut_inputs),
                     [&](DB_INPUT_PORT_TYPE port) { return iterm->is_used_as(port); });
}

// The result of get_enum_data is not looked at, so a read that writes nothing comes back as 0.
int enum_parameter(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
  KTL_ENUM_BASE value(0);
  cga_current_interface()->get_enum_data(atom, id, &value);
  return value.get_int_value();
}

// Takes ownership: the message is deleted here after posting, so the caller must pass a heap
// object and not touch it afterwards.
void post_message(MSG_POST* msg) {
  msg->set_report(nullptr);
  msg->post();
  delete msg;
}

std::string short_name(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  return name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL) : std::string();
}

// Either end is enough: a connected propagate input, or a propagate output with fanout. A null
// terminal counts as unused.
bool uses_propagate_chain(CDB_ATOM_ITERM const* propagate_in, CDB_ATOM_OTERM const* propagate_out) {
  if (propagate_in && propagate_in->is_connected(false)) return true;
  return propagate_out && propagate_out->has_fanout(k_flat);
}

// The tie-off and invert the module at position `i` must have; each mismatch posted.
bool propagate_settings_are_legal(CDB_ATOM_NODE const* module, std::size_t i) {
  CDB_ATOM_ITERM const* propagate_in = module->get_input_term_by_type(DB_IPORT_PROPAGATE_IN, 0);
  int const tie_off = enum_parameter(module, CGA_ENUM_PROPAGATE_TIE_OFF);
  // A module that does not use the chain is legal whatever its tie-off and invert parameters hold.
  if (!uses_propagate_chain(propagate_in, module->get_output_term_by_type(DB_OPORT_PROPAGATE_OUT, 0))) return true;
  bool legal = true;
  int const position = static_cast<int>(i + 1);
  // Index 3 gives 3 % 5 % 2 = 1, index 4 gives 0, and index 5 starts over with 0 instead of 1. The
  // message shows the one-based position, so index 5 is reported as 6.
  if (tie_off != static_cast<int>(i % k_tie_off_period % 2)) {
    post_message(MSG_CUT::E::LM_PROPAGATE_CHAIN_TIE_OFF_MISMATCH(short_name(module), position));
    legal = false;
  }
  int expected_invert = 0;
  // An input that is missing, unconnected or tied to VCC or GND keeps the expected invert at 0,
  // even for the sixth module.
  if (i == k_inverting_position && propagate_in)
    expected_invert = propagate_in->is_connected(false) && !propagate_in->is_vcc_or_gnd() ? 1 : 0;
  if (enum_parameter(module, CGA_ENUM_PROPAGATE_INVERT) != expected_invert) {
    post_message(MSG_CUT::E::LM_PROPAGATE_CHAIN_INVERT_MISMATCH(short_name(module), position));
    legal = false;
  }
  return legal;
}

}  // namespace

unsigned CUT_LOGIC_MODULE_UTIL::get_num_lut_inputs(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("CUT_LOGIC_MODULE_UTIL::get_num_lut_inputs(..) was passed a null atom pointer");
  if (!atom->is_logic_module()) return 0;
  unsigned count = 0;
  for (CDB_ATOM_ITERM const* iterm : atom->iterms()) {
    if (iterm->is_connected(false) && is_lut_input(iterm)) ++count;
  }
  return count;
}

// A connected carry-in settles the question; otherwise the carry-out must have fanout. The port is
// tested with implements before its terminal is fetched, and the terminal may still be null.
bool CUT_LOGIC_MODULE_UTIL::is_atom_part_of_chain(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom");
  if (!atom->is_logic_module()) return false;
  if (atom->implements(DB_CARRY_IN)) {
    CDB_ATOM_ITERM const* carry_in = atom->get_input_term_by_type(DB_CARRY_IN, 0);
    if (carry_in && carry_in->is_connected(false)) return true;
  }
  if (!atom->implements(DB_CARRY_OUT)) return false;
  CDB_ATOM_OTERM const* carry_out = atom->get_output_term_by_type(DB_CARRY_OUT, 0);
  return carry_out && carry_out->has_fanout(k_flat);
}

bool CUT_LOGIC_MODULE_UTIL::arithmetic_legal_carry_chain(std::vector<CDB_ATOM_NODE*> const& chain) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("device");
  DEV_BASIC_INFO const* basic_info = device->get_basic_info();
  if (!basic_info) KINTERNAL_ERROR("basic_info");
  DEV_FAMILY_ENUM const family = basic_info->get_family_enum();
  bool legal = true;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    CDB_ATOM_NODE const* module = chain[i];
    if (!module) KINTERNAL_ERROR("atom");
    // The call stands left of && so that it runs even after an earlier module failed. Swapping the
    // operands would stop the checks at the first illegal module.
    legal = CUT_LCELL_UTIL::carry_chain_atom_legally_connected(module, family, true) && legal;
    // A skipped module still advances the index, so it shifts the tie-off expected of the modules
    // behind it.
    if (!module->implements(DB_IPORT_PROPAGATE_IN) || !module->implements(DB_OPORT_PROPAGATE_OUT)) continue;
    legal = propagate_settings_are_legal(module, i) && legal;
  }
  return legal;
}
