// The virtual-pin facade, its implementation's construction and the conversion driver.
#include "cut_virtual_io_util_sys.h"

#include "cdb/cdb_atom_netlist.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_legality_sys.h"
#include "cut_msgs.h"
#include "cut_virtual_io_util_impl.h"
#include "dev/dev_family_manager.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_instance_name.h"
#include "lutmask/cdb_lutmask.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

constexpr int PROFILE_LEVEL = 0x7fffffff;

// Expects a base family, which the constructor looks up first. A family answered false here gets
// no make_lcell strategy, and virtual_io_processing drops its accepted pins with a warning.
bool is_virtual_pin_family(DEV_FAMILY_ENUM base_family) {
  switch (base_family) {
    case DEV_FAMILY_OMBRISK10GX:
    case DEV_FAMILY_DUSKAVEL:
    case DEV_FAMILY_KESTRAMO:
    case DEV_FAMILY_WYVREL:
      return true;
    default:
      return false;
  }
}

// In the families of separate pad and buffer atoms only those leave, a pad with its direction.
void check_multi_atom_removal(CDB_ATOM_NODE const* atom) {
  // One direction bit is enough and both also pass; only a pad with neither ends in the internal
  // error.
  if (atom->is_io_pad()) {
    if (!atom->test_bit(CDB_ATOM_BITS_INPUT) && !atom->test_bit(CDB_ATOM_BITS_OUTPUT)) KINTERNAL_ERROR("result==true");
  } else if (!atom->is_io_obuf() && !atom->is_io_ibuf()) {
    KINTERNAL_ERROR("atom->is_io_obuf() || atom->is_io_ibuf()");
  }
}

}  // namespace

// The facade owns the implementation through a plain pointer, which its destructor deletes.
CUT_VIRTUAL_IO_UTIL::CUT_VIRTUAL_IO_UTIL(DEV_FAMILY_ENUM family) : m_impl(new CUT_VIRTUAL_IO_UTIL_IMPL(family)) {}

CUT_VIRTUAL_IO_UTIL::~CUT_VIRTUAL_IO_UTIL() {
  if (!m_impl) KINTERNAL_ERROR("m_impl");
  delete m_impl;
}

int CUT_VIRTUAL_IO_UTIL::create_virtual_ios(DEV_FAMILY_ENUM family, CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns,
                                            std::list<CDB_ATOM_NODE*>*, std::list<CDB_ATOM_NODE*>*) {
  if (!m_impl) KINTERNAL_ERROR("m_impl");
  return m_impl->create_virtual_ios(family, netlist, ns);
}

// Logic cells taken out here stay with the implementation until add_back_virtual_ios returns them.
// Destroying this object before that destroys the cells too, so both calls must be made on the
// same living object.
bool CUT_VIRTUAL_IO_UTIL::remove_virtual_ios(CDB_ATOM_NETLIST* netlist) {
  if (!m_impl) KINTERNAL_ERROR("m_impl");
  return m_impl->remove_virtual_ios(netlist);
}

void CUT_VIRTUAL_IO_UTIL::add_back_virtual_ios(CDB_ATOM_NETLIST* netlist) {
  if (!m_impl) KINTERNAL_ERROR("m_impl");
  m_impl->add_back_virtual_ios(netlist);
}

CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL::get_real_io(CDB_ATOM_NODE* lcell) {
  if (!m_impl) KINTERNAL_ERROR("m_impl");
  return m_impl->get_real_io(lcell);
}

// Answers the new cell's output term rather than the cell. The cell is in no netlist yet; the
// caller has to add it.
CDB_ATOM_OTERM* CUT_VIRTUAL_IO_UTIL::create_vio_input(HDB_INSTANCE_NAME* name) {
  if (!m_impl) KINTERNAL_ERROR("m_impl");
  return m_impl->create_vio_input(name);
}

CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL::create_vio_output(HDB_INSTANCE_NAME* name, CDB_ATOM_OTERM* driver) {
  if (!m_impl) KINTERNAL_ERROR("m_impl");
  return m_impl->create_vio_output(name, driver);
}

// A null clock is allowed: when registers are forced, the new clock input is then tied to ground.
// When they are not forced, the call creates nothing and still answers true.
bool CUT_VIRTUAL_IO_UTIL::connect_clock_to_vio(CDB_ATOM_NODE* vio, CDB_ATOM_OTERM* clock) {
  if (!m_impl) KINTERNAL_ERROR("m_impl");
  return m_impl->connect_clock_to_vio(vio, clock);
}

// Null means either that registers are not forced or that no clock was reached. Results are cached
// by atom for the life of the implementation, so a second query for a visited atom does not walk
// the netlist again.
CDB_ATOM_OTERM* CUT_VIRTUAL_IO_UTIL::find_clock_for_vio(CDB_ATOM_NODE* vio) {
  if (!m_impl) KINTERNAL_ERROR("m_impl");
  return m_impl->find_clock_for_vio(vio);
}

