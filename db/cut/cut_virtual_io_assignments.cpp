// Which pins become virtual: the virtual-pin assignments of the settings, expanded
// over groups and wildcard paths, matched to the netlist's atoms and put through the
// pin rules.
#include <string>
#include <vector>

#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_msgs.h"
#include "cut_virtual_io_util_impl.h"
#include "cut_virtual_io_util_sys.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"
#include "ktl/ktl_ascii.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

constexpr int PROFILE_LEVEL = 0x7fffffff;
// The termination-control inputs of an output buffer, in the order they are tested.
constexpr DB_INPUT_PORT_TYPE TERMINATION_CONTROL_PORTS[] = {DB_IPORT_392, DB_IPORT_578,
                                                            DB_DYNAMIC_TERMINATION_CONTROL_IN};

// A missing name gives an empty string, so messages can be built for atoms that have no instance
// name.
std::string short_path(HDB_INSTANCE_NAME const* name) { return name ? name->get_short_hpath() : std::string(); }

std::string path_to_root(HDB_INSTANCE_NAME const* name) {
  std::string path;
  if (name) name->get_hpath_to_root(&path);
  return path;
}

// A debug line naming the name's path to the root; the path is made only when the
// line is written.
void debug_name(char const* format, HDB_INSTANCE_NAME const* name) {
  // The format must take exactly one string argument.
  if (msg_vdebug_is_enabled(2)) msg_vdebug_impl(2, format, path_to_root(name).c_str());
}

// Either switch is enough. Both are held in function statics, so they are set up at the first
// call.
bool all_pins_are_virtual() {
  static CFG_READ_ONCE_SWITCH const scl("scl_all_pins_are_virtual", false);
  static CFG_READ_ONCE_SWITCH const kxd("kxd_all_pins_are_virtual", false);
  return scl.is_on() || kxd.is_on();
}

// Accepts both kinds of virtual-pin assignment, but only with the value "on" in any letter case.
// One set to "off", or whose value can't be read, stays out of the maps and so is not reported as
// unused either.
bool is_virtual_pin_assignment(HDB_ASSIGNMENT const& assignment, HDB_NAMESPACE const* ns) {
  ACF_VARIABLE_TYPE_ENUM const kind = assignment.get_type(ns);
  if (kind != ACF_VARIABLE_VIRTUAL_PIN && kind != ACF_VARIABLE_TLN_VIRTUAL_PIN) return false;
  std::string value;
  return assignment.get_value_str(value, ns) && ktl_ascii_equal_ignoring_case(value, "on");
}

// The pointer leads into the map itself, so a caller that sets the record's flag changes the
// stored entry. A null name finds nothing.
CUT_VIRTUAL_IO_UTIL_IMPL::ASSIGNMENT_RECORD* find_record(CUT_VIRTUAL_IO_UTIL_IMPL::ASSIGNMENT_MAP& map,
                                                         HDB_INSTANCE_NAME* name) {
  if (!name) return nullptr;
  auto const it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

// Whether the input exists, is connected and does not merely hold the value the port
// reads unconnected.
bool is_driven_off_default(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port);
  if (!cut_is_connected(iterm)) return false;
  // A constant counts as a drive only if it differs from the port's default: an input tied to VCC
  // that reads VCC when open gives false, and the same input tied to GND gives true.
  if (iterm->is_logical_vcc()) return !atom->port_defaults_to_vcc(port);
  if (iterm->is_logical_gnd()) return !atom->port_defaults_to_gnd(port);
  return true;
}

}  // namespace

unsigned CUT_VIO_NAME_OPS::hash(HDB_INSTANCE_NAME const* name) { return name->get_id(); }

