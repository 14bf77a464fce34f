#pragma once
// JSON values with the CAJUN JSON programming interface.
//
// - An Object keeps its members in insertion order; assigning to an existing member
//   replaces its value in place. Member names are unique.
// - Every number is a double.
// - Casting a const element to the wrong type throws Exception("Bad cast"); casting a
//   mutable element turns it into a default value of the requested type.
// - operator[] on a mutable Object inserts a missing member (a Null); on a const Object
//   it throws Exception("Object member not found: <name>").
// - References to members and array elements stay valid while others are appended.
#include <cstddef>
#include <deque>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

namespace json {

class Exception : public std::runtime_error {
 public:
  Exception(std::string const& message) : std::runtime_error(message) {}
};

// A number, boolean or string value.
template <typename DataTypeT>
class TrivialType_T {
 public:
  TrivialType_T(DataTypeT const& value = DataTypeT()) : m_value(value) {}
  TrivialType_T(DataTypeT&& value) noexcept : m_value(std::move(value)) {}

  operator DataTypeT&() { return m_value; }
  operator DataTypeT const&() const { return m_value; }
  DataTypeT& Value() { return m_value; }
  DataTypeT const& Value() const { return m_value; }

  bool operator==(TrivialType_T const& other) const { return m_value == other.m_value; }

 private:
  DataTypeT m_value;
};

using Number = TrivialType_T<double>;
using Boolean = TrivialType_T<bool>;
using String = TrivialType_T<std::string>;

class Null {
 public:
  bool operator==(Null const&) const { return true; }
};

class Array;
class Object;
class Visitor;
class ConstVisitor;

template <typename T>
concept ElementType = std::is_same_v<T, Object> || std::is_same_v<T, Array> ||
                      std::is_same_v<T, Number> || std::is_same_v<T, Boolean> ||
                      std::is_same_v<T, String> || std::is_same_v<T, Null>;

// Any JSON value; a default-constructed or moved-from element is Null.
class UnknownElement {
 public:
  UnknownElement() noexcept = default;
  UnknownElement(UnknownElement const& other);
  UnknownElement(UnknownElement&& other) noexcept;
  UnknownElement(Object const& object);
  UnknownElement(Object&& object);
  UnknownElement(Array const& array);
  UnknownElement(Array&& array);
  UnknownElement(Number const& number) noexcept;
  UnknownElement(Boolean const& boolean) noexcept;
  UnknownElement(String const& string);
  UnknownElement(String&& string) noexcept;
  UnknownElement(Null const& null) noexcept;
  ~UnknownElement();

  UnknownElement& operator=(UnknownElement const& other);
  UnknownElement& operator=(UnknownElement&& other) noexcept;

  // Throw Exception("Bad cast") when the element holds another type.
  operator Object const&() const { return CastTo<Object>(); }
  operator Array const&() const { return CastTo<Array>(); }
  operator Number const&() const { return CastTo<Number>(); }
  operator Boolean const&() const { return CastTo<Boolean>(); }
  operator String const&() const { return CastTo<String>(); }
  operator Null const&() const { return CastTo<Null>(); }

  // Replace a value of another type by a default value of the requested type.
  operator Object&() { return ConvertTo<Object>(); }
  operator Array&() { return ConvertTo<Array>(); }
  operator Number&() { return ConvertTo<Number>(); }
  operator Boolean&() { return ConvertTo<Boolean>(); }
  operator String&() { return ConvertTo<String>(); }
  operator Null&() { return ConvertTo<Null>(); }

  // Whether the element holds a value of that type.
  template <ElementType T>
  bool Is() const noexcept {
    return Get<T>() != nullptr;
  }

  // Member access; the mutable forms turn the element into an Object or Array first.
  UnknownElement& operator[](std::string const& key);
  UnknownElement const& operator[](std::string const& key) const;
  UnknownElement& operator[](std::size_t index);
  UnknownElement const& operator[](std::size_t index) const;

  void Accept(ConstVisitor& visitor) const;
  void Accept(Visitor& visitor);

  // Equal when both hold the same type and equal values.
  bool operator==(UnknownElement const& other) const;
  template <ElementType T>
  bool operator==(T const& other) const {
    T const* mine = Get<T>();
    return mine != nullptr && *mine == other;
  }

 private:
  template <ElementType T>
  T const* Get() const noexcept;
  template <ElementType T>
  T* Get() noexcept {
    return const_cast<T*>(std::as_const(*this).Get<T>());
  }
  template <ElementType T>
  T const& CastTo() const;
  // Defined for every ElementType.
  template <ElementType T>
  T& ConvertTo();

  // Containers live on the heap so that the element stays small; never null.
  using Value = std::variant<Null, Boolean, Number, String, std::unique_ptr<Array>,
                             std::unique_ptr<Object>>;
  Value m_value;
};

class Array {
 public:
  using Elements = std::deque<UnknownElement>;
  using iterator = Elements::iterator;
  using const_iterator = Elements::const_iterator;

  iterator Begin() { return m_elements.begin(); }
  iterator End() { return m_elements.end(); }
  const_iterator Begin() const { return m_elements.begin(); }
  const_iterator End() const { return m_elements.end(); }
  iterator begin() { return m_elements.begin(); }
  iterator end() { return m_elements.end(); }
  const_iterator begin() const { return m_elements.begin(); }
  const_iterator end() const { return m_elements.end(); }

