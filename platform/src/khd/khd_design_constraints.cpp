/*
 * Turns the constraint sets of netlists into JSON records, and parsed records back into constraint
 * sets. The writer streams a set straight through a JSON_TEXT; the reader checks the parts of a
 * parsed record as it fills the set. Both report through an error text that keeps its first
 * reason, but they fail differently: the writer carries on so that its brackets stay balanced,
 * while the reader stops at once and leaves in the set what it has added so far. The array shapes
 * and kind words of the two halves must match, so a change to one needs its counterpart.
 */
#include "khd_design_constraints.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "cdb/cdb_constraints_mgr.h"
#include "dsym/dsym.h"
#include "khd_design_format.h"

namespace khd_format {

namespace {

// A value outside the table gives an empty text instead of a read past its end. The cast to an
// unsigned type makes a negative value huge, so one comparison covers both ends.
char const* original_name(CDB_TARGET_ORIGINAL_TYPE type) {
  auto const index = static_cast<std::size_t>(type);
  return index < std::size(CDB_TARGET_ORIGINAL_TYPE_STRING_MAPPING) ? CDB_TARGET_ORIGINAL_TYPE_STRING_MAPPING[index]
                                                                     : "";
}

// Holds references only, so the JSON text, the id function and the error text must outlive it.
// After a failure the value, or a null in its place, is still written, and the caller learns of it
// from the result and the error text.
class CONSTRAINT_WRITER {
 public:
  CONSTRAINT_WRITER(JSON_TEXT& json, ATOM_FILE_ID const& file_id, std::string& error)
      : m_json(json), m_file_id(file_id), m_error(error) {}

  // The result is taken from the shared error text, so a reason left there by an earlier netlist
  // also makes it false.
  bool record(std::uint32_t box, CDB_NETLIST_CONSTRAINTS const& set) {
    m_json.begin_object();
    m_json.key(khd_member::CONSTRAINTS);
    m_json.integer(box);
    m_json.key("list");
    m_json.begin_array();
    for (auto const& view : set.constraints()) constraint(*view.constraint);
    m_json.end_array();
    m_json.end_object();
    return m_error.empty();
  }

 private:
  using CONSTRAINT = CDB_NETLIST_CONSTRAINTS::CONSTRAINT;

  void constraint(CONSTRAINT const& c) {
    m_json.begin_object();
    m_json.key("type");
    m_json.begin_array();
    m_json.string(c.type.get_namespace().view());
    m_json.string(c.type.view());
    m_json.end_array();
    // Tests whether the label is set, not what it holds, so an empty label is written too and
    // stays distinct from no label. The same goes for a number of 0.
    if (c.label) m_json.key("label"), m_json.string(*c.label);
    if (c.number) m_json.key("number"), m_json.integer(*c.number);
    if (!c.parameters.empty()) {
      m_json.key("params");
      m_json.begin_array();
      for (auto const& [name, value] : c.parameters) parameter(name, value);
      m_json.end_array();
    }
    groups("targets", c.target_groups, [this](CDB_CONSTRAINT_TARGET const& t) { target(t); });
    groups("sources", c.source_groups, [this](CDB_CONSTRAINT_SOURCE const& s) { source(s); });
    m_json.end_object();
  }

  // A parameter without a value becomes an array of one element, one with a value an array of
  // three, since typed() adds the kind and the value. The reader accepts just these two lengths.
  void parameter(std::string const& name, std::optional<CDB_CONSTRAINT_VALUE> const& value) {
    m_json.begin_array();
    m_json.string(name);
    if (value) {
      std::visit([this](auto const& v) { typed(v); }, *value);
    }
    m_json.end_array();
  }
  // The alternative held by the variant picks the overload. The kind word keeps the type apart
  // where the numbers look alike: an int 3 and a double 3 differ by "int" and "double".
  void typed(std::string const& v) { m_json.string("string"), m_json.string(v); }
  void typed(int v) { m_json.string("int"), m_json.integer(v); }
  void typed(double v) { m_json.string("double"), m_json.real(v); }
  void typed(bool v) { m_json.string("bool"), m_json.boolean(v); }