// Builds the assignment maps, runs the netlist's atoms against them and returns how many pins were
// accepted; accept stores the pins in m_virtual_pins. The unused assignments can be reported only
// after the atom loop, because that loop sets the flags the report reads.
int CUT_VIRTUAL_IO_UTIL_IMPL::find_virtual_ios_by_assignments(CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns) {
  bool const all_pins = all_pins_are_virtual();
  if (all_pins) msg_vdebug_impl(2, "*** SPECIAL PROCESSING -- All pins will be virtual");
  m_target_names = std::make_unique<HDB_NAME_TABLE>();
  ASSIGNMENT_MAP direct;
  ASSIGNMENT_MAP member;
  NAME_TO_ASSIGNMENT_MAP name_to_assignment;
  get_virtual_pin_assignment_maps(ns, direct, member, name_to_assignment);
  int count = 0;
  {
    GEN_PROFILE_SCOPE const scope("CUT", "...VIO_CHECK_ATOMS", PROFILE_LEVEL);
    for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
      if (!atom) KINTERNAL_ERROR("atom != 0");
      // Atoms with the post-fit bit set are passed over, and so are hierarchy black boxes for
      // which that bit is not legal.
      if (atom->test_bit(CDB_ATOM_BITS_POST_FIT)) continue;
      if (atom->get_atom_type() == CDB_ATOM_HIER_BLACKBOX_ENUM && !atom->bit_is_legal(CDB_ATOM_BITS_POST_FIT)) continue;
      if (check_iname_in_assignment_maps(atom, ns, direct, member, all_pins)) ++count;
    }
  }
  report_unused_assignments(direct, name_to_assignment);
  // The maps may hold pointers to names owned by this table, so it has to live until the report is
  // done.
  m_target_names.reset();
  return count;
}

// Only direct targets are reported. A pattern or group counts as used once one of its members has
// matched an atom, so members that match nothing get no warning of their own.
void CUT_VIRTUAL_IO_UTIL_IMPL::report_unused_assignments(ASSIGNMENT_MAP const& direct,
                                                         NAME_TO_ASSIGNMENT_MAP const& name_to_assignment) {
  GEN_PROFILE_SCOPE const scope("CUT", "...VIO_UNUSED_ASSIGN", PROFILE_LEVEL);
  for (auto const& [name, record] : direct) {
    // The flag means that an atom was found, not that it was accepted: a pin refused by the rules
    // has had its own warning and is not reported here again.
    if (!record.first) {
      debug_name("Ignoring assignment on %s", name);
      add_ignore_warning(name, MSG_CUT::W::CUT_IGNORE_NO_MATCH_VIRTUAL_IO(short_path(name)));
      continue;
    }
    auto const assignment = name_to_assignment.find(name);
    // add_assignments_for_hname fills both maps together, so a direct name without its assignment
    // is an internal error.
    if (assignment == name_to_assignment.end()) KINTERNAL_ERROR("assign_iter != assign_end");
    assignment->second->set_flag(HDB_ASSIGNMENT::FLAG_MATCHED);
  }
}

// Collects the assignments from the instance section of each source component's top section. The
// maps are added to, not cleared, and assignments are kept as pointers, so the sections must stay
// in place until the report has set their flags.
void CUT_VIRTUAL_IO_UTIL_IMPL::get_virtual_pin_assignment_maps(HDB_NAMESPACE* ns, ASSIGNMENT_MAP& direct,
                                                               ASSIGNMENT_MAP& member,
                                                               NAME_TO_ASSIGNMENT_MAP& name_to_assignment) {
  GEN_PROFILE_SCOPE const scope("CUT", "...VIO_ASSIGN_MAPS", PROFILE_LEVEL);
  HDB_INSTANCE_NAME* root = ns->get_rooted_at();
  if (!root) KINTERNAL_ERROR("ap_root");
  // Creates the table if the caller has not, because target_name needs it for targets the design
  // lacks.
  if (!m_target_names) m_target_names = std::make_unique<HDB_NAME_TABLE>();
  if (HDB_SOURCE_COMPONENTS const* components = ns->get_source_components()) {
    for (HDB_SOURCE_COMPONENT* component : *components) {
      if (!component) continue;
      HDB_SECTION* section = HDB_SECTION::find_section(component->get_top_section(), HDB_SECTION_TYPE_INSTANCE, "");
      if (!section) continue;
      section->get_assignments().for_each_assignment([&](HDB_OPTION& assignment) {
        if (!is_virtual_pin_assignment(assignment, ns)) return;
        add_assignments_for_hname(target_name(assignment, ns), root, direct, member, &assignment, name_to_assignment);
      });
    }
  }
  // The number counts distinct target names, so two assignments on the same name count once.
  msg_vdebug_impl(2, "There are %d valid %s Assignments", static_cast<int>(direct.size()),
                  acf_variable_type_to_string(ACF_VARIABLE_VIRTUAL_PIN));
}