  iterator Insert(UnknownElement const& element, iterator where) {
    return m_elements.insert(where, element);
  }
  iterator Insert(UnknownElement&& element, iterator where) {
    return m_elements.insert(where, std::move(element));
  }
  iterator Insert(UnknownElement const& element) { return Insert(element, End()); }
  iterator Insert(UnknownElement&& element) { return Insert(std::move(element), End()); }
  iterator Erase(iterator where) { return m_elements.erase(where); }
  void Resize(std::size_t newSize) { m_elements.resize(newSize); }
  void Clear() { m_elements.clear(); }

  std::size_t Size() const { return m_elements.size(); }
  bool Empty() const { return m_elements.empty(); }

  // Grows the array to hold the index.
  UnknownElement& operator[](std::size_t index);
  // Throws Exception("Array out of bounds") beyond the last element.
  UnknownElement const& operator[](std::size_t index) const;

  bool operator==(Array const& other) const { return m_elements == other.m_elements; }

 private:
  Elements m_elements;
};

class Object {
 public:
  struct Member {
    Member(std::string const& nameIn = std::string(),
           UnknownElement const& elementIn = UnknownElement())
        : name(nameIn), element(elementIn) {}
    Member(std::string&& nameIn, UnknownElement&& elementIn) noexcept
        : name(std::move(nameIn)), element(std::move(elementIn)) {}
    bool operator==(Member const& other) const {
      return name == other.name && element == other.element;
    }

    // Fixed once the member exists: the object's name index refers to it.
    std::string const name;
    UnknownElement element;
  };

  using Members = std::list<Member>;
  using iterator = Members::iterator;
  using const_iterator = Members::const_iterator;

  Object() = default;
  Object(Object const& other);
  Object(Object&& other) noexcept;
  Object& operator=(Object const& other);
  Object& operator=(Object&& other) noexcept;
  ~Object() = default;

  iterator Begin() { return m_members.begin(); }
  iterator End() { return m_members.end(); }
  const_iterator Begin() const { return m_members.begin(); }
  const_iterator End() const { return m_members.end(); }
  iterator begin() { return m_members.begin(); }
  iterator end() { return m_members.end(); }
  const_iterator begin() const { return m_members.begin(); }
  const_iterator end() const { return m_members.end(); }

  std::size_t Size() const { return m_members.size(); }
  bool Empty() const { return m_members.empty(); }

  // End() when there is no member of that name.
  iterator Find(std::string const& name);
  const_iterator Find(std::string const& name) const;

  // Throw Exception("Object member already exists: <name>") for a name already present.
  iterator Insert(Member const& member);
  iterator Insert(Member&& member);
  iterator Insert(Member const& member, iterator where);
  iterator Insert(Member&& member, iterator where);
  iterator Erase(iterator where);
  void Clear();

  // Appends a Null member when the name is missing.
  UnknownElement& operator[](std::string const& name);
  // Throws Exception("Object member not found: <name>") when the name is missing.
  UnknownElement const& operator[](std::string const& name) const;

  // Same members with equal values in the same order.
  bool operator==(Object const& other) const { return m_members == other.m_members; }

 private:
  // Small objects are searched linearly; from this size on a name index is kept.
  static constexpr std::size_t kIndexedSize = 16;

  void RequireAbsent(std::string const& name) const;
  iterator Link(iterator member);
  void BuildIndex();

  Members m_members;
  std::unordered_map<std::string_view, iterator> m_index;
};

class Visitor {
 public:
  virtual ~Visitor() = default;
  virtual void Visit(Array& array) = 0;
  virtual void Visit(Object& object) = 0;
  virtual void Visit(Number& number) = 0;
  virtual void Visit(String& string) = 0;
  virtual void Visit(Boolean& boolean) = 0;
  virtual void Visit(Null& null) = 0;
};

class ConstVisitor {
 public:
  virtual ~ConstVisitor() = default;
  virtual void Visit(Array const& array) = 0;
  virtual void Visit(Object const& object) = 0;
  virtual void Visit(Number const& number) = 0;
  virtual void Visit(String const& string) = 0;
  virtual void Visit(Boolean const& boolean) = 0;
  virtual void Visit(Null const& null) = 0;
};

// ---- UnknownElement members that need the complete container types ----

template <ElementType T>
T const* UnknownElement::Get() const noexcept {
  if constexpr (std::is_same_v<T, Array> || std::is_same_v<T, Object>) {
    auto const* box = std::get_if<std::unique_ptr<T>>(&m_value);
    return box != nullptr ? box->get() : nullptr;
  } else {
    return std::get_if<T>(&m_value);
  }
}

template <ElementType T>
T const& UnknownElement::CastTo() const {
  T const* value = Get<T>();
  if (value == nullptr) throw Exception("Bad cast");
  return *value;
}

inline UnknownElement& UnknownElement::operator[](std::string const& key) {
  return ConvertTo<Object>()[key];
}
inline UnknownElement const& UnknownElement::operator[](std::string const& key) const {
  return CastTo<Object>()[key];
}
inline UnknownElement& UnknownElement::operator[](std::size_t index) {
  return ConvertTo<Array>()[index];
}
inline UnknownElement const& UnknownElement::operator[](std::size_t index) const {
  return CastTo<Array>()[index];
}

inline UnknownElement& Array::operator[](std::size_t index) {
  if (index >= m_elements.size()) m_elements.resize(index + 1);
  return m_elements[index];
}

inline UnknownElement const& Array::operator[](std::size_t index) const {
  if (index >= m_elements.size()) throw Exception("Array out of bounds");
  return m_elements[index];
}

}  // namespace json