  // Puts the brackets around a member and its original type at the end, so `write` must emit just
  // the leading elements. A clock target "clk" thus becomes ["clock", "clk", original]. A group
  // without members is still written, as [name, []]; the key is left out only when there are no
  // groups at all.
  template <class GROUPS, class WRITE>
  void groups(char const* key, GROUPS const& groups, WRITE write) {
    if (groups.empty()) return;
    m_json.key(key);
    m_json.begin_array();
    for (auto const& [name, members] : groups) {
      m_json.begin_array();
      m_json.string(name);
      m_json.begin_array();
      for (auto const& [member, original] : members) {
        m_json.begin_array();
        write(member);
        m_json.string(original_name(original));
        m_json.end_array();
      }
      m_json.end_array();
      m_json.end_array();
    }
    m_json.end_array();
  }

  // Overload resolution sorts the targets: a pointer type with a target_of of its own takes that
  // one, and any other falls to the GATE template, which fails. A new target kind therefore
  // compiles without an overload but is refused at run time.
  void target(CDB_CONSTRAINT_TARGET const& t) {
    std::visit([this](auto const* object) { target_of(object); }, t);
  }
  void target_of(CDB_ATOM_NODE const* atom) { m_json.string("atom"), atom_id(atom); }
  // Writes four elements; with the original type that groups() appends the array has five, the
  // count by which the reader knows a term target.
  template <class TERM>
  void term(char const* kind, TERM const* t) {
    m_json.string(kind);
    atom_id(t->get_atom());
    m_json.string(dsym_enum_to_string(t->get_port_type()));
    m_json.integer(t->get_port_index());
  }
  void target_of(CDB_ATOM_ITERM const* t) { term("iterm", t); }
  void target_of(CDB_ATOM_OTERM const* t) { term("oterm", t); }
  void target_of(CDB_CONSTRAINTS_CLK const* clock) { named("clock", clock->name); }
  template <class GATE>
  void target_of(GATE const*) {
    fail("a constraint names a gate-level target, which a design file cannot hold");
    // Stands in for the target so that the member array and the brackets around it still close
    // properly.
    m_json.null();
  }
  // An id of 0 means that the atom has no place in the file, as 0 is the number of the top
  // netlist. It is written all the same, to keep the array's shape.
  void atom_id(CDB_ATOM_NODE const* atom) {
    std::uint32_t const id = m_file_id(atom);
    if (id == 0) fail("a constraint names an atom outside the netlist");
    m_json.integer(id);
  }

  void source(CDB_CONSTRAINT_SOURCE const& s) {
    std::visit([this](auto const& object) { source_of(object); }, s);
  }
  void named(char const* kind, std::string const& name) { m_json.string(kind), m_json.string(name); }
  void source_of(CDB_CONSTRAINT_SOBJ::NODE const& node) { named("node", node.name); }
  void source_of(CDB_CONSTRAINT_SOBJ::IPORT const& port) { named("iport", port.name); }
  void source_of(CDB_CONSTRAINT_SOBJ::OPORT const& port) { named("oport", port.name); }
  void source_of(CDB_CONSTRAINTS_CLK const* clock) { named("clock", clock->name); }

  // Later failures are often a result of the first, so only the first reason is kept.
  void fail(std::string reason) {
    if (m_error.empty()) m_error = std::move(reason);
  }

