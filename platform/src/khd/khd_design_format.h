#pragma once
// What the design file's writer and reader share: the record and member names, the names of
// node flags, and the member names of each atom type's parameters.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "wys/wys_catalogue.h"

// khd_member::ROUTING ...: the record kinds and member names of khd_design_members.def.
namespace khd_member {
#define KHD_DESIGN_MEMBER(identifier, text) inline constexpr char identifier[] = text;
#include "khd_design_members.def"
}  // namespace khd_member

namespace khd_format {

inline constexpr std::string_view FORMAT_NAME = "korvane design";

struct NODE_FLAG_NAME {
  std::uint8_t flag;
  char const* name;
};
inline constexpr NODE_FLAG_NAME NODE_FLAGS[] = {
    {CDB_ATOM_NODE::FLAG_USER_LCELL, "user_lcell"},
    {CDB_ATOM_NODE::FLAG_USER_INSERTED, "user_inserted"},
    {CDB_ATOM_NODE::FLAG_POWERS_UP, "powers_up"},
    {CDB_ATOM_NODE::FLAG_WIREPEEK_SINK, "wirepeek_sink"},
    {CDB_ATOM_NODE::FLAG_WYSIWYG, "wysiwyg"},
};

// The member names of one atom type's parameters, in the type's order: the
// parameter's name, or "<kind>#<id>" for one without a name or whose name another
// parameter of the type shares.
struct PARAM_KEYS {
  std::vector<std::string> keys;
  std::unordered_map<std::string_view, std::uint32_t> index;  // key -> position in params
};
PARAM_KEYS const& param_keys(WYS_ATOM_TYPE_INFO const& info);

// The catalogue entry of a primitive's type word, or of an atom type's decimal number;
// null for none.
WYS_ATOM_TYPE_INFO const* primitive_by_name(std::string_view name);
// The primitive's type word, or the atom type's number for a type without a row.
std::string primitive_name(WYS_ATOM_TYPE_INFO const& info);

// The delay-chain type an input term uses; 0 for none.
int delay_chain_type_of(CDB_ATOM_ITERM const& term);

}  // namespace khd_format

// The text in double quotes, for messages.
inline std::string khd_quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}
