// The legality visitor core: the per-type dispatch and the message routines.
#include "cut_atom_legality_impl.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cal/cal_atom_checker.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cut_msgs.h"
#include "dev/dev_family_manager.h"
#include "dsym/dsym.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "ktl_hash_lite_sys.h"
#include "wys/wys_catalogue.h"
#include "wys/wys_info.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"

namespace {

std::uint64_t key_of(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_HANDLE const handle = atom->get_handle();
  // The id is widened before the shift so that its bits survive: id 5 with generation 2 gives
  // 0x0000000500000002.
  return (std::uint64_t{handle.id} << 32) | handle.generation;
}

// The atoms a message id was posted for, by handle: an atom id handed out again after
// its atom was destroyed names another atom. A hash set, so that a million atoms with
// a message cost a constant time each to remember.
using ATOM_KEYS = KTL_HASH_SET_LITE<std::uint64_t>;
// Shared by all front ends of the process and not emptied between them, so a message limit counts
// atoms across front ends.
KTL_HASH_LITE<unsigned, ATOM_KEYS> s_message_map(60);

}  // namespace

CUT_ATOM_LEGALITY_IMPL::CUT_ATOM_LEGALITY_IMPL(DEV_FAMILY_ENUM family, boost::optional<int> message_limit)
    : m_always_post_warnings(cfg_is_on("cut_atom_legality_always_post_warnings", false)),
      m_post_fit_mode(cfg_is_on("cut_atom_legality_post_fit_mode", false)),
      m_family(family),
      m_message_limit(message_limit) {}

CUT_ATOM_LEGALITY_IMPL::~CUT_ATOM_LEGALITY_IMPL() = default;

CUT_ATOM_LEGALITY_VISITOR_CORE::CUT_ATOM_LEGALITY_VISITOR_CORE(DEV_FAMILY_ENUM family,
                                                               boost::optional<int> message_limit)
    : CUT_ATOM_LEGALITY_IMPL(family, message_limit),
      m_bus_width_check(!cfg_is_on("disable_wysiwyg_bus_width_check", false) &&
                        DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_CHECKS_WYSIWYG_BUS_WIDTH)) {}

bool CUT_ATOM_LEGALITY_VISITOR_CORE::check_atom(CDB_ATOM_NODE* atom, RBCGEN_FLOW_TYPE_ENUM flow) {
  // The PLL conversion checks the generic PLL before it replaces it.
  if (atom->is_generic() && atom->get_atom_type() != CDB_ATOM_VELTRONAV_PLL_ENUM)
    KINTERNAL_ERROR("generic atoms are removed");
  // Comes before the verdict is reset, so on this path the false answer is the return value alone
  // and m_is_legal keeps its earlier value.
  if (report_device_ip_incompatibility(atom)) return false;
  static CFG_READ_ONCE_SWITCH const skip_all_rbc_for_fast_mif("fast_mif_generation", false);
  m_is_legal = true;
  // A black box skips the width check and the visit, but still reaches the suite's checker below.
  if (!atom->is_blackbox()) {
    // Assigned before the visit because the visit reports a violation by clearing the flag;
    // assigning afterwards would overwrite that.
    if (m_bus_width_check) m_is_legal = check_wysiwyg_bus_width(atom);
    atom->accept(*this);
  }
  // The suite's checker stands first in the && so that it runs even for an atom that has already
  // failed.
  if (!skip_all_rbc_for_fast_mif.is_on()) m_is_legal = cal_is_atom_legal(flow, atom) && m_is_legal;
  return m_is_legal;
}

