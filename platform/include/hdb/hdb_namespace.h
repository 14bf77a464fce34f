#pragma once
// A design namespace: a compiled revision's name, compile status, source files
// and the settings it was compiled with. As an option source it answers the
// global options of its settings.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "hdb/hdb_asgn_container.h"
#include "hdb/hdb_source_file.h"

class HDB_NAMESPACE : public HDB_OPTION_INTERFACE {
 public:
  explicit HDB_NAMESPACE(std::string name) : m_name(std::move(name)) {}
  HDB_NAMESPACE(HDB_NAMESPACE const&) = delete;
  HDB_NAMESPACE& operator=(HDB_NAMESPACE const&) = delete;

  std::string const& get_name() const { return m_name; }

  // Compile status: numbered bits 0 to 63 that the compiler's stages set.
  bool test_compile_status(int status) const;
  void set_compile_status(int status, bool on = true);
  std::uint64_t get_compile_status_bits() const { return m_compile_status; }
  void set_compile_status_bits(std::uint64_t bits) { m_compile_status = bits; }

  // Source files in the order they were added. Iteration yields null where a
  // file was removed; the others keep their address for the namespace's life.
  using SOURCE_FILE_ITERATOR = std::vector<HDB_SOURCE_FILE*>::const_iterator;
  HDB_SOURCE_FILE* add_source_file(HDB_SOURCE_FILE_TYPE type, std::string unmodified_filename,
                                   std::string directory);
  void remove_source_file(HDB_SOURCE_FILE* file);
  SOURCE_FILE_ITERATOR begin_source_file() const { return m_source_files.begin(); }
  SOURCE_FILE_ITERATOR end_source_file() const { return m_source_files.end(); }

  // The settings the design was compiled with: global assignments are the
  // namespace's own options, instance assignments those of the design's names.
  HDB_ASGN_CONTAINER& get_assignments() { return m_assignments; }
  HDB_ASGN_CONTAINER const& get_assignments() const { return m_assignments; }

  HDB_ASGN_CONTAINER const* get_option_container() const override { return &m_assignments; }
  std::string_view get_option_target() const override { return {}; }

 private:
  std::string m_name;
  std::uint64_t m_compile_status = 0;
  std::deque<HDB_SOURCE_FILE> m_source_file_store;
  std::vector<HDB_SOURCE_FILE*> m_source_files;
  HDB_ASGN_CONTAINER m_assignments;
};
