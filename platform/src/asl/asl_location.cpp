// Names of placement locations, and what each family supports.
#include <string_view>

#include "asl/asl_back_annotation.h"
#include "dev/dev_part_manager.h"

namespace {

struct ELEMENT_ROW {
  int element;
  ASL_ELEMENT_CLASS element_class;
};

constexpr ELEMENT_ROW l_elements[] = {
#define ASL_LOCATION_ELEMENT(number, ENUM, CLASS) {number, ASL_CLASS_##CLASS},
#include "asl_location_elements.def"
};

struct FAMILY_ROW {
  int family;
  bool node_locations;
  bool delay_chains;
};

constexpr FAMILY_ROW l_families[] = {
#define ASL_FAMILY_SUPPORT(family, node_locations, delay_chains) {family, node_locations != 0, delay_chains != 0},
#include "asl_family_support.def"
};

ELEMENT_ROW const* find_element(int element) {
  for (ELEMENT_ROW const& row : l_elements)
    if (row.element == element) return &row;
  return nullptr;
}

FAMILY_ROW const* find_family(DEV_FAMILY_ENUM family) {
  for (FAMILY_ROW const& row : l_families)
    if (row.family == family) return &row;
  return nullptr;
}

}  // namespace

ASL_ELEMENT_CLASS asl_element_class(int element) {
  ELEMENT_ROW const* row = find_element(element);
  return row ? row->element_class : ASL_CLASS_BLOCK;
}

std::string ASL_LOCATION_NAMES::text(int element, int index) const {
  if (index < 0) return {};
  if (asl_element_class(element) == ASL_CLASS_PIN) return DEV_PART_MANAGER::get_pad_pin_name(m_part, index);
  std::string name;
  if (!m_translator.get_location_string(static_cast<DEV_ELEMENT_ENUM>(element), index, &name, 0, 0)) return {};
  return name;
}

std::string asl_location_text(int element, int index, DEV_PART_ENUM part) {
  return ASL_LOCATION_NAMES(part).text(element, index);
}

bool asl_family_supports_node_locations(DEV_FAMILY_ENUM family) {
  FAMILY_ROW const* row = find_family(family);
  return row && row->node_locations;
}

bool asl_family_supports_delay_chains(DEV_FAMILY_ENUM family) {
  FAMILY_ROW const* row = find_family(family);
  return row && row->delay_chains;
}
