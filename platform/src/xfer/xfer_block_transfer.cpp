// Block export files: a block's atoms with the connections across its boundary, and
// their import into a revision's design.
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_constraints_mgr.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cga/cga_interface.h"
#include "wys/wys_catalogue.h"
#include "dsym/dsym.h"
#include "xfer/xfer_design_transfer.h"
#include "xfer_design_files.h"

namespace {

constexpr char const* BLOCK_FORMAT = "korvane block export";

using ORDERED_JSON = nlohmann::ordered_json;

bool fail(std::string* error, std::string reason) {
  *error = std::move(reason);
  return false;
}

// Every atom of the netlist's own list, hidden ones too.
std::vector<CDB_ATOM_NODE*> atoms_of(CDB_ATOM_NETLIST const& netlist) {
  std::vector<CDB_ATOM_NODE*> atoms;
  atoms.reserve(netlist.size());
  for (CDB_ATOM_NODE* atom = netlist.get_first_atom(); atom; atom = atom->get_next_in_netlist()) atoms.push_back(atom);
  return atoms;
}

CDB_ATOM_NETLIST* child_of(CDB_ATOM_NODE const& atom) {
  return atom.is_blackbox() ? atom.as_blackbox()->get_child_netlist() : nullptr;
}

// The atoms of a block, at any depth: those named the block or below it, with all that
// their black boxes hold. With `exclude_subblocks`, the boxes among them other than the
// block's own (its sub-blocks) are left out with what they hold.
class BLOCK {
 public:
  BLOCK(CDB_ATOM_NETLIST const& top, HDB_INSTANCE_NAME const* name, bool exclude_subblocks)
      : m_name(name), m_exclude_subblocks(exclude_subblocks) {
    if (name) walk(top, PLACE::OUTSIDE);
  }

  bool contains(CDB_ATOM_NODE const* atom) const { return m_members.contains(atom); }
  // Every member, each box before what it holds.
  std::vector<CDB_ATOM_NODE*> const& members() const { return m_list; }
  // The members that no member box holds, in list order.
  std::vector<CDB_ATOM_NODE*> const& tops() const { return m_tops; }
  // The sub-blocks left out, outermost ones only.
  std::vector<CDB_ATOM_NODE*> const& subblocks() const { return m_subblocks; }
  // The netlist that holds every top; null when they lie in several.
  CDB_ATOM_NETLIST* holder() const {
    if (m_tops.empty()) return nullptr;
    CDB_ATOM_NETLIST* const netlist = m_tops.front()->get_parent_netlist();
    for (CDB_ATOM_NODE const* atom : m_tops)
      if (atom->get_parent_netlist() != netlist) return nullptr;
    return netlist;
  }

 private:
  enum class PLACE { OUTSIDE, INSIDE, LEFT_OUT };

  bool named_in(CDB_ATOM_NODE const& atom) const {
    HDB_INSTANCE_NAME const* name = atom.get_instance_name();
    return name && (name == m_name || name->is_descendant_of(m_name));
  }

  void walk(CDB_ATOM_NETLIST const& netlist, PLACE place) {
    for (CDB_ATOM_NODE* atom = netlist.get_first_atom(); atom; atom = atom->get_next_in_netlist()) {
      PLACE inner = place;
      if (place == PLACE::INSIDE || (place == PLACE::OUTSIDE && named_in(*atom))) {
        if (m_exclude_subblocks && atom->is_blackbox() && atom->get_instance_name() != m_name) {
          m_subblocks.push_back(atom);
          inner = PLACE::LEFT_OUT;
        } else {
          m_members.insert(atom);
          m_list.push_back(atom);
          if (place == PLACE::OUTSIDE) m_tops.push_back(atom);
          inner = PLACE::INSIDE;
        }
      }
      if (CDB_ATOM_NETLIST const* child = child_of(*atom)) walk(*child, inner);
    }
  }

  HDB_INSTANCE_NAME const* m_name;
  bool m_exclude_subblocks;
  std::unordered_set<CDB_ATOM_NODE const*> m_members;
  std::vector<CDB_ATOM_NODE*> m_list, m_tops, m_subblocks;
};

// The parameters of kinds that can hold names, per atom type.
class NAME_PARAMS {
 public:
  std::vector<CGA_PARAM_DEF> const& of(CDB_ATOM_NODE const& atom) {
    WYS_ATOM_TYPE_INFO const* type = &atom.get_type_info();
    auto [it, made] = m_by_type.try_emplace(type);
    if (made)
      for (CGA_PARAM_DEF const& def : type->params)
        if (def.kind == CGA_KIND_SLICE_INFO || def.kind == CGA_KIND_OF<CGA_HDBID_DATA_ENUM> ||
            def.kind == CGA_KIND_STRING || def.kind == CGA_KIND_STRING_VEC)
          it->second.push_back(def);
    return it->second;
  }

