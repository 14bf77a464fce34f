// The post-synthesis legality check of a netlist: every atom through the legality
// front end, every carry chain once, and RAM slices that claim one logical RAM bit.
#include <algorithm>
#include <atomic>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_legality_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_logic_module_util_sys.h"
#include "cut_msgs.h"
#include "cut_post_syn_util_sys.h"
#include "cut_ram_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "ktl_hash_lite_sys.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// Physical implementations of the modal registers that are checked.
constexpr int k_checked_register_implementations[] = {394, 396};
constexpr int k_profile_level = 2;

// Each object reads the configuration when it is constructed. The netlist walk builds one before
// its loop, so all its atoms are judged under the same settings.
struct CHECK_SWITCHES {
  RBCGEN_FLOW_TYPE_ENUM post_fit_flow = cfg_is_on("rbcgen_perform_postfit_rbc_checks", false)
                                            ? RBCGEN_FLOW_TYPE_POST_FIT_RBC
                                            : RBCGEN_FLOW_TYPE_POST_FIT;
  bool skip_io_ff = cfg_is_on("cut_khd_skip_io_ff_check", true);
  bool arithmetic_carry_check = cfg_is_on("cut_wyvrel_lcell_carry_check", true);
  bool carry_chain_check = cfg_is_on("cut_carry_chain_check", true);
};

void debug_line(std::string const& text) { msg_vdebug_impl(2, "%s", text.c_str()); }

// Posting also ends the message's life: the pointer must not be used after this call, and a
// message can be handed over only once.
void post_message(MSG_POST* msg) {
  msg->post();
  delete msg;
}

// A null name becomes an empty string, so messages can be built for unnamed objects.
std::string short_name(HDB_INSTANCE_NAME const* name) { return name ? name->get_short_hpath() : std::string(); }

// The bit's legality for this atom is tested first, and the bit is read only if that holds. Clock
// buffers never count as post-fit, so a post-fit-only run passes over their atom check and other
// runs check them under the mapper flow.
bool is_post_fit_atom(CDB_ATOM_NODE const* atom) {
  return atom->bit_is_legal(CDB_ATOM_BITS_POST_FIT) && atom->test_bit(CDB_ATOM_BITS_POST_FIT) && !atom->is_clkbuf();
}

// The notice of the checks left out for now, once per process and only at level 2.
void write_skipped_checks_notice() {
  static std::atomic<bool> written{false};
  // The exchange returns the previous value, so exactly one caller sees false and writes the
  // notice, even if several threads arrive together.
  if (written.exchange(true)) return;
  debug_line("****** HACK WARNING ******");
  debug_line(fmt::format("\tLocation: {}, case: Duskavel IOPLL legality checks", __FILE__));
  debug_line(fmt::format("\tDescription: {}.",
                         "the legality checks of the family-52 IOPLL atoms (atom type 380, the Duskavel IOPLL) are "
                         "skipped for the time being"));
  debug_line("**** END HACK WARNING ****");
}

// Exclusion covers the single-atom check and the collection of RAMs; the caller still checks the
// carry chain of an excluded atom.
bool is_excluded(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family, CHECK_SWITCHES const& switches) {
  CDB_ATOM_TYPE const type = atom->get_atom_type();
  if (family == DEV_FAMILY_WYVREL && type == CDB_ATOM_DUSKAVEL_IOPLL_ENUM) return true;
  // With the switch on, a modal register is left out unless its implementation is in the list: 396
  // is checked, 395 is not. Registers that are not modal are unaffected.
  if (switches.skip_io_ff && atom->is_ff() && atom->is_modal() &&
      std::find(std::begin(k_checked_register_implementations), std::end(k_checked_register_implementations),
                atom->get_physical_implementation()) == std::end(k_checked_register_implementations))
    return true;
  return type == CDB_ATOM_WYVREL_PSEUDO_DIFF_OUT_ENUM || type == CDB_ATOM_KESTRAMO_PSEUDO_DIFF_OUT_ENUM;
}

using ATOM_SET = KTL_HASH_SET_LITE<CDB_ATOM_NODE*>;

// Walks the atom's chain once: a loop posts one error per member; the chain's rules
// follow the kind of the atom the walk started from.
bool check_chain(CDB_ATOM_NODE* atom, CHECK_SWITCHES const& switches, ATOM_SET& covered) {
  std::vector<CDB_ATOM_NODE*> chain;
  // The member list is used even when the walk reports a loop, because the loop errors are posted
  // from it.
  bool const no_loop = CUT_LCELL_UTIL::get_atoms_in_chain(atom, chain);
  for (CDB_ATOM_NODE* member : chain) {
    if (!no_loop) {
      MSG_E* loop = MSG_CUT::E::CARRY_CHAIN_LOOP_DETECTED(short_name(member->get_instance_name()));
      loop->set_report(nullptr);
      post_message(loop);
    }
    // Members are marked even when the chain has a loop. The netlist walk starts a chain only from
    // an unmarked atom, so without this the same chain would be walked and reported again from
    // each member.
    covered.insert(member);
  }
  bool legal = no_loop;
  // The rule check stands before "&& legal", so it runs even after a loop was found, and its
  // success cannot cancel the loop failure. A chain started from any other kind of atom is judged
  // by the loop test alone.
  if (CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb(atom)) {
    bool const arithmetic = switches.arithmetic_carry_check && atom->get_device_family() == DEV_FAMILY_WYVREL;
    legal = (arithmetic ? CUT_LCELL_UTIL::arithmetic_legal_carry_chain(chain, true)
                        : CUT_LCELL_UTIL::carry_chain_connections_are_legal(chain, true)) &&
            legal;
  } else if (atom->is_logic_module()) {
    legal = CUT_LOGIC_MODULE_UTIL::arithmetic_legal_carry_chain(chain) && legal;
  }
  return legal;
}

