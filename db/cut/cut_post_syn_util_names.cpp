// Unique synthesized names, and the check that gives every atom, and every output term
// of another atom, a name of its own after synthesis.
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cut_post_syn_util.h"
#include "cut_post_syn_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The next suffix to try for each synthesized name (by its path), for the process.
std::map<std::string, int>& name_counters() {
  static std::map<std::string, int> counters;
  return counters;
}

std::string short_path(HDB_INSTANCE_NAME const* name) { return name->get_short_hpath(HDB_HPATH_FORMAT_FULL); }

// A synthesized name the name tree lets the compiler hand out again unchanged.
bool is_reusable(HDB_INSTANCE_NAME const* name) {
  return name->get_flags().test_flag(HDB_INSTANCE_NAME_FLAG_USER_ENTERED);
}

HDB_INSTANCE_NAME* reuse(HDB_INSTANCE_NAME* name, std::string const& path) {
  msg_vdebug_impl(2, "Reusing name %s", path.c_str());
  return name;
}

HDB_INSTANCE_NAME* create_synthesized(HDB_INSTANCE_NAME* base, std::string const& text) {
  return HDB_INSTANCE_NAME::create_synthesized_name(base, text, false, true, nullptr);
}

// The first of text_i, text_i+1 ... that is free or reusable; the counter moves past it.
HDB_INSTANCE_NAME* next_numbered_name(HDB_INSTANCE_NAME* base, char const* text, int& counter) {
  for (int i = counter;; ++i) {
    std::string const candidate = std::string(text) + "_" + std::to_string(i);
    HDB_INSTANCE_NAME* found = HDB_INSTANCE_NAME::find_synthesized_name(base, candidate, false);
    if (found && !is_reusable(found)) continue;
    counter = i + 1;
    return found ? reuse(found, short_path(found)) : create_synthesized(base, candidate);
  }
}

// Which atom owns each name seen so far, by the name's number: pages of PAGE slots,
// made where the numbers of the names met lie, each slot the owning atom's id (0 for
// none). A name takes 4 bytes, and a lookup neither hashes nor allocates.
class NAME_OWNERS {
 public:
  struct OWNER {
    std::uint32_t atom_id;
    bool inserted;
  };
  // The name's owner; the atom becomes it when the name had none (inserted).
  OWNER try_emplace(HDB_INSTANCE_NAME const* name, CDB_ATOM_NODE const* atom) {
    std::uint32_t& slot = slot_of(name->get_number());
    if (slot != 0) return {slot, false};
    slot = atom->get_id();
    ++m_size;
    return {slot, true};
  }
  std::size_t size() const { return m_size; }

 private:
  static constexpr unsigned PAGE_BITS = 10;
  static constexpr std::size_t PAGE = std::size_t{1} << PAGE_BITS;
  std::uint32_t& slot_of(std::uint32_t number) {
    std::size_t const page = number >> PAGE_BITS;
    if (page >= m_pages.size()) m_pages.resize(page + 1);
    std::unique_ptr<std::uint32_t[]>& slots = m_pages[page];
    if (!slots) slots = std::make_unique<std::uint32_t[]>(PAGE);
    return slots[number & (PAGE - 1)];
  }

  std::vector<std::unique_ptr<std::uint32_t[]>> m_pages;
  std::size_t m_size = 0;
};

// A fresh name in place of one another atom owns, owned by the atom.
HDB_INSTANCE_NAME* fresh_name(NAME_OWNERS& owners, HDB_INSTANCE_NAME* old_name, CDB_ATOM_NODE* owner, bool paranoid) {
  HDB_INSTANCE_NAME* iname = cut_create_unique_synthesized_name(old_name, "d");
  if (!owners.try_emplace(iname, owner).inserted) KINTERNAL_ERROR("name_to_atom_map[iname] == 0");
  if (paranoid) {
    msg_vdebug_impl(2, "WARNING : the name %s is used on multiple atoms.  Created %s", short_path(old_name).c_str(),
                    short_path(iname).c_str());
  }
  return iname;
}

