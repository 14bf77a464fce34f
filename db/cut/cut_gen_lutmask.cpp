/*
 * Keeps small truth tables and rewrites them when a LUT's inputs are swapped or inverted. Both
 * table classes do this by renumbering entries: a helper computes the new index of an entry and
 * permute moves every entry there. ASM_LUTMASK also carries a lock bit per entry, which travels
 * with the value and decides what merging and the constant-input test may rely on.
 */
#include "cut_gen_lutmask.h"

#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The permutations of ASM_LUTMASK work through temporaries of this many entries.
constexpr unsigned MAX_ASM_ENTRIES = 64;

// Flips both bits when they differ and neither when they agree. With a = 0 and b = 2, index 1
// becomes 4, while 5 stays 5.
unsigned exchange_bits(unsigned i, unsigned a, unsigned b) {
  unsigned const differ = ((i >> a) ^ (i >> b)) & 1u;
  return i ^ (differ << a) ^ (differ << b);
}

unsigned flip_bit(unsigned i, unsigned bit) { return i ^ (1u << bit); }

}  // namespace

ASM_LUTMASK::ASM_LUTMASK(unsigned num_inputs) : m_size(1u << num_inputs) {
  // Six inputs are the limit: permute's temporaries hold 64 entries and get_lutmask_value packs
  // the table into 64 bits.
  KASSERT(m_size <= MAX_ASM_ENTRIES);
  m_value.resize(m_size);
  m_lock.resize(m_size);
}

std::uint64_t ASM_LUTMASK::get_lutmask_value() const {
  std::uint64_t value = 0;
  // The value is widened before the shift because i can reach 63.
  for (unsigned i = 0; i < m_size; ++i) value |= std::uint64_t{m_value.get(i)} << i;
  return value;
}

bool ASM_LUTMASK::get_lutmask_setting(unsigned index) const {
  KASSERT(index < m_size);
  return m_value.get(index);
}

bool ASM_LUTMASK::get_lock_value(unsigned index) const {
  KASSERT(index < m_size);
  return m_lock.get(index);
}

void ASM_LUTMASK::lock_index(unsigned index) {
  KASSERT(index < m_size);
  m_lock.set(index);
}

void ASM_LUTMASK::set_and_lock_value(unsigned index, bool value) {
  KASSERT(index < m_size);
  if (m_lock.get(index)) {
    KASSERT(m_value[index] == value);
    return;
  }
  m_lock.set(index);
  m_value.set(index, value);
}

void ASM_LUTMASK::merge_lutmasks(ASM_LUTMASK const& other) {
  if (other.m_size != m_size) KINTERNAL_ERROR("Illegal call to merge two different sized LUTMASKS");
  for (unsigned i = 0; i < m_size; ++i) {
    // Free entries of the other table are skipped, so they never overwrite or lock anything here.
    if (!other.m_lock.get(i)) continue;
    if (!m_lock.get(i)) {
      m_lock.set(i);
      m_value.set(i, other.m_value.get(i));
    } else if (m_value.get(i) != other.m_value.get(i)) {
      KINTERNAL_ERROR("Error in merging. Locked bit differs");
    }
  }
}

// The bound of 32 is tested first because a wider shift of 1u would be undefined.
void ASM_LUTMASK::check_port(unsigned port) const { KASSERT(port < 32 && (1u << port) < m_size); }

bool ASM_LUTMASK::check_for_constant_signals(unsigned port) const {
  check_port(port);
  for (unsigned i = 0; i < m_size; ++i) {
    // Entry p is the partner that differs in this input alone, such as 0 and 2 for port 1. A pair
    // counts when both entries are locked.
    unsigned const p = flip_bit(i, port);
    if (m_lock.get(i) && m_lock.get(p) && m_value.get(i) != m_value.get(p)) return false;
  }
  return true;
}

void ASM_LUTMASK::invert_output() {
  for (unsigned i = 0; i < m_size; ++i) m_value.set(i, !m_value.get(i));
}

// The mapping must be one-to-one within the table, or entries would overwrite each other. The
// temporaries keep entries that have not been moved yet from being lost.
template <class TARGET>
void ASM_LUTMASK::permute(TARGET to) {
  KTL_BOOL_VECTOR value(MAX_ASM_ENTRIES);
  KTL_BOOL_VECTOR lock(MAX_ASM_ENTRIES);
  for (unsigned i = 0; i < m_size; ++i) {
    value.set(to(i), m_value.get(i));
    lock.set(to(i), m_lock.get(i));
  }
  for (unsigned i = 0; i < m_size; ++i) {
    m_value.set(i, value.get(i));
    m_lock.set(i, lock.get(i));
  }
}

void ASM_LUTMASK::swap_inputs(unsigned a, unsigned b) {
  // With a below b, checking b alone bounds both inputs.
  if (a >= b) KINTERNAL_ERROR("Illegal call to swap inputs");
  check_port(b);
  permute([a, b](unsigned i) { return exchange_bits(i, a, b); });
}

void ASM_LUTMASK::invert_input(unsigned port) {
  check_port(port);
  permute([port](unsigned i) { return flip_bit(i, port); });
}

void ASM_LUTMASK::unlock_constant_port(unsigned port, bool value) {
  check_port(port);
  for (unsigned i = 0; i < m_size; ++i) {
    // With port 0 and value true, the even entries are freed; their values stay as they were.
    if (((i >> port) & 1u) != unsigned{value}) m_lock.set(i, false);
  }
}

CUT_GEN_LUTMASK::CUT_GEN_LUTMASK(unsigned num_vars) : m_table(1u << num_vars), m_num_vars(num_vars) {}

void CUT_GEN_LUTMASK::check_var(int var) const { KASSERT(var >= 0 && static_cast<unsigned>(var) < m_num_vars); }

template <class TARGET>
void CUT_GEN_LUTMASK::permute(TARGET to) {
  KTL_BOOL_VECTOR permuted(m_table.size());
  for (unsigned j = 0; j < m_table.size(); ++j) permuted.set(to(j), m_table.get(j));
  m_table.swap(permuted);
}

void CUT_GEN_LUTMASK::swap_inputs(int a, int b) {
  check_var(a);
  check_var(b);
  permute([a, b](unsigned j) { return exchange_bits(j, a, b); });
}

void CUT_GEN_LUTMASK::invert_input(int a) {
  check_var(a);
  permute([a](unsigned j) { return flip_bit(j, a); });
}
