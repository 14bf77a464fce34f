// The latch checks over the netlist: each descriptor's flags and ports against the
// atom's terms, and the links between the head and tail of a latch over two cells.
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cut_latches.h"
#include "cut_latches_sys.h"
#include "dsym/dsym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

using INFO = CDB_ATOM_LATCH_INFO;

// An unused port holds the enumeration's bound. This tells only whether the descriptor names a
// port; port_connected asks the netlist about it.
bool is_set(DB_INPUT_PORT_TYPE port) { return port != dsym_get_max_enum<DB_INPUT_PORT_TYPE>(); }

CDB_ATOM_ITERM* port_iterm(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return atom->get_input_term_by_type(port, 0);
}

bool port_connected(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return cdb_is_connected(port_iterm(atom, port));
}

// The connection checks compare this pointer with the source of an input, so a signal from another
// output of the same atom does not count as the latch's.
CDB_ATOM_OTERM* latch_oterm(CDB_ATOM_NODE const* atom, INFO const& info) {
  return atom->get_output_term_by_type(info.get_latch_output_port(), 0);
}

// The atom driving the term across hierarchy, or null.
CDB_ATOM_NODE* driver_of(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_OTERM* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  return source ? source->get_atom() : nullptr;
}

bool complete_or_tail(INFO const& info) { return info.is_latch() || info.is_latch_tail(); }

// The per-kind checks meet only descriptors that the basics passed.
void require_head(INFO const& info) {
  // A breach is an internal error and not a finding: check_basics runs first and lets through
  // exactly one kind, so what is neither complete nor a tail must be a head.
  if (!info.is_latch_head()) KINTERNAL_ERROR("latch_info->is_latch_head()");
}

// Passes a descriptor with exactly one kind flag. With no flag it stops at once; otherwise all
// three pairs are tested, so a descriptor with all three flags logs three lines.
bool check_basics(CDB_ATOM_NODE const* atom, INFO const& info) {
  int const id = cut_latch_atom_id(atom);
  if (!info.is_latch() && !info.is_latch_head() && !info.is_latch_tail()) {
    cut_latch_debug_line(
        "INSANE_LATCH_ATOM %d: Atom with latch info is not flagged as a complete latch, a head latch or a tail latch",
        id);
    return false;
  }
  bool sane = true;
  auto clash = [&](bool both, char const* format) {
    if (!both) return;
    cut_latch_debug_line(format, id);
    sane = false;
  };
  clash(info.is_latch() && info.is_latch_head(), "INSANE_LATCH_ATOM %d: Atom is both complete latch and latch head");
  clash(info.is_latch() && info.is_latch_tail(), "INSANE_LATCH_ATOM %d: Atom is both complete latch and latch tail");
  clash(info.is_latch_head() && info.is_latch_tail(), "INSANE_LATCH_ATOM %d: Atom is both latch head and latch tail");
  return sane;
}

// Compares five roles pairwise; the two further ports take no part. If clear and enable name one
// port, the line reads "Clear and enable point to the same port". Every clash is logged before the
// result is returned.
bool check_different_ports(CDB_ATOM_NODE const* atom, INFO const& info) {
  struct ROLE {
    DB_INPUT_PORT_TYPE port;
    char const* first;   // as the first of a pair
    char const* second;  // as the second
  };
  ROLE const roles[] = {{info.get_latch_clear_port(), "Clear", "clear"},
                        {info.get_latch_preset_port(), "Preset", "preset"},
                        {info.get_latch_enable_port(), "Enable", "enable"},
                        {info.get_latch_feedback_port(), "Feedback", "feedback"},
                        {info.get_latch_tail_port(), "Tail", "tail"}};
  bool sane = true;
  for (unsigned a = 0; a < std::size(roles); ++a) {
    // Two unused ports both hold the bound and would otherwise count as shared. Testing the first
    // of the pair is enough, since an unused second port differs from a used first one.
    if (!is_set(roles[a].port)) continue;
    for (unsigned b = a + 1; b < std::size(roles); ++b) {
      if (roles[a].port != roles[b].port) continue;
      cut_latch_debug_line("INSANE_LATCH_ATOM %d: %s and %s point to the same port", cut_latch_atom_id(atom),
                           roles[a].first, roles[b].second);
      sane = false;
    }
  }
  return sane;
}

