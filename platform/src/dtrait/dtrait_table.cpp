#include "dtrait/dtrait_table.h"

#include <functional>

#include "msg/msg_internal_error.h"

namespace DTRAIT {

namespace {

// The value type each alternative of VALUE stands for, in alternative order.
constexpr TYPE_ENUM VALUE_TYPES[] = {TYPE_BOOL, TYPE_FLOAT, TYPE_INT, TYPE_BYTES};
static_assert(std::size(VALUE_TYPES) == std::variant_size_v<VALUE>);

void check_value_type(DETAIL::DEFINITION definition, VALUE const& value) {
  if (VALUE_TYPES[value.index()] != definition.get_type()) KINTERNAL_ERROR("trait value of another type than its definition");
}

}  // namespace

std::size_t TRAIT_TABLE::OBJECT_KEY_HASH::operator()(OBJECT_KEY const& key) const {
  return std::hash<void const*>()(key.object) * 31 + key.definition;
}

void TRAIT_TABLE::set_default_value(DETAIL::DEFINITION definition, VALUE value) {
  check_value_type(definition, value);
  std::lock_guard<std::mutex> const lock(m_mutex);
  m_defaults.insert_or_assign(definition.get_index(), std::move(value));
}

boost::optional<VALUE> TRAIT_TABLE::get_default_value(DETAIL::DEFINITION definition) const {
  std::lock_guard<std::mutex> const lock(m_mutex);
  auto const it = m_defaults.find(definition.get_index());
  if (it == m_defaults.end()) return boost::none;
  return it->second;
}

void TRAIT_TABLE::set_value(DETAIL::DEFINITION definition, void const* object, VALUE value) {
  check_value_type(definition, value);
  std::lock_guard<std::mutex> const lock(m_mutex);
  if (m_values.insert_or_assign(OBJECT_KEY{definition.get_index(), object}, std::move(value)).second)
    ++m_value_counts[definition.get_index()];
}

boost::optional<VALUE> TRAIT_TABLE::get_value(DETAIL::DEFINITION definition, void const* object) const {
  std::lock_guard<std::mutex> const lock(m_mutex);
  auto const it = m_values.find(OBJECT_KEY{definition.get_index(), object});
  if (it == m_values.end()) return boost::none;
  return it->second;
}

bool TRAIT_TABLE::remove_value(DETAIL::DEFINITION definition, void const* object) {
  std::lock_guard<std::mutex> const lock(m_mutex);
  if (m_values.erase(OBJECT_KEY{definition.get_index(), object}) == 0) return false;
  --m_value_counts[definition.get_index()];
  return true;
}

bool TRAIT_TABLE::has_values(DETAIL::DEFINITION definition) const {
  std::lock_guard<std::mutex> const lock(m_mutex);
  auto const it = m_value_counts.find(definition.get_index());
  return it != m_value_counts.end() && it->second != 0;
}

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
