#pragma once
// The database entries of a design namespace: how code that holds a namespace
// reaches the chip entry loaded with it.
class CDB_CHIP_DB_ENTRY;
class HDB_NAMESPACE;

class CDB_DB_ENTRIES {
 public:
  explicit CDB_DB_ENTRIES(CDB_CHIP_DB_ENTRY* chip) : m_chip(chip) {}
  CDB_CHIP_DB_ENTRY* get_chip_db_entry() const { return m_chip; }

 private:
  CDB_CHIP_DB_ENTRY* m_chip;
};

class CDB_CMP_ENTRY {
 public:
  // The entries of the loaded design whose namespace this is; null for a
  // namespace of no loaded design.
  static CDB_DB_ENTRIES* get_db_entries(HDB_NAMESPACE const* name_space);
};