bool check_output_port(CDB_ATOM_NODE const* atom, INFO const& info) {
  if (info.get_latch_output_port() == dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>()) {
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Atom doesn't have an output port defined", cut_latch_atom_id(atom));
    return false;
  }
  // The later connection checks rely on this term being present: without it, the null source of an
  // undriven input would compare equal to it and pass.
  if (!latch_oterm(atom, info)) {
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Atom doesn't have output oterm", cut_latch_atom_id(atom));
    return false;
  }
  return true;
}

// On a complete latch or a tail the enable is optional, but once named it must be connected. On a
// head, naming it is already a failure, connected or not.
bool check_enable_port(CDB_ATOM_NODE const* atom, INFO const& info) {
  DB_INPUT_PORT_TYPE const enable = info.get_latch_enable_port();
  if (complete_or_tail(info)) {
    if (!is_set(enable) || port_connected(atom, enable)) return true;
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Atom enable iterm is not connected", cut_latch_atom_id(atom));
    return false;
  }
  require_head(info);
  if (!is_set(enable)) return true;
  cut_latch_debug_line("INSANE_LATCH_ATOM %d: Head latch atom has enable connected but shouldn't",
                       cut_latch_atom_id(atom));
  return false;
}

// Complete latches and tails need a connected feedback, and heads must not name one. The
// connection and function checks that follow depend on this and treat an unconnected feedback as
// an internal error.
bool check_feedback_port(CDB_ATOM_NODE const* atom, INFO const& info) {
  DB_INPUT_PORT_TYPE const feedback = info.get_latch_feedback_port();
  int const id = cut_latch_atom_id(atom);
  if (complete_or_tail(info)) {
    if (!is_set(feedback)) {
      cut_latch_debug_line("INSANE_LATCH_ATOM %d: Atom doesn't have a feedback port defined", id);
      return false;
    }
    if (!port_connected(atom, feedback)) {
      cut_latch_debug_line("INSANE_LATCH_ATOM %d: Atom's feedback port is not connected", id);
      return false;
    }
    return true;
  }
  require_head(info);
  if (!is_set(feedback)) return true;
  cut_latch_debug_line("INSANE_LACH_ATOM %d: Head latch atom has feedback but shouldn't", id);
  return false;
}

// The reverse of the feedback rule: a head needs a connected tail port, and the other kinds must
// not name one. It also runs on the head that check_partner reaches from a tail.
bool check_tail_port(CDB_ATOM_NODE const* atom, INFO const& info) {
  DB_INPUT_PORT_TYPE const tail = info.get_latch_tail_port();
  int const id = cut_latch_atom_id(atom);
  if (info.is_latch_head()) {
    if (!is_set(tail)) {
      cut_latch_debug_line("INSANE_LATCH_ATOM %d: Head latch atom does not have tail port defined", id);
      return false;
    }
    if (!port_connected(atom, tail)) {
      cut_latch_debug_line("INSANE_LATCH_ATOM %d: Head latch atom has tail port defined but iterm is not connected",
                           id);
      return false;
    }
    return true;
  }
  if (!complete_or_tail(info)) KINTERNAL_ERROR("latch_info->is_latch_tail() || latch_info->is_latch()");
  if (!is_set(tail)) return true;
  cut_latch_debug_line("INSANE_LATCH_ATOM %d: Atom has tail latch port but shouldn't", id);
  return false;
}

