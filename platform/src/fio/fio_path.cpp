/*
 * Splits paths into directory, base and extension, joins them again, and offers helpers for file
 * names and leftover temporaries. FIO_PATH works on the text alone, apart from full_directory(),
 * which asks for the working directory. Extensions given by number come from one table, which
 * fio_get_file_type() also consults. fio_remove_stale_temporaries() uses the split to find names
 * beside a file and checks the process id in them before it deletes.
 */
#include "fio/fio_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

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

int fio_get_file_type(std::string const& path) {
  std::string extension = FIO_PATH(path).get_extension();
  // The path's extension alone is lowered, so the table's texts must be in lower case to match.
  for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (extension == fio_extension_of_kind(59)) return FIO_FILE_TYPE_MIF;
  if (extension == fio_extension_of_kind(60)) return FIO_FILE_TYPE_HEX;
  return 0;
}

// "a/b.tar.gz" gives "a", "b.tar" and "gz". The root slash is kept as the directory of "/x", and a
// leading dot starts no extension, so ".rc" is all base name.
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
  if (second_kind != -1) m_extension.append(".").append(fio_extension_of_kind(second_kind));
}

void FIO_PATH::extension(std::string text, std::string const& second) {
  m_extension = std::move(text);
  if (!second.empty()) m_extension.append(".").append(second);
}

// Makes the directory absolute by putting the working directory in front, or "." if that cannot be
// read. Links and ".." are not resolved, and a lone "/" survives the trimming of trailing slashes.
std::string FIO_PATH::full_directory() const {
  std::string directory = m_directory;
  if (directory.empty() || directory.front() != '/') {
    char buffer[4096];
    std::string const cwd = ::getcwd(buffer, sizeof buffer) ? buffer : ".";
    directory = directory.empty() ? cwd : join(cwd, directory);
  }
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

std::string FIO_PATH::get_file_name() const {
  return m_extension.empty() ? m_base : m_base + "." + m_extension;
}

std::string FIO_PATH::fullpath() const { return join(m_directory, get_file_name()); }

// An absolute name wins over the directory, and an empty directory adds no slash, which would turn
// a relative name into an absolute one.
std::string FIO_PATH::join(std::string const& directory, std::string const& name) {
  if (directory.empty() || (!name.empty() && name.front() == '/')) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

bool fio_is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || std::iscntrl(static_cast<unsigned char>(c))) return false;
  return true;
}

// Turns '|' into '_' and escapes a real '_' as hexadecimal, so different names keep different
// texts: "a|b_c" becomes "a_b%5Fc". '%' is escaped too, or an escape could not be told from plain
// text.
std::string fio_file_name_text_of(std::string_view name) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(name.size());
  for (char c : name) {
    auto const byte = static_cast<unsigned char>(c);
    if (c == '|') {
      text.push_back('_');
    } else if (c == '_' || c == ':' || c == '%' || c == '/' || std::iscntrl(byte)) {
      text.push_back('%');
      text.push_back(DIGITS[byte >> 4]);
      text.push_back(DIGITS[byte & 15]);
    } else {
      text.push_back(c);
    }
  }
  return text;
}

namespace {
// The writer's process id in a temporary's suffix "<pid>" or "<pid>.<n>"; 0 if it is none.
pid_t temporary_writer(std::string_view suffix) {
  auto const dot = suffix.find('.');
  std::string_view const pid = suffix.substr(0, dot);
  std::string_view const counter = dot == std::string_view::npos ? std::string_view() : suffix.substr(dot + 1);
  auto const digits = [](std::string_view text) {
    // At most nine digits keep the number within the range of pid_t.
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(pid) || (dot != std::string_view::npos && !digits(counter))) return 0;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}
}  // namespace

void fio_remove_stale_temporaries(std::string const& path) {
  FIO_PATH const file(path);
  std::string const directory = file.get_directory().empty() ? "." : file.get_directory();
  std::string const prefix = file.get_file_name() + ".tmp.";
  DIR* listing = ::opendir(directory.c_str());
  if (!listing) return;
  while (dirent const* entry = ::readdir(listing)) {
    std::string_view const name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    pid_t const writer = temporary_writer(name.substr(prefix.size()));
    // Signal 0 only tests for the process. Just ESRCH proves the writer gone; another error, such
    // as EPERM, means that it may still run, so its file stays.
    if (writer <= 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(listing), entry->d_name, 0);
  }
  ::closedir(listing);
}