 private:
  std::unordered_map<WYS_ATOM_TYPE_INFO const*, std::vector<CGA_PARAM_DEF>> m_by_type;
};

// Rewrites the names the atom's parameters hold: each logical RAM of its slice
// information and each name id (an id of `ids`; one naming none there stays) through
// `rename_name` (answering the name to hold), and each text value through
// `rename_text` (answering whether it changed it).
template <class RENAME_NAME, class RENAME_TEXT>
void rename_param_names(CDB_ATOM_NODE& atom, NAME_PARAMS& params, HDB_NAME_TABLE const& ids,
                        RENAME_NAME&& rename_name, RENAME_TEXT&& rename_text) {
  CGA_INTERFACE& store = *cga_atom_store();
  for (CGA_PARAM_DEF const& def : params.of(atom)) {
    bool changed = false;
    if (def.kind == CGA_KIND_OF<CGA_HDBID_DATA_ENUM>) {
      unsigned id = 0;
      CGA_HDBID_DATA_ENUM const which = CGA_HDBID_DATA_ENUM(def.id);
      if (HDB_INSTANCE_NAME* const old = store.get_hdbid_data(&atom, which, &id) ? ids.get(id) : nullptr)
        store.set_hdbid_data(&atom, which, rename_name(*old)->get_id());
    } else if (def.kind == CGA_KIND_SLICE_INFO) {
      std::vector<CDB_RAM_SLICE_INFO> slices;
      if (!store.get_slice_info_data(&atom, CGA_SLICE_INFO_DATA_ENUM(def.id), &slices)) continue;
      for (CDB_RAM_SLICE_INFO& slice : slices)
        if (HDB_INSTANCE_NAME* const old = slice.get_logical_name()) {
          HDB_INSTANCE_NAME* const name = rename_name(*old);
          changed |= name != old;
          slice.set_logical_name(name);
        }
      if (changed) store.set_slice_info_data(&atom, CGA_SLICE_INFO_DATA_ENUM(def.id), slices);
    } else if (def.kind == CGA_KIND_STRING) {
      std::string text;
      if (store.get_string_data(&atom, CGA_STRING_DATA_ENUM(def.id), &text) && rename_text(text))
        store.set_string_data(&atom, CGA_STRING_DATA_ENUM(def.id), text);
    } else {
      std::vector<std::string> texts;
      if (!store.get_string_vec_data(&atom, CGA_STRING_VEC_DATA_ENUM(def.id), &texts)) continue;
      for (std::string& text : texts) changed |= rename_text(text);
      if (changed) store.set_string_vec_data(&atom, CGA_STRING_VEC_DATA_ENUM(def.id), texts);
    }
  }
}

// Names the block's atoms and their named outputs "<block>|n<k>", and gives every other
// name of the block that they carry (their child netlists', their slice information's
// logical RAMs, their name ids, parameter texts that name the block or lie below it) a
// name of that form too, one new name for each old one. Drops the instance settings,
// which would tell the original names.
class OBFUSCATOR {
 public:
  OBFUSCATOR(KHD_PARTITION_STATE& state, std::string const& block)
      : m_names(*state.get_name_table()), m_block(m_names.find_path(block)), m_prefix(block + "|n") {}

  void run(KHD_PARTITION_STATE& state, BLOCK const& members) {
    for (CDB_ATOM_NODE* atom : members.members()) rename(*atom);
    // The names below the block that the file lists for their flags or partner.
    std::vector<HDB_INSTANCE_NAME*> listed;
    for (HDB_INSTANCE_NAME* name : m_names.get_names())
      if ((name->get_flags() != 0 || name->get_partner()) && name != m_block && !m_fresh.contains(name) && of_block(name))
        listed.push_back(name);
    for (HDB_INSTANCE_NAME* name : listed) renamed(name);
    HDB_ASGN_CONTAINER& settings = state.get_namespace()->get_assignments();
    std::vector<HDB_OPTION*> targeted;
    settings.for_each_assignment([&](HDB_OPTION& option) {
      if (!option.is_global()) targeted.push_back(&option);
    });
    for (HDB_OPTION* option : targeted) settings.remove_assignment(option);
  }

