#include "cut_atom_counter_sys.h"

#include "cut_atom_counter_table.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>

#include "cdb/cdb_atom_definition.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "dev/dev_dstr.h"
#include "dsym/dsym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"
#include "wys/dbs_translator.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

using ELEMENT_LIST = std::vector<DEV_ELEMENT_ENUM>;

// The element of a name as the device database spells it; the generic element for a
// name it does not know.
DEV_ELEMENT_ENUM element_named(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return dstr_get_dev_element_enum_by_string(name.c_str());
}

// The element of each WYSIWYG type the table covers, looked up in row order.
#define CUT_ATOM_COUNTER_ROW(number, name, element) \
  DEV_ELEMENT_ENUM const WYS_##name##_DEV_TABLE = element_named(element);
#define CUT_ATOM_COUNTER_NO_ELEMENT_ROW(number, name) \
  DEV_ELEMENT_ENUM const WYS_##name##_DEV_TABLE = dsym_get_generic_dev_element_enum();
#include "cut_atom_counter_elements.def"

// The element lists by WYSIWYG type, one element each.
#define CUT_ATOM_COUNTER_ROW(number, name, element) ELEMENT_LIST{WYS_##name##_DEV_TABLE},
#define CUT_ATOM_COUNTER_NO_ELEMENT_ROW(number, name) ELEMENT_LIST{WYS_##name##_DEV_TABLE},
ELEMENT_LIST const WYS_DEV_TABLE[] = {
#include "cut_atom_counter_elements.def"
};
constexpr int k_table_types = static_cast<int>(std::size(WYS_DEV_TABLE));

// A type defined at run time counts on the element its definition names.
ELEMENT_LIST dynamic_type_elements(CDB_WYSIWYG_TYPE wysiwyg) {
  CDB_ATOM_TYPE const type = DBS_TRANSLATOR::get_atom_type_by_wysiwyg_type(wysiwyg);
  KASSERT(CDB_ATOM_DEFINITIONS::get_instance()->is_pure_dynamic(type));
  CDB_ATOM_DEFINITION const* def = CDB_ATOM_DEFINITIONS::get_instance()->get_definition(type);
  KASSERT(def);
  return {element_named(def->get_dev_element())};
}

// The element lists of the run-time types one count meets, each found once.
class DYNAMIC_ELEMENTS {
 public:
  ELEMENT_LIST const& of(CDB_WYSIWYG_TYPE wysiwyg) {
    auto found = m_lists.find(wysiwyg);
    if (found == m_lists.end()) found = m_lists.emplace(wysiwyg, dynamic_type_elements(wysiwyg)).first;
    return found->second;
  }

 private:
  std::unordered_map<int, ELEMENT_LIST> m_lists;
};
}  // namespace

int cut_atom_counter_table_size() { return k_table_types; }

std::vector<DEV_ELEMENT_ENUM> const& cut_atom_counter_table_row(int wysiwyg_type) {
  KASSERT(wysiwyg_type >= 0 && wysiwyg_type < k_table_types);
  return WYS_DEV_TABLE[wysiwyg_type];
}

CUT_ATOM_COUNTER::CUT_ATOM_COUNTER() : m_counts(dsym_get_generic_dev_element_enum(), 0), m_counted(false) {}

CUT_ATOM_COUNTER::~CUT_ATOM_COUNTER() = default;

namespace {
// The number of atoms of each WYSIWYG type among the atoms, over the table's types and
// every type the symbols know.
template <class ATOMS>
std::vector<std::int32_t> atoms_by_type(ATOMS const& atoms) {
  int const type_bound = dsym_get_max_cdb_wysiwyg_type();
  std::vector<std::int32_t> counts(static_cast<std::size_t>(std::max(type_bound, k_table_types)), 0);
  for (CDB_ATOM_NODE const* atom : atoms) {
    KASSERT(atom);
    int const atom_type = static_cast<std::int16_t>(atom->get_wysiwyg_type());
    KASSERT(atom_type >= 0);
    if (atom_type >= k_table_types && atom_type >= type_bound)
      KINTERNAL_ERROR("atom_type < dsym_get_max_cdb_wysiwyg_type()");
    ++counts[static_cast<std::size_t>(atom_type)];
  }
  return counts;
}

// Each type's elements counted as many times as it has atoms.
void add_elements_of_types(CUT_ATOM_COUNTER& counter, std::vector<std::int32_t> const& atoms_of_type) {
  DYNAMIC_ELEMENTS dynamic;
  for (int atom_type = 0; atom_type < static_cast<int>(atoms_of_type.size()); ++atom_type) {
    std::int32_t const count = atoms_of_type[static_cast<std::size_t>(atom_type)];
    if (count == 0) continue;
    counter.update_element_count_for(atom_type < k_table_types
                                         ? WYS_DEV_TABLE[atom_type]
                                         : dynamic.of(static_cast<CDB_WYSIWYG_TYPE>(atom_type)),
                                     count);
  }
}
}  // namespace

void CUT_ATOM_COUNTER::count_used_resources(CDB_ATOM_NETLIST* netlist) {
  KASSERT(netlist);
  m_counts.assign(dsym_get_generic_dev_element_enum(), 0);
  add_elements_of_types(*this, atoms_by_type(netlist->nodes(CDB_TRAVERSE::FLATTEN)));
  m_counted = true;
}

void CUT_ATOM_COUNTER::count_used_resources(std::vector<CDB_ATOM_NODE*> const& atoms) {
  m_counts.assign(dsym_get_generic_dev_element_enum(), 0);
  add_elements_of_types(*this, atoms_by_type(atoms));
  m_counted = true;
}

std::int32_t CUT_ATOM_COUNTER::get_count_of(DEV_ELEMENT_ENUM elem_enum) const {
  KASSERT(elem_enum > DEV_ELEMENT_INVALID && elem_enum < dsym_get_generic_dev_element_enum());
  if (!m_counted) KINTERNAL_ERROR("Must count_used_resources first!");
  return m_counts[elem_enum];
}

void CUT_ATOM_COUNTER::update_element_count_for(std::vector<DEV_ELEMENT_ENUM> const& elements,
                                                std::int32_t atoms) {
  // The counts' size is the generic element.
  for (DEV_ELEMENT_ENUM const element : elements)
    if (element != DEV_ELEMENT_INVALID && element < m_counts.size()) m_counts[element] += atoms;
}
