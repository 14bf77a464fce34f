#pragma once
// Instance names: the nodes of a design's instance-name tree.
//
// A name holds its interned short name, its parent and its id in the table that owns
// it; hierarchy paths are built when asked for, by walking to the root. The root of a
// table is an anchor with an empty short name that paths leave out, so a child of the
// root has the path "a" and its child "a|b". Ids are dense, from 1; id 0 means no name.
// Names are created by one thread at a time; reading them needs no lock.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ksym/ksym.h"

using HDB_INSTANCE_NAME_FLAG = std::uint32_t;

// What a short hierarchy path holds: the whole path below the root, or the last name.
enum HDB_HPATH_FORMAT_TYPE : int { HDB_HPATH_FORMAT_FULL = 0, HDB_HPATH_FORMAT_LEAF = 1 };

class HDB_NAME_TABLE;

class HDB_INSTANCE_NAME {
 public:
  static constexpr char SEPARATOR = '|';

  HDB_NAME_TABLE* get_table() const { return m_table; }
  std::uint32_t get_id() const { return m_id; }
  // The parent instance; null at the top, where the parent is the table's unnamed
  // root, which paths leave out and which is no design instance.
  HDB_INSTANCE_NAME* get_parent() const {
    return m_parent != nullptr && m_parent->is_unnamed_root() ? nullptr : m_parent;
  }
  bool is_root() const { return m_parent == nullptr; }
  KSYM get_short_name_symbol() const { return m_short_name; }
  char const* get_short_name() const { return m_short_name.cname(); }

  HDB_INSTANCE_NAME_FLAG get_flags() const { return m_flags; }
  void set_flags(HDB_INSTANCE_NAME_FLAG flags) { m_flags = flags; }
  void add_flags(HDB_INSTANCE_NAME_FLAG flags) { m_flags |= flags; }
  // True when any of the flags is set.
  bool check_flag(HDB_INSTANCE_NAME_FLAG flags) const { return (m_flags & flags) != 0; }

  // The second name the naming database links to this one (null when none).
  HDB_INSTANCE_NAME* get_partner() const { return m_partner; }
  void set_partner(HDB_INSTANCE_NAME* partner) { m_partner = partner; }

  std::string get_short_hpath(HDB_HPATH_FORMAT_TYPE format = HDB_HPATH_FORMAT_FULL) const;
  void get_short_hpath(std::string* out, HDB_HPATH_FORMAT_TYPE format = HDB_HPATH_FORMAT_FULL) const;
  // The whole path below the root ("a|b|c").
  std::string get_hierarchy_path() const { return get_short_hpath(HDB_HPATH_FORMAT_FULL); }
  // The path with the root's own short name in front when it has one.
  void get_hpath_to_root(std::string* out) const;

  // The child of that short name, made when it does not exist.
  HDB_INSTANCE_NAME* create_child(std::string_view short_name);
  HDB_INSTANCE_NAME* find_child(std::string_view short_name) const;
  bool is_descendant_of(HDB_INSTANCE_NAME const* ancestor) const;

 private:
  friend class HDB_NAME_TABLE;
  bool is_unnamed_root() const { return is_root() && m_short_name.view().empty(); }
  HDB_INSTANCE_NAME(HDB_NAME_TABLE* table, std::uint32_t id, HDB_INSTANCE_NAME* parent, KSYM short_name)
      : m_table(table), m_parent(parent), m_short_name(short_name), m_id(id) {}

  HDB_NAME_TABLE* m_table;
  HDB_INSTANCE_NAME* m_parent;
  HDB_INSTANCE_NAME* m_partner = nullptr;
  KSYM m_short_name;
  std::uint32_t m_id;
  HDB_INSTANCE_NAME_FLAG m_flags = 0;
};

// The owner of one instance-name tree: names keep their addresses while the table lives.
class HDB_NAME_TABLE {
 public:
  explicit HDB_NAME_TABLE(std::string_view root_name = {});
  HDB_NAME_TABLE(HDB_NAME_TABLE const&) = delete;
  HDB_NAME_TABLE& operator=(HDB_NAME_TABLE const&) = delete;

  HDB_INSTANCE_NAME* get_root() { return &m_names.front(); }
  HDB_INSTANCE_NAME const* get_root() const { return &m_names.front(); }
  // The name of an id, or null for 0 and ids not below size().
  HDB_INSTANCE_NAME* get(std::uint32_t id);
  // One past the largest id.
  std::uint32_t size() const { return static_cast<std::uint32_t>(m_names.size()) + 1; }
  // Every name by id; entry 0 is null.
  std::vector<HDB_INSTANCE_NAME*> const& get_names() const { return m_by_id; }

  HDB_INSTANCE_NAME* create(HDB_INSTANCE_NAME* parent, std::string_view short_name);
  HDB_INSTANCE_NAME* find(HDB_INSTANCE_NAME const* parent, std::string_view short_name) const;
  // Names by path below the root ("a|b|c"); find answers null when one is missing.
  HDB_INSTANCE_NAME* create_path(std::string_view path);
  HDB_INSTANCE_NAME* find_path(std::string_view path) const;
  void reserve(std::size_t count);

 private:
  struct CHILD_KEY {
    std::uint32_t parent;
    std::uint32_t symbol;
    friend bool operator==(CHILD_KEY const& a, CHILD_KEY const& b) {
      return a.parent == b.parent && a.symbol == b.symbol;
    }
  };
  struct CHILD_KEY_HASH {
    std::size_t operator()(CHILD_KEY const& k) const noexcept {
      return (std::size_t{k.parent} << 32) ^ std::size_t{k.symbol} ^ (std::size_t{k.symbol} >> 7);
    }
  };

  KSYM m_namespace;
  std::deque<HDB_INSTANCE_NAME> m_names;
  std::vector<HDB_INSTANCE_NAME*> m_by_id;
  std::unordered_map<CHILD_KEY, HDB_INSTANCE_NAME*, CHILD_KEY_HASH> m_children;
};
