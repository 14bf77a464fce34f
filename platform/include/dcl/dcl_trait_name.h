#pragma once
// The name of a netlist trait: its own name, its group and its category.
#include <string>

struct DCL_TRAIT_NAME {
  DCL_TRAIT_NAME() = default;
  DCL_TRAIT_NAME(std::string name, std::string group, int category)
      : m_name(std::move(name)), m_group(std::move(group)), m_category(category) {}

  std::string const& get_name() const { return m_name; }
  std::string const& get_group() const { return m_group; }
  int get_category() const { return m_category; }
  friend bool operator==(DCL_TRAIT_NAME const&, DCL_TRAIT_NAME const&) = default;

  std::string m_name;
  std::string m_group;
  int m_category = 0;
};