// The instance name of the assignment's target: the design's name at that path, else
// a name of the run's own (a pattern, or a path the design lacks); null for a global
// assignment.
HDB_INSTANCE_NAME* CUT_VIRTUAL_IO_UTIL_IMPL::target_name(HDB_ASSIGNMENT const& assignment, HDB_NAMESPACE* ns) {
  if (assignment.is_global()) return nullptr;
  // The design's own name comes first because the atoms are looked up by their instance names. A
  // pattern's made-up name serves as the owner of the names it expands to.
  if (HDB_INSTANCE_NAME* name = ns->find_name(assignment.get_target())) return name;
  return m_target_names->create_path(assignment.get_target());
}

void CUT_VIRTUAL_IO_UTIL_IMPL::add_assignments_for_hname(HDB_INSTANCE_NAME* name, HDB_INSTANCE_NAME* root,
                                                         ASSIGNMENT_MAP& direct, ASSIGNMENT_MAP& member,
                                                         HDB_ASSIGNMENT* assignment,
                                                         NAME_TO_ASSIGNMENT_MAP& name_to_assignment) {
  // A global assignment has no target name and ends here, so it makes no pin virtual.
  if (!name) return;
  // A new record starts as unmatched and without an owner. If a name is assigned twice, the first
  // assignment stays in name_to_assignment and is the one that gets the matched flag.
  if (direct.try_emplace(name, false, nullptr).second) name_to_assignment.try_emplace(name, assignment);
  add_member_assignments_for_hname(name, name, root, member);
}

// Expands a group or pattern into the member map, going down through nested groups. The owner is
// passed on unchanged, so a member found several levels down still credits the name that carries
// the assignment.
void CUT_VIRTUAL_IO_UTIL_IMPL::add_member_assignments_for_hname(HDB_INSTANCE_NAME* owner, HDB_INSTANCE_NAME* name,
                                                                HDB_INSTANCE_NAME* root, ASSIGNMENT_MAP& member) {
  std::string const path = name->get_short_hpath();
  std::vector<HDB_INSTANCE_NAME*> found;
  // The wildcard search is the fallback for a name that get_members does not expand, and only if
  // its path contains a star.
  if (!name->get_members(found) && path.find('*') != std::string::npos)
    root->find_descendants_matching_wildcard(path, found);
  for (HDB_INSTANCE_NAME* found_name : found) {
    if (!found_name) KINTERNAL_ERROR("member_iname");
    // A name already in the map is not expanded again, which ends the recursion when groups
    // contain each other. If A holds B and B holds A, starting from A adds B, then A, then meets B
    // again and stops. It also means that the first owner is kept.
    if (found_name == name || !member.try_emplace(found_name, false, owner).second) continue;
    add_member_assignments_for_hname(owner, found_name, root, member);
  }
}

// Returns whether the atom became a virtual pin. A direct assignment is preferred to membership,
// and within each map the atom's own name is tried before the name of its primary output.
bool CUT_VIRTUAL_IO_UTIL_IMPL::check_iname_in_assignment_maps(CDB_ATOM_NODE* atom, HDB_NAMESPACE* ns,
                                                              ASSIGNMENT_MAP& direct, ASSIGNMENT_MAP& member,
                                                              bool all_pins) {
  HDB_INSTANCE_NAME* name = atom->get_instance_name();
  CDB_ATOM_OTERM* primary = atom->get_primary_oterm();
  HDB_INSTANCE_NAME* term_name = primary ? primary->get_instance_name() : nullptr;
  ASSIGNMENT_RECORD* record = find_record(direct, name);
  if (!record) record = find_record(direct, term_name);
  if (!record) record = find_record(member, name);
  if (!record) record = find_record(member, term_name);
  // Without a record the atom goes on only if all pins are to be virtual and it has a name. The
  // pin rules below still apply to it.
  if (!record && (!name || !all_pins)) return false;

  debug_name("Found assignment for %s", name);
  bool const accepted =
      m_multi_atom_io ? validate_virtual_pin_multi_atom_io(atom, name, ns) : validate_virtual_pin(atom, name);
  if (record) {
    // Marked whether or not the pin was accepted. For a member the owner's record is marked too:
    // when pin d0 is found through the pattern d*, it is d* that escapes the no-match warning.
    record->first = true;
    if (ASSIGNMENT_RECORD* owner = find_record(direct, record->second)) owner->first = true;
  }
  if (!accepted) debug_name("Ignored assignment on %s", name);
  return accepted;
}

