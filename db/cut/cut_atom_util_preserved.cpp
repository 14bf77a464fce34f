// Compiler-generated marks and the count of registers kept from the user's design.
#include "cut_atom_util_sys.h"

#include <cstdint>

#include "brevant_fmt_sys.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cut_vlrg_util_sys.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// The mark of names the compiler generated rather than the user wrote.
constexpr std::uint32_t CMP_GENERATED = HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED;

// Sets the mark and reads it back at once, so a name that did not take the flag is reported here
// rather than later showing up as a register counted as preserved.
void mark_cmp_generated(HDB_INSTANCE_NAME* iname) {
  KASSERT(iname != nullptr);
  iname->add_flags(CMP_GENERATED);
  if (!iname->get_flags().test_flag(CMP_GENERATED)) {
    KINTERNAL_ERROR(BREVANT::fmt_sprintf("Expected CMP_GENERATED on %s", iname->get_short_hpath()));
  }
}

// The counts of one check_preserved_ffs_from_rtl call.
struct PRESERVED_COUNTS {
  // Filled by count and read by line. The fields after registers count subsets of it, and
  // vlrg_preserved lies within both preserved and vlrg, so the subtractions in line cannot wrap
  // below zero.
  std::uint64_t registers = 0;
  std::uint64_t preserved = 0;
  std::uint64_t vlrg = 0;
  std::uint64_t vlrg_preserved = 0;
  std::uint64_t name_indicated = 0;
  std::uint64_t vlrg_name_indicated = 0;

  void count(CDB_ATOM_NODE const& atom, bool name_check) {
    // With name_check off the path is not fetched, and both name counts stay zero.
    bool const name_indicated_here = name_check && atom.get_string_hpath().find('~') != std::string::npos;
    ++registers;
    // A register counts as preserved when it lacks the compiler-generated mark. The bools below
    // add 0 or 1.
    bool const preserved_here = !CUT_ATOM_UTIL::check_cmp_generated_flag(&atom);
    bool const vlrg_here = CUT_ATOM_UTIL::is_vlrg_marked_reg(&atom);
    preserved += preserved_here;
    name_indicated += name_indicated_here;
    if (!vlrg_here) return;
    ++vlrg;
    vlrg_preserved += preserved_here;
    vlrg_name_indicated += name_indicated_here;
  }

  std::string line(std::string const& label, bool name_check) const {
    // With 4 registers, 3 of them preserved, and 1 VlRg register that is preserved, the line shows
    // 75.00 %, VlRg 1 of 1 and non-VlRg 2 of 3.
    double const ratio = static_cast<double>(preserved) / static_cast<double>(registers) * 100.0;
    std::string text = BREVANT::fmt_sprintf(
        "[%s] Preserved FF Count: %lu of %lu registers are preserved, preserved ratio is: %.2f %%. VlRg FFs: %lu of "
        "%lu. non-VlRg FFs: %lu of %lu",
        label, preserved, registers, ratio, vlrg_preserved, vlrg, preserved - vlrg_preserved, registers - vlrg);
    if (!name_check) return text;
    return text + BREVANT::fmt_sprintf(
                      ". Name indicated not preserved FFs: %lu. Name indicated not preserved Vlrg FFs: %lu.",
                      name_indicated, vlrg_name_indicated);
  }
};

}  // namespace

void CUT_ATOM_UTIL::set_atom_with_cmp_generated_flag(CDB_ATOM_NODE* atom) {
  KASSERT(atom != nullptr);
  // The outputs have instance names of their own, so marking the atom's name alone would leave
  // them unmarked.
  mark_cmp_generated(atom->get_instance_name());
  for (CDB_ATOM_OTERM* oterm : atom->oterms()) mark_cmp_generated(oterm->get_instance_name());
}

void CUT_ATOM_UTIL::check_preserved_ffs_from_rtl(CDB_ATOM_NETLIST const* atom_netlist, std::string const& label) {
  static CFG_READ_ONCE_SWITCH const print("cut_print_ff_preserve_debug", true);
  static CFG_READ_ONCE_SWITCH const name_check("cut_ff_preserve_debug_sanify_check", false);
  // Leaves before the profile scope and the netlist walk, so a run that prints nothing pays for
  // neither.
  if (!MSG_D::debug_messages_enabled(nullptr) || !print.is_on()) return;
  GEN_PROFILE_SCOPE const scope("CUT", "check_preserved_ffs_from_rtl", 2147483647);
  KASSERT(atom_netlist != nullptr);
  PRESERVED_COUNTS counts;
  // Bypassed flip-flops are left out of the total as well as of the preserved count.
  for (CDB_ATOM_NODE const* atom : atom_netlist->nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->is_ff() && !CUT_VLRG_UTIL::is_ff_bypassed(atom)) counts.count(*atom, name_check.is_on());
  msg_vdebug_impl(2, "%s", counts.line(label, name_check.is_on()).c_str());
}
