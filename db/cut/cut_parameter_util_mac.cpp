// The parameter lister's zero-width filter of the fixed-point DSP blocks' lists.
#include <algorithm>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cut_parameter_util.h"
#include "cut_parameter_util_mac.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int NAMING_IMPLEMENTATION = 1;

}  // namespace

// The names come back in the order of the types and as copies, so the result does not depend on
// the table's own strings.
std::vector<std::string> cut_parameter_type_names(CDB_ATOM_NODE const* atom, std::span<WYS_PARAM_TYPE const> types) {
  std::vector<std::string> names;
  names.reserve(types.size());
  for (WYS_PARAM_TYPE type : types) {
    char const* name = WYS_INFO::get_string_for_param_type(atom->get_wysiwyg_type(), type, NAMING_IMPLEMENTATION);
    KASSERT(name != 0);
    names.emplace_back(name);
  }
  return names;
}

// Unlike erase_record_named, this removes every match, and the records left keep their order.
void CUT_PARAMETER_UTIL_IMPL::drop_zero_widths(std::span<std::string const> names) {
  std::erase_if(*m_param_list, [names](CUT_ATOM_PARAMETER const& record) {
    // The name is tested first, so the integer value is read only from the listed widths, and a 0
    // under another name stays.
    return std::find(names.begin(), names.end(), record.get_name()) != names.end() && record.get_int_value() == 0;
  });
}