// This query and the two after it use static functions of the implementation, so they need no
// m_impl check. An atom with none of the supported input ports is an internal error here, whereas
// the output query falls back to DB_COMB_OUT.
DB_INPUT_PORT_TYPE CUT_VIRTUAL_IO_UTIL::get_pad_iport_for_vio(CDB_ATOM_NODE* atom) {
  return CUT_VIRTUAL_IO_UTIL_IMPL::get_pad_iport_for_vio(atom);
}

DB_OUTPUT_PORT_TYPE CUT_VIRTUAL_IO_UTIL::get_pad_oport_for_vio(CDB_ATOM_NODE* atom) {
  return CUT_VIRTUAL_IO_UTIL_IMPL::get_pad_oport_for_vio(atom);
}

bool CUT_VIRTUAL_IO_UTIL::is_inverted(CDB_ATOM_NODE* vio) { return CUT_VIRTUAL_IO_UTIL_IMPL::is_inverted(vio); }

CUT_VIRTUAL_IO_UTIL_IMPL::CUT_VIRTUAL_IO_UTIL_IMPL(DEV_FAMILY_ENUM family)
    : m_family(family),
      m_base_family(DEV_FAMILY_MANAGER::get_base_family_enum(family)),
      m_io_util(CUT_ATOM_IO::create_util(MEM_SEGMENT::get_default_segment(), family, false)) {
  // Being static, the switch object is built once, by the first construction in the process, and
  // shared by later ones.
  static CFG_READ_ONCE_SWITCH const force_register("cut_virtual_pin_force_register", false);
  m_force_register = force_register.is_on();
  // Leaving here keeps m_make_lcell null and the DEFAULT input and output strategies, so
  // create_vio would stop with an internal error for such a family.
  if (!is_virtual_pin_family(m_base_family)) {
    m_family_supports_virtual_pins = false;
    return;
  }
  // Four families reach this line and split two and two: DEV_FAMILY_DUSKAVEL, for example, gets
  // make_new_DU_lcell, while DEV_FAMILY_KESTRAMO gets make_new_WY_lcell. Both groups share the
  // PELLOR input and output steps.
  bool const duskavel = m_base_family == DEV_FAMILY_OMBRISK10GX || m_base_family == DEV_FAMILY_DUSKAVEL;
  m_make_lcell = duskavel ? &CUT_VIRTUAL_IO_UTIL_IMPL::make_new_DU_lcell : &CUT_VIRTUAL_IO_UTIL_IMPL::make_new_WY_lcell;
  m_set_input = &CUT_VIRTUAL_IO_UTIL_IMPL::set_PELLOR_input;
  m_set_output = &CUT_VIRTUAL_IO_UTIL_IMPL::set_PELLOR_output;
  // Overrides the switch read above. With it off, single cells are requested unregistered, and the
  // clock search and clock connection do nothing.
  m_force_register = false;
  m_new_family_lcell = true;
  m_multi_atom_io = true;
  // This limit belongs to CDB_LUTMASK and not to this object, so other code that reads it sees the
  // change as well.
  CDB_LUTMASK::max_num_inputs = CDB_LUTMASK::MAX_INPUTS;
}

// Warnings still held (a run ended by an internal error) go with the object, and so do
// the logic cells a removal left outside the netlist.
CUT_VIRTUAL_IO_UTIL_IMPL::~CUT_VIRTUAL_IO_UTIL_IMPL() { destroy_detached_cells(); }

// Posting comes after processing has returned, so the early exit for an unsupported family still
// gets its kept warnings out.
int CUT_VIRTUAL_IO_UTIL_IMPL::create_virtual_ios(DEV_FAMILY_ENUM, CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns) {
  int const count = virtual_io_processing(netlist, ns);
  post_ignore_warning();
  return count;
}

// Takes ownership of the warning; the caller must not post or delete it afterwards.
void CUT_VIRTUAL_IO_UTIL_IMPL::add_ignore_warning(HDB_INSTANCE_NAME*, MSG_W* warning) {
  m_ignore_warnings.emplace_back(warning);
}

void CUT_VIRTUAL_IO_UTIL_IMPL::post_ignore_warning() {
  // A lone warning is posted as it is. With three, one summary is built with the count 3 and the
  // three become its sub-messages. Each release() empties its pointer, so the final clear()
  // deletes no message already handed over.
  if (m_ignore_warnings.size() == 1) {
    msg_post(m_ignore_warnings.front().release(), nullptr);
  } else if (!m_ignore_warnings.empty()) {
    MSG_W* summary = MSG_CUT::W::CUT_IGNORE_WARNINGS(static_cast<int>(m_ignore_warnings.size()));
    for (std::unique_ptr<MSG_W>& warning : m_ignore_warnings) summary->add_sub_msg(warning.release());
    msg_post(summary, nullptr);
  }
  m_ignore_warnings.clear();
}