int rename_atoms_sharing_names(CDB_ATOM_NETLIST* netlist, NAME_OWNERS& owners, bool paranoid) {
  int changed = 0;
  for (CDB_ATOM_NODE* node : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    KASSERT(node != 0);
    HDB_INSTANCE_NAME* name = node->get_instance_name();
    if (!name) continue;
    auto const [owner, inserted] = owners.try_emplace(name, node);
    if (inserted || owner == node->get_id()) continue;
    node->set_instance_name(fresh_name(owners, name, node, paranoid));
    ++changed;
  }
  return changed;
}

// Terms that drive something are checked; with all names checked, every term of an
// atom that is no input too.
bool oterm_is_checked(CDB_ATOM_OTERM const* oterm, CDB_ATOM_NODE const* node, bool fanout_only) {
  return oterm->has_fanout(CDB_TRAVERSE::FLATTEN) || (!fanout_only && !node->is_input());
}

int rename_oterms_sharing_names(CDB_ATOM_NETLIST* netlist, NAME_OWNERS& owners, bool paranoid, bool fanout_only) {
  int changed = 0;
  for (CDB_ATOM_NODE* node : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    KASSERT(node != 0);
    bool own_name_taken = false;  // one term may carry its atom's own name
    for (CDB_ATOM_OTERM* oterm : node->oterms()) {
      HDB_INSTANCE_NAME* name = oterm->get_instance_name();
      if (!name || !oterm_is_checked(oterm, node, fanout_only)) continue;
      auto const [owner, inserted] = owners.try_emplace(name, node);
      if (inserted) continue;
      if (owner == node->get_id() && name == node->get_instance_name() && !own_name_taken) {
        own_name_taken = true;
        continue;
      }
      oterm->set_instance_name(fresh_name(owners, name, node, paranoid));
      ++changed;
    }
  }
  return changed;
}

void write_duplicate_names_warning() {
  for (char const* line :
       {"WARNING :", "WARNING : In an ideal world there would not be duplicate",
        "WARNING : names.  Please report to synthesis group.  In ",
        "WARNING : the mean time names were changed to protect the", "WARNING : innocent.", "WARNING :"}) {
    msg_vdebug_impl(2, "%s", line);
  }
}

}  // namespace

HDB_INSTANCE_NAME* cut_create_unique_synthesized_name(HDB_INSTANCE_NAME* base, char const* text) {
  if (!base) KINTERNAL_ERROR("iname!=0");
  if (!text) KINTERNAL_ERROR("ext!=0");
  std::map<std::string, int>& counters = name_counters();
  HDB_INSTANCE_NAME* found = HDB_INSTANCE_NAME::find_synthesized_name(base, text, false);
  if (!found) {
    HDB_INSTANCE_NAME* made = create_synthesized(base, text);
    counters.insert_or_assign(short_path(made), 1);
    return made;
  }
  std::string path = short_path(found);
  auto counter = counters.find(path);
  if (counter == counters.end()) {
    if (is_reusable(found)) {
      counters.emplace(path, 1);
      return reuse(found, path);
    }
    // A name made before the counter knew it: counting starts at 1.
    counter = counters.emplace(std::move(path), 1).first;
  }
  return next_numbered_name(base, text, counter->second);
}

void cut_sanity_check_atom_names(CDB_ATOM_NETLIST* netlist) {
  KASSERT(netlist != 0);
  static CFG_READ_ONCE_SWITCH const fanout_only("scl_dont_sanity_check_all_names", false);
  bool const paranoid = cfg_is_on("scl_paranoid");
  msg_vdebug_impl(2, "Sanity checking atom names...");
  std::time_t const start = std::time(nullptr);
  msg_vdebug_impl(2, "  Checking all of the node names...");
  NAME_OWNERS owners;
  int changed = rename_atoms_sharing_names(netlist, owners, paranoid);
  msg_vdebug_impl(2, "  Checking all of the oterm names...");
  changed += rename_oterms_sharing_names(netlist, owners, paranoid, fanout_only.is_on());
  msg_vdebug_impl(2, "Changed %d names to prevent collisions", changed);
  if (changed != 0 && paranoid) write_duplicate_names_warning();
  msg_vdebug_impl(2, "Spent %d seconds doing name sanity check (map size = %zu)",
                  static_cast<int>(std::difftime(std::time(nullptr), start)), static_cast<std::size_t>(owners.size()));
}
