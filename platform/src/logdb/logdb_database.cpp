/*
 * Keeps copies of log records in memory and writes them out as text, one line a record: a record
 * of kind 3 with the texts a and b becomes 3, tab, a, tab, b.
 */
#include "logdb/logdb_database.h"

#include "fio/fio_file.h"
#include "gen/gen_util.h"
#include "kerr/kerr_internal_error.h"

void LOGDB_RECORD_LIST::take_record(LOGDB_RECORD const* record) {
  if (!(record != nullptr)) KINTERNAL_ERROR("record != 0");
  m_records.push_back(*record);
}

bool LOGDB_RECORD_LIST::write_to_file(std::string const& path, std::string* error) const {
  std::string text;
  for (LOGDB_RECORD const& record : m_records) {
    text += std::to_string(record.kind);
    for (std::string const& field : record.texts) {
      text += '\t';
      text += gen_escape_line(field, "\t");
    }
    text += '\n';
  }
  return fio_write_file_atomically(path, text, error);
}
