#pragma once
// A device location as the location library describes it: named text and number
// properties, and the elements (with their indexes) that make it up, outermost first.
#include <string>
#include <unordered_map>
#include <vector>

struct DLOC_LOCATION {
  std::unordered_map<std::string, std::string> m_text_properties;
  std::unordered_map<std::string, long long> m_number_properties;
  std::vector<int> m_elements;
  std::vector<int> m_indexes;

  friend bool operator==(DLOC_LOCATION const&, DLOC_LOCATION const&) = default;
};
