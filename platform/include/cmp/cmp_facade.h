#pragma once
// The running compilation: the project and revision it works on.
#include <string>

class CMP_FACADE {
 public:
  CMP_FACADE(std::string project, std::string revision)
      : m_project(std::move(project)), m_revision(std::move(revision)) {}
  std::string const& get_project() const { return m_project; }
  // The revision given, or else the project's own name.
  std::string const& get_revision() const { return m_revision; }

 private:
  std::string m_project;
  std::string m_revision;
};
