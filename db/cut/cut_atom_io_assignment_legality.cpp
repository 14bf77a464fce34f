/*
 * Checks that the I/O pins of a netlist carry the assignments they need: an I/O standard, a drive
 * strength or termination, and a slew rate. check_legality() creates the single checker, runs
 * work() and destroys it. work() hands pins to is_legal(), which compares the settings present
 * with what the descriptor of the pin's standard calls for. A warning becomes a row in a report
 * table and leaves the result legal, while an error is also queued and later posted under one
 * summary. Tables, messages and default descriptors are created on first need and remembered in
 * the instance.
 */
#include "cut_atom_io_assignment_legality_sys.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "acf/acf_variables.h"
#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_netlist_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_io_sys.h"
#include "cut_cdr_util_sys.h"
#include "cut_msgr_sys.h"
#include "cut_msgs.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_log.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "khd/khd_db_entries.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "rdb/rdb_table.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

char const* const WARNING_TABLE = "I/O Assignment Warnings";
char const* const ERROR_TABLE = "I/O Assignment Errors";
// Families whose missing settings are named as termination rather than drive strength.
constexpr DEV_FAMILY_ENUM TERMINATION_FAMILY = DEV_FAMILY_KESTRAMO;
// Location index of an atom without a place on the device. Compare against it before using the
// index as a global pad id.
constexpr int UNPLACED = -1;

// Options are looked up by value type. These variables hold strings and the ones below hold enums,
// so atom_has_user_termination_setting() goes through two lists.
constexpr ACF_VARIABLE_TYPE_ENUM TERMINATION_TEXT_VARIABLES[] = {ACF_VARIABLE_INPUT_TERMINATION_VALUE,
                                                                 ACF_VARIABLE_OUTPUT_TERMINATION_VALUE};
constexpr ACF_VARIABLE_TYPE_ENUM TERMINATION_ENUM_VARIABLES[] = {
    ACF_VARIABLE_TERMINATION, ACF_VARIABLE_INPUT_TERMINATION, ACF_VARIABLE_OUTPUT_TERMINATION};
// Descriptor flags of the termination options a standard allows.
constexpr int TERMINATION_OPTIONS[] = {
    DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES_34_OHM,   DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES_40_OHM,
    DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES_48_OHM,   DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES_50_OHM,
    DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES_60_OHM,   DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES_80_OHM,
    DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES_120_OHM,  DEV_IO_STANDARD_DESC_BOOL_OCT_PARALLEL_34_OHM,
    DEV_IO_STANDARD_DESC_BOOL_OCT_PARALLEL_40_OHM, DEV_IO_STANDARD_DESC_BOOL_OCT_PARALLEL_50_OHM,
    DEV_IO_STANDARD_DESC_BOOL_OCT_PARALLEL_80_OHM, DEV_IO_STANDARD_DESC_BOOL_OCT_PARALLEL_120_OHM,
    DEV_IO_STANDARD_DESC_BOOL_OCT_PARALLEL_240_OHM, DEV_IO_STANDARD_DESC_BOOL_OCT_DYNAMIC};

template <ACF_VALUE_TYPE_ENUM KIND>
bool has_option(HDB_INSTANCE_NAME const* iname, ACF_VARIABLE_TYPE_ENUM variable) {
  return HDB_DERIVED_OPTION<KIND>::get_single_option(iname, variable, true) != nullptr;
}

// The instance name settings of a pin are read on: its output terminal's.
HDB_INSTANCE_NAME* settings_name(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm();
  // Null when the atom has no output terminal. checked_settings_name() turns that into an internal
  // error for callers that cannot go on without a name.
  return oterm ? oterm->get_instance_name() : nullptr;
}

HDB_INSTANCE_NAME const* checked_settings_name(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  HDB_INSTANCE_NAME const* atom_iname = settings_name(atom);
  if (!(atom_iname != NULL)) KINTERNAL_ERROR("atom_iname != NULL");
  return atom_iname;
}

bool get_safe_bool(DEV_IO_STANDARD_DESC const* desc, int datum) {
  // A datum that is not valid for this descriptor counts as false and is never read.
  return desc->is_valid_bool_enum(datum) && desc->get_bool_data(datum);
}