// Clear and preset are optional on a complete latch or a head, and both are examined, so two lines
// may be logged. A tail may name neither, and the first one found ends the check.
bool check_clear_preset_port(CDB_ATOM_NODE const* atom, INFO const& info) {
  DB_INPUT_PORT_TYPE const clear = info.get_latch_clear_port();
  DB_INPUT_PORT_TYPE const preset = info.get_latch_preset_port();
  int const id = cut_latch_atom_id(atom);
  if (info.is_latch() || info.is_latch_head()) {
    bool sane = true;
    if (is_set(clear) && !port_connected(atom, clear)) {
      cut_latch_debug_line("INSANE_LATCH_ATOM %d: Atom has clear port defined but iterm is not connected", id);
      sane = false;
    }
    if (is_set(preset) && !port_connected(atom, preset)) {
      cut_latch_debug_line("INSANE_LATCH_ATOM %d: Atom has preset port defined but iterm is not connected", id);
      sane = false;
    }
    return sane;
  }
  if (!info.is_latch_tail()) KINTERNAL_ERROR("latch_info->is_latch_tail()");
  if (is_set(clear)) {
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Tail latch atom has clear connected by shouldn't", id);
    return false;
  }
  if (is_set(preset)) {
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Tail latch atom has preset connected by shouldn't", id);
    return false;
  }
  return true;
}

// How one half of a latch over two cells links to the other: the kind the driving
// half must be, the check of its port back, that port, and the texts.
struct PARTNER_LINK {
  bool (*is_partner)(INFO const&);
  // Called with the partner and the partner's own descriptor, so a line it logs carries the
  // partner's id.
  bool (*check_back_port)(CDB_ATOM_NODE const*, INFO const&);
  DB_INPUT_PORT_TYPE (*back_port)(INFO const&);
  char const* back_unconnected;  // internal error: the port check passed
  // This format and the next two take two numbers: the id of the checked atom, then that of the
  // partner.
  char const* no_latch_info;
  char const* wrong_kind;
  char const* not_back;
};

// The partner that drives the atom must be of the other kind and drive the atom back.
bool check_partner(CDB_ATOM_NODE const* atom, INFO const& info, CDB_ATOM_NODE const* partner,
                   PARTNER_LINK const& link) {
  int const id = cut_latch_atom_id(atom);
  int const partner_id = cut_latch_atom_id(partner);
  std::optional<INFO> const partner_info = cut_get_atom_latch_info(partner);
  if (!partner_info) {
    cut_latch_debug_line(link.no_latch_info, id, partner_id);
    return false;
  }
  if (!link.is_partner(*partner_info)) {
    cut_latch_debug_line(link.wrong_kind, id, partner_id);
    return false;
  }
  // The kind test above must come first. It makes this check take the branch that demands a
  // connected port, which is why an unconnected one just below is an internal error.
  if (!link.check_back_port(partner, *partner_info)) return false;
  CDB_ATOM_ITERM const* back = port_iterm(partner, link.back_port(*partner_info));
  if (!cdb_is_connected(back)) KINTERNAL_ERROR(link.back_unconnected);
  // Closes the loop. If tail 9 is checked and head 7 drives its feedback, the tail input of 7 must
  // come from the latch output of 9; another output of 9 would not do.
  if (back->get_source(CDB_TRAVERSE::FLATTEN) == latch_oterm(atom, info)) return true;
  cut_latch_debug_line(link.not_back, id, partner_id);
  return false;
}

// Used while a tail is checked: the partner is a head, and the way back is its tail port.
PARTNER_LINK const k_link_to_head = {
    [](INFO const& i) { return i.is_latch_head(); },
    check_tail_port,
    [](INFO const& i) { return i.get_latch_tail_port(); },
    "cdb_is_connected( tail_iterm )",
    "INSANE_LATCH_ATOM %d: Tail latch is connected to atom %d that is not a latch",
    "INSANE_LATCH_ATOM %d: Tail latch is connected to atom %d that is not a head latch",
    "INSANE_LATCH_ATOM %d: Tail latch is connected to head atom %d which is not connected to tail",
};