 private:
  HDB_INSTANCE_NAME* renamed(HDB_INSTANCE_NAME* old) {
    if (old == nullptr) return nullptr;
    auto [it, made] = m_new.try_emplace(old);
    if (!made) return it->second;
    std::string path;
    do path = m_prefix + std::to_string(m_next++);
    while (m_names.find_path(path));
    HDB_INSTANCE_NAME* const fresh = it->second = m_names.create_path(path);
    m_fresh.insert(fresh);
    // The flags and the partner go with the new name.
    fresh->set_flags(old->get_flags());
    old->set_flags(0);
    if (HDB_INSTANCE_NAME* const partner = old->get_partner()) {
      old->set_partner(nullptr);
      fresh->set_partner(of_block(partner) ? renamed(partner) : partner);
    }
    return fresh;
  }

  bool of_block(HDB_INSTANCE_NAME const* name) const {
    return name && (m_new.contains(name) || name == m_block || name->is_descendant_of(m_block));
  }

  void rename(CDB_ATOM_NODE& atom) {
    atom.set_instance_name(renamed(atom.get_instance_name()));
    for (unsigned slot = 0; slot < atom.get_num_oterm_slots(); ++slot)
      if (CDB_ATOM_OTERM* term = atom.get_oterm_slot(slot)) term->set_instance_name(renamed(term->get_instance_name()));
    if (CDB_ATOM_NETLIST* child = child_of(atom)) child->set_instance_name(renamed(child->get_instance_name()));
    rename_param_names(
        atom, m_params, m_names, [&](HDB_INSTANCE_NAME& name) { return of_block(&name) ? renamed(&name) : &name; },
        [&](std::string& text) {
          HDB_INSTANCE_NAME* const name = m_names.find_path(text);
          if (!of_block(name)) return false;
          text = renamed(name)->get_hierarchy_path();
          return true;
        });
  }

