/*
 * Prints a forest as indented text, one node's data per line, to a stream or, through a string, to
 * a debug file.
 */
#include "cdb/cdb_re_network.h"

#include <sstream>
#include <utility>
#include <vector>

#include "gen/gen_debug_file.h"

void cdb_re_dump_network(std::ostream& out, KGL::FOREST<int, int> const& network) {
  using FOREST = KGL::FOREST<int, int>;
  std::vector<std::pair<int, int>> pending;  // node, depth: the next sibling waits below the children
  if (network.get_first_root() != FOREST::NONE) pending.emplace_back(network.get_first_root(), 0);
  while (!pending.empty()) {
    auto const [node, depth] = pending.back();
    pending.pop_back();
    out << std::string(2 * static_cast<std::size_t>(depth), ' ') << network.get_data(node) << '\n';
    // The child is pushed last and so printed first: root 7 with child 8 and sibling 9 prints 7,
    // then 8 indented by two spaces, then 9.
    if (int const next = network.get_next_sibling(node); next != FOREST::NONE) pending.emplace_back(next, depth);
    if (int const child = network.get_first_child(node); child != FOREST::NONE) pending.emplace_back(child, depth + 1);
  }
}

bool cdb_re_dump_network(std::string const& file_name, KGL::FOREST<int, int> const& network, std::string* error) {
  std::ostringstream out;
  cdb_re_dump_network(out, network);
  if (gen_write_debug_file(file_name, out.view())) return true;
  // A caller that needs no message may pass a null error.
  if (error) *error = "cannot write the route forest to \"" + file_name + "\"";
  return false;
}