// The debug format must take one string. The warning is added whether or not debug output is on.
void CUT_VIRTUAL_IO_UTIL_IMPL::refuse(char const* debug_format, HDB_INSTANCE_NAME const* name, MSG_W* warning) {
  if (msg_vdebug_is_enabled(2)) msg_vdebug_impl(2, debug_format, short_path(name).c_str());
  add_ignore_warning(nullptr, warning);
}

void CUT_VIRTUAL_IO_UTIL_IMPL::accept(CDB_ATOM_NODE* pin) {
  // The bit is set only where it is legal for the atom; the pin joins the result list in either
  // case.
  if (pin->bit_is_legal(CDB_ATOM_BITS_VIRTUAL_IO)) pin->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  m_virtual_pins.push_back(pin);
}

// The return value and the flag are opposites: true means that no output is registered. The search
// stops at the first registered output and skips null ones.
bool CUT_VIRTUAL_IO_UTIL_IMPL::check_oterm_validity(CDB_ATOM_NODE const* atom, bool& registered) {
  registered = false;
  for (CDB_ATOM_OTERM const* oterm : atom->coterms()) {
    if (oterm && oterm->is_registered()) {
      registered = true;
      break;
    }
  }
  return !registered;
}

// Applies the rules for a pin that is a single atom. The tests run in turn and the first failure
// returns, so a pin gets at most one warning here.
bool CUT_VIRTUAL_IO_UTIL_IMPL::validate_virtual_pin(CDB_ATOM_NODE* atom, HDB_INSTANCE_NAME* name) {
  std::string const path = short_path(name);
  if (!atom->is_pin()) {
    // An atom already marked as virtual is turned down silently; a warning would blame a pin that
    // was handled before.
    if (!atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO))
      refuse("* %s is not a pin. Ignoring Virtual pin assignment", name, MSG_CUT::W::CUT_ATOM_NOT_PIN(path));
    return false;
  }
  if (atom->is_bidir()) {
    refuse("* %s is bidir. Ignoring Virtual pin assignment", name, MSG_CUT::W::CUT_ATOM_BIDIR(path));
    return false;
  }
  bool registered = false;
  if (!check_oterm_validity(atom, registered)) {
    refuse("* %s is registered, ignoring virtual pin assignment", name, MSG_CUT::W::CUT_IGNORE_REG_VIRTUAL_IO(path));
    return false;
  }
  // The mere presence of an output-enable terminal is enough here, connected or not. Open drain is
  // treated as an output enable and gets the same warning.
  if (atom->get_input_term_by_type(DB_OUTPUT_ENABLE, 0) || CUT_ATOM_IO::get_open_drain(atom)) {
    refuse("* %s has an output enable, ignoring virtual pin assignment", name,
           MSG_CUT::W::CUT_IGNORE_OE_VIRTUAL_IO(path));
    return false;
  }
  if (msg_vdebug_is_enabled(2)) msg_vdebug_impl(2, "* checking fan-ins for %s ", path.c_str());
  accept(atom);
  return true;
}