bool is_chain_member(CDB_ATOM_NODE const* atom) {
  return CUT_LCELL_UTIL::is_atom_part_of_chain(atom) || CUT_LOGIC_MODULE_UTIL::is_atom_part_of_chain(atom);
}

// A missing device or missing migration data counts as having no migration parts.
bool migration_parts_exist() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_MIGRATION_INFO const* migration = device ? device->get_migration_info() : nullptr;
  return migration && migration->get_migratable_part_count() != 0;
}

// An atom not marked as a user primitive and not a pad: one synthesis made.
bool is_synthesized(CDB_ATOM_NODE const* atom) { return !atom->is_wysiwyg() && !atom->is_io_pad(); }

// Walks the flattened netlist, combining chain and atom results, and fills rams for the
// duplicate-name check that follows. The return value covers both kinds of failure, while
// found_illegal_nonwys reports only failed atom checks on synthesized atoms; a bad carry chain
// alone leaves it false.
bool cut_check_illegal_nonwys(DEV_FAMILY_ENUM family, boost::optional<int> limit, CDB_ATOM_NETLIST* netlist,
                              bool* found_illegal_nonwys, bool post_fit_only, bool quiet,
                              std::vector<CDB_ATOM_NODE*>& rams, SKIPPED_NETLISTS const& skipped) {
  GEN_PROFILE_SCOPE const scope("CUT", "cut_check_illegal_nonwys", k_profile_level);
  CUT_ATOM_LEGALITY legality(family, limit);
  if (quiet) {
    legality.set_always_post_warnings(false);
    legality.set_dont_post_error_messages(true);
  }
  debug_line("Legality checking Atom netlist.");
  CHECK_SWITCHES const switches;
  bool result = true;
  bool found = false;
  ATOM_SET covered;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (!atom) KINTERNAL_ERROR("atom != 0");
    CDB_ATOM_NETLIST const* parent = atom->get_parent_netlist();
    if (!parent) KINTERNAL_ERROR("parent_netlist");
    if (skipped.count(parent)) continue;
    bool const post_fit = is_post_fit_atom(atom);
    write_skipped_checks_notice();
    bool const excluded = is_excluded(atom, family, switches);
    // This stands before the exclusion and post-fit filters so that a chain is checked even if the
    // atom reached first would be filtered out. The call comes before "&& result" so that an
    // earlier failure does not short-circuit it.
    if (switches.carry_chain_check && is_chain_member(atom) && covered.find(atom) == covered.end())
      result = check_chain(atom, switches, covered) && result;
    if (excluded || (post_fit_only && !post_fit)) continue;
    // One legality object serves the whole walk, so the mode must be set again for each atom
    // before the flow is chosen from it; otherwise the previous atom's mode would carry over.
    legality.set_post_fit_mode(post_fit);
    RBCGEN_FLOW_TYPE_ENUM const flow = legality.is_post_fit_mode() ? switches.post_fit_flow : RBCGEN_FLOW_TYPE_MAPPER;
    if (!legality.check_atom(atom, flow)) {
      debug_line(fmt::format("Atom {} failed CUT checks!", atom->get_id()));
      if (is_synthesized(atom)) found = true;
      if (migration_parts_exist()) post_message(MSG_CUT::E::CUT_LEGALITY_MAY_HAVE_FAILED_BECAUSE_OF_MIGRATION());
      result = false;
    }
    // A RAM is collected even if its own check failed, so its logical name still takes part in the
    // duplicate check.
    if (atom->is_ram()) rams.push_back(atom);
  }
  // The caller may pass null if it does not need this result; otherwise it is written on every
  // normal return, including false.
  if (found_illegal_nonwys) *found_illegal_nonwys = found;
  return result;
}

// A RAM slice's place in its logical RAM: name (by identity), bit and first address.
struct SLICE_KEY {
  HDB_INSTANCE_NAME const* logical_name;
  std::uint32_t bit;
  std::uint32_t first_address;
};
struct SLICE_KEY_OPS {
  // Uses the same three fields as equal, so equal keys hash alike. The different weights separate
  // swapped values: address 2 with bit 3 adds 106 + 51 = 157, address 3 with bit 2 adds 159 + 34 =
  // 193. Unsigned overflow simply wraps.
  static unsigned hash(SLICE_KEY const& key) {
    return 53u * key.first_address + 17u * key.bit +
           static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(key.logical_name) >> 3);
  }
  static bool equal(SLICE_KEY const& a, SLICE_KEY const& b) {
    // Names are compared by pointer, so two name objects with the same text give different keys.
    return a.logical_name == b.logical_name && a.bit == b.bit && a.first_address == b.first_address;
  }
};

