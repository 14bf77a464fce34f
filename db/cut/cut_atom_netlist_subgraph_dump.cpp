// Subgraphs named in the INI configuration dumped to JSON files, and the sublocation
// number of a location name.
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "cfg/cfg.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "fio/fio_ostream.h"
#include "gen/gen_profile.h"
#include "json/json_writer.h"
#include "msg/msg_post.h"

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

constexpr char const* IDS_KEY = "atom_netlist_subgraph_dump_atom_ids";

// An id as std::stoi reads one: blanks, a sign, digits, whatever follows them ignored;
// none for a piece without digits (an empty one too) or beyond an int.
std::optional<int> id_of(std::string const& piece) {
  char const* at = piece.data();
  char const* const end = at + piece.size();
  while (at != end && std::isspace(static_cast<unsigned char>(*at))) ++at;
  if (at != end && *at == '+' && at + 1 != end && std::isdigit(static_cast<unsigned char>(at[1]))) ++at;
  int id = 0;
  if (std::from_chars(at, end, id).ec != std::errc{}) return std::nullopt;
  return id;
}

// The id sets of the groups of the INI value; none, with a warning naming the value and
// the piece, when a piece is no id.
std::optional<std::vector<ID_SET>> groups_of(std::string const& value) {
  std::vector<ID_SET> groups;
  for (std::string const& group : split(value, '|')) {
    ID_SET& ids = groups.emplace_back();
    for (std::string const& piece : split(group, ',')) {
      std::optional<int> const id = id_of(piece);
      if (id) {
        ids.insert(*id);
        continue;
      }
      MSG_W warning;
      warning.set_text(fmt::format("Cannot dump the subgraphs of the INI value {} = \"{}\": \"{}\" is no atom id; "
                                   "the run goes on without them",
                                   IDS_KEY, value, piece),
                       {});
      warning.post();
      return std::nullopt;
    }
  }
  return groups;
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
  FIO_OFSTREAM out(file, 0, FIO_OFSTREAM::MODE::REPLACE);
  if (!out.is_open()) return;
  json::Writer::Write(document, out);
  out.close();
}

}  // namespace

void CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::dump_subgraph(CDB_ATOM_NETLIST* netlist, std::string const& path) {
  GEN_PROFILE_SCOPE const profile("CUT", "CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::dump_subgraph", 2147483647);
  std::optional<std::vector<ID_SET>> const groups = groups_of(cfg_get_value(IDS_KEY));
  if (!groups) return;
  for (std::size_t i = 0; i < groups->size(); ++i)
    write_document(filter_and_export_subgraph((*groups)[i], (*groups)[i], netlist, CDB_TRAVERSE::LOCAL),
                   file_of_group(path, i, groups->size()));
}

int CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::get_subloc_from_string(std::string const& location) {
  int const subloc = first_subloc_of(location);
  if (subloc == -1)
    throw json::Exception(fmt::format("Location string did not match regex expression: \"{}\"", location));
  return subloc;
}
