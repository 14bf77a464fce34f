/*
 * Gives a test its own directory under the system's temporary path and helpers to write, read and
 * write-protect files there by bare name.
 */
#pragma once
// A fresh directory for one test's files, removed with everything in it.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class ACF_TEST_DIR {
 public:
  ACF_TEST_DIR() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "acf_test_XXXXXX").string();
    m_path = ::mkdtemp(pattern.data());
  }
  ~ACF_TEST_DIR() {
    std::error_code ignored;
    // Gives the owner full rights on the directory again first, since a directory without write
    // permission would keep its entries from being removed.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  ACF_TEST_DIR(ACF_TEST_DIR const&) = delete;
  ACF_TEST_DIR& operator=(ACF_TEST_DIR const&) = delete;

  std::string const& path() const { return m_path; }
  std::string file(std::string const& name) const { return m_path + "/" + name; }
  void write(std::string const& name, std::string const& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  // A file that can't be opened reads as an empty text, just like an empty file.
  std::string read(std::string const& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void make_read_only(std::string const& name) const { ::chmod(file(name).c_str(), 0444); }

 private:
  std::string m_path;
};