  JSON_TEXT& m_json;
  ATOM_FILE_ID const& m_file_id;
  std::string& m_error;
};

}  // namespace

bool write_constraint_records(JSON_TEXT& json, CDB_ATOM_NETLIST const& top,
                              std::vector<CDB_ATOM_NODE const*> const& atoms, ATOM_FILE_ID const& file_id,
                              std::function<void()> const& end_line, std::string& error) {
  CONSTRAINT_WRITER writer(json, file_id, error);
  auto write = [&](std::uint32_t box, CDB_ATOM_NETLIST const& netlist) {
    CDB_NETLIST_CONSTRAINTS const& set = CDB_CONSTRAINTS_MGR::get(&netlist);
    // A netlist without constraints counts as success and must not reach end_line, which would
    // leave an empty line in the output.
    if (set.empty()) return true;
    bool const ok = writer.record(box, set);
    end_line();
    return ok;
  };
  bool ok = write(0, top);
  // The call to write() stands left of && on purpose: with `ok` first, a failure would skip the
  // records of the remaining netlists.
  for (CDB_ATOM_NODE const* atom : atoms)
    if (atom->is_blackbox())
      if (CDB_ATOM_NETLIST const* child = atom->as_blackbox()->get_child_netlist())
        ok = write(file_id(atom), *child) && ok;
  return ok;
}

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// Reads one record. m_set is null until record() has found the netlist, and the methods that add
// constraints, parameters, groups or clocks rely on it being set. Atoms are looked up by using the
// file id as an index into m_atoms.
class CONSTRAINT_READER {
 public:
  CONSTRAINT_READER(std::vector<CDB_ATOM_NODE*> const& atoms, std::string& error) : m_atoms(atoms), m_error(error) {}

  bool record(object record, CDB_ATOM_NETLIST* top) {
    std::int64_t box = -1;
    array list;
    bool has_list = false;
    // The list is only remembered here and read after the loop, because its constraints need the
    // netlist, and the members may come in either order. If a member is repeated, its last value
    // counts.
    for (auto [key, value] : record) {
      if (key == khd_member::CONSTRAINTS) {
        // The highest number allowed is the last index of m_atoms: with 5 entries, 0 to 4 pass.
        if (!whole(value, "constraints", 0, static_cast<std::int64_t>(m_atoms.size()) - 1, box)) return false;
      } else if (key == "list") {
        if (!items(value, "list", list)) return false;
        has_list = true;
      } else {
        return fail("constraints record: unknown member \"" + std::string(key) + "\"");
      }
    }
    if (!has_list) return fail("constraints record: no \"list\"");
    CDB_ATOM_NETLIST* netlist = box == 0 ? top : child_netlist(box);
    if (!netlist) return fail("constraints record: atom " + std::to_string(box) + " is no black box with a netlist");
    m_set = &CDB_CONSTRAINTS_MGR::edit(netlist);
    // The set must start out empty, or new constraints would follow those already there and get
    // other ids than they were written with.
    if (!m_set->empty()) return fail("constraints record: the netlist's constraints were given before");
    for (element c : list)
      if (!constraint(c)) return false;
    return true;
  }

 private:
  // Gathers the members first and acts on them afterwards, so their order in the object does not
  // matter. Type, label and number are checked before the constraint is added; a bad parameter or
  // group is found later and leaves the constraint in the set.
  bool constraint(element e) {
    object o;
    if (e.get_object().get(o)) return fail("a constraint must be an object");
    element members[6];
    // The positions here are the indexes into `members` and `given` used below, so "type" is 0 and
    // "sources" is 5. A new name needs both arrays enlarged.
    static constexpr std::string_view names[] = {"type", "label", "number", "params", "targets", "sources"};
    bool given[6] = {};
    for (auto [key, value] : o) {
      // An unknown key makes find() return the end, which gives 6, the number of names, and not a
      // valid index.
      auto const at = std::find(std::begin(names), std::end(names), std::string_view(key)) - std::begin(names);
      if (at == std::ssize(names)) return fail("constraint: unknown member \"" + std::string(key) + "\"");
      members[at] = value, given[at] = true;
    }
    KSYM type;
    std::optional<std::string> label;
    std::optional<int> number;
    if (!given[0]) return fail("a constraint has no \"type\"");
    if (!type_symbol(members[0], type)) return false;
    if (given[1] && !optional_text(members[1], label)) return false;
    std::int64_t n = 0;
    // The limits are those of a 32-bit int, so the cast below loses nothing: 2147483647 passes and
    // 2147483648 is refused.
    if (given[2] && !whole(members[2], "number", INT32_MIN, INT32_MAX, n)) return false;
    if (given[2]) number = static_cast<int>(n);
    // Comes before the parameters and groups because they are attached by the id it returns.
    int const id = m_set->add_constraint(type, std::move(label), number);
    // A member that was not given counts as read, and the first one that fails keeps the later
    // ones from being tried.
    return (!given[3] || parameters(members[3], id)) && (!given[4] || target_groups(members[4], id)) &&
           (!given[5] || source_groups(members[5], id));
  }

