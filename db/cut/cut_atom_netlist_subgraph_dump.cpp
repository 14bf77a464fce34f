// Subgraphs named in the INI configuration dumped to JSON files, and the sublocation
// number of a location name.
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cfg/cfg.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "fio/fio_ostream.h"
#include "gen/gen_profile.h"
#include "json/json_writer.h"

using namespace cut_subgraph;

namespace {

// The number after "_N" of the first "_X<digits>_Y<digits>_N<digits>" of the text, as
// the search for "_X\\d+_Y\\d+_N(\\d+)" finds it; -1 for none. A number std::stoi cannot
// hold throws.
int first_subloc_of(std::string const& text) {
  auto const digits_end = [&text](std::size_t from) {
    while (from < text.size() && text[from] >= '0' && text[from] <= '9') ++from;
    return from;
  };
  // The end of "<digits><tag>" from `from`, or npos.
  auto const field_end = [&](std::size_t from, char const* tag) {
    std::size_t const end = digits_end(from);
    return end == from || text.compare(end, 2, tag) != 0 ? std::string::npos : end + 2;
  };
  for (std::size_t at = text.find("_X"); at != std::string::npos; at = text.find("_X", at + 1)) {
    std::size_t const y = field_end(at + 2, "_Y");
    std::size_t const n = y == std::string::npos ? y : field_end(y, "_N");
    if (n == std::string::npos) continue;
    std::size_t const end = digits_end(n);
    if (end != n) return std::stoi(text.substr(n, end - n));
  }
  return -1;
}

// The ids of one group; a piece std::stoi cannot read (an empty one too) throws.
ID_SET ids_of_group(std::string const& group) {
  ID_SET ids;
  for (std::string const& piece : split(group, ',')) ids.insert(std::stoi(piece));
  return ids;
}

std::string file_of_group(std::string const& path, std::size_t group, std::size_t groups) {
  if (groups == 1) return path;
  std::string file = path;
  file += '.';
  file += std::to_string(group);
  return file;
}

// A file that does not open is passed over.
void write_document(json::Object const& document, std::string const& file) {
  FIO_OFSTREAM out(file);
  if (!out.is_open()) return;
  json::Writer::Write(document, out);
  out.close();
}

}  // namespace

void CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::dump_subgraph(CDB_ATOM_NETLIST* netlist, std::string const& path) {
  GEN_PROFILE_SCOPE const profile("CUT", "CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::dump_subgraph", 2147483647);
  std::vector<std::string> const groups = split(cfg_get_value("atom_netlist_subgraph_dump_atom_ids"), '|');
  for (std::size_t i = 0; i < groups.size(); ++i) {
    ID_SET const ids = ids_of_group(groups[i]);
    write_document(filter_and_export_subgraph(ids, ids, netlist, CDB_TRAVERSE::LOCAL),
                   file_of_group(path, i, groups.size()));
  }
}

int CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::get_subloc_from_string(std::string const& location) {
  int const subloc = first_subloc_of(location);
  if (subloc == -1)
    throw json::Exception(fmt::format("Location string did not match regex expression: \"{}\"", location));
  return subloc;
}