  HDB_NAME_TABLE& m_names;
  HDB_INSTANCE_NAME const* m_block;
  std::string m_prefix;
  unsigned m_next = 0;
  std::unordered_map<HDB_INSTANCE_NAME const*, HDB_INSTANCE_NAME*> m_new;
  std::unordered_set<HDB_INSTANCE_NAME const*> m_fresh;
  NAME_PARAMS m_params;
};

std::string term_text(CDB_ATOM_NODE const* atom, char const* port, unsigned index) {
  auto const text = [](char const* type, unsigned short at) { return std::string(type) + "[" + std::to_string(at) + "]"; };
  std::string name = atom->get_string_hpath();
  if (name.empty() && atom->is_boundary_port() && atom->as_boundary_port()->get_blackbox()) {
    CDB_ATOM_BOUNDARY_PORT const& p = *atom->as_boundary_port();
    CDB_ATOM_NODE const* const box = p.get_blackbox();
    name = "(the port atom of " + box->get_string_hpath() + " for its " +
           (p.is_input_port() ? text(dsym_enum_to_string(p.get_box_iterm()->get_port_type()), p.get_box_iterm()->get_port_index())
                              : text(dsym_enum_to_string(p.get_box_oterm()->get_port_type()), p.get_box_oterm()->get_port_index())) +
           ")";
  }
  return (name.empty() ? std::string("(an atom without a name)") : name) + "." + text(port, index);
}

// The connections between the block and the rest, by atom names and ports; one whose
// atom has no name cannot be made again, and refuses the export.
bool boundary_of(BLOCK const& members, std::string const& block, ORDERED_JSON& boundary, std::string* error) {
  boundary = ORDERED_JSON::array();
  auto add = [&](CDB_ATOM_OTERM const& driver, CDB_ATOM_ITERM const& sink) {
    CDB_ATOM_NODE const *from = driver.get_atom(), *to = sink.get_atom();
    char const* const out = dsym_enum_to_string(driver.get_port_type());
    char const* const in = dsym_enum_to_string(sink.get_port_type());
    if (from->get_string_hpath().empty() || to->get_string_hpath().empty())
      return fail(error, "Can't export block " + block + ": the connection " +
                             term_text(from, out, driver.get_port_index()) + " -> " +
                             term_text(to, in, sink.get_port_index()) +
                             " across its boundary has an atom without a name, and could not be made again");
    boundary.push_back(
        {from->get_string_hpath(), out, driver.get_port_index(), to->get_string_hpath(), in, sink.get_port_index()});
    return true;
  };
  for (CDB_ATOM_NODE const* atom : members.members()) {
    for (unsigned slot = 0; slot < atom->get_num_iterm_slots(); ++slot) {
      CDB_ATOM_ITERM const* sink = atom->get_iterm_slot(slot);
      CDB_ATOM_OTERM const* driver = sink ? sink->get_source(CDB_TRAVERSE::RAW) : nullptr;
      if (driver && !members.contains(driver->get_atom()) && !add(*driver, *sink)) return false;
    }
    for (unsigned slot = 0; slot < atom->get_num_oterm_slots(); ++slot) {
      CDB_ATOM_OTERM const* driver = atom->get_oterm_slot(slot);
      for (CDB_ATOM_ITERM const* sink = driver ? driver->get_first_raw_fanout() : nullptr; sink;
           sink = sink->get_next_raw_fanout())
        if (!members.contains(sink->get_atom()) && !add(*driver, *sink)) return false;
    }
  }
  return true;
}

// Moves an atom (with what its black box holds) to another netlist, keeping the
// routing of its outputs.
void move_to(CDB_ATOM_NODE* atom, CDB_ATOM_NETLIST& to) {
  std::vector<std::pair<CDB_ATOM_OTERM*, std::vector<std::uint32_t>>> routing;
  for (unsigned slot = 0; slot < atom->get_num_oterm_slots(); ++slot)
    if (CDB_ATOM_OTERM* term = atom->get_oterm_slot(slot); term && term->get_routing())
      routing.emplace_back(term, term->get_routing().to_vector());
  atom->get_parent_netlist()->remove_node(atom);
  to.add_node(atom);
  for (auto& [term, elements] : routing) term->set_routing(std::move(elements));
}

// Leaves the block's atoms alone in the top netlist: the tops move there, and every
// other atom goes.
void keep_only(CDB_ATOM_NETLIST& top, BLOCK const& members) {
  if (members.holder() != &top)
    for (CDB_ATOM_NODE* atom : members.tops()) move_to(atom, top);
  auto prune = [&members](auto& self, CDB_ATOM_NETLIST& netlist) -> void {
    for (CDB_ATOM_NODE* atom : atoms_of(netlist))
      if (!members.contains(atom)) netlist.destroy_node(atom);
      else if (CDB_ATOM_NETLIST* child = child_of(*atom)) self(self, *child);
  };
  prune(prune, top);
}

// Gives the atom (with what its black box holds) names of the state's name table, where
// its names lie in `from`, which its name ids number.
void adopt_names(CDB_ATOM_NODE& atom, HDB_NAME_TABLE const& from, KHD_PARTITION_STATE& to, NAME_PARAMS& params) {
  HDB_NAME_TABLE& names = *to.get_name_table();
  auto own = [&names](HDB_INSTANCE_NAME* name) -> HDB_INSTANCE_NAME* {
    if (name == nullptr) return nullptr;
    HDB_INSTANCE_NAME* const owned = names.create_path(name->get_hierarchy_path());
    if (name->get_flags() != 0) owned->set_flags(name->get_flags());
    if (HDB_INSTANCE_NAME const* partner = name->get_partner(); partner && !owned->get_partner())
      owned->set_partner(names.find_path(partner->get_hierarchy_path()));
    return owned;
  };
  auto adopt = [&](CDB_ATOM_NODE& node) {
    node.set_instance_name(own(node.get_instance_name()));
    for (unsigned slot = 0; slot < node.get_num_oterm_slots(); ++slot)
      if (CDB_ATOM_OTERM* term = node.get_oterm_slot(slot)) term->set_instance_name(own(term->get_instance_name()));
    rename_param_names(node, params, from, [&](HDB_INSTANCE_NAME& name) { return own(&name); },
                       [](std::string const&) { return false; });
    if (CDB_ATOM_NETLIST* child = child_of(node)) {
      child->set_instance_name(own(child->get_instance_name()));
      child->set_namespace(to.get_namespace());
    }
  };
  adopt(atom);
  if (CDB_ATOM_NETLIST* child = child_of(atom)) xfer_for_each_atom(*child, adopt);
}

// The constraint targets the block file holds on the block's atoms and terms, carried
// into the design: a constraint of the same type, label and number there takes them
// (the design kept its targets outside the block), else the block's constraint is added.
class CONSTRAINT_CARRIER {
 public:
  using CONSTRAINT = CDB_NETLIST_CONSTRAINTS::CONSTRAINT;