// Only the symbolic minimum and maximum strengths, which every standard takes.
bool only_symbolic_strengths(std::vector<DEV_CURRENT_STRENGTH_ENUM> const& set) {
  // The size test makes the match exact: a set of minimum and maximum qualifies, while the same
  // two plus one numeric strength does not, because the user then has a real choice.
  auto const has = [&](DEV_CURRENT_STRENGTH_ENUM s) { return std::find(set.begin(), set.end(), s) != set.end(); };
  return set.size() == 2 && has(DEV_CURRENT_STRENGTH_MINIMUM) && has(DEV_CURRENT_STRENGTH_MAXIMUM);
}

bool allows_termination(DEV_IO_STANDARD_DESC const* desc) {
  // One allowed option is enough, whichever kind it is; options the descriptor does not define
  // count as not allowed.
  return std::any_of(std::begin(TERMINATION_OPTIONS), std::end(TERMINATION_OPTIONS),
                     [&](int datum) { return get_safe_bool(desc, datum); });
}

bool has_several_slew_rates(DEV_IO_STANDARD_DESC const* desc) {
  if (!desc->is_valid_2d_int_enum(DEV_IO_STANDARD_DESC_2D_INT_SLEW_RATES)) return false;
  DEV_2D_INT const& rates = desc->get_2d_int_data(DEV_IO_STANDARD_DESC_2D_INT_SLEW_RATES);
  // A single rate leaves nothing to choose. A first row of three rates gives true, a first row of
  // one gives false, and so does a table without rows. Later rows are not looked at.
  return !rates.empty() && rates.front().size() != 1;
}

// The pointer is dead after this call, so a caller that keeps it in a member must clear that
// member, as work() does with m_incomplete_msg.
void post_and_delete(MSG_POST* msg) {
  msg->post();
  delete msg;
}

RDB_TABLE_OBJECT* make_table(char const* name) {
  RDB_TABLE_OBJECT* table = rdb_create_table(name);
  table->add_row(rdb_create_row("Pin Name", "Reason"), true);
  // The table is handed to the current report folder. The checker keeps a plain pointer for adding
  // rows and does not delete the table in its destructor.
  rdb_get_current_folder()->add_object(table);
  return table;
}

// Whether the pin is the complement side of its input or output buffer.
bool is_complement_pad(CDB_ATOM_NODE const* pin) {
  if (!pin->is_io_pad()) return false;
  bool neg = false;
  if (CUT_ATOM_IO::get_input_buffer(pin, &neg) && neg) return true;
  // neg is shared by both lookups but is read only after a lookup has returned a buffer, so a
  // value left over from the input side is not mistaken for the output side's.
  return CUT_ATOM_IO::get_output_buffer(pin, &neg) && neg;
}

}  // namespace

CUT_ATOM_IO_ASSIGNMENT_LEGALITY* CUT_ATOM_IO_ASSIGNMENT_LEGALITY::s_instance = nullptr;

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::check_legality(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist) {
  // With the switch off, any netlist counts as legal and neither tables nor messages are produced.
  if (!cfg_is_on("enable_cut_atom_io_assignment_legality", true)) return true;
  CUT_ATOM_IO_ASSIGNMENT_LEGALITY* io_checker = create_utility(facade);
  if (!(io_checker != NULL)) KINTERNAL_ERROR("io_checker != NULL");
  bool const legal = io_checker->work(netlist);
  // The verdict was copied out beforehand because the checker is gone after this. Its remembered
  // tables and descriptors go with it, so the next run starts with none.
  destroy_utility();
  return legal;
}

CUT_ATOM_IO_ASSIGNMENT_LEGALITY* CUT_ATOM_IO_ASSIGNMENT_LEGALITY::create_utility(CMP_FACADE* facade) {
  // While an instance exists it is returned as it is, and the facade passed in is ignored. Call
  // destroy_utility() first to switch to another facade.
  if (!s_instance) s_instance = new CUT_ATOM_IO_ASSIGNMENT_LEGALITY(facade);
  return s_instance;
}

// Returns null unless create_utility() has run and destroy_utility() has not yet followed.
CUT_ATOM_IO_ASSIGNMENT_LEGALITY* CUT_ATOM_IO_ASSIGNMENT_LEGALITY::get_utility() { return s_instance; }

void CUT_ATOM_IO_ASSIGNMENT_LEGALITY::destroy_utility() {
  delete s_instance;
  // Resetting the pointer lets create_utility() build a fresh checker and makes a second destroy
  // harmless, since deleting null does nothing.
  s_instance = nullptr;
}

namespace {
DEV_FAMILY_ENUM current_family(CMP_FACADE const* facade) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  // The loaded device decides the family; the facade's family is used only when no device is
  // present.
  return device ? device->get_basic_info()->get_family_enum() : facade->get_family();
}
}  // namespace

