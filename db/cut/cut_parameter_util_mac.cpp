// The parameter lister's zero-width filter of the fixed-point DSP blocks' lists.
#include <algorithm>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cut_parameter_util.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int NAMING_IMPLEMENTATION = 1;

}  // namespace

void CUT_PARAMETER_UTIL_IMPL::drop_zero_widths(CDB_ATOM_NODE const* atom, std::span<WYS_PARAM_TYPE const> widths) {
  // The names once per listing, not once per record.
  std::vector<std::string> names;
  names.reserve(widths.size());
  for (WYS_PARAM_TYPE type : widths) {
    char const* name = WYS_INFO::get_string_for_param_type(atom->get_wysiwyg_type(), type, NAMING_IMPLEMENTATION);
    KASSERT(name != 0);
    names.emplace_back(name);
  }
  std::erase_if(*m_param_list, [&names](CUT_ATOM_PARAMETER const& record) {
    return std::find(names.begin(), names.end(), record.get_name()) != names.end() && record.get_int_value() == 0;
  });
}