  // Before the block's atoms leave their netlist, which drops its targets on them.
  explicit CONSTRAINT_CARRIER(CDB_ATOM_NETLIST const& block) {
    for (auto const& view : CDB_CONSTRAINTS_MGR::get(&block).constraints()) {
      CARRIED carried{view.constraint, {}};
      for (auto const& [name, members] : view.constraint->target_groups)
        for (auto const& [target, original] : members)
          if (!std::holds_alternative<CDB_CONSTRAINTS_CLK const*>(target))
            carried.targets.push_back({&name, target, original});
      m_carried.push_back(std::move(carried));
    }
  }

  void carry_into(CDB_ATOM_NETLIST& netlist) const {
    if (m_carried.empty()) return;
    CDB_NETLIST_CONSTRAINTS& set = CDB_CONSTRAINTS_MGR::edit(&netlist);
    for (CARRIED const& c : m_carried) {
      int id = same_constraint(set, *c.constraint);
      if (id < 0) id = add_copy(set, *c.constraint);
      for (TARGET const& t : c.targets) set.add_target(id, group_named(set, id, *t.group), t.target, t.original);
    }
  }

 private:
  struct TARGET {
    std::string const* group;
    CDB_CONSTRAINT_TARGET target;
    CDB_TARGET_ORIGINAL_TYPE original;
  };
  struct CARRIED {
    CONSTRAINT const* constraint;
    std::vector<TARGET> targets;
  };

  static int same_constraint(CDB_NETLIST_CONSTRAINTS const& set, CONSTRAINT const& c) {
    for (auto const& view : set.constraints())
      if (view.constraint->type == c.type && view.constraint->label == c.label && view.constraint->number == c.number)
        return view.id;
    return -1;
  }

  static int group_named(CDB_NETLIST_CONSTRAINTS& set, int id, std::string const& name) {
    auto const& groups = set.get_constraint(id).target_groups;
    for (std::size_t g = 0; g < groups.size(); ++g)
      if (groups[g].first == name) return static_cast<int>(g);
    return set.add_target_group(id, name);
  }

  // The block's constraint with what its netlist kept of it once the atoms left (its
  // clocks become the design's clocks of their names); answers its id.
  static int add_copy(CDB_NETLIST_CONSTRAINTS& set, CONSTRAINT const& c) {
    int const id = set.add_constraint(c.type, c.label, c.number);
    for (auto const& [name, value] : c.parameters) set.set_parameter(id, name, value);
    auto own = [&set](auto const& object) {
      using OBJECT = std::decay_t<decltype(object)>;
      if constexpr (std::is_same_v<OBJECT, CDB_CONSTRAINTS_CLK const*>) return set.use_clock(object->name);
      else return object;
    };
    for (auto const& [name, members] : c.target_groups) {
      int const group = set.add_target_group(id, name);
      for (auto const& [target, original] : members)
        set.add_target(id, group, std::visit([&](auto const* object) { return CDB_CONSTRAINT_TARGET(own(object)); }, target),
                       original);
    }
    for (auto const& [name, members] : c.source_groups) {
      int const group = set.add_source_group(id, name);
      for (auto const& [source, original] : members)
        set.add_source_object(id, group, std::visit([&](auto const& object) { return CDB_CONSTRAINT_SOURCE(own(object)); }, source),
                              original);
    }
    return id;
  }

