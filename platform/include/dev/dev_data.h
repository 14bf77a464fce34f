#pragma once
// Typed data items of a device object (pad, package pin, element description ...),
// by item number per kind; a datum is used only when the object reports it valid.
// The named items are the DEV_<OWNER>_<KIND>_<NAME> constants of dev_enums.h.
#include <string>
#include <utility>
#include <vector>


template <class T>
class DEV_ITEM_MAP {
 public:
  bool is_valid(int item) const { return find(item) != nullptr; }
  // The item's value; a default value when not valid.
  T const& get(int item) const {
    static T const none{};
    T const* value = find(item);
    return value ? *value : none;
  }
  void set(int item, T value) {
    for (auto& entry : m_items)
      if (entry.first == item) {
        entry.second = std::move(value);
        return;
      }
    m_items.emplace_back(item, std::move(value));
  }

 private:
  T const* find(int item) const {
    for (auto const& entry : m_items)
      if (entry.first == item) return &entry.second;
    return nullptr;
  }
  // Objects hold few items, so a short list beats a hash map.
  std::vector<std::pair<int, T>> m_items;
};

using DEV_2D_INT = std::vector<std::vector<int>>;

class DEV_DATA {
 public:
  bool is_valid_int_enum(int item) const { return m_int.is_valid(item); }
  bool is_valid_bool_enum(int item) const { return m_bool.is_valid(item); }
  bool is_valid_string_enum(int item) const { return m_string.is_valid(item); }
  bool is_valid_vec_int_enum(int item) const { return m_vec_int.is_valid(item); }
  bool is_valid_vec_string_enum(int item) const { return m_vec_string.is_valid(item); }
  bool is_valid_2d_int_enum(int item) const { return m_2d_int.is_valid(item); }

  int get_int_data(int item) const { return m_int.get(item); }
  bool get_bool_data(int item) const { return m_bool.get(item); }
  std::string const& get_string_data(int item) const { return m_string.get(item); }
  std::vector<int> const& get_vec_int_data(int item) const { return m_vec_int.get(item); }
  std::vector<std::string> const& get_vec_string_data(int item) const { return m_vec_string.get(item); }
  DEV_2D_INT const& get_2d_int_data(int item) const { return m_2d_int.get(item); }

  void set_int_data(int item, int value) { m_int.set(item, value); }
  void set_bool_data(int item, bool value) { m_bool.set(item, value); }
  void set_string_data(int item, std::string value) { m_string.set(item, std::move(value)); }
  void set_vec_int_data(int item, std::vector<int> value) { m_vec_int.set(item, std::move(value)); }
  void set_vec_string_data(int item, std::vector<std::string> value) { m_vec_string.set(item, std::move(value)); }
  void set_2d_int_data(int item, DEV_2D_INT value) { m_2d_int.set(item, std::move(value)); }

 private:
  DEV_ITEM_MAP<int> m_int;
  DEV_ITEM_MAP<bool> m_bool;
  DEV_ITEM_MAP<std::string> m_string;
  DEV_ITEM_MAP<std::vector<int>> m_vec_int;
  DEV_ITEM_MAP<std::vector<std::string>> m_vec_string;
  DEV_ITEM_MAP<DEV_2D_INT> m_2d_int;
};
