#pragma once
// Truth tables beside CDB_LUTMASK, internal to the library.
//
// ASM_LUTMASK: a LUT truth table of up to six inputs in which each entry is either
// locked (specified) or free (a don't-care). Entry i is the output for the input
// combination i, input k taking bit k of i.
//
// CUT_GEN_LUTMASK: a fully specified truth table over any number of variables; entry j
// is the output for the assignment in which variable k takes bit k of j. The logic
// cell's functions over its nine LUT variables are 512-entry tables of this kind.
#include <cstdint>

#include "cut_export_sys.h"
#include "ktl_bool_vector_sys.h"

class CUT_INTERNAL_API ASM_LUTMASK {
 public:
  // A table of 2^num_inputs entries, every value false and every entry free.
  explicit ASM_LUTMASK(unsigned num_inputs);
  virtual ~ASM_LUTMASK() = default;

  unsigned get_size() const { return m_size; }
  // Bit i is the value of entry i.
  std::uint64_t get_lutmask_value() const;
  bool get_lutmask_setting(unsigned index) const;
  bool get_lock_value(unsigned index) const;
  void lock_index(unsigned index);
  // Locks the entry to the value; a locked entry must already hold it.
  void set_and_lock_value(unsigned index, bool value);
  // Takes every entry that the other table locks; both lock the same values.
  void merge_lutmasks(ASM_LUTMASK const& other);
  // True when, on the locked entries, the output does not depend on the input.
  bool check_for_constant_signals(unsigned port) const;
  void invert_output();
  // The table of the function with inputs a and b exchanged; a must be below b.
  void swap_inputs(unsigned a, unsigned b);
  // The table of the function of the inverted input.
  void invert_input(unsigned port);
  // The input carries the value: the entries where it has the other value are freed.
  void unlock_constant_port(unsigned port, bool value);

 private:
  // Moves entry i (value and lock) to position to(i) for every i.
  template <class TARGET>
  void permute(TARGET to);
  // Inputs are below the table's input count.
  void check_port(unsigned port) const;

  KTL_BOOL_VECTOR m_value;
  KTL_BOOL_VECTOR m_lock;
  unsigned m_size;
};

class CUT_INTERNAL_API CUT_GEN_LUTMASK {
 public:
  // A table of 2^num_vars entries, all false.
  explicit CUT_GEN_LUTMASK(unsigned num_vars);

  unsigned size() const { return m_table.size(); }
  unsigned num_vars() const { return m_num_vars; }
  bool get(unsigned entry) const { return m_table.get(entry); }
  void set(unsigned entry, bool value) { m_table.set(entry, value); }
  friend bool operator==(CUT_GEN_LUTMASK const& a, CUT_GEN_LUTMASK const& b) { return a.m_table == b.m_table; }

  // The table of the function with variables a and b exchanged.
  void swap_inputs(int a, int b);
  // The table of the function of the inverted variable.
  void invert_input(int a);

 private:
  template <class TARGET>
  void permute(TARGET to);
  void check_var(int var) const;

  KTL_BOOL_VECTOR m_table;
  unsigned m_num_vars;
};