// Applies the rules where a pin is split into a pad and a buffer. The pad is the atom that is
// judged and accepted, and its buffer is fetched to be checked along with it.
bool CUT_VIRTUAL_IO_UTIL_IMPL::validate_virtual_pin_multi_atom_io(CDB_ATOM_NODE* atom, HDB_INSTANCE_NAME* name,
                                                                  HDB_NAMESPACE* ns) {
  if (!atom->is_pin()) {
    // Input and output buffers are turned down without a warning, because the assignment is judged
    // on their pad.
    if (!atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO) && !atom->is_io_ibuf() && !atom->is_io_obuf())
      refuse("* %s is not a pin. Ignoring Virtual pin assignment", name,
             MSG_CUT::W::CUT_ATOM_NOT_PIN(short_path(name)));
    return false;
  }
  if (!atom->is_io_pad()) KINTERNAL_ERROR("atom->is_io_pad()");
  bool const pad_ok = validate_pad_for_vio(atom, name);
  CDB_ATOM_NODE* buffer = nullptr;
  if (atom->is_input())
    buffer = CUT_ATOM_IO::get_input_buffer(atom);
  else if (atom->is_output())
    buffer = CUT_ATOM_IO::get_output_buffer(atom);
  else
    KINTERNAL_ERROR("Invalid pad type for virtual pin");
  if (!buffer) KINTERNAL_ERROR("buf!=NULL");
  bool const buffer_ok = validate_buf_for_vio(buffer, get_atom_name(buffer, ns), name);
  // The results are joined only after both checks have run, so a registered pad with a
  // differential buffer is warned about twice.
  if (!pad_ok || !buffer_ok) return false;
  // Tested only for output pads that have passed the pad and buffer checks.
  if (atom->is_output() && CUT_ATOM_IO::get_open_drain(atom)) {
    refuse("* %s has an output enable, ignoring virtual pin assignment", name,
           MSG_CUT::W::CUT_IGNORE_OE_VIRTUAL_IO(short_path(name)));
    return false;
  }
  if (msg_vdebug_is_enabled(2)) msg_vdebug_impl(2, "* %s VIRTUAL_PIN option ON", short_path(name).c_str());
  accept(atom);
  return true;
}

bool CUT_VIRTUAL_IO_UTIL_IMPL::validate_pad_for_vio(CDB_ATOM_NODE* pad, HDB_INSTANCE_NAME* name) {
  if (pad->is_bidir()) {
    refuse("* %s is a bidir port, ignoring virtual pin assignment", name, MSG_CUT::W::CUT_ATOM_BIDIR(short_path(name)));
    return false;
  }
  bool registered = false;
  if (check_oterm_validity(pad, registered)) return true;
  refuse("* %s is registered, ignoring virtual pin assignment", name,
         MSG_CUT::W::CUT_IGNORE_REG_VIRTUAL_IO(short_path(name)));
  return false;
}

// An enable that is open, or tied to the value the port has by default, does not count as one.
bool CUT_VIRTUAL_IO_UTIL_IMPL::has_output_enable(CDB_ATOM_NODE const* obuf) const {
  return obuf->implements(DB_OUTPUT_ENABLE) && is_driven_off_default(obuf, DB_OUTPUT_ENABLE);
}

// Unlike the output enable, a termination input counts as soon as it is connected, even if it
// holds a constant.
bool CUT_VIRTUAL_IO_UTIL_IMPL::has_termination_control(CDB_ATOM_NODE const* obuf) const {
  for (DB_INPUT_PORT_TYPE port : TERMINATION_CONTROL_PORTS)
    if (obuf->implements(port) && cut_is_connected(obuf->get_input_term_by_type(port))) return true;
  return false;
}

