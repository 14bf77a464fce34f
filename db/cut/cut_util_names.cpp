// Names, signal sources and atom lookups of the context class.
#include <string>
#include <vector>

#include "acf/acf_variables.h"
#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_netlist_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_msgr_sys.h"
#include "cut_msgs.h"
#include "cut_util_internal.h"
#include "cut_util_sys.h"
#include "dev/dev_dstr.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_namespace.h"
#include "hut/cdb_msg_location.h"
#include "kcu/kcu_chip_entry.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_info.h"

namespace {
// Turns pins, elements, atoms and signal sources into text for messages, and finds atoms by name.
// The source text is built from the term's driver and effective inversion, and
// get_source_signal_message wraps it in a message with locations. Marketing names and pin names
// depend on the current device, which the atom variant creates if there is none. The migration
// report sorts package pins into three lists and posts one message for each list that has entries.
// The lookups walk the flattened netlist from its start.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int PHYSICAL_IMPLEMENTATION = 1;

// The port's name, with the bit index for a port of more than one bit.
std::string port_text(CDB_WYSIWYG_PORT_MAP const& port, unsigned index) {
  // A port of size 4 named "d" gives "d[2]" for index 2; a port of size 1 gives plain "d",
  // whatever the index.
  if (port.size > 1) return BREVANT::fmt_sprintf("%s[%u]", port.port_name, index);
  return port.port_name;
}

// Whether an input's signal reads inverted: its own mark against its port's polarity.
bool effectively_inverted(CDB_ATOM_ITERM const* term) {
  // The two marks cancel out: an inverted term on an active-low port reads as not inverted, while
  // an unmarked term on an active-low port reads as inverted.
  return term->is_inverted() != !term->get_atom()->is_active_high(term->get_port_type());
}

// The driver through the hierarchy of a connected term that is no driverless constant.
CDB_ATOM_OTERM const* driver_of(CDB_ATOM_ITERM const* term) {
  // Callers must first rule out unconnected terms and constants, since a missing driver is an
  // assertion failure here.
  CDB_ATOM_OTERM const* oterm = term->get_source_flatten_w_virtual();
  KASSERT(oterm != 0);
  return oterm;
}

// Without a current device, a typical one for the compilation's family is created and becomes the
// current device. Calling this can therefore change what later get_current_device calls return.
DEV_DEVICE const* current_or_typical_device() {
  static CFG_READ_ONCE_SWITCH const dont_create("cut_util_dont_create_device_when_null", false);
  bool const never_create = dont_create.is_on();
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (device) return device;
  // With the switch on, a missing device is an internal error instead of a reason to create one.
  // The switch is a static object, shared by all calls.
  if (never_create) KINTERNAL_ERROR("device != NULL");
  KCU_FACADE_UTIL const* facade_util = KCU_FACADE_UTIL::get_instance();
  KASSERT(facade_util != NULL);
  CMP_FACADE const* facade = facade_util->get_facade();
  KASSERT(facade != NULL);
  DEV_FAMILY_ENUM const user_family = facade->get_family();
  // The family must be a real one before it is used to choose the device to create.
  KASSERT(user_family != DEV_FAMILY_INVALID && user_family < DEV_FAMILY_MAX);
  bool const device_created = DMGR_UTILITY::create_typical_device(user_family);
  KASSERT(device_created);
  // Creation reports only success, so the device has to be fetched again.
  device = DMGR_UTILITY::get_current_device();
  KASSERT(device != NULL);
  return device;
}

// Migration lists of the pins: those implemented as tristated inputs, as GND and as NC.
struct MIGRATION_PINS {
  std::vector<unsigned> tristated;
  std::vector<unsigned> gnd;
  std::vector<unsigned> nc;
};

// Each pad adds its pin to at most one list. Migration-reserved pads with a package pin are tested
// first and go to tristated or GND; the remaining pads count as NC only if they are marked as not
// bonded and still have a pin number. A bonded pad without a reservation appears nowhere.
MIGRATION_PINS migration_pins(DEV_PAD_INFO const* pad_info, DEV_PKG_INFO const* pkg_info) {
  MIGRATION_PINS pins;
  for (int id = 0; id < pad_info->get_pad_count(); ++id) {
    DEV_PAD const* pad = pad_info->get_pad(id);
    bool const has_pin = pad->is_valid_int_enum(DEV_PAD_INT_PACKAGE_PIN);
    auto const pin = static_cast<unsigned>(pad->get_int_data(DEV_PAD_INT_PACKAGE_PIN));
    if (pad->is_valid_bool_enum(DEV_PAD_BOOL_IS_MIGRATION_RESERVED) &&
        pad->get_bool_data(DEV_PAD_BOOL_IS_MIGRATION_RESERVED) && has_pin) {
      // An item that the package does not define for the pin counts as false, so its data is never
      // asked for.
      auto const pin_flag = [&](int item) {
        return pkg_info->is_valid_pin_bool_enum(pin, item) && pkg_info->get_pin_bool_data(pin, item);
      };
      // Either flag is enough to make the pin a tristated input; a reserved pin with neither
      // becomes GND.
      bool const input = pin_flag(DEV_PIN_BOOL_IS_MIGRATION_INPUT) || pin_flag(DEV_PIN_BOOL_IS_MIGRATION_INPUT_ALL_BANKS);
      (input ? pins.tristated : pins.gnd).push_back(pin);
    } else if (pad->is_valid_bool_enum(DEV_PAD_BOOL_IS_BONDED) &&
               !pad->get_bool_data(DEV_PAD_BOOL_IS_BONDED) &&
               pad->get_int_data(DEV_PAD_INT_PACKAGE_PIN) != -1) {
      pins.nc.push_back(pin);
    }
  }
  return pins;
}

char const NAME_NOT_AVAILABLE[] = "<name not available>";

void post_pin_list(CUT_MSGR& msgr, MSG_POST* msg, std::vector<unsigned> const& pins) {
  for (unsigned pin : pins) {
    std::string name;
    CUT_UTIL::find_pin_user_name(pin, &name);
    // Each pin becomes a sub-message of the list's message. They are all attached before the
    // message is handed to the messenger, so that it is complete when posted.
    msg->add_sub_msg(MSG_CUT::I::CUT_MIGRATION_PIN_NAME_SUB(name.c_str()));
  }
  msgr.add(msg);
}

}  // namespace

