#pragma once
// Test helpers: reading a whole file, and a fresh, empty directory under the system's temporary directory,
// removed with everything in it (also files a test made read-only).
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The bytes of a file; empty when it cannot be read.
inline std::string read_file_text(std::filesystem::path const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TEMP_DIR {
 public:
  TEMP_DIR() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data());
  }
  ~TEMP_DIR() {
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  TEMP_DIR(TEMP_DIR const&) = delete;
  TEMP_DIR& operator=(TEMP_DIR const&) = delete;

  std::filesystem::path const& path() const { return m_path; }
  std::string file(std::string const& name) const { return (m_path / name).string(); }
  void write(std::string const& name, std::string const& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  std::string read(std::string const& name) const { return read_file_text(file(name)); }
  void make_read_only(std::string const& name) const { ::chmod(file(name).c_str(), 0444); }

 private:
  std::filesystem::path m_path;
};

// Makes the directory the current one for the object's lifetime.
class CURRENT_DIRECTORY {
 public:
  explicit CURRENT_DIRECTORY(std::filesystem::path const& dir) : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~CURRENT_DIRECTORY() { std::filesystem::current_path(m_previous); }
  CURRENT_DIRECTORY(CURRENT_DIRECTORY const&) = delete;
  CURRENT_DIRECTORY& operator=(CURRENT_DIRECTORY const&) = delete;

 private:
  std::filesystem::path m_previous;
};

// The id of a process that has ended: a child that exits at once, reaped.
inline pid_t ended_process_id() {
  pid_t const child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}
