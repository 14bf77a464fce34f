/*
 * Parses the equation and dump texts into maps keyed by name and reports where entries disagree.
 * read_name_line splits the "--X is Y" lines for both checks: one gathers the distinct instances
 * and texts under each name, the other joins fitted to dumped locations through the netlist's
 * atoms. That join needs term_instance to spell an instance as the name lines do; an atom without
 * a match on both sides is passed over.
 */
#include "equation_file_checks.h"

#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "hdb/hdb_instance_name.h"

namespace {

constexpr std::string_view AT = " at ";
constexpr std::string_view UNPLACED = " and unplaced";

struct NAME_LINE {
  std::string name, instance, location;
  bool placed_or_not = false;  // the line says where the atom is, or that it is unplaced
};

// "--X is Y", "--X is Y at L" or "--X is Y and unplaced"; false for another line.
bool read_name_line(std::string const& line, NAME_LINE& read) {
  std::size_t const is = line.find(" is ");
  // Refusing "-- " also keeps `is` at 3 or more, so the name is never empty.
  if (!line.starts_with("--") || is == std::string::npos || line.starts_with("-- ")) return false;
  read.name = line.substr(2, is - 2);
  std::string rest = line.substr(is + 4);
  read.placed_or_not = true;
  read.location.clear();
  // The last " at " splits, so an earlier one stays in the instance. An unplaced atom keeps
  // placed_or_not true with an empty location.
  if (std::size_t const at = rest.rfind(AT); at != std::string::npos) {
    read.location = rest.substr(at + AT.size());
    rest.resize(at);
  } else if (rest.ends_with(UNPLACED)) {
    rest.resize(rest.size() - UNPLACED.size());
  } else {
    read.placed_or_not = false;
  }
  read.instance = rest;
  return true;
}

template <class VISIT>
void for_each_line(std::string const& text, VISIT&& visit) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) visit(line);
}

std::string term_instance(CDB_ATOM_OTERM const* oterm) {
  HDB_INSTANCE_NAME const* name = oterm->get_instance_name();
  return name ? name->get_short_hpath() : oterm->get_very_short_string_name();
}

}  // namespace

std::vector<std::string> names_of_several_signals(std::string const& equations) {
  std::map<std::string, std::set<std::string>> instances, texts;
  for_each_line(equations, [&](std::string const& line) {
    NAME_LINE read;
    if (read_name_line(line, read)) {
      // A set, so an instance repeated under its name counts once.
      instances[read.name].insert(read.instance);
      return;
    }
    std::size_t const equals = line.find(" = ");
    if (line.starts_with("--") || equals == std::string::npos) return;
    texts[line.substr(0, equals)].insert(line.substr(equals + 3));
  });
  std::vector<std::string> found;
  for (auto const* names : {&instances, &texts})
    for (auto const& [name, of] : *names)
      if (of.size() > 1) found.push_back(name + " (" + std::to_string(of.size()) + ")");
  return found;
}

std::vector<std::string> atoms_placed_apart(std::string const& fit_equations, std::string const& text_dump,
                                            CDB_ATOM_NETLIST& netlist, std::size_t& compared) {
  std::map<std::string, std::string> fitted;  // a term's instance: its location
  for_each_line(fit_equations, [&](std::string const& line) {
    NAME_LINE read;
    // Lines silent on placement can't overwrite a location; among the others an instance's last
    // line wins.
    if (read_name_line(line, read) && read.placed_or_not) fitted[read.instance] = read.location;
  });
  std::map<std::string, std::string> dumped;  // an atom's path: its location
  std::string atom;
  for_each_line(text_dump, [&](std::string const& line) {
    // 12 and 16 are the prefix lengths, tab included. A location goes to the atom named last above
    // it, so line order matters.
    if (line.starts_with("\tATOM_NAME: ")) atom = line.substr(12, line.find(" -- ") - 12);
    if (line.starts_with("\tATOM LOCATION: ")) dumped[atom] = line.substr(16);
  });
  std::vector<std::string> found;
  compared = 0;
  for (CDB_ATOM_NODE const* node : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
    HDB_INSTANCE_NAME const* name = node->get_instance_name();
    auto const dump = name ? dumped.find(name->get_short_hpath()) : dumped.end();
    if (dump == dumped.end()) continue;
    for (CDB_ATOM_OTERM const* oterm : node->oterms()) {
      auto const fit = fitted.find(term_instance(oterm));
      if (fit == fitted.end()) continue;
      ++compared;
      if (fit->second != dump->second) found.push_back(dump->first + ": " + dump->second + " / " + fit->second);
      // The first term with a name line speaks for its atom, which keeps `compared` a count of
      // atoms, not terms.
      break;
    }
  }
  return found;
}
