#pragma once
// The reset-rule relaxation between the quad of a reference-clock I/O and a source quad;
// which transceiver generation's tests apply; the transceiver cluster port lists.
#include <vector>

#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;

// Sets pll_reset_ok when the source quad's PLL reset is driven by pll_reset_src,
// pll_enable_ok when its PLL enable is driven by pll_enable_src, and rx_analog_reset_ok
// when the two quads are one atom. Flags are only ever set; null arguments are internal
// errors.
void cut_cdr_util_relax_reset_violations(CDB_ATOM_NODE const* xgm_in_refclk_io_quad, CDB_ATOM_NODE const* src_xgm,
                                         CDB_ATOM_OTERM const* pll_reset_src, CDB_ATOM_OTERM const* pll_enable_src,
                                         bool* pll_reset_ok, bool* pll_enable_ok, bool* rx_analog_reset_ok);

// Whether the current device has transceiver data and belongs to a family that is not
// of the older transceiver generation.
bool use_hinf_database();

// The lists of CUT_CDR_UTIL::compute_bufin_bufout_connections, in cluster order.
std::vector<DB_OUTPUT_PORT_TYPE> const& cut_cdr_util_bufin_conns();
std::vector<DB_INPUT_PORT_TYPE> const& cut_cdr_util_bufout_conns();