// The checker owns m_io and m_msgr and deletes them in its destructor. The
// family_generates_errors() overload used here reads only its argument, so it does not depend on
// m_facade being set yet.
CUT_ATOM_IO_ASSIGNMENT_LEGALITY::CUT_ATOM_IO_ASSIGNMENT_LEGALITY(CMP_FACADE* facade)
    : m_io(CUT_ATOM_IO::create_util(nullptr, current_family(facade), false)),
      m_msgr(new CUT_MSGR(CUT_MSGR::QUEUE_MESSAGES)),
      m_generates_errors(family_generates_errors(current_family(facade))),
      m_facade(facade) {}

CUT_ATOM_IO_ASSIGNMENT_LEGALITY::~CUT_ATOM_IO_ASSIGNMENT_LEGALITY() {
  delete m_msgr;
  delete m_io;
}

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::work(CDB_ATOM_NETLIST* netlist) {
  GEN_PROFILE_SCOPE const scope("CUT", "CUT_ATOM_IO_ASSIGNMENT_LEGALITY::work()", 0x7fffffff);
  if (!(netlist != NULL)) KINTERNAL_ERROR("netlist != NULL");
  // This check is about the design rather than single pins. Its result seeds legal, so one unknown
  // section makes the run illegal even if all pins pass.
  bool legal = check_output_pin_load_assignments();
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    // Pins reserved according to m_io and HSSI differential pins are exempt from the assignment
    // rules, and atoms that are not pins are passed over.
    if (!atom->is_pin() || m_io->is_reserve_pin(atom) || CUT_CDR_UTIL::is_hssi_differential_pin(atom, nullptr)) {
      continue;
    }
    // is_legal() stands on the left so that it runs for each remaining pin. With the operands
    // swapped, the first illegal pin would stop the reporting of all later ones.
    legal = is_legal(atom) && legal;
  }
  // However many pins were warned about, this general message appears once; the details are in the
  // warning table.
  if (m_incomplete_msg) {
    post_and_delete(m_incomplete_msg);
    m_incomplete_msg = nullptr;
  }
  // Errors were only queued while the pins were visited. They are now moved into one summary
  // message, which is posted only if there is at least one.
  if (m_msgr->count(MSG_POST_ERROR, CUT_MSGR::ANY_LEVEL) > 0) {
    MSG_POST* summary = MSG_CUT::E::CUT_ATOM_PINS_MISSING_IO_STANDARD();
    m_msgr->transfer_to(summary);
    post_and_delete(summary);
  }
  return legal;
}

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::check_output_pin_load_assignments() {
  HDB_NAMESPACE* cap_inst = m_facade->get_design_namespace();
  if (!(cap_inst != nullptr)) KINTERNAL_ERROR("cap_inst != nullptr");
  bool known = true;
  for (HDB_SECTION const* section : cap_inst->get_top_section()->get_sections(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD)) {
    if (!(section != NULL)) KINTERNAL_ERROR("section != NULL");
    // An output pin load section has to be named after an I/O standard known to the device
    // library. The loop goes on after an unknown name, so each gets its own message.
    if (dstr_exists_dev_io_standard_enum_by_string(section->get_name().c_str())) continue;
    post_and_delete(MSG_CUT::E::UNKNOWN_OUTPUT_PIN_LOAD_SECTION_ID(section->get_name().c_str()));
    known = false;
  }
  return known;
}

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::is_legal(CDB_ATOM_NODE* pin) {
  if (!(pin != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!pin->is_pin()) KINTERNAL_ERROR("atom->is_pin()");
  // Programming pins and the complement side of a buffer pass without their settings being looked
  // at.
  if (CUT_ATOM_IO::get_io_reserved_pin_type(pin) == CDB_IO_RESERVED_TYPE_PROGRAMMING || is_complement_pad(pin)) {
    return true;
  }
  bool const standard = atom_has_user_io_standard_setting(pin);
  // drive and slew mean that nothing is missing: the setting is either present or not needed.
  // Without an I/O standard the needs functions answer true, so both then depend on the user's
  // settings alone.
  bool const drive = atom_has_user_drive_strength_setting(pin) || !atom_needs_drive_strength_setting(pin);
  bool const slew = atom_has_user_slew_rate_setting(pin) || !atom_needs_slew_rate_setting(pin);
  bool const output = pin->is_output();
  bool const termination_named = m_facade->get_family() == TERMINATION_FAMILY;
  if (!drive && !standard) {
    if (!slew) {
      return add_warning(pin, "Incomplete set of assignments. Missing I/O standard, drive strength and slew rate assignments");
    }
    // Only the slew rate is settled here. An output is reported for its missing standard, which
    // has to be chosen before a strength can be judged; other pins pass.
    return output ? missing_io_standard(pin) : true;
  }
  // From here on only outputs are checked. An input with a standard but no drive strength, for
  // example, is accepted.
  if (!output) return true;
  // Drive is settled at this point, because the case with both drive and standard missing was
  // handled above.
  if (!standard) return missing_io_standard(pin);
  if (!drive && !slew) {
    return add_warning(pin, termination_named ? "Missing termination setting and slew rate"
                                              : "Missing drive strength and slew rate");
  }
  if (!drive) return add_warning(pin, termination_named ? "Missing termination setting" : "Missing drive strength");
  if (!slew) return add_warning(pin, "Missing slew rate");
  return true;
}

// The family decides the severity. As a warning the pin still counts as legal; as an error the
// false returned here makes the whole run illegal.
bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::missing_io_standard(CDB_ATOM_NODE* pin) {
  if (!m_generates_errors) return add_warning(pin, "Missing I/O standard");
  add_error(pin, "Missing I/O standard");
  return false;
}

// The result is always true, so is_legal() can return this call directly and the pin stays legal.
bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::add_warning(CDB_ATOM_NODE* atom, std::string const& reason) {
  RDB_TABLE_OBJECT* table = get_warning_table();
  HDB_INSTANCE_NAME const* iname = nullptr;
  std::string name;
  // A pad is listed under the name its user knows, that of the boundary port if there is one.
  // Other pins are listed under the name of their output terminal.
  if (atom->is_io_pad()) {
    iname = CUT_ATOM_IO::get_user_pin_iname(atom);
    name = CUT_ATOM_IO::get_user_pin_name(atom);
  } else {
    iname = settings_name(atom);
    if (!(iname != nullptr)) KINTERNAL_ERROR("atom_iname != nullptr");
    name = iname->get_short_hpath();
  }
  table->add_row(new RDB_TABLE_ROW{rdb_create_table_element_from_iname(iname, name), new RDB_TABLE_STRING_ELEMENT(reason)});
  // Created with the first warning and posted by work() after the last pin. Later warnings add
  // only table rows.
  if (!m_incomplete_msg) m_incomplete_msg = MSG_CUT::W::CUT_ATOM_PINS_WITH_INCOMPLETE_IO_ASSIGNMENTS();
  return true;
}

// The true returned says only that the error was recorded; missing_io_standard() supplies the
// false verdict itself.
bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::add_error(CDB_ATOM_NODE* atom, std::string const& reason) {
  RDB_TABLE_OBJECT* table = get_error_table();
  HDB_INSTANCE_NAME const* atom_iname = settings_name(atom);
  if (!(atom_iname != NULL)) KINTERNAL_ERROR("atom_iname != NULL");
  std::string const name = atom->is_io_pad() ? CUT_ATOM_IO::get_user_pin_name(atom) : atom_iname->get_short_hpath();
  table->add_row(rdb_create_row(name, reason));
  MSG_POST* msg = MSG_CUT::E::CUT_ATOM_PIN_MISSING_IO_STANDARD(name.c_str());
  std::string const ppl = gen_get_ppl_filename().fullpath();
  msg->add_location(ppl, MSG_TEXT_LOCATION_SCHEMA(ppl, 0, 0), atom_iname->get_short_hpath(), "");
  // The message is queued rather than posted, so that work() can place it under the summary.
  m_msgr->add(msg);
  return true;
}

// The table is created with the first warning, so a run without warnings puts no empty table in
// the report. get_error_table() works the same way.
RDB_TABLE_OBJECT* CUT_ATOM_IO_ASSIGNMENT_LEGALITY::get_warning_table() {
  if (!m_warning_table) m_warning_table = make_table(WARNING_TABLE);
  return m_warning_table;
}

RDB_TABLE_OBJECT* CUT_ATOM_IO_ASSIGNMENT_LEGALITY::get_error_table() {
  if (!m_error_table) m_error_table = make_table(ERROR_TABLE);
  return m_error_table;
}

void CUT_ATOM_IO_ASSIGNMENT_LEGALITY::post() { KINTERNAL_ERROR("Functionality not yet implemented"); }

// The chip-wide default counts too, since get_io_standard() falls back to it. A pin with no
// assignment of its own can therefore still answer true.
bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::atom_has_user_io_standard_setting(CDB_ATOM_NODE const* atom) {
  return get_io_standard(atom) != 0;
}

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::atom_has_user_current_strength_setting(CDB_ATOM_NODE const* atom) const {
  return has_option<ACF_VALUE_STRING>(checked_settings_name(atom), ACF_VARIABLE_CURRENT_STRENGTH);
}

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::atom_has_user_termination_setting(CDB_ATOM_NODE const* atom) const {
  HDB_INSTANCE_NAME const* iname = checked_settings_name(atom);
  for (ACF_VARIABLE_TYPE_ENUM variable : TERMINATION_TEXT_VARIABLES)
    if (has_option<ACF_VALUE_STRING>(iname, variable)) return true;
  for (ACF_VARIABLE_TYPE_ENUM variable : TERMINATION_ENUM_VARIABLES)
    if (has_option<ACF_VALUE_ENUM>(iname, variable)) return true;
  return false;
}

// Current strength and termination are two ways of settling the same question, so either one is
// enough.
bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::atom_has_user_drive_strength_setting(CDB_ATOM_NODE const* atom) const {
  return atom_has_user_current_strength_setting(atom) || atom_has_user_termination_setting(atom);
}

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::atom_has_user_slew_rate_setting(CDB_ATOM_NODE const* atom) const {
  return has_option<ACF_VALUE_INT>(checked_settings_name(atom), ACF_VARIABLE_SLEW_RATE);
}

namespace {
DEV_IO_STANDARD_DESC const* checked_desc(DEV_IO_STANDARD_DESC const* desc) {
  if (!(desc != NULL)) KINTERNAL_ERROR("desc != NULL");
  return desc;
}
}  // namespace

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::atom_needs_current_strength_setting(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  // Without a standard there is no descriptor to consult, so the setting counts as needed. The
  // termination and slew rate checks begin the same way.
  if (!atom_has_user_io_standard_setting(atom)) return true;
  std::vector<DEV_CURRENT_STRENGTH_ENUM> const& set = checked_desc(get_io_standard_desc(atom))->get_current_set();
  // No strengths, or just the symbolic minimum and maximum, leave nothing specific to ask for.
  if (set.empty() || only_symbolic_strengths(set)) return false;
  return !atom_has_user_termination_setting(atom);
}

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::atom_needs_termination_setting(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!atom_has_user_io_standard_setting(atom)) return true;
  if (!allows_termination(checked_desc(get_io_standard_desc(atom)))) return false;
  // Counterpart of the test that ends atom_needs_current_strength_setting(): a chosen current
  // strength removes the need for a termination.
  return !atom_has_user_current_strength_setting(atom);
}

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::atom_needs_drive_strength_setting(CDB_ATOM_NODE const* atom) {
  // If a pin has only a termination and its standard allows one, the second call still answers
  // true, because it looks at current strength alone. is_legal() therefore tests for existing
  // settings first.
  return atom_needs_current_strength_setting(atom) || atom_needs_termination_setting(atom);
}

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::atom_needs_slew_rate_setting(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!atom_has_user_io_standard_setting(atom)) return true;
  if (!has_several_slew_rates(checked_desc(get_io_standard_desc(atom)))) return false;
  // Even when the standard offers several slew rates, a termination set by the user removes the
  // need to pick one.
  return !atom_has_user_termination_setting(atom);
}