  std::vector<CARRIED> m_carried;
};

struct CONNECTION {
  CDB_ATOM_OTERM* driver;
  CDB_ATOM_ITERM* sink;
};

// The boundary list's connections in the merged netlist; false when one does not
// resolve there.
bool resolve_boundary(nlohmann::json const& boundary, CDB_ATOM_NETLIST const& netlist, std::string const& block,
                      std::vector<CONNECTION>& connections, std::string* error) {
  std::unordered_map<std::string, CDB_ATOM_NODE*> by_name;
  by_name.reserve(netlist.size());
  xfer_for_each_atom(netlist, [&by_name](CDB_ATOM_NODE& atom) {
    if (atom.get_instance_name()) by_name.emplace(atom.get_string_hpath(), &atom);
  });
  auto atom_named = [&](nlohmann::json const& name) -> CDB_ATOM_NODE* {
    auto const it = name.is_string() ? by_name.find(name.get<std::string>()) : by_name.end();
    return it == by_name.end() ? nullptr : it->second;
  };
  auto is_index = [](nlohmann::json const& index) {
    return index.is_number_unsigned() && index.get<std::uint64_t>() <= std::numeric_limits<unsigned short>::max();
  };
  std::unordered_set<CDB_ATOM_ITERM const*> sinks;
  sinks.reserve(boundary.size());
  for (nlohmann::json const& entry : boundary) {
    bool const shaped = entry.is_array() && entry.size() == 6 && entry[1].is_string() && is_index(entry[2]) &&
                        entry[4].is_string() && is_index(entry[5]);
    if (!shaped) return fail(error, "Block " + block + ": malformed boundary entry " + entry.dump());
    CDB_ATOM_NODE* from = atom_named(entry[0]);
    CDB_ATOM_NODE* to = atom_named(entry[3]);
    CDB_ATOM_OTERM* driver =
        from ? from->get_output_term_by_type(dsym_string_to_enum<DB_OUTPUT_PORT_TYPE>(entry[1].get<std::string>())
                                                 .value_or(dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>()),
                                             entry[2].get<unsigned short>())
             : nullptr;
    CDB_ATOM_ITERM* sink =
        to ? to->get_input_term_by_type(dsym_string_to_enum<DB_INPUT_PORT_TYPE>(entry[4].get<std::string>())
                                            .value_or(dsym_get_max_enum<DB_INPUT_PORT_TYPE>()),
                                        entry[5].get<unsigned short>())
           : nullptr;
    if (driver == nullptr || sink == nullptr)
      return fail(error, "Can't connect block " + block + " in the design: " + entry.dump() +
                             " names no output or input there");
    if (!sinks.insert(sink).second)
      return fail(error, "Block " + block + ": boundary entry " + entry.dump() + " names an input a second time");
    connections.push_back({driver, sink});
  }
  return true;
}

}  // namespace

bool xfer_export_block(std::string const& project, std::string const& revision, std::string const& block,
                       XFER_BLOCK_OPTIONS const& options, std::string& file, std::string* error) {
  XFER_PROJECT p;
  if (!xfer_resolve_project(project, revision, p, error)) return false;
  if (block.empty()) return fail(error, "No block name was given");
  auto state = xfer_read_latest_design(p, error);
  if (!state) return false;
  HDB_INSTANCE_NAME const* const name = state->get_name_table()->find_path(block);
  if (name == nullptr)
    return fail(error, "Block " + block + " does not exist in revision " + p.revision + " of project " + p.name);
  BLOCK const members(*state->get_atom_netlist(), name, options.exclude_subblocks);
  if (members.tops().empty())
    return fail(error, "Can't export block " + block + ": it holds no atom" +
                           (options.exclude_subblocks ? " outside its sub-blocks" : ""));
  CDB_ATOM_NETLIST const* const holder = members.holder();
  if (holder == nullptr) return fail(error, "Can't export block " + block + ": its atoms lie in more than one netlist");
  for (CDB_ATOM_NODE const* atom : members.tops())
    if (atom->is_boundary_port())
      return fail(error, "Can't export block " + block + ": its atom " + atom->get_string_hpath() +
                             " is a port of a black box outside the block, and goes only with its box");
  std::string const box = holder->get_owner() ? holder->get_owner()->get_string_hpath() : std::string();
  if (holder->get_owner() && box.empty())
    return fail(error, "Can't export block " + block + ": it lies in a black box without a name");
  if (file.empty() && !xfer_default_block_export_file(p, block, file, error)) return false;
  if (options.obfuscate_names) OBFUSCATOR(*state, block).run(*state, members);
  ORDERED_JSON boundary;
  if (!boundary_of(members, block, boundary, error)) return false;
  ORDERED_JSON subblocks = ORDERED_JSON::array();
  for (CDB_ATOM_NODE const* sub : members.subblocks()) {
    CDB_ATOM_NETLIST const* const parent = sub->get_parent_netlist();
    if (parent == holder) continue;
    if (sub->get_string_hpath().empty() || parent->get_owner()->get_string_hpath().empty())
      return fail(error, "Can't export block " + block + ": a sub-block it leaves out or its box has no name");
    subblocks.push_back({sub->get_string_hpath(), parent->get_owner()->get_string_hpath()});
  }
  keep_only(*state->get_atom_netlist(), members);
  ORDERED_JSON header = ORDERED_JSON::object();
  header["format"] = BLOCK_FORMAT;
  header["version"] = 1;
  header["block"] = block;
  header["revision"] = p.revision;
  header["exclude_subblocks"] = options.exclude_subblocks;
  if (!box.empty()) header["in_box"] = box;
  if (!subblocks.empty()) header["subblocks"] = std::move(subblocks);
  header["boundary"] = std::move(boundary);
  return xfer_write_export_file(file, header, *state, p.directory, error);
}

