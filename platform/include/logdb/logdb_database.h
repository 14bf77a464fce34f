#pragma once
// The compilation log database: records of an integer kind with a list of texts,
// given by the compilation's steps to whoever keeps the log.
#include <string>
#include <utility>
#include <vector>

struct LOGDB_RECORD {
  LOGDB_RECORD() = default;
  LOGDB_RECORD(int record_kind, std::vector<std::string> record_texts)
      : kind(record_kind), texts(std::move(record_texts)) {}
  int kind = 0;
  std::vector<std::string> texts;
  friend bool operator==(LOGDB_RECORD const&, LOGDB_RECORD const&) = default;
};

// What a step asks of the log: whether it takes records now, and to take one.
class LOGDB_DATABASE_INTERFACE {
 public:
  virtual ~LOGDB_DATABASE_INTERFACE() = default;
  virtual bool is_taking_records() const = 0;
  virtual void take_record(LOGDB_RECORD const* record) = 0;
};

// A log kept in memory: the records it took, in order, while it takes records (from
// construction until told otherwise).
class LOGDB_RECORD_LIST : public LOGDB_DATABASE_INTERFACE {
 public:
  bool is_taking_records() const override { return m_taking_records; }
  // A null record is an internal error.
  void take_record(LOGDB_RECORD const* record) override;

  void set_taking_records(bool taking) { m_taking_records = taking; }
  std::vector<LOGDB_RECORD> const& get_records() const { return m_records; }

  // Replaces the file by the records, one line each: the kind, then each text after
  // a tab, escaped as one line (gen_escape_line with the tab). False with the reason
  // in `error` when the file cannot be written.
  bool write_to_file(std::string const& path, std::string* error = nullptr) const;

 private:
  bool m_taking_records = true;
  std::vector<LOGDB_RECORD> m_records;
};
