#pragma once
// A design unit: an entity of a design library as the design files declare it, with
// the source file it was read from and the line of its declaration. A namespace keeps
// its units; its instance names are linked to the units they instantiate.
#include <optional>
#include <string>

#include "hdb/hdb_source_file.h"
#include "msg/msg_post.h"

class HDB_DESIGN_UNIT {
 public:
  // `file` may be null (a unit of no recorded file); `line` 0 means none.
  HDB_DESIGN_UNIT(std::string entity, std::string library, HDB_SOURCE_FILE const* file, int line)
      : m_entity(std::move(entity)), m_library(std::move(library)), m_file(file), m_line(line) {}

  std::string const& get_entity_name() const { return m_entity; }
  std::string const& get_library() const { return m_library; }
  HDB_SOURCE_FILE const* get_file() const { return m_file; }
  // The declaration's file (its name as given) and line; none without a file or line.
  std::optional<MSG_TEXT_LOCATION_SCHEMA> get_location() const {
    if (!m_file || m_line <= 0) return std::nullopt;
    return MSG_TEXT_LOCATION_SCHEMA(m_file->get_unmodified_filename(), m_line, 0);
  }

 private:
  std::string m_entity;
  std::string m_library;
  HDB_SOURCE_FILE const* m_file;
  int m_line;
};