namespace {

// Visits the names of the atom and of its output terms.
template <class VISIT>
void for_each_name(CDB_ATOM_NODE const& atom, VISIT&& visit) {
  if (atom.get_instance_name()) visit(atom.get_instance_name());
  for (unsigned slot = 0; slot < atom.get_num_oterm_slots(); ++slot)
    if (CDB_ATOM_OTERM const* term = atom.get_oterm_slot(slot); term && term->get_instance_name())
      visit(term->get_instance_name());
}

std::vector<HDB_INSTANCE_NAME*> names_of(std::vector<CDB_ATOM_NODE*> const& atoms) {
  std::vector<HDB_INSTANCE_NAME*> names;
  for (CDB_ATOM_NODE const* atom : atoms) for_each_name(*atom, [&names](HDB_INSTANCE_NAME* name) { names.push_back(name); });
  return names;
}

// Drops the flags and partners of the old block's names that the new block's atoms
// (the tops, with what their boxes hold) and their output terms do not have (an
// obfuscated block brings names of its own).
void forget_unused(std::vector<HDB_INSTANCE_NAME*> const& old_names, std::vector<CDB_ATOM_NODE*> const& tops) {
  std::unordered_set<HDB_INSTANCE_NAME const*> used;
  auto use = [&used](CDB_ATOM_NODE& atom) {
    for_each_name(atom, [&used](HDB_INSTANCE_NAME const* name) { used.insert(name); });
  };
  for (CDB_ATOM_NODE* atom : tops) {
    use(*atom);
    if (CDB_ATOM_NETLIST const* child = child_of(*atom)) xfer_for_each_atom(*child, use);
  }
  for (HDB_INSTANCE_NAME* name : old_names)
    if (!used.contains(name)) name->set_flags(0), name->set_partner(nullptr);
}

// The named black boxes of the design, by name.
std::unordered_map<std::string, CDB_ATOM_BLACKBOX*> boxes_by_name(CDB_ATOM_NETLIST const& top) {
  std::unordered_map<std::string, CDB_ATOM_BLACKBOX*> boxes;
  xfer_for_each_atom(top, [&boxes](CDB_ATOM_NODE& atom) {
    if (atom.is_blackbox() && atom.get_instance_name()) boxes.emplace(atom.get_string_hpath(), atom.as_blackbox());
  });
  return boxes;
}

// The netlist inside the box of that name (made when the box has none), or null.
CDB_ATOM_NETLIST* netlist_in(std::unordered_map<std::string, CDB_ATOM_BLACKBOX*> const& boxes, std::string const& box) {
  auto const it = boxes.find(box);
  if (it == boxes.end()) return nullptr;
  return it->second->get_child_netlist() ? it->second->get_child_netlist() : it->second->create_child_netlist();
}

// What a block file's header says of the block beside its name.
struct BLOCK_HEADER {
  bool exclude_subblocks = false;
  nlohmann::json const* boundary = nullptr;
  std::string box;  // the black box that holds the block; empty for the top netlist
  std::unordered_map<std::string, std::string> subblock_boxes;  // the file's box of each sub-block left out
};

bool read_header(nlohmann::json const& header, std::string const& file, std::string const& block, BLOCK_HEADER& out,
                 std::string* error) {
  auto const held = header.find("block");
  if (held == header.end() || *held != block) return fail(error, file + " does not hold block " + block);
  auto const exclude = header.find("exclude_subblocks");
  auto const boundary = header.find("boundary");
  auto const in_box = header.find("in_box");
  auto const subblocks = header.find("subblocks");
  if (exclude == header.end() || !exclude->is_boolean() || boundary == header.end() || !boundary->is_array() ||
      (in_box != header.end() && !in_box->is_string()) || (subblocks != header.end() && !subblocks->is_array()))
    return fail(error, file + ": the header does not describe the block's boundary");
  out.exclude_subblocks = exclude->get<bool>();
  out.boundary = &*boundary;
  if (in_box != header.end()) out.box = in_box->get<std::string>();
  if (subblocks == header.end()) return true;
  for (nlohmann::json const& entry : *subblocks) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string())
      return fail(error, file + ": malformed sub-block entry " + entry.dump());
    out.subblock_boxes.emplace(entry[0].get<std::string>(), entry[1].get<std::string>());
  }
  return true;
}