  bool type_symbol(element e, KSYM& type) {
    array parts;
    std::string_view name_space, text;
    if (e.get_array().get(parts) || list_size(parts) != 2 || parts.at(0).get(name_space) || parts.at(1).get(text))
      return fail("a constraint's \"type\" must be [namespace, text]");
    if (name_space.find('\0') != std::string_view::npos || text.find('\0') != std::string_view::npos)
      return fail("a constraint's \"type\" holds a NUL character");
    KSYM const ns = KSYM::use_namespace(name_space);
    type = KSYM::get(ns, text);
    // A finalized namespace takes no new symbols, so a text it does not know is an error. In any
    // other namespace the unknown text is entered by use().
    if (type.is_null() && KSYM::namespace_is_finalized(ns))
      return fail("constraint type \"" + std::string(text) + "\" is not a symbol of " + std::string(name_space));
    if (type.is_null()) type = KSYM::use(ns, text);
    return true;
  }

  bool optional_text(element e, std::optional<std::string>& value) {
    std::string_view t;
    if (e.get_string().get(t)) return fail("a constraint's \"label\" must be a text");
    // Copies the text, as the view points into storage of the parsed document.
    value = std::string(t);
    return true;
  }

  bool parameters(element e, int id) {
    array list;
    if (!items(e, "params", list)) return false;
    for (element p : list) {
      array parts;
      std::string_view name, kind;
      // The length is tested before any element is fetched, so an array of two, a kind without its
      // value, is refused, and value_unsafe() below is reached only with a third element present.
      if (p.get_array().get(parts) || (list_size(parts) != 1 && list_size(parts) != 3) || parts.at(0).get(name))
        return fail("a parameter must be [name] or [name, kind, value]");
      std::optional<CDB_CONSTRAINT_VALUE> value;
      if (list_size(parts) == 3 && (parts.at(1).get(kind) || !typed_value(kind, parts.at(2).value_unsafe(), value)))
        return fail("parameter \"" + std::string(name) + "\": the value is no string, int, double or bool as named");
      m_set->set_parameter(id, std::string(name), std::move(value));
    }
    return true;
  }

  // The kind word must agree with the JSON type, and nothing is converted between texts, numbers
  // and booleans. For "int" the element must be an integer within 32 bits, so 3.0 is refused,
  // whereas "double" accepts a plain 3 as well.
  static bool typed_value(std::string_view kind, element e, std::optional<CDB_CONSTRAINT_VALUE>& value) {
    std::string_view t;
    std::int64_t i = 0;
    double d = 0;
    bool b = false;
    if (kind == "string" && !e.get_string().get(t)) return value = std::string(t), true;
    if (kind == "int" && e.type() == element_type::INT64 && !e.get_int64().get(i) && i >= INT32_MIN && i <= INT32_MAX)
      return value = static_cast<int>(i), true;
    if (kind == "double" && real(e, d)) return value = d, true;
    if (kind == "bool" && !e.get_bool().get(b)) return value = b, true;
    return false;
  }

  // JSON has no numbers for infinities and NaN, so these come as the texts "nan", "inf" and
  // "-inf"; any other text is refused.
  static bool real(element e, double& value) {
    std::string_view special;
    if (!e.get_string().get(special)) {
      if (special == "nan") return value = std::numeric_limits<double>::quiet_NaN(), true;
      if (special == "inf" || special == "-inf")
        return value = (special[0] == '-' ? -1 : 1) * std::numeric_limits<double>::infinity(), true;
      return false;
    }
    return !e.get_double().get(value);
  }