DEV_IO_STANDARD_ENUM CUT_ATOM_IO_ASSIGNMENT_LEGALITY::get_io_standard(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* iname = checked_settings_name(atom);
  auto const* own = HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(iname, ACF_VARIABLE_IO_STANDARD, true);
  // The pin's own assignment wins over the chip-wide default. A resulting standard of 0 is what
  // the rest of this class reads as no standard.
  std::string const text = own ? own->get_value() : get_global_string_assignment(ACF_VARIABLE_DEFAULT_IO_STANDARD);
  return m_io->get_io_standard(text.c_str());
}

DEV_IO_STANDARD_DESC const* CUT_ATOM_IO_ASSIGNMENT_LEGALITY::get_io_standard_desc(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  DEV_IO_STANDARD_ENUM const standard = get_io_standard(atom);
  // This is the one case that returns null; failing to find a descriptor for a real standard is an
  // internal error. Callers check for a standard before they ask for its descriptor.
  if (standard == 0) return nullptr;
  // An unplaced atom has no device pad to ask, so the default descriptor is used. UIB pads take
  // the same route even when placed.
  if (atom->get_location_index() == UNPLACED || (atom->is_io_pad() && CUT_ATOM_IO::is_uib_pad(atom))) {
    DEV_IO_STANDARD_DESC const* desc = get_default_io_standard_desc(atom);
    if (!desc) KINTERNAL_ERROR("Could not retrieve default I/O standard descriptor for this I/O standard");
    return desc;
  }
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_PAD const* pad = device ? device->get_pad_info()->get_pad_by_global_id(atom->get_location_index()) : nullptr;
  // For a placed pin the pad's own descriptor is preferred. If there is no device, no pad or no
  // entry for this standard, a debug message is written and the default descriptor is used.
  if (DEV_IO_STANDARD_DESC const* desc = pad ? pad->get_io_standard_desc_by_enum(standard) : nullptr) return desc;
  msg_vdebug_impl(2, "%s",
                  BREVANT::fmt_sprintf("Warning: missing I/O/standard descriptor for placed atom io_standard %d, atom_id=%d",
                                       static_cast<int>(standard), static_cast<int>(atom->get_id()))
                      .c_str());
  DEV_IO_STANDARD_DESC const* desc = get_default_io_standard_desc(atom);
  if (!desc) KINTERNAL_ERROR("Could not retrieve I/O standard descriptor for this I/O standard");
  return desc;
}