// The sub-blocks that a file of a static export leaves out: kept in the netlist that
// holds the block while the old block goes, then put back each into its box of the file.
class KEPT_SUBBLOCKS {
 public:
  KEPT_SUBBLOCKS(BLOCK const& old_block, BLOCK_HEADER const& header, CDB_ATOM_NETLIST& holder) {
    for (CDB_ATOM_NODE* sub : old_block.subblocks()) {
      CDB_ATOM_NETLIST* const parent = sub->get_parent_netlist();
      if (parent == &holder) continue;
      auto const named = header.subblock_boxes.find(sub->get_string_hpath());
      m_kept.emplace_back(sub, named != header.subblock_boxes.end() ? named->second
                                                                   : parent->get_owner()->get_string_hpath());
      move_to(sub, holder);
    }
  }

  bool put_back(CDB_ATOM_NETLIST const& top, std::string const& block, std::string const& file, std::string* error) const {
    if (m_kept.empty()) return true;
    auto const boxes = boxes_by_name(top);
    for (auto const& [sub, box] : m_kept) {
      CDB_ATOM_NETLIST* const parent = netlist_in(boxes, box);
      if (parent == nullptr)
        return fail(error, "Can't import block " + block + ": " + file + " has no black box " + box +
                               " for its sub-block " + sub->get_string_hpath());
      move_to(sub, *parent);
    }
    return true;
  }

 private:
  std::vector<std::pair<CDB_ATOM_NODE*, std::string>> m_kept;
};

// Moves the file's atoms into the netlist that holds the block, with names of the
// design; answers them.
std::vector<CDB_ATOM_NODE*> move_in(KHD_PARTITION_STATE& file, CDB_ATOM_NETLIST& holder, KHD_PARTITION_STATE& state) {
  NAME_PARAMS params;
  std::vector<CDB_ATOM_NODE*> const tops = atoms_of(*file.get_atom_netlist());
  for (CDB_ATOM_NODE* atom : tops) {
    move_to(atom, holder);
    adopt_names(*atom, *file.get_name_table(), state, params);
  }
  return tops;
}

}  // namespace

bool xfer_import_block(std::string const& project, std::string const& revision, std::string const& block,
                       std::string& file, std::string* error) {
  XFER_PROJECT p;
  if (!xfer_resolve_project(project, revision, p, error)) return false;
  if (block.empty()) return fail(error, "No block name was given");
  if (file.empty() && !xfer_default_block_import_file(p, block, file, error)) return false;
  XFER_EXPORT_FILE exported;
  BLOCK_HEADER header;
  if (!xfer_read_export_file(file, BLOCK_FORMAT, exported, error) ||
      !read_header(exported.header, file, block, header, error))
    return false;
  auto imported = xfer_parse_export_design(exported, file, p.directory, error);
  auto state = imported ? xfer_read_latest_design(p, error) : nullptr;
  if (!state) return false;
  CDB_ATOM_NETLIST& from = *imported->get_atom_netlist();
  if (from.empty()) return fail(error, file + " holds no atom of block " + block);
  CDB_ATOM_NETLIST* const holder =
      header.box.empty() ? state->get_atom_netlist() : netlist_in(boxes_by_name(*state->get_atom_netlist()), header.box);
  if (holder == nullptr)
    return fail(error, "Can't import block " + block + ": the design has no black box " + header.box + " to hold it");

  BLOCK const old_block(*state->get_atom_netlist(), state->get_name_table()->find_path(block), header.exclude_subblocks);
  for (CDB_ATOM_NODE const* atom : old_block.tops())
    if (atom->get_parent_netlist() != holder)
      return fail(error, "Can't import block " + block + ": " + file + " holds it in " +
                             (header.box.empty() ? std::string("the top netlist") : "black box " + header.box) +
                             ", the design elsewhere");
  KEPT_SUBBLOCKS const kept(old_block, header, *holder);
  std::vector<HDB_INSTANCE_NAME*> const old_names = names_of(old_block.members());
  for (CDB_ATOM_NODE* atom : old_block.tops()) holder->destroy_node(atom);
  CONSTRAINT_CARRIER const constraints(from);
  std::vector<CDB_ATOM_NODE*> const tops = move_in(*imported, *holder, *state);
  if (!kept.put_back(*state->get_atom_netlist(), block, file, error)) return false;
  forget_unused(old_names, tops);
  constraints.carry_into(*state->get_atom_netlist());
  std::vector<CONNECTION> connections;
  if (!resolve_boundary(*header.boundary, *state->get_atom_netlist(), block, connections, error)) return false;
  for (CONNECTION const& c : connections)
    if (c.sink->get_source() != c.driver) c.driver->insert_fanout(c.sink);
  return xfer_save_design(p, *state, error);
}
