#pragma once
// The process's trait table: definitions of typed values (traits) that tools attach
// to netlist objects, and the values themselves. A definition's key is the trait's
// name record together with the type identity of the object type it attaches to; its
// value type is fixed when it is first defined. A definition may have a default
// value; each object (by address) has at most one value of a definition. The table
// is locked, so any thread may define, set and look up.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <boost/optional.hpp>

#include "dcl/dcl_trait_name.h"
#include "ktl_ctti_sys.h"

namespace DTRAIT {

// Value types of traits.
enum TYPE_ENUM : int {
  TYPE_BOOL = 2,
  TYPE_FLOAT = 3,  // 32-bit float
  TYPE_INT = 4,    // 32-bit signed integer
  TYPE_BYTES = 6,  // a byte buffer of the tool's own layout
};

// How a definition's values are kept. Every trait is kept the default way, so there
// is nothing to choose yet.
struct DEFINITION_ATTRIBUTES {};

namespace DETAIL {

// A small value handle of one definition of the table.
class DEFINITION {
 public:
  DEFINITION(std::uint32_t index, TYPE_ENUM type) : m_index(index), m_type(type) {}
  std::uint32_t get_index() const { return m_index; }
  TYPE_ENUM get_type() const { return m_type; }
  friend bool operator==(DEFINITION const&, DEFINITION const&) = default;

 private:
  std::uint32_t m_index;
  TYPE_ENUM m_type;
};

}  // namespace DETAIL

// A trait value; its alternative must be the definition's value type (bool for
// TYPE_BOOL, float, std::int32_t, bytes for TYPE_BYTES).
using VALUE = std::variant<bool, float, std::int32_t, std::vector<std::uint8_t>>;

class TRAIT_TABLE {
 public:
  // The definition of the trait on objects of that type, made with the value type
  // TYPE when there is none, and whether it was made now. Defining a trait again
  // with another value type is an internal error.
  template <TYPE_ENUM TYPE>
  std::pair<DETAIL::DEFINITION, bool> find_or_create_definition_impl(KTL::CTTI::TYPE_INFO const& object_type,
                                                                      DCL_TRAIT_NAME const& name,
                                                                      DEFINITION_ATTRIBUTES const& attributes) {
    return find_or_create(TYPE, object_type, name, attributes);
  }
  // None when no tool has defined the trait on objects of that type.
  boost::optional<DETAIL::DEFINITION> find_definition_impl(KTL::CTTI::TYPE_INFO const& object_type,
                                                           DCL_TRAIT_NAME const& name) const;

  // A value of another type than the definition's is an internal error.
  void set_default_value(DETAIL::DEFINITION definition, VALUE value);
  // None unless a default was given.
  boost::optional<VALUE> get_default_value(DETAIL::DEFINITION definition) const;
  // The object's value, replacing one it had.
  void set_value(DETAIL::DEFINITION definition, void const* object, VALUE value);
  // None when the object has no value of the definition.
  boost::optional<VALUE> get_value(DETAIL::DEFINITION definition, void const* object) const;
  // False when the object had no value.
  bool remove_value(DETAIL::DEFINITION definition, void const* object);
  // Whether some object has a value of the definition: a pass that reads the values of
  // many objects and sets none reads the default for all when there is none.
  bool has_values(DETAIL::DEFINITION definition) const;

 private:
  struct OBJECT_KEY {
    std::uint32_t definition;
    void const* object;
    bool operator==(OBJECT_KEY const&) const = default;
  };
  struct OBJECT_KEY_HASH {
    std::size_t operator()(OBJECT_KEY const& key) const;
  };

  using KEY = std::tuple<std::string, std::string, std::string, int>;
  static KEY key_of(KTL::CTTI::TYPE_INFO const& object_type, DCL_TRAIT_NAME const& name);
  std::pair<DETAIL::DEFINITION, bool> find_or_create(TYPE_ENUM type, KTL::CTTI::TYPE_INFO const& object_type,
                                                     DCL_TRAIT_NAME const& name, DEFINITION_ATTRIBUTES const&);

  mutable std::mutex m_mutex;
  std::map<KEY, DETAIL::DEFINITION> m_definitions;
  std::unordered_map<std::uint32_t, VALUE> m_defaults;
  std::unordered_map<OBJECT_KEY, VALUE, OBJECT_KEY_HASH> m_values;
  // By definition, how many objects have a value of it.
  std::unordered_map<std::uint32_t, std::size_t> m_value_counts;
};

class GLOBAL_TRAIT_TABLE_ACCESSOR {
 public:
  // The process's table, made on first use.
  static TRAIT_TABLE& get();
};

}  // namespace DTRAIT
