#pragma once
// File utilities of the compilation flow: digests of source files as they are on disk.
#include <string>
#include <string_view>

class HDB_SOURCE_FILE;

class FLOW_FILE_UTIL {
 public:
  static FLOW_FILE_UTIL* get_instance();

  // The MD5 digest of the file's bytes as 32 lower-case hexadecimal digits;
  // empty when the file cannot be read.
  std::string get_md5_digest_on_disk(std::string const& path) const;
  // The digest of a design source file, read at its full path (use_fullpath) or
  // at the name it was given with.
  std::string get_md5_digest_on_disk(HDB_SOURCE_FILE const* file, bool use_fullpath) const;

  // The MD5 digest of bytes in memory, in the same form.
  static std::string md5_digest_of(std::string_view bytes);

 private:
  FLOW_FILE_UTIL() = default;
};