DEV_IO_STANDARD_DESC const* CUT_ATOM_IO_ASSIGNMENT_LEGALITY::get_default_io_standard_desc(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  // The descriptor of the atom's own standard comes first, and the one of the chip-wide default
  // standard is the fallback. The result is null if neither has one, which get_io_standard_desc()
  // turns into an internal error.
  if (DEV_IO_STANDARD_DESC const* desc = get_default_io_standard_desc(get_io_standard(atom))) return desc;
  if (!(nullptr != m_facade)) KINTERNAL_ERROR("nullptr != m_facade");
  CDB_DB_ENTRIES const* db_entries = CDB_CMP_ENTRY::get_db_entries(m_facade->get_design_namespace());
  if (!(nullptr != db_entries)) KINTERNAL_ERROR("nullptr != db_entries");
  if (!(db_entries->get_chip_db_entry() != NULL)) KINTERNAL_ERROR("chip_db_entry != NULL");
  std::string const chip_default = get_global_string_assignment(ACF_VARIABLE_DEFAULT_IO_STANDARD);
  return get_default_io_standard_desc(m_io->get_io_standard(chip_default.c_str()));
}

DEV_IO_STANDARD_DESC const* CUT_ATOM_IO_ASSIGNMENT_LEGALITY::get_default_io_standard_desc(DEV_IO_STANDARD_ENUM standard) {
  if (m_default_descs.empty()) {
    // The vector must have its full size before the call below, which fills it through a raw
    // pointer. Presetting null makes a standard that gets no descriptor read as null.
    m_default_descs.assign(DEV_IO_STANDARD_MAX, nullptr);
    CUT_ATOM_IO::find_default_io_std_descriptor(m_default_descs.data(), nullptr);
  }
  // Valid indexes run from 0 to DEV_IO_STANDARD_MAX - 1; anything outside gives null instead of
  // reading past the vector.
  return standard >= 0 && standard < DEV_IO_STANDARD_MAX ? m_default_descs[standard] : nullptr;
}

std::string CUT_ATOM_IO_ASSIGNMENT_LEGALITY::get_global_string_assignment(ACF_VARIABLE_TYPE_ENUM variable) const {
  HDB_NAMESPACE const* cap_inst = m_facade->get_design_namespace();
  if (!(cap_inst != nullptr)) KINTERNAL_ERROR("cap_inst != nullptr");
  if (!(cap_inst->get_chip() != nullptr)) KINTERNAL_ERROR("chip != nullptr");
  auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(cap_inst, variable, true);
  // An assignment that is not set comes back as an empty string, so callers need no null test.
  return option ? option->get_value() : std::string();
}

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::family_generates_errors(DEV_FAMILY_ENUM family) const {
  // The trait marks families where a missing standard is only a warning, hence the negation.
  return !DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_MISSING_IO_STANDARD_IS_WARNING);
}

bool CUT_ATOM_IO_ASSIGNMENT_LEGALITY::family_generates_errors() const {
  return family_generates_errors(m_facade->get_family());
}