// The visits table is expanded once here and once in visit_atom_dynamic_hssi_things, each time
// with different row macros. A type that gets no case here goes on to the second switch.
void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) {
  switch (atom->get_atom_type()) {
#define CUT_LEGALITY_REGISTER_VISIT(type, check) \
  case type:                                     \
    check(atom);                                 \
    return;
// Only a case label, which falls through to whatever follows it. These rows must therefore come
// after the register rows in the table, or their types would run the next row's check instead of
// reaching the return below.
#define CUT_LEGALITY_NO_VISIT(type) case type:
#include "cut_atom_legality_visits.def"
      return;
    default:
      visit_atom_dynamic_hssi_things(atom);
  }
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_dynamic_hssi_things(CDB_ATOM_DYNAMIC* atom) {
  switch (atom->get_atom_type()) {
#define CUT_LEGALITY_VISIT(type, check) \
  case type:                            \
    check(atom);                        \
    return;
#include "cut_atom_legality_visits.def"
    default:
      // Reached by a type that has no case in either switch.
      check_silicon_revision(atom);
      return;
  }
}

// Notes an unimplemented type once per process, at debug level, and leaves the verdict alone. The
// type indexes type_seen directly, so it must be below the maximum read on the first call.
void CUT_ATOM_LEGALITY_VISITOR_CORE::default_visit(CDB_ATOM_NODE* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  static std::vector<bool> type_seen(static_cast<std::size_t>(dsym_get_max_cdb_atom_type()));
  CDB_ATOM_TYPE const type = atom->get_atom_type();
  if (type == CDB_ATOM_HIER_BLACKBOX_ENUM || type_seen[type]) return;
  msg_vdebug_impl(2, "Legality checking not implemented for CDB_ATOM_TYPE #%i", static_cast<int>(type));
  type_seen[type] = true;
}

namespace {

// The bus-width check's physical implementation of the primitives.
constexpr int BUS_WIDTH_PHYS_IMPL = 1;

// What the bus-width check reads of a primitive: its ports of two bits or more, inputs
// and outputs in port-map order, and its name; none without a port map.
struct BUS_PORTS {
  bool has_port_map = false;
  std::vector<CDB_WYSIWYG_PORT_MAP const*> inputs, outputs;
  std::string primitive;
};

// Keeps pointers into the port map rather than copies, so the map must outlive the result.
BUS_PORTS bus_ports_made(CDB_WYSIWYG_TYPE wysiwyg, DEV_FAMILY_ENUM family) {
  BUS_PORTS made;
  CDB_WYSIWYG_PORT_MAP const* ports = WYS_INFO::get_port_map(wysiwyg, BUS_WIDTH_PHYS_IMPL);
  if (!ports) return made;
  unsigned const inputs = WYS_INFO::get_maximum_input(wysiwyg, BUS_WIDTH_PHYS_IMPL);
  unsigned const outputs = WYS_INFO::get_max_add_output(wysiwyg, BUS_WIDTH_PHYS_IMPL);
  made.has_port_map = true;
  // The map lists inputs first, then outputs: with 3 inputs and 2 outputs, entries 0 to 2 are
  // inputs and 3 to 4 are outputs.
  for (unsigned i = 0; i < inputs + outputs; ++i)
    if (ports[i].size >= 2) (i < inputs ? made.inputs : made.outputs).push_back(&ports[i]);
  made.primitive = WYS_INFO::get_wysiwyg_string_name(wysiwyg, family);
  return made;
}

// The bus ports of every primitive, found once a process: they depend on the primitive
// alone (the name does not depend on the family).
BUS_PORTS const& bus_ports_of(CDB_WYSIWYG_TYPE wysiwyg, DEV_FAMILY_ENUM family) {
  static std::vector<BUS_PORTS> const table = [family] {
    std::vector<BUS_PORTS> made(static_cast<std::size_t>(dsym_get_max_cdb_wysiwyg_type()) + 1);
    for (std::size_t type = 0; type < made.size(); ++type)
      made[type] = bus_ports_made(static_cast<CDB_WYSIWYG_TYPE>(type), family);
    return made;
  }();
  if (static_cast<std::size_t>(wysiwyg) < table.size()) return table[wysiwyg];
  // Serves a type beyond the table. The next such call on the same thread overwrites it, so a
  // caller must be done with the reference before asking again.
  thread_local BUS_PORTS outside;
  return outside = bus_ports_made(wysiwyg, family);
}

}  // namespace

bool CUT_ATOM_LEGALITY_VISITOR_CORE::check_wysiwyg_bus_width(CDB_ATOM_NODE* atom) const {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  if (atom->is_boundary_port() || atom->is_blackbox()) return true;
  BUS_PORTS const& buses = bus_ports_of(atom->get_wysiwyg_type(), m_family);
  if (!buses.has_port_map) return true;
  bool fits = true;
  // The call stands before "&& fits" so that a port is still checked, and its error posted, after
  // an earlier one has failed.
  for (CDB_WYSIWYG_PORT_MAP const* port : buses.inputs)
    fits = check_bus_ports(atom, buses.primitive, port, 1, [atom](int type, int bit) {
             return atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(type),
                                                 static_cast<unsigned short>(bit)) != nullptr;
           }) && fits;
  for (CDB_WYSIWYG_PORT_MAP const* port : buses.outputs)
    fits = check_bus_ports(atom, buses.primitive, port, 1, [atom](int type, int bit) {
             return atom->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(type),
                                                  static_cast<unsigned short>(bit)) != nullptr;
           }) && fits;
  return fits;
}

