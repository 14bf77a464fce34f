// Block export files: a block's atoms with the connections across its boundary, and
// their import into a revision's design.
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_constraints_mgr.h"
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

// Whether a top-level atom belongs to the block: its name is the block's or lies
// below it; with `exclude_subblocks`, hierarchy atoms never do.
struct BLOCK_MEMBERSHIP {
  HDB_INSTANCE_NAME const* block;
  bool exclude_subblocks;

  bool contains(CDB_ATOM_NODE const* atom) const {
    HDB_INSTANCE_NAME const* name = atom->get_instance_name();
    if (block == nullptr || name == nullptr || (name != block && !name->is_descendant_of(block))) return false;
    return !(exclude_subblocks && atom->is_blackbox());
  }
};

// Every atom of the netlist's own list, hidden ones too.
std::vector<CDB_ATOM_NODE*> atoms_of(CDB_ATOM_NETLIST const& netlist) {
  std::vector<CDB_ATOM_NODE*> atoms;
  atoms.reserve(netlist.size());
  for (CDB_ATOM_NODE* atom = netlist.get_first_atom(); atom; atom = atom->get_next_in_netlist()) atoms.push_back(atom);
  return atoms;
}

template <class VISIT>
void for_each_atom_deep(CDB_ATOM_NETLIST const& netlist, VISIT&& visit) {
  for (CDB_ATOM_NODE* atom : atoms_of(netlist)) {
    visit(*atom);
    if (atom->is_blackbox())
      if (CDB_ATOM_NETLIST* child = atom->as_blackbox()->get_child_netlist()) for_each_atom_deep(*child, visit);
  }
}

// Names the block's atoms <block>|n<k> and drops the names of their outputs and
// the compiled instance settings, which would tell the original names.
void obfuscate(KHD_PARTITION_STATE& state, BLOCK_MEMBERSHIP const& membership, std::string const& block) {
  HDB_NAME_TABLE& names = *state.get_name_table();
  unsigned next = 0;
  auto rename = [&](CDB_ATOM_NODE& atom) {
    atom.set_instance_name(names.create_path(block + "|n" + std::to_string(next++)));
    for (unsigned slot = 0; slot < atom.get_num_oterm_slots(); ++slot)
      if (CDB_ATOM_OTERM* term = atom.get_oterm_slot(slot)) term->set_instance_name(nullptr);
    if (atom.is_blackbox())
      if (CDB_ATOM_NETLIST* child = atom.as_blackbox()->get_child_netlist()) child->set_instance_name(atom.get_instance_name());
  };
  for (CDB_ATOM_NODE* atom : atoms_of(*state.get_atom_netlist())) {
    if (!membership.contains(atom)) continue;
    rename(*atom);
    if (atom->is_blackbox())
      if (CDB_ATOM_NETLIST* child = atom->as_blackbox()->get_child_netlist()) for_each_atom_deep(*child, rename);
  }
  HDB_ASGN_CONTAINER& settings = state.get_namespace()->get_assignments();
  std::vector<HDB_OPTION*> targeted;
  settings.for_each_assignment([&](HDB_OPTION& option) {
    if (!option.is_global()) targeted.push_back(&option);
  });
  for (HDB_OPTION* option : targeted) settings.remove_assignment(option);
}

// The connections between the block and the rest, by atom names and ports.
bool boundary_of(CDB_ATOM_NETLIST const& netlist, BLOCK_MEMBERSHIP const& membership, std::string const& block,
                 ORDERED_JSON& boundary, std::string* error) {
  boundary = ORDERED_JSON::array();
  auto add = [&](CDB_ATOM_OTERM const& driver, CDB_ATOM_ITERM const& sink) {
    std::string const from = driver.get_atom()->get_string_hpath(), to = sink.get_atom()->get_string_hpath();
    if (from.empty() || to.empty())
      return fail(error, "Can't export block " + block + ": a connection across its boundary has an unnamed atom");
    boundary.push_back({from, dsym_enum_to_string(driver.get_port_type()), driver.get_port_index(), to,
                        dsym_enum_to_string(sink.get_port_type()), sink.get_port_index()});
    return true;
  };
  for (CDB_ATOM_NODE const* atom : atoms_of(netlist)) {
    if (!membership.contains(atom)) continue;
    for (unsigned slot = 0; slot < atom->get_num_iterm_slots(); ++slot) {
      CDB_ATOM_ITERM const* sink = atom->get_iterm_slot(slot);
      CDB_ATOM_OTERM const* driver = sink ? sink->get_source(CDB_TRAVERSE::RAW) : nullptr;
      if (driver && !membership.contains(driver->get_atom()) && !add(*driver, *sink)) return false;
    }
    for (unsigned slot = 0; slot < atom->get_num_oterm_slots(); ++slot) {
      CDB_ATOM_OTERM const* driver = atom->get_oterm_slot(slot);
      for (CDB_ATOM_ITERM const* sink = driver ? driver->get_first_raw_fanout() : nullptr; sink;
           sink = sink->get_next_raw_fanout())
        if (!membership.contains(sink->get_atom()) && !add(*driver, *sink)) return false;
    }
  }
  return true;
}

