/*
 * Reads an atom's DSP mode as a typed enum and passes error messages to the shared MAC reporting
 * helper together with the don't-post flag.
 */
#include "cut_dsp_prime_util_sys.h"

#include "cut_dsp_port_tests.h"
#include "cut_mac_msg_util.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
}  // namespace

CDB_DSP_PRIME_DSP_MODE_ENUM CUT_DSP_PRIME_UTIL::get_dsp_prime_mode(CDB_ATOM_NODE const* atom) {
  // A refused read gives 0, and the cast does not check it, so callers see the enum's value 0.
  return static_cast<CDB_DSP_PRIME_DSP_MODE_ENUM>(cut_dsp_checks::read_enum(atom, CGA_ENUM_DSP_MODE_2));
}

CDB_RK_DSP_PRIME_DSP_MODE_ENUM CUT_DSP_PRIME_UTIL::get_rk_dsp_prime_mode(CDB_ATOM_NODE const* atom) {
  return static_cast<CDB_RK_DSP_PRIME_DSP_MODE_ENUM>(cut_dsp_checks::read_enum(atom, CGA_ENUM_DSP_MODE));
}

void CUT_DSP_PRIME_UTIL::process_error_msg(MSG_E* error) const {
  cut_mac_post_or_log_error(error, m_dont_post_error_messages);
}