// Needs a current device with package data and asserts otherwise. A pin for which the package
// defines no name leaves the text as "Unknown".
void CUT_UTIL::find_pin_user_name(unsigned pin, std::string* user_name) {
  KASSERT(user_name != NULL);
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_PKG_INFO const* pkg_info = device ? device->get_pkg_info() : nullptr;
  KASSERT(pkg_info != NULL);
  *user_name = "Unknown";
  if (pkg_info->is_valid_pin_string_enum(pin, DEV_PIN_STRING_NAME))
    *user_name = pkg_info->get_pin_string_data(pin, DEV_PIN_STRING_NAME);
}

// Generic and black-box atoms are answered before any device is needed, so naming them never
// causes one to be created. Every other atom goes through current_or_typical_device.
std::string CUT_UTIL::get_marketing_name(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != NULL);
  if (atom->is_generic()) return "Generic PLL";
  if (atom->is_blackbox()) return "Boundary Port";
  DEV_BASIC_INFO const* basic_info = current_or_typical_device()->get_basic_info();
  KASSERT(basic_info != NULL);
  auto const element = static_cast<DEV_ELEMENT_ENUM>(atom->get_device_element().number);
  // An atom not yet given an element (a design file may hold one) has no name to show.
  if (element == DEV_ELEMENT_INVALID) return NAME_NOT_AVAILABLE;
  // The invalid and the generic element are both sorted out before the lookup, whose result must
  // not be null.
  if (element == dsym_get_generic_dev_element_enum()) return "N/A";
  DEV_ELEMENT_DESC const* element_desc = basic_info->get_element_by_enum(element);
  KASSERT(element_desc != NULL);
  return element_desc->get_string_data(DEV_ELEMENT_STRING_MARKETING_NAME);
}

// Unlike the atom variant, this one never creates a device and does not assert: no device or no
// basic data gives an empty string. Otherwise it tries the marketing name, then the plain element
// name, then the "not available" text.
std::string CUT_UTIL::get_marketing_name(DEV_ELEMENT_ENUM const& element) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device || !device->get_basic_info()) return "";
  DEV_ELEMENT_DESC const* desc = device->get_basic_info()->get_element_by_enum(element);
  if (desc && desc->is_valid_string_enum(DEV_ELEMENT_STRING_MARKETING_NAME))
    return desc->get_string_data(DEV_ELEMENT_STRING_MARKETING_NAME);
  if (desc && desc->is_valid_string_enum(DEV_ELEMENT_STRING_NAME)) return desc->get_string_data(DEV_ELEMENT_STRING_NAME);
  return NAME_NOT_AVAILABLE;
}