int CUT_VIRTUAL_IO_UTIL_IMPL::virtual_io_processing(CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns) {
  GEN_PROFILE_SCOPE const scope("CUT", "VIO_PROCESSING", PROFILE_LEVEL);
  m_virtual_pins.clear();
  if (!ns) KINTERNAL_ERROR("cap!=0");
  CUT_ATOM_LEGALITY legality(m_family, cut_get_drc_detail_message_limit_from_global_namespace(ns));
  msg_vdebug_impl(2, " ********** Virtual I/O processing");
  int const count = find_virtual_ios_by_assignments(netlist, ns);
  // The pins are dropped before anything is created, so the netlist keeps its real pins. The count
  // found is still returned, so a nonzero result alone does not prove a conversion.
  if (!m_virtual_pins.empty() && !m_family_supports_virtual_pins) {
    msg_post(MSG_CUT::W::CUT_VIRTUAL_PIN_FAMILIES(), nullptr);
    m_virtual_pins.clear();
    return count;
  }

  msg_vdebug_impl(2, " ***** Start creating virtual I/Os");
  // Stays null for a count of 0. It is posted only after the creation loop, because each converted
  // pin may add its line to it.
  std::unique_ptr<MSG_I> info(count > 0 ? MSG_CUT::I::CUT_NUMBER_VIRTUAL_IO(count) : nullptr);
  std::vector<CDB_ATOM_NODE*> created;
  std::vector<CDB_ATOM_NODE*> replaced;
  {
    GEN_PROFILE_SCOPE const create_scope("CUT", "...VIO_CREATE", PROFILE_LEVEL);
    // The loop only collects into created and replaced. Destroying a pin here would free atoms
    // that m_virtual_pins still lists.
    for (CDB_ATOM_NODE* pin : m_virtual_pins) {
      if (!pin) KINTERNAL_ERROR("atom != 0");
      create_virtual_pin(pin, false, created, replaced, info.get());
    }
  }
  {
    GEN_PROFILE_SCOPE const post_scope("CUT", "...VIO_POST_MSG", PROFILE_LEVEL);
    if (info) msg_post(info.release(), nullptr);
  }
  {
    GEN_PROFILE_SCOPE const add_scope("CUT", "...VIO_ADD_VIO", PROFILE_LEVEL);
    remove_replaced_atoms(replaced);
    add_created_atoms(netlist, created, legality);
  }
  // The new cells and their neighbours are what the legality check examines.
  m_virtual_pins = created;
  // With nothing created or replaced the check is skipped and counts as legal. A failed check
  // posts an error but neither undoes the conversion nor changes the returned count.
  bool const legal = (created.empty() && replaced.empty()) || legality_check_atom_netlist(netlist, ns);
  m_virtual_pins.clear();
  if (!legal) msg_post(MSG_CUT::E::CUT_BAD_VIRTUAL_IO_DEST(), nullptr);
  return count;
}

void CUT_VIRTUAL_IO_UTIL_IMPL::remove_replaced_atoms(std::vector<CDB_ATOM_NODE*> const& replaced) const {
  // Each atom may appear in the list only once, since it is freed on its turn and a repeat would
  // be read after that.
  for (CDB_ATOM_NODE* atom : replaced) {
    if (!atom) KINTERNAL_ERROR("atom != 0");
    if (!atom->is_pin() && !atom->is_io_ibuf() && !atom->is_io_obuf())
      KINTERNAL_ERROR("atom->is_pin() || atom->is_io_ibuf() || atom->is_io_obuf()");
    if (m_multi_atom_io) check_multi_atom_removal(atom);
    // destroy_node frees the atom: nothing is left to delete.
    if (CDB_ATOM_NETLIST* owner = atom->get_parent_netlist())
      owner->destroy_node(atom);
    else
      CDB_ATOM_FACTORY::destroy_node(atom);
  }
}

void CUT_VIRTUAL_IO_UTIL_IMPL::add_created_atoms(CDB_ATOM_NETLIST* netlist, std::vector<CDB_ATOM_NODE*> const& created,
                                                 CUT_ATOM_LEGALITY& legality) const {
  for (CDB_ATOM_NODE* atom : created) {
    if (!atom) KINTERNAL_ERROR("atom != 0");
    // Atoms marked POST_FIT skip the legality check. For the others it runs before add_node, so an
    // illegal cell raises the internal error without having entered the netlist.
    if (!atom->test_bit(CDB_ATOM_BITS_POST_FIT) && !legality.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER))
      KINTERNAL_ERROR("cut_atom_checker.check_atom( atom, RBCGEN_FLOW_TYPE_MAPPER )");
    netlist->add_node(atom, false);
  }
}
