#pragma once
// A source file the design was compiled from, as the design database records
// it: its type (hdb_source_file_types.def), its name as the user gave it, the
// directory a relative name is taken from, and the digest and time stamp of the
// contents last processed.
#include <ctime>
#include <string>
#include <string_view>

using HDB_SOURCE_FILE_TYPE = int;

#define HDB_SOURCE_FILE_TYPE(number, NAME, extensions) \
  inline constexpr HDB_SOURCE_FILE_TYPE HDB_SOURCE_FILE_TYPE_##NAME = number;
#include "hdb_source_file_types.def"

class HDB_SOURCE_FILE {
 public:
  HDB_SOURCE_FILE(HDB_SOURCE_FILE_TYPE type, std::string unmodified_filename,
                  std::string directory);

  HDB_SOURCE_FILE_TYPE get_type() const { return m_type; }
  // The name as given, relative or absolute.
  std::string const& get_unmodified_filename() const { return m_filename; }
  std::string const& get_directory() const { return m_directory; }
  // Fills in the full path (an absolute name as it is, a relative one under the
  // directory, lexically normalised) and answers whether that file exists.
  bool get_fullpath(std::string& path) const;

  // Hexadecimal MD5 digest; empty until set.
  std::string const& get_md5_digest() const { return m_md5_digest; }
  void set_md5_digest(std::string digest) { m_md5_digest = std::move(digest); }
  // Seconds since the epoch; 0 until set.
  std::time_t get_time_stamp() const { return m_time_stamp; }
  void set_time_stamp(std::time_t time_stamp) { m_time_stamp = time_stamp; }

  // The type's name ("MIF"), its extensions in order ("mif"), "" past the last
  // one or for a type not in the catalogue.
  static char const* get_type_name(HDB_SOURCE_FILE_TYPE type);
  static std::string_view get_extension(HDB_SOURCE_FILE_TYPE type, int index);
  static std::string_view get_first_extension(HDB_SOURCE_FILE_TYPE type) {
    return get_extension(type, 0);
  }
  // The type with this extension (no dot, any case); 0 for none.
  static HDB_SOURCE_FILE_TYPE get_type_of_extension(std::string_view extension);

 private:
  HDB_SOURCE_FILE_TYPE m_type;
  std::string m_filename;
  std::string m_directory;
  std::string m_md5_digest;
  std::time_t m_time_stamp = 0;
};