void cut_get_source_user_string(std::string* user_name, CDB_ATOM_ITERM const* term, bool verbose) {
  KASSERT(user_name != 0);
  // A null term is treated like an unconnected one, so callers may pass the result of a failed
  // term lookup.
  if (!term || !term->is_connected(true)) {
    *user_name = "not connected";
    return;
  }
  bool const inverted = effectively_inverted(term);
  // Constants are settled before driver_of, which would assert on one without a driver. The level
  // shown is the effective one: an unmarked constant on an active-high port reads as VCC, the same
  // constant on an active-low port as GND.
  if (term->is_vcc_or_gnd()) {
    *user_name = inverted ? "driven by GND" : "driven by VCC";
    return;
  }
  CDB_ATOM_OTERM const* oterm = driver_of(term);
  std::string text = std::string("driven by ") + (inverted ? "!" : "") + oterm->get_string_hpath();
  if (verbose) {
    CDB_ATOM_NODE const* driver = oterm->get_atom();
    // The port is looked up by one of the driver term's usages, and the bit index is added later
    // by port_text from the term's own port index.
    CDB_WYSIWYG_PORT_MAP const port =
        WYS_INFO::get_output_port_map_value(driver->get_wysiwyg_type(), oterm->get_any_usage_as(), PHYSICAL_IMPLEMENTATION);
    text = BREVANT::fmt_sprintf("%s which is %s output port of %s type node %s", text,
                                port_text(port, oterm->get_port_index()), CUT_UTIL::get_marketing_name(driver),
                                driver->get_string_hpath());
  }
  *user_name = std::move(text);
}

// Builds the message and returns it without posting it; that is left to the caller. The term may
// be null when the atom has no such input, in which case the source reads "not connected".
MSG_I* CUT_UTIL::get_source_signal_message(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned short index) {
  KASSERT(atom != 0);
  CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port, index);
  CDB_WYSIWYG_PORT_MAP const map = WYS_INFO::get_input_port_map_value(atom->get_wysiwyg_type(), port, PHYSICAL_IMPLEMENTATION);
  std::string source;
  cut_get_source_user_string(&source, term, true);
  MSG_I* msg = MSG_CUT::I::CUT_INPUT_PORT_SIGNAL_SOURCE(port_text(map, index).c_str(), atom->get_string_hpath().c_str(),
                                                        source.c_str());
  cdb_add_msg_location(msg, atom, false);
  // These are the conditions under which cut_get_source_user_string names a driver. Only then is
  // there a second atom to locate, and without them driver_of could assert.
  if (term && term->is_connected(true) && !term->is_vcc_or_gnd())
    cdb_add_msg_location(msg, driver_of(term)->get_atom(), false);
  return msg;
}

// A device that offers no migration is an ordinary case and ends the report silently. Once there
// are migratable parts, pad and package data are required.
void CUT_UTIL::report_migration_io_info() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_MIGRATION_INFO const* migration = device ? device->get_migration_info() : nullptr;
  if (!migration || migration->get_migratable_part_count() == 0) return;
  DEV_PAD_INFO const* pad_info = device->get_pad_info();
  KASSERT(pad_info != NULL);
  DEV_PKG_INFO const* pkg_info = device->get_pkg_info();
  KASSERT(pkg_info != NULL);
  MIGRATION_PINS const pins = migration_pins(pad_info, pkg_info);
  // Posted at once: the user is told what the migration path does to the pins.
  CUT_MSGR msgr(CUT_MSGR::POST_MESSAGES);
  auto const count = [](std::vector<unsigned> const& list) { return static_cast<int>(list.size()); };
  // An empty list produces no message, so the user never sees a count of zero.
  if (!pins.tristated.empty())
    post_pin_list(msgr, MSG_CUT::I::CUT_MIGRATION_PIN_IMPLEMENTED_AS_TRISTATED_INPUT(count(pins.tristated)), pins.tristated);
  if (!pins.gnd.empty()) post_pin_list(msgr, MSG_CUT::I::CUT_MIGRATION_PIN_IMPLEMENTED_AS_GND(count(pins.gnd)), pins.gnd);
  if (!pins.nc.empty()) post_pin_list(msgr, MSG_CUT::I::CUT_MIGRATION_PIN_IMPLEMENTED_AS_NC(count(pins.nc)), pins.nc);
}