void destroy_atoms(CDB_ATOM_NETLIST& netlist, BLOCK_MEMBERSHIP const& membership, bool members) {
  for (CDB_ATOM_NODE* atom : atoms_of(netlist))
    if (membership.contains(atom) == members) netlist.destroy_node(atom);
}

// Moves an atom (with what its black box holds) to another state's netlist, its
// names into that state's name table and its routing along.
void move_atom(CDB_ATOM_NODE* atom, CDB_ATOM_NETLIST& from, KHD_PARTITION_STATE& to) {
  HDB_NAME_TABLE& names = *to.get_name_table();
  auto rename = [&](CDB_ATOM_NODE& node) {
    if (node.get_instance_name()) node.set_instance_name(names.create_path(node.get_string_hpath()));
    for (unsigned slot = 0; slot < node.get_num_oterm_slots(); ++slot)
      if (CDB_ATOM_OTERM* term = node.get_oterm_slot(slot); term && term->get_instance_name())
        term->set_instance_name(names.create_path(term->get_string_hpath()));
    if (!node.is_blackbox()) return;
    if (CDB_ATOM_NETLIST* child = node.as_blackbox()->get_child_netlist()) {
      child->set_instance_name(node.get_instance_name());
      child->set_namespace(to.get_namespace());
    }
  };
  std::vector<std::pair<CDB_ATOM_OTERM*, std::vector<std::uint32_t>>> routing;
  for (unsigned slot = 0; slot < atom->get_num_oterm_slots(); ++slot)
    if (CDB_ATOM_OTERM* term = atom->get_oterm_slot(slot); term && term->get_routing())
      routing.emplace_back(term, term->get_routing().to_vector());
  from.remove_node(atom);
  to.get_atom_netlist()->add_node(atom);
  for (auto& [term, elements] : routing) term->set_routing(std::move(elements));
  rename(*atom);
  if (atom->is_blackbox())
    if (CDB_ATOM_NETLIST* child = atom->as_blackbox()->get_child_netlist()) for_each_atom_deep(*child, rename);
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
  for (CDB_ATOM_NODE* atom : atoms_of(netlist)) by_name.emplace(atom->get_string_hpath(), atom);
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
  BLOCK_MEMBERSHIP const membership{state->get_name_table()->find_path(block), options.exclude_subblocks};
  if (membership.block == nullptr)
    return fail(error, "Block " + block + " does not exist in revision " + p.revision + " of project " + p.name);
  if (file.empty() && !xfer_default_block_export_file(p, block, file, error)) return false;
  if (options.obfuscate_names) obfuscate(*state, membership, block);
  ORDERED_JSON boundary;
  if (!boundary_of(*state->get_atom_netlist(), membership, block, boundary, error)) return false;
  destroy_atoms(*state->get_atom_netlist(), membership, false);
  ORDERED_JSON header = ORDERED_JSON::object();
  header["format"] = BLOCK_FORMAT;
  header["version"] = 1;
  header["block"] = block;
  header["revision"] = p.revision;
  header["exclude_subblocks"] = options.exclude_subblocks;
  header["boundary"] = std::move(boundary);
  return xfer_write_export_file(file, header, *state, p.directory, error);
}

bool xfer_import_block(std::string const& project, std::string const& revision, std::string const& block,
                       std::string& file, std::string* error) {
  XFER_PROJECT p;
  if (!xfer_resolve_project(project, revision, p, error)) return false;
  if (block.empty()) return fail(error, "No block name was given");
  if (file.empty() && !xfer_default_block_import_file(p, block, file, error)) return false;
  XFER_EXPORT_FILE exported;
  if (!xfer_read_export_file(file, BLOCK_FORMAT, exported, error)) return false;
  auto const held = exported.header.find("block");
  if (held == exported.header.end() || *held != block)
    return fail(error, file + " does not hold block " + block);
  auto const exclude = exported.header.find("exclude_subblocks");
  auto const boundary = exported.header.find("boundary");
  if (exclude == exported.header.end() || !exclude->is_boolean() || boundary == exported.header.end() ||
      !boundary->is_array())
    return fail(error, file + ": the header does not describe the block's boundary");
  auto imported = xfer_parse_export_design(exported, file, p.directory, error);
  auto state = imported ? xfer_read_latest_design(p, error) : nullptr;
  if (!state) return false;

  BLOCK_MEMBERSHIP const old_block{state->get_name_table()->find_path(block), exclude->get<bool>()};
  destroy_atoms(*state->get_atom_netlist(), old_block, true);
  CDB_ATOM_NETLIST& from = *imported->get_atom_netlist();
  CONSTRAINT_CARRIER const constraints(from);
  for (CDB_ATOM_NODE* atom : atoms_of(from)) move_atom(atom, from, *state);
  constraints.carry_into(*state->get_atom_netlist());
  std::vector<CONNECTION> connections;
  if (!resolve_boundary(*boundary, *state->get_atom_netlist(), block, connections, error)) return false;
  for (CONNECTION const& c : connections)
    if (c.sink->get_source() != c.driver) c.driver->insert_fanout(c.sink);
  return xfer_save_design(p, *state, error);
}