// Used while a head is checked: the partner is a tail, and the way back is its feedback port.
PARTNER_LINK const k_link_to_tail = {
    [](INFO const& i) { return i.is_latch_tail(); },
    check_feedback_port,
    [](INFO const& i) { return i.get_latch_feedback_port(); },
    "cdb_is_connected( feeder_fbk_iterm )",
    "INSANE_LATCH_ATOM %d: Head latch points to tail %d that has no latch info",
    "INSANE_LATCH_ATOM %d: Head latch points to tail %d that is not a tail latch",
    "INSANE_LATCH_ATOM %d: Head latch points to tail %d that doesn't point to head",
};

// A tail's feedback comes from a head whose tail input this tail drives.
bool check_tail_connections(CDB_ATOM_NODE const* atom, INFO const& info) {
  if (!info.is_latch_tail()) return true;
  CDB_ATOM_ITERM const* fbk_iterm = port_iterm(atom, info.get_latch_feedback_port());
  if (!cdb_is_connected(fbk_iterm)) KINTERNAL_ERROR("cdb_is_connected( fbk_iterm )");
  // A term can be connected and still have no source once hierarchy is crossed, so a null driver
  // is a finding here and not an internal error.
  CDB_ATOM_NODE const* head = driver_of(fbk_iterm);
  if (head) return check_partner(atom, info, head, k_link_to_head);
  cut_latch_debug_line("INSANE_LATCH_ATOM %d: Tail latch is connected to NULL oterm", cut_latch_atom_id(atom));
  return false;
}