// The atom's name is made only for a port that has too many connections.
template <class TERM_OF>
bool CUT_ATOM_LEGALITY_VISITOR_CORE::check_bus_ports(CDB_ATOM_NODE* atom, std::string const& primitive,
                                             CDB_WYSIWYG_PORT_MAP const* ports, unsigned count,
                                             TERM_OF term_of) const {
  bool fits = true;
  for (unsigned i = 0; i < count; ++i) {
    CDB_WYSIWYG_PORT_MAP const& port = ports[i];
    if (port.size < 2) continue;
    // Probing starts at the first index past the declared width and stops at the first missing
    // term. With size 8 and terms at 8 and 9, it ends at 10 and reports 10 connections against 8.
    // The USHRT_MAX bound keeps the index within the unsigned short that the callers cast it to;
    // 65536 would wrap to bit 0.
    int connections = port.size;
    while (connections < USHRT_MAX && term_of(port.port_type_index, connections)) ++connections;
    if (connections == port.size) continue;
    HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
    std::string const name = iname ? iname->get_short_hpath() : std::string();
    msg_vdebug_impl(2, "Too many connections found for port %s of atom %s", port.port_name, name.c_str());
    std::unique_ptr<MSG_E> const error(MSG_CUT::E::CUT_ATOM_BUS_WIDTH_TOO_MANY_CONNECTIONS(
        name, port.port_name, primitive, connections, port.size));
    cdb_add_msg_location(error.get(), atom, false);
    // This only posts or logs the error; the verdict travels back through the return value, as
    // this method is const.
    process_error_msg(error.get());
    fits = false;
  }
  return fits;
}

// Takes ownership of the error and deletes it on return, so the caller must not use it afterwards.
// The verdict is cleared even when error posting is off.
void CUT_ATOM_LEGALITY_VISITOR_CORE::report_error(MSG_POST* error, CDB_ATOM_NODE* atom) {
  std::unique_ptr<MSG_POST> const owned(error);
  cdb_add_msg_location(error, atom, false);
  process_error_msg(error);
  m_is_legal = false;
}

// The message stays the caller's to delete. With posting off, its text goes to the debug output
// instead.
void CUT_ATOM_LEGALITY_IMPL::process_error_msg(MSG_POST* error_msg) const {
  if (!error_msg) KINTERNAL_ERROR("error_msg != 0");
  if (!m_dont_post_error_messages) {
    error_msg->post();
    return;
  }
  // The text is passed as an argument, not as the format, so a percent sign in it is printed as it
  // stands.
  msg_vdebug_impl(2, "%s", ("atom check failure: " + error_msg->get_msg_text()).c_str());
}

// Answers true when the message was handed on, false when the limit or an earlier message for the
// same atom held it back. An error diverted to the debug output also answers true and uses up a
// place under the limit.
bool CUT_ATOM_LEGALITY_IMPL::post_msg_without_duplicates(MSG_POST* msg, CDB_ATOM_NODE* atom, int limit) {
  if (!msg || !atom) KINTERNAL_ERROR("msg!=0 && atom!=0");
  // Such warnings bypass the record altogether: they are neither limited nor remembered.
  bool const always = msg->get_type() == MSG_POST_WARNING && m_always_post_warnings;
  if (!always) {
    ATOM_KEYS& atoms = s_message_map[msg->get_id()];
    // A limit of zero or less means no limit. Testing it before the insert leaves a refused atom
    // unrecorded: with limit 2 and two atoms recorded, a third is refused, yet a later call with a
    // higher limit can still post for it.
    if (limit > 0 && atoms.size() >= static_cast<std::size_t>(limit)) return false;
    if (!atoms.insert(key_of(atom)).second) return false;
  }
  // Errors go through process_error_msg to honour the posting switch; other messages are posted
  // regardless of it.
  if (msg->get_type() == MSG_POST_ERROR) {
    process_error_msg(msg);
  } else {
    msg->post();
  }
  return true;
}
