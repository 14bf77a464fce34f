#include "hdb/hdb_namespace.h"

#include <algorithm>

#include "msg/msg_internal_error.h"

namespace {

std::uint64_t status_bit(int status) {
  KASSERT(status >= 0 && status < 64);
  return std::uint64_t{1} << status;
}

}  // namespace

bool HDB_NAMESPACE::test_compile_status(int status) const {
  return (m_compile_status & status_bit(status)) != 0;
}

void HDB_NAMESPACE::set_compile_status(int status, bool on) {
  if (on)
    m_compile_status |= status_bit(status);
  else
    m_compile_status &= ~status_bit(status);
}

HDB_SOURCE_FILE* HDB_NAMESPACE::add_source_file(HDB_SOURCE_FILE_TYPE type,
                                                std::string unmodified_filename,
                                                std::string directory) {
  HDB_SOURCE_FILE* file =
      &m_source_file_store.emplace_back(type, std::move(unmodified_filename), std::move(directory));
  m_source_files.push_back(file);
  return file;
}

void HDB_NAMESPACE::remove_source_file(HDB_SOURCE_FILE* file) {
  auto const at = std::find(m_source_files.begin(), m_source_files.end(), file);
  KASSERT(file && at != m_source_files.end());
  *at = nullptr;
}
