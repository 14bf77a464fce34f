#pragma once
// Memory-module registry: each module registers its memory tag while it is loaded.
#include <string>

class MEM_INITIALIZER {
 public:
  explicit MEM_INITIALIZER(char const* tag);
  ~MEM_INITIALIZER();
  MEM_INITIALIZER(MEM_INITIALIZER const&) = delete;
  MEM_INITIALIZER& operator=(MEM_INITIALIZER const&) = delete;

 private:
  std::string m_tag;
};

// How many registrations of the tag are alive.
int mem_module_registration_count(std::string const& tag);
