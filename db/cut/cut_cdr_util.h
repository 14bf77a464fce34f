#pragma once
// The reset-rule relaxation between the quad of a reference-clock I/O and a source quad.
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;

// Sets pll_reset_ok when the source quad's PLL reset is driven by pll_reset_src,
// pll_enable_ok when its PLL enable is driven by pll_enable_src, and rx_analog_reset_ok
// when the two quads are one atom. Flags are only ever set; null arguments are internal
// errors.
void cut_cdr_util_relax_reset_violations(CDB_ATOM_NODE const* xgm_in_refclk_io_quad, CDB_ATOM_NODE const* src_xgm,
                                         CDB_ATOM_OTERM const* pll_reset_src, CDB_ATOM_OTERM const* pll_enable_src,
                                         bool* pll_reset_ok, bool* pll_enable_ok, bool* rx_analog_reset_ok);
