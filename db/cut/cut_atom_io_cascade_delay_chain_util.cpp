#include <algorithm>
#include <utility>

#include "cut_delay_chain_util_sys.h"
#include "msg/msg_internal_error.h"

CUT_CASCADE_CHAIN_VALUE_COUNTER::CUT_CASCADE_CHAIN_VALUE_COUNTER(std::vector<unsigned int> max_value)
    : m_current(max_value.size(), 0), m_max(std::move(max_value)) {
  if (m_max.empty()) KINTERNAL_ERROR("max_value.size() > 0");
  if (std::equal(m_max.begin(), m_max.end(), m_current.begin())) {
    KINTERNAL_ERROR("!equal(m_max.begin(), m_max.end(), m_current.begin())");
  }
}

void CUT_CASCADE_CHAIN_VALUE_COUNTER::reset() {
  std::fill(m_current.begin(), m_current.end(), 0u);
  m_overflow = false;
}

// Digit by digit from the least significant: a digit that reaches its base returns
// to 0 and carries; a carry out of the last digit is the overflow.
void CUT_CASCADE_CHAIN_VALUE_COUNTER::incr() {
  for (std::size_t digit = 0; digit < m_current.size(); ++digit) {
    if (++m_current[digit] < m_max[digit]) return;
    m_current[digit] = 0;
  }
  m_overflow = true;
}
