#pragma once
// A file path as directory, base name and extension.
#include <string>
#include <string_view>

class FIO_PATH {
 public:
  FIO_PATH() = default;
  explicit FIO_PATH(std::string const& path);

  void change_directory(std::string directory) { m_directory = std::move(directory); }
  void set_base_name(std::string base) { m_base = std::move(base); }
  void set_extension(std::string extension) { m_extension = std::move(extension); }
  // The extension of the path library's extension kind; the second kind, when
  // not -1, is appended after a further dot.
  void set_extension(int kind, int second_kind);

  std::string const& get_directory() const { return m_directory; }
  std::string const& get_base_name() const { return m_base; }
  std::string const& get_extension() const { return m_extension; }
  // The file name: base name and extension.
  std::string get_file_name() const;
  // Directory, '/', file name; just the file name when there is no directory.
  std::string fullpath() const;

  // The same under the names the equation and netlist writers use: cd sets the
  // directory, base sets or reads the base name, extension sets the extension text
  // (with `second`, when not empty, after a further dot), filename is get_file_name.
  void cd(std::string directory) { change_directory(std::move(directory)); }
  void base(std::string name) { set_base_name(std::move(name)); }
  std::string const& base() const { return get_base_name(); }
  void extension(std::string text, std::string const& second);
  std::string filename() const { return get_file_name(); }
  // The directory as an absolute path (relative to the working directory when it is
  // not one; the working directory when empty), without a trailing '/'.
  std::string full_directory() const;
  // The path as text: fullpath().
  operator std::string() const { return fullpath(); }

  // Joins a directory and a file name as paths; an absolute name stays as it is.
  static std::string join(std::string const& directory, std::string const& name);

 private:
  std::string m_directory;
  std::string m_base;
  std::string m_extension;
};

// The file types of a path by its extension (case ignored): 40 a memory-initialisation
// text file (".mif"), 41 a hexadecimal one (".hex"), 0 any other.
inline constexpr int FIO_FILE_TYPE_MIF = 40;
inline constexpr int FIO_FILE_TYPE_HEX = 41;
int fio_get_file_type(std::string const& path);

// The extension text of a kind; empty for an unknown kind.
std::string fio_extension_of_kind(int kind);

// Whether a name taken from outside (a revision, a block) can be one file name in a
// directory: not empty, not "." or "..", without '/' or control characters, so
// that a path made from it never leaves the directory.
bool fio_is_plain_file_name(std::string_view name);

// A name taken from outside (an instance path) as text one file name may hold, one
// name to one text: each '|' becomes '_', and each '_', ':', '%', '/' and control
// character becomes '%' and its two hexadecimal digits ("top|a_b" as "top_a%5Fb").
std::string fio_file_name_text_of(std::string_view name);

// Removes the temporaries "<path>.tmp.<pid>" and "<path>.tmp.<pid>.<n>" that writers
// which have since died left beside the file; those of live processes are kept.
void fio_remove_stale_temporaries(std::string const& path);