CDB_ATOM_OTERM* port_a_data_out(CDB_ATOM_NODE const* ram) { return ram->get_output_term_by_type(DB_PORT_A_DATA_OUT, 0); }

// The group message of atoms that share one logical RAM slice.
MSG_E* group_message(std::vector<CDB_ATOM_NODE*> const& group, bool relaxed) {
  // The group must not be empty. Its members share one slice key, so the first can supply the
  // logical name for all.
  std::string logical_name;
  CUT_RAM_UTIL::get_slice_info(group.front(), port_a_data_out(group.front())).get_logical_name_str(&logical_name);
  MSG_E* message = MSG_CUT::E::CUT_DUPLICATE_LOGICAL_RAM_NAMES_2ND_HDR(logical_name);
  if (relaxed) message->set_type(MSG_POST_WARNING);
  for (CDB_ATOM_NODE* member : group) {
    CDB_ATOM_OTERM const* named = member->get_primary_oterm();
    if (!named) KINTERNAL_ERROR("oterm");
    MSG_E* line = MSG_CUT::E::CUT_DUPLICATE_LOGICAL_RAM_NAMES(short_name(named->get_instance_name()));
    if (relaxed) line->set_type(MSG_POST_WARNING);
    cdb_add_msg_location(line, member, false);
    // Each line is attached to the group message, and the groups to one header; only that header
    // is posted.
    message->add_sub_msg(line);
  }
  return message;
}

bool cut_check_duplicate_logic_ram_name(DEV_FAMILY_ENUM family, CDB_ATOM_NETLIST*, bool skip,
                                        std::vector<CDB_ATOM_NODE*>& rams) {
  GEN_PROFILE_SCOPE const scope("CUT", "cut_check_duplicate_logic_ram_name", k_profile_level);
  bool const relaxed = cfg_is_on("cut_disable_duplicate_logical_ram_name_errors", false);
  // A skipped run, or a family without this trait, passes without looking at any RAM.
  if (skip || !DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_CHECKS_LOGICAL_RAM_NAMES)) return true;
  bool result = true;
  KTL_HASH_LITE<SLICE_KEY, CDB_ATOM_OTERM*, SLICE_KEY_OPS> holders;
  ATOM_SET reported;
  std::vector<MSG_E*> groups;
  for (CDB_ATOM_NODE* ram : rams) {
    CDB_ATOM_OTERM* data_out = port_a_data_out(ram);
    if (!data_out) continue;
    CDB_RAM_SLICE_INFO const slice = CUT_RAM_UTIL::get_slice_info(ram, data_out);
    SLICE_KEY const key{slice.get_logical_name(), slice.get_bit_number(), slice.get_first_address()};
    // An existing entry is kept, so the first RAM with a key stays its holder and later ones are
    // compared with it.
    auto const [held, inserted] = holders.try_emplace(key, data_out);
    if (inserted) continue;
    if (!relaxed) result = false;
    std::vector<CDB_ATOM_NODE*> group;
    // The reported set keeps an atom from being listed twice. If A, B and C share a slice, B
    // yields the group B, A and C yields a group of C alone, since A is already listed. When both
    // are already listed the group stays empty and must not reach group_message, which reads its
    // first element.
    if (reported.insert(ram).second) group.push_back(ram);
    CDB_ATOM_NODE* holder = held->second->get_atom();
    if (reported.insert(holder).second) group.push_back(holder);
    if (!group.empty()) groups.push_back(group_message(group, relaxed));
  }
  if (!groups.empty()) {
    MSG_E* header = MSG_CUT::E::CUT_DUPLICATE_LOGICAL_RAM_NAMES_HDR();
    if (relaxed) header->set_type(MSG_POST_WARNING);
    for (MSG_E* group : groups) header->add_sub_msg(group);
    post_message(header);
  }
  return result;
}

}  // namespace

// The atom pass must run first because it fills rams for the name check. Both results are stored
// before being combined, so duplicate names are looked for even when atoms have failed. A
// post-fit-only run passes post_fit_only as the skip flag, and the name check then returns true at
// once.
bool cut_legality_check_atom_netlist(DEV_FAMILY_ENUM family, boost::optional<int> limit, CDB_ATOM_NETLIST* netlist,
                                     bool* found_illegal_nonwys, bool post_fit_only, bool quiet,
                                     SKIPPED_NETLISTS skipped) {
  GEN_PROFILE_SCOPE const scope("CUT", "cut_legality_check_atom_netlist", k_profile_level);
  debug_line("Legality checking Atom netlist.");
  std::vector<CDB_ATOM_NODE*> rams;
  bool const atoms_legal =
      cut_check_illegal_nonwys(family, limit, netlist, found_illegal_nonwys, post_fit_only, quiet, rams, skipped);
  bool const names_unique = cut_check_duplicate_logic_ram_name(family, netlist, post_fit_only, rams);
  return names_unique ? atoms_legal : false;
}
