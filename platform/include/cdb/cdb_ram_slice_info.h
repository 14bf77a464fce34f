#pragma once
// The slice information of a RAM data output: which bit of which logical RAM, over which
// addresses, the output holds. The logical RAM is named by an instance name, which the
// record holds by pointer (the names' owner outlives it) and compares by identity.
#include <string>

#include "hdb/hdb_instance_name.h"

class CDB_RAM_SLICE_INFO {
 public:
  CDB_RAM_SLICE_INFO() = default;
  CDB_RAM_SLICE_INFO(HDB_INSTANCE_NAME* logical_name, unsigned bit_number, unsigned first_address,
                     unsigned last_address)
      : m_logical_name(logical_name), m_bit_number(bit_number), m_first_address(first_address),
        m_last_address(last_address) {}

  HDB_INSTANCE_NAME* get_logical_name() const { return m_logical_name; }
  void set_logical_name(HDB_INSTANCE_NAME* name) { m_logical_name = name; }
  // The logical name's short hierarchical path; "" without a name.
  void get_logical_name_str(std::string* text) const {
    if (m_logical_name) {
      m_logical_name->get_short_hpath(text);
    } else {
      text->clear();
    }
  }
  unsigned get_bit_number() const { return m_bit_number; }
  void set_bit_number(unsigned const& bit) { m_bit_number = bit; }
  unsigned get_first_address() const { return m_first_address; }
  void set_first_address(unsigned const& address) { m_first_address = address; }
  unsigned get_last_address() const { return m_last_address; }
  void set_last_address(unsigned const& address) { m_last_address = address; }

  bool operator==(CDB_RAM_SLICE_INFO const&) const = default;

 private:
  HDB_INSTANCE_NAME* m_logical_name = nullptr;
  unsigned m_bit_number = 0;
  unsigned m_first_address = 0;
  unsigned m_last_address = 0;
};