// Checks the buffer, but words its messages with the name of the pin. A bidirectional buffer
// returns at once; the other failures are collected, so one buffer can draw several warnings.
bool CUT_VIRTUAL_IO_UTIL_IMPL::validate_buf_for_vio(CDB_ATOM_NODE* buffer, HDB_INSTANCE_NAME*,
                                                    HDB_INSTANCE_NAME* name) {
  std::string const path = short_path(name);
  if (msg_vdebug_is_enabled(2)) msg_vdebug_impl(2, "PAD: [%s] ", path.c_str());
  if (buffer->is_bidir()) {
    refuse("* %s is bidir, ignoring virtual pin assignment", name, MSG_CUT::W::CUT_ATOM_BIDIR(path));
    return false;
  }
  bool registered = false;
  // Only the flag is used here; the registered case is reported last, after the checks for each
  // buffer kind.
  check_oterm_validity(buffer, registered);
  bool failed = false;
  if (buffer->is_io_obuf()) {
    if (has_output_enable(buffer)) {
      refuse("* %s has an output enable, ignoring virtual pin assignment", name,
             MSG_CUT::W::CUT_IGNORE_OE_VIRTUAL_IO(path));
      failed = true;
    }
    // A connected complement output marks the buffer as one half of a differential pair.
    if (buffer->implements(DB_OPORT_BUF_DATAOUT_BAR) &&
        cut_is_connected(buffer->get_output_term_by_type(DB_OPORT_BUF_DATAOUT_BAR))) {
      refuse("* %s is a differential output, ignoring virtual pin assignment", name,
             MSG_CUT::W::CUT_IGNORE_DIFF_VIRTUAL_IO(path));
      failed = true;
    }
    if (has_termination_control(buffer)) {
      refuse("* %s has termination control, ignoring virtual pin assignment", name,
             MSG_CUT::W::CUT_IGNORE_TERM_CONTROL_VIRTUAL_IO(path));
      failed = true;
    }
  } else if (buffer->implements(DB_NDATA) && cut_is_connected(buffer->get_input_term_by_type(DB_NDATA))) {
    refuse("* %s is a differential input, ignoring virtual pin assignment", name,
           MSG_CUT::W::CUT_IGNORE_DIFF_VIRTUAL_IO(path));
    failed = true;
  }
  if (registered)
    refuse("* %s is registered, ignoring virtual pin assignment", name, MSG_CUT::W::CUT_IGNORE_REG_VIRTUAL_IO(path));
  return !failed && !registered;
}

// Strips trailing "_I" and "~I" from the path, then drops its first character and everything up to
// the next bar. For "|top|sub|a_I_I" the loop leaves "|top|sub|a" and the result is "sub|a". The
// removed flag tells only of the suffixes, not of the shortened front.
std::string CUT_VIRTUAL_IO_UTIL_IMPL::remove_I_from_end_of_vkm_atom(HDB_INSTANCE_NAME const* name, bool* removed) {
  *removed = false;
  std::string path = path_to_root(name);
  // The length test keeps at least one character in front of the suffix.
  while (path.size() >= 3 && path.back() == 'I') {
    char const before = path[path.size() - 2];
    if (before != '_' && before != '~') break;
    path.resize(path.size() - 2);
    *removed = true;
    // A "~I" is the last suffix taken off: "a~I_I" becomes "a", but "a_I~I" stops at "a_I".
    if (before == '~') break;
  }
  if (!path.empty()) path.erase(0, 1);
  if (std::size_t const bar = path.find('|'); bar != std::string::npos) path.erase(0, bar + 1);
  return path;
}

// Returns the atom's own name unless a suffix was stripped and the shortened path exists below the
// action point. A failed lookup falls back to the atom's name, so null means only that the atom
// has none.
HDB_INSTANCE_NAME* CUT_VIRTUAL_IO_UTIL_IMPL::get_atom_name(CDB_ATOM_NODE const* atom, HDB_NAMESPACE* ns) {
  HDB_INSTANCE_NAME* name = atom->get_instance_name();
  if (!name) return nullptr;
  bool removed = false;
  std::string const path = remove_I_from_end_of_vkm_atom(name, &removed);
  if (!removed) return name;
  HDB_INSTANCE_NAME* found = ns->get_action_pt_tree()->find_in_descendants(path, false, HDB_NAME_SCOPE_ORDINARY);
  return found ? found : name;
}

// Not a pure query: an assignment that is on is also flagged as matched, as
// report_unused_assignments does for those it finds in use.
bool CUT_VIRTUAL_IO_UTIL::has_user_vio_assignment(HDB_INSTANCE_NAME* name) {
  using BOOL_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>;
  if (!name) return false;
  BOOL_OPTION* option = BOOL_OPTION::get_single_option(name, ACF_VARIABLE_VIRTUAL_PIN, false);
  // The partner is asked only if the name has no option of its own, so an option set to off on the
  // name is not overruled by the partner.
  if (!option && name->get_partner())
    option = BOOL_OPTION::get_single_option(name->get_partner(), ACF_VARIABLE_VIRTUAL_PIN, false);
  if (!option || !option->get_value()) return false;
  option->set_flag(HDB_ASSIGNMENT::FLAG_MATCHED);
  return true;
}