  // Checks the outer shape common to targets and sources and leaves the members to `add_member`,
  // which must set the reason itself when it returns false.
  template <class ADD_MEMBER>
  bool groups(element e, char const* what, ADD_MEMBER add_member) {
    array list;
    if (!items(e, what, list)) return false;
    for (element g : list) {
      array parts, members;
      std::string_view name;
      if (g.get_array().get(parts) || list_size(parts) != 2 || parts.at(0).get(name) || parts.at(1).get(members))
        return fail(std::string("a group of \"") + what + "\" must be [name, [member...]]");
      if (!add_member(std::string(name), members)) return false;
    }
    return true;
  }

  bool target_groups(element e, int id) {
    return groups(e, "targets", [&](std::string name, array members) {
      // The group is made before its members, which are added by its number, so a group with an
      // empty member list is kept.
      int const group = m_set->add_target_group(id, std::move(name));
      for (element m : members) {
        CDB_CONSTRAINT_TARGET target;
        CDB_TARGET_ORIGINAL_TYPE original{};
        if (!target_of(m, target, original)) return false;
        m_set->add_target(id, group, target, original);
      }
      return true;
    });
  }

  bool source_groups(element e, int id) {
    return groups(e, "sources", [&](std::string name, array members) {
      int const group = m_set->add_source_group(id, std::move(name));
      for (element m : members) {
        array parts;
        std::string_view kind, text;
        CDB_TARGET_ORIGINAL_TYPE original{};
        // original_of() sets no reason of its own, so a wrong original type is reported by this
        // message about the whole shape.
        if (m.get_array().get(parts) || list_size(parts) != 3 || parts.at(0).get(kind) || parts.at(1).get(text) ||
            !original_of(parts.at(2).value_unsafe(), original))
          return fail("a source object must be [kind, name, original type]");
        std::string name_text(text);
        CDB_CONSTRAINT_SOURCE source;
        // Nodes and ports are taken by name alone, with no lookup in the netlist. A clock is
        // requested by name from the set being filled, as it is for clock targets.
        if (kind == "node") source = CDB_CONSTRAINT_SOBJ::NODE{name_text};
        else if (kind == "iport") source = CDB_CONSTRAINT_SOBJ::IPORT{name_text};
        else if (kind == "oport") source = CDB_CONSTRAINT_SOBJ::OPORT{name_text};
        else if (kind == "clock") source = m_set->use_clock(name_text);
        else return fail("source object kind \"" + std::string(kind) + "\" is not node, iport, oport or clock");
        m_set->add_source_object(id, group, source, original);
      }
      return true;
    });
  }

  bool target_of(element e, CDB_CONSTRAINT_TARGET& target, CDB_TARGET_ORIGINAL_TYPE& original) {
    array parts;
    std::string_view kind;
    if (e.get_array().get(parts)) return fail("a target must be [kind, ..., original type]");
    std::size_t const count = list_size(parts);
    // The original type is last in all shapes, so it is read by count before the kind is examined.
    // At least three elements also ensures that element 1 exists for the steps below.
    if (count < 3 || parts.at(0).get(kind) || !original_of(parts.at(count - 1).value_unsafe(), original))
      return fail("a target must be [kind, ..., original type]");
    // Clocks must be handled before the atom id is read, since their element 1 is a name and
    // whole() would refuse it.
    if (kind == "clock" && count == 3) {
      std::string_view name;
      if (parts.at(1).get(name)) return fail("a clock target names its clock by a text");
      return target = m_set->use_clock(std::string(name)), true;
    }
    std::int64_t file_id = 0;
    // Starts at 1 because entry 0 of m_atoms holds no atom.
    if (!whole(parts.at(1).value_unsafe(), "a target's atom", 1, static_cast<std::int64_t>(m_atoms.size()) - 1, file_id))
      return false;
    CDB_ATOM_NODE const* atom = m_atoms[static_cast<std::size_t>(file_id)];
    if (kind == "atom" && count == 3) return target = atom, true;
    std::int64_t index = 0;
    std::string_view port;
    // The limit of 65535 lets term_target() narrow the index to an unsigned short unchanged. If
    // the index is bad, whole() has already set its reason, and the general message at the end
    // does not replace it.
    bool const shaped = count == 5 && !parts.at(2).get(port) &&
                        whole(parts.at(3).value_unsafe(), "a target's port index", 0, UINT16_MAX, index);
    if (shaped && kind == "iterm") return term_target<DB_INPUT_PORT_TYPE>(atom, port, index, target);
    if (shaped && kind == "oterm") return term_target<DB_OUTPUT_PORT_TYPE>(atom, port, index, target);
    return fail("a target must be [\"atom\", atom, original], [\"iterm\" or \"oterm\", atom, port, index, original] "
                "or [\"clock\", name, original]");
  }

