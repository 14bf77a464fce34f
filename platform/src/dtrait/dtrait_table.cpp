#include "dtrait/dtrait_table.h"

#include "msg/msg_internal_error.h"

namespace DTRAIT {

TRAIT_TABLE::KEY TRAIT_TABLE::key_of(KTL::CTTI::TYPE_INFO const& object_type, DCL_TRAIT_NAME const& name) {
  return {std::string(object_type.name_view()), name.get_name(), name.get_group(), name.get_category()};
}

std::pair<DETAIL::DEFINITION, bool> TRAIT_TABLE::find_or_create(TYPE_ENUM type, KTL::CTTI::TYPE_INFO const& object_type,
                                                                DCL_TRAIT_NAME const& name,
                                                                DEFINITION_ATTRIBUTES const&) {
  std::lock_guard<std::mutex> const lock(m_mutex);
  DETAIL::DEFINITION const made(static_cast<std::uint32_t>(m_definitions.size()), type);
  auto const [it, created] = m_definitions.try_emplace(key_of(object_type, name), made);
  if (it->second.get_type() != type) KINTERNAL_ERROR("trait defined again with another value type");
  return {it->second, created};
}

boost::optional<DETAIL::DEFINITION> TRAIT_TABLE::find_definition_impl(KTL::CTTI::TYPE_INFO const& object_type,
                                                                      DCL_TRAIT_NAME const& name) const {
  std::lock_guard<std::mutex> const lock(m_mutex);
  auto const it = m_definitions.find(key_of(object_type, name));
  if (it == m_definitions.end()) return boost::none;
  return it->second;
}

TRAIT_TABLE& GLOBAL_TRAIT_TABLE_ACCESSOR::get() {
  static TRAIT_TABLE table;
  return table;
}

}  // namespace DTRAIT