// Gives two atoms the same name, and runs only with the "test_duplicate_names" switch on. Both are
// the first ones of the flattened walk, so a later find_atom_by_name for that name stops at the
// first of them.
void CUT_UTIL::create_duplicate_atom_names(CMP_FACADE* facade, CDB_ATOM_NETLIST* atom_netlist) {
  KASSERT(facade != 0);
  KASSERT(atom_netlist != 0);
  KASSERT(::cfg_is_on("test_duplicate_names"));
  // A netlist with fewer than two atoms cannot hold a duplicate and is left unchanged.
  if (atom_netlist->size(CDB_TRAVERSE::RAW) <= 1) return;
  auto walk = atom_netlist->nodes(CDB_TRAVERSE::FLATTEN);
  auto it = walk.begin();
  CDB_ATOM_NODE* atom0 = it != walk.end() ? *it : nullptr;
  KASSERT(atom0 != 0);
  // The iterator is advanced before it is compared with the end, so the second atom is read only
  // if the walk has one.
  CDB_ATOM_NODE* atom1 = ++it != walk.end() ? *it : nullptr;
  KASSERT(atom1 != 0);
  HDB_NAMESPACE* ns = facade->get_design_namespace();
  KASSERT(ns != 0);
  HDB_INSTANCE_NAME* name =
      HDB_INSTANCE_NAME::create_name(ns->get_action_pt_tree(), "duplicate", 0, 0, ns->get_source_components(), false);
  atom0->set_instance_name(name);
  atom1->set_instance_name(name);
}

// Compares the full-format path of each atom with the text, so a partial name does not match. The
// cost is linear in the netlist, the first match wins, and null means that none was found.
CDB_ATOM_NODE* CUT_UTIL::find_atom_by_name(CDB_ATOM_NETLIST const* atom_netlist, std::string const& name) {
  KASSERT(atom_netlist != 0);
  std::string path;
  for (CDB_ATOM_NODE const* atom : atom_netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    // Every atom visited before the match must have an instance name; one without it stops the
    // search with an assertion.
    KASSERT(atom->get_instance_name() != 0);
    atom->get_instance_name()->get_short_hpath(&path, HDB_HPATH_FORMAT_FULL);
    if (path == name) return const_cast<CDB_ATOM_NODE*>(atom);
  }
  return nullptr;
}

// Compares name objects by address and not by text: a different object with an equal path is not
// found. Atoms without a name are allowed here, and a null name would match the first of them.
CDB_ATOM_NODE* CUT_UTIL::find_atom_by_instance_name(CDB_ATOM_NETLIST const* atom_netlist,
                                                   HDB_INSTANCE_NAME const* name) {
  KASSERT(atom_netlist != 0);
  for (CDB_ATOM_NODE const* atom : atom_netlist->nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->get_instance_name() == name) return const_cast<CDB_ATOM_NODE*>(atom);
  return nullptr;
}

void debug_dump_oterm_fanouts(CDB_ATOM_OTERM* oterm, std::ostream& out) {
  KASSERT(oterm != 0);
  std::string path;
  // A term without an instance name is still dumped, with an empty name.
  if (HDB_INSTANCE_NAME const* name = oterm->get_instance_name()) name->get_short_hpath(&path, HDB_HPATH_FORMAT_FULL);
  out << std::string(56, '-') << "\n\tOTERM_NAME: " << path << '\n';
  int number = 0;
  // Fan-outs are numbered from 0, so the last number printed is one less than their count.
  for (CDB_ATOM_ITERM const* fanout : oterm->fanout_flatten_w_virtual())
    out << "\tFANOUT #" << number++ << ": " << fanout->get_atom()->get_string_hpath() << '\n';
  out << '\n';
}

bool skip_wirepeek_pin_w_msg(HDB_CHIP* chip, std::string pin) {
  HDB_OPTION const* reservation = chip->get_assignments().find_assignment(ACF_VARIABLE_PIN_RESERVATION, "", pin);
  // A pin without a reservation is not exempt, and neither is one reserved in any other way.
  if (!reservation) return false;
  std::string text;
  reservation->get_value_str(text, nullptr);
  // The stored text is converted back to the enumeration, so the comparison does not depend on a
  // literal user string here.
  return acf_user_string_to_enum_type(text) == ACF_ENUM_VALUE_AS_INPUT_TRI_STATED;
}