// A head's tail input comes from a tail whose feedback this head drives.
bool check_head_connections(CDB_ATOM_NODE const* atom, INFO const& info) {
  if (!info.is_latch_head()) return true;
  if (!is_set(info.get_latch_tail_port())) {
    KINTERNAL_ERROR("latch_info->get_latch_tail_port() != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  }
  // The tail port check asks only for a connection, which a VCC or GND input may satisfy. Such a
  // head has no partner to examine and fails here.
  CDB_ATOM_ITERM const* tail_iterm = port_iterm(atom, info.get_latch_tail_port());
  // Undriven across a hierarchy boundary counts as constant too.
  CDB_ATOM_NODE const* tail = tail_iterm->is_vcc_or_gnd() ? nullptr : driver_of(tail_iterm);
  if (tail) return check_partner(atom, info, tail, k_link_to_tail);
  cut_latch_debug_line("INSANE_LATCH_ATOM %d: Head latch atom has constant tail iterm", cut_latch_atom_id(atom));
  return false;
}

bool check_feedback_connection(CDB_ATOM_NODE const* atom, INFO const& info) {
  if (!info.is_latch()) return true;
  CDB_ATOM_ITERM const* fbk_iterm = port_iterm(atom, info.get_latch_feedback_port());
  if (!cdb_is_connected(fbk_iterm)) KINTERNAL_ERROR("cdb_is_connected( fbk_iterm )");
  // A complete latch holds its state within one cell, so its feedback must come from its own latch
  // output.
  if (fbk_iterm->get_source(CDB_TRAVERSE::FLATTEN) == latch_oterm(atom, info)) return true;
  cut_latch_debug_line("INSANE_LATCH_ATOM %d: Complete latch's feedback doesn't feed back to itself",
                       cut_latch_atom_id(atom));
  return false;
}

// A tail is checked through its head, which holds the latch's function.
bool check_functionality(CDB_ATOM_NODE* atom, INFO const& info) {
  if (info.is_latch()) return cut_sanity_check_full_latch_functionality(atom, &info);
  if (info.is_latch_head()) return cut_sanity_check_divided_latch_functionality(atom, &info);
  // Only a tail gets this far. The structural checks have already found a head behind its
  // feedback, so each mismatch below is an internal error.
  DB_INPUT_PORT_TYPE const feedback = info.get_latch_feedback_port();
  if (!is_set(feedback)) {
    KINTERNAL_ERROR("latch_info->get_latch_feedback_port() != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  }
  CDB_ATOM_ITERM const* aiterm = port_iterm(atom, feedback);
  if (!cdb_is_connected(aiterm) || aiterm->is_vcc_or_gnd()) {
    KINTERNAL_ERROR("cdb_is_connected( aiterm ) && !aiterm->is_vcc_or_gnd()");
  }
  CDB_ATOM_NODE* head = driver_of(aiterm);
  // A missing driver becomes an empty descriptor, so the one test below covers no driver, no latch
  // info and the wrong kind.
  std::optional<INFO> const feeder_latch_info = head ? cut_get_atom_latch_info(head) : std::nullopt;
  if (!feeder_latch_info || !feeder_latch_info->is_latch_head()) {
    KINTERNAL_ERROR("feeder_latch_info && feeder_latch_info->is_latch_head()");
  }
  // The head must pass its own structural checks before its mask is examined. Passing false keeps
  // the mask check from running twice, once inside this call and once as the second operand.
  return cut_sanity_check_atom_latch_info(head, false) &&
         cut_sanity_check_divided_latch_functionality(head, &*feeder_latch_info);
}

// The structural checks in the order they run; the first failure ends the run.
using CHECK = bool (*)(CDB_ATOM_NODE const*, INFO const&);
// The order matters. check_basics settles the kind that the port checks branch on, and the port
// checks establish the connections that the last three entries take for granted. Moving a
// connection check forward could turn a finding into an internal error.
constexpr CHECK k_structural_checks[] = {
    check_basics,           check_different_ports,    check_output_port,       check_enable_port,
    check_feedback_port,    check_tail_port,          check_clear_preset_port, check_tail_connections,
    check_head_connections, check_feedback_connection};

bool atom_is_sane(CDB_ATOM_NODE* atom, INFO const& info, bool check_function) {
  if (!atom->is_lcell_comb()) {
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Atom has latch info but isn't an lcell or lcell comb",
                         cut_latch_atom_id(atom));
    return false;
  }
  for (CHECK check : k_structural_checks) {
    if (!check(atom, info)) return false;
  }
  // The function check runs last, because it too takes the structural results for granted.
  return !check_function || check_functionality(atom, info);
}

void dump(INFO const& info) {
  // Leaves before any text is built when the level is off.
  if (!msg_vdebug_is_enabled(2)) return;
  std::ostringstream text;
  info.dump(text);
  std::string line = text.str();
  if (!line.empty() && line.back() == '\n') line.pop_back();
  msg_vdebug_impl(2, "%s", line.c_str());
}

}  // namespace

// An atom without a valid descriptor passes. On failure the whole descriptor is dumped after the
// line that names the finding.
bool cut_sanity_check_atom_latch_info(CDB_ATOM_NODE* atom, bool check_function) {
  std::optional<INFO> const info = cut_get_atom_latch_info(atom);
  if (!info) return true;
  if (atom_is_sane(atom, *info, check_function)) return true;
  dump(*info);
  return false;
}

bool cut_sanity_check_latch_info(CDB_ATOM_NETLIST* netlist, bool check_function) {
  // With this option on, the answer is true without a look at any atom.
  if (cfg_is_on("skip_cut_latch_checks", false)) return true;
  bool sane = true;
  int num_insane = 0;
  // Goes on after a failure, so one run logs findings for the whole netlist. The count is of
  // atoms, not latches: when both halves of a latch pass the structural checks but the head's mask
  // check fails, the tail fails through its head as well, and the latch adds 2.
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (cut_sanity_check_atom_latch_info(atom, check_function)) continue;
    sane = false;
    ++num_insane;
  }
  if (sane) {
    // Guards against the flag and the count drifting apart when the loop is changed.
    if (num_insane != 0) KINTERNAL_ERROR("num_insane == 0");
    cut_latch_debug_line("All latches are sane");
  } else {
    cut_latch_debug_line("Found %d insane latches", num_insane);
  }
  return sane;
}
