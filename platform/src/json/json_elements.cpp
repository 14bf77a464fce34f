#include "json/json_elements.h"

#include <algorithm>

namespace json {
namespace {

template <typename T>
struct IsBox : std::false_type {};
template <typename T>
struct IsBox<std::unique_ptr<T>> : std::true_type {};

}  // namespace

// ---- UnknownElement ----

UnknownElement::UnknownElement(Object const& object) : m_value(std::make_unique<Object>(object)) {}
UnknownElement::UnknownElement(Object&& object)
    : m_value(std::make_unique<Object>(std::move(object))) {}
UnknownElement::UnknownElement(Array const& array) : m_value(std::make_unique<Array>(array)) {}
UnknownElement::UnknownElement(Array&& array)
    : m_value(std::make_unique<Array>(std::move(array))) {}
UnknownElement::UnknownElement(Number const& number) noexcept : m_value(number) {}
UnknownElement::UnknownElement(Boolean const& boolean) noexcept : m_value(boolean) {}
UnknownElement::UnknownElement(String const& string) : m_value(string) {}
UnknownElement::UnknownElement(String&& string) noexcept : m_value(std::move(string)) {}
UnknownElement::UnknownElement(Null const& null) noexcept : m_value(null) {}

UnknownElement::UnknownElement(UnknownElement&& other) noexcept
    : m_value(std::move(other.m_value)) {
  other.m_value.emplace<Null>();
}

UnknownElement::~UnknownElement() = default;

UnknownElement& UnknownElement::operator=(UnknownElement const& other) {
  // Copy first: `other` may be a part of this element.
  UnknownElement copy(other);
  m_value.swap(copy.m_value);
  return *this;
}

UnknownElement& UnknownElement::operator=(UnknownElement&& other) noexcept {
  // Detach first: `other` may be a part of this element.
  UnknownElement taken(std::move(other));
  m_value.swap(taken.m_value);
  return *this;
}

template <ElementType T>
T& UnknownElement::ConvertTo() {
  if (T* value = Get<T>()) return *value;
  if constexpr (std::is_same_v<T, Array> || std::is_same_v<T, Object>) {
    return *m_value.emplace<std::unique_ptr<T>>(std::make_unique<T>());
  } else {
    return m_value.emplace<T>();
  }
}

template Object& UnknownElement::ConvertTo<Object>();
template Array& UnknownElement::ConvertTo<Array>();
template Number& UnknownElement::ConvertTo<Number>();
template Boolean& UnknownElement::ConvertTo<Boolean>();
template String& UnknownElement::ConvertTo<String>();
template Null& UnknownElement::ConvertTo<Null>();

UnknownElement::UnknownElement(UnknownElement const& other)
    : m_value(std::visit(
          [](auto const& value) -> Value {
            using Held = std::decay_t<decltype(value)>;
            if constexpr (IsBox<Held>::value) {
              return std::make_unique<typename Held::element_type>(*value);
            } else {
              return value;
            }
          },
          other.m_value)) {}

bool UnknownElement::operator==(UnknownElement const& other) const {
  if (m_value.index() != other.m_value.index()) return false;
  return std::visit(
      [&other](auto const& mine) {
        using Held = std::decay_t<decltype(mine)>;
        auto const& theirs = std::get<Held>(other.m_value);
        if constexpr (IsBox<Held>::value) {
          return *mine == *theirs;
        } else {
          return mine == theirs;
        }
      },
      m_value);
}

void UnknownElement::Accept(ConstVisitor& visitor) const {
  std::visit(
      [&visitor](auto const& value) {
        if constexpr (IsBox<std::decay_t<decltype(value)>>::value) {
          visitor.Visit(std::as_const(*value));
        } else {
          visitor.Visit(value);
        }
      },
      m_value);
}

void UnknownElement::Accept(Visitor& visitor) {
  std::visit(
      [&visitor](auto& value) {
        if constexpr (IsBox<std::decay_t<decltype(value)>>::value) {
          visitor.Visit(*value);
        } else {
          visitor.Visit(value);
        }
      },
      m_value);
}

// ---- Object ----

Object::Object(Object const& other) : m_members(other.m_members) { BuildIndex(); }

Object::Object(Object&& other) noexcept
    : m_members(std::move(other.m_members)), m_index(std::move(other.m_index)) {
  other.m_members.clear();
  other.m_index.clear();
}

Object& Object::operator=(Object const& other) {
  // Copy first: `other` may be a part of this object.
  Object copy(other);
  m_members.swap(copy.m_members);
  m_index.swap(copy.m_index);
  return *this;
}

Object& Object::operator=(Object&& other) noexcept {
  // Detach first: `other` may be a part of this object.
  Object taken(std::move(other));
  m_members.swap(taken.m_members);
  m_index.swap(taken.m_index);
  return *this;
}

Object::iterator Object::Find(std::string const& name) {
  if (!m_index.empty()) {
    auto found = m_index.find(std::string_view(name));
    return found == m_index.end() ? m_members.end() : found->second;
  }
  return std::find_if(m_members.begin(), m_members.end(),
                      [&name](Member const& member) { return member.name == name; });
}

Object::const_iterator Object::Find(std::string const& name) const {
  return const_cast<Object*>(this)->Find(name);
}

Object::iterator Object::Insert(Member const& member) { return Insert(member, End()); }

Object::iterator Object::Insert(Member&& member) { return Insert(std::move(member), End()); }

Object::iterator Object::Insert(Member const& member, iterator where) {
  RequireAbsent(member.name);
  return Link(m_members.insert(where, member));
}

Object::iterator Object::Insert(Member&& member, iterator where) {
  RequireAbsent(member.name);
  return Link(m_members.insert(where, std::move(member)));
}

Object::iterator Object::Erase(iterator where) {
  if (!m_index.empty()) m_index.erase(std::string_view(where->name));
  return m_members.erase(where);
}

void Object::Clear() {
  m_index.clear();
  m_members.clear();
}

UnknownElement& Object::operator[](std::string const& name) {
  iterator found = Find(name);
  if (found == m_members.end()) found = Link(m_members.emplace(m_members.end(), name));
  return found->element;
}

UnknownElement const& Object::operator[](std::string const& name) const {
  const_iterator found = Find(name);
  if (found == m_members.end()) throw Exception("Object member not found: " + name);
  return found->element;
}

void Object::RequireAbsent(std::string const& name) const {
  if (Find(name) != m_members.end()) throw Exception("Object member already exists: " + name);
}

Object::iterator Object::Link(iterator member) {
  if (!m_index.empty()) {
    m_index.emplace(std::string_view(member->name), member);
  } else if (m_members.size() >= kIndexedSize) {
    BuildIndex();
  }
  return member;
}

void Object::BuildIndex() {
  m_index.clear();
  if (m_members.size() < kIndexedSize) return;
  m_index.reserve(m_members.size());
  for (iterator member = m_members.begin(); member != m_members.end(); ++member) {
    m_index.emplace(std::string_view(member->name), member);
  }
}

}  // namespace json