  // PORT selects both the enum that the port name is looked up in and the kind of term. An unknown
  // port name and a term missing from the atom both end as a null term and so share one message.
  template <class PORT>
  bool term_target(CDB_ATOM_NODE const* atom, std::string_view port_name, std::int64_t index,
                   CDB_CONSTRAINT_TARGET& target) {
    std::optional<PORT> const port = dsym_string_to_enum<PORT>(port_name);
    auto const at = static_cast<unsigned short>(index);
    if constexpr (std::is_same_v<PORT, DB_INPUT_PORT_TYPE>) {
      if (CDB_ATOM_ITERM const* term = port ? atom->get_input_term_by_type(*port, at) : nullptr)
        return target = term, true;
    } else {
      if (CDB_ATOM_OTERM const* term = port ? atom->get_output_term_by_type(*port, at) : nullptr)
        return target = term, true;
    }
    return fail("a target names term " + std::string(port_name) + "[" + std::to_string(index) +
                "], which its atom does not have");
  }

  // The inverse of original_name(): the position of the text in the table is the enum value, so
  // the table must stay in the order of the enum.
  bool original_of(element e, CDB_TARGET_ORIGINAL_TYPE& original) {
    std::string_view name;
    if (e.get_string().get(name)) return false;
    auto const* names = std::begin(CDB_TARGET_ORIGINAL_TYPE_STRING_MAPPING);
    auto const* found = std::find(names, std::end(CDB_TARGET_ORIGINAL_TYPE_STRING_MAPPING), name);
    if (found == std::end(CDB_TARGET_ORIGINAL_TYPE_STRING_MAPPING)) return false;
    original = static_cast<CDB_TARGET_ORIGINAL_TYPE>(found - names);
    return true;
  }

  // Null covers both an atom that is no black box and a black box without a netlist; record()
  // reports the two alike.
  CDB_ATOM_NETLIST* child_netlist(std::int64_t file_id) const {
    CDB_ATOM_NODE* atom = m_atoms[static_cast<std::size_t>(file_id)];
    return atom->is_blackbox() ? atom->as_blackbox()->get_child_netlist() : nullptr;
  }

  bool items(element e, char const* what, array& value) {
    if (e.get_array().get(value)) return fail(std::string("constraints: \"") + what + "\" must be a list");
    return true;
  }
  // Both limits are included. `value` may already be overwritten when the range test fails, so
  // callers use it only after a true result.
  bool whole(element e, std::string_view what, std::int64_t low, std::int64_t high, std::int64_t& value) {
    if (e.type() != element_type::INT64 || e.get_int64().get(value) || value < low || value > high)
      return fail(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high));
    return true;
  }
  // Returns false in all cases, so that a caller can report and leave in one statement.
  bool fail(std::string reason) {
    if (m_error.empty()) m_error = std::move(reason);
    return false;
  }

  std::vector<CDB_ATOM_NODE*> const& m_atoms;
  std::string& m_error;
  CDB_NETLIST_CONSTRAINTS* m_set = nullptr;
};

}  // namespace

bool read_constraint_record(simdjson::dom::object record, CDB_ATOM_NETLIST* top,
                            std::vector<CDB_ATOM_NODE*> const& atoms, std::string& error) {
  // A fresh reader for each record, so no m_set is carried over from the netlist before.
  return CONSTRAINT_READER(atoms, error).record(record, top);
}

}  // namespace khd_format
