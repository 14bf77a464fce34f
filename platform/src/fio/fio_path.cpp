#include "fio/fio_path.h"

namespace {
struct EXTENSION {
  int kind;
  char const* text;
};
constexpr EXTENSION l_extensions[] = {
#define FIO_EXTENSION(kind, text) {kind, text},
#include "fio_extensions.def"
};
}  // namespace

std::string fio_extension_of_kind(int kind) {
  for (auto const& e : l_extensions)
    if (e.kind == kind) return e.text;
  return {};
}

FIO_PATH::FIO_PATH(std::string const& path) {
  auto const slash = path.rfind('/');
  std::string name = path;
  if (slash != std::string::npos) {
    m_directory = path.substr(0, slash == 0 ? 1 : slash);
    name = path.substr(slash + 1);
  }
  auto const dot = name.rfind('.');
  if (dot != std::string::npos && dot != 0) {
    m_base = name.substr(0, dot);
    m_extension = name.substr(dot + 1);
  } else {
    m_base = name;
  }
}

void FIO_PATH::set_extension(int kind, int second_kind) {
  m_extension = fio_extension_of_kind(kind);
  if (second_kind != -1) m_extension += "." + fio_extension_of_kind(second_kind);
}

std::string FIO_PATH::get_file_name() const {
  return m_extension.empty() ? m_base : m_base + "." + m_extension;
}

std::string FIO_PATH::fullpath() const { return join(m_directory, get_file_name()); }

std::string FIO_PATH::join(std::string const& directory, std::string const& name) {
  if (directory.empty() || (!name.empty() && name.front() == '/')) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}
