#pragma once
// CUT_RPT_UTILITY: what an atom netlist uses of the device, for the reports.
//
// Netlist walks descend into the non-empty child netlists of black boxes (FLATTEN).
// Counts read from a used-resource counter come in two forms: one over a counter that
// has counted the netlist, and one over the netlist, which counts it for the call.
// The register and RAM-bit counts of an atom list run in parallel (oneTBB). Every
// failure is an internal error.
#include <string>
#include <vector>

#include "cut_export_sys.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CUT_ATOM_COUNTER;
class DEV_DEVICE;

// The clusterer's figures after its greedy ALM packing; -1 until it sets them.
class CUT_EXPORT CUT_RPT_GREEDY_STATS {
 public:
  CUT_RPT_GREEDY_STATS();
  ~CUT_RPT_GREEDY_STATS();
  // Stores both and writes the LAB count as a debug line.
  void set_post_greedy_ale_stats(int lab_count, int alut_ff_count);
  int get_lab_count() const { return m_lab_count; }
  int get_alut_ff_count() const { return m_alut_ff_count; }

 private:
  int m_lab_count;
  int m_alut_ff_count;
};

// Set by the clusterer, read by the logic-utilisation figures; one thread at a time.
CUT_EXPORT extern CUT_RPT_GREEDY_STATS cut_rpt_greedy_stats;

class CUT_EXPORT CUT_RPT_UTILITY {
 public:
  // Combinational logic elements and macrocells.
  static int get_logic_elements_used(CUT_ATOM_COUNTER const& counter);
  static int get_logic_elements_used(CDB_ATOM_NETLIST* netlist);
  // Transceiver receive and transmit PMAs of the later families, and the receiver and
  // transmitter channels (with their PCS) of the others.
  static int get_vv_rx_pma_used(CUT_ATOM_COUNTER const& counter);
  static int get_vv_rx_pma_used(CDB_ATOM_NETLIST* netlist);
  static int get_gxb_rxs_used(CUT_ATOM_COUNTER const& counter);
  static int get_gxb_rxs_used(CDB_ATOM_NETLIST* netlist);
  static int get_vv_tx_pma_used(CUT_ATOM_COUNTER const& counter);
  static int get_vv_tx_pma_used(CDB_ATOM_NETLIST* netlist);
  static int get_gxb_txs_used(CUT_ATOM_COUNTER const& counter);
  static int get_gxb_txs_used(CDB_ATOM_NETLIST* netlist);
  static int get_dlls_used(CDB_ATOM_NETLIST* netlist);
  // No family has serial FIFOs: each call is an internal error.
  static int get_serdes_tx_fifos_used(CDB_ATOM_NETLIST* netlist);
  static int get_serdes_rx_fifos_used(CDB_ATOM_NETLIST* netlist);

  // Registers: logic-cell and LUT registers and VLRG-marked ones that are not bypassed,
  // and the I/O registers of pins; virtual I/O atoms count nothing.
  static int get_registers_used(std::vector<CDB_ATOM_NODE*> const& atoms);
  static int get_registers_used(CDB_ATOM_NETLIST* netlist);
  static int get_vlrg_registers_used(CDB_ATOM_NETLIST* netlist);
  // Two for each DDIO input, output and output-enable atom.
  static int get_ddio_registers_used(CDB_ATOM_NETLIST* netlist);

  // Bits behind the port-A data outputs of RAM atoms; `heading` gets the row's heading.
  static int get_ram_bits_used(std::vector<CDB_ATOM_NODE*> const& atoms, std::string& heading);
  static int get_ram_bits_used(CDB_ATOM_NETLIST const* netlist, std::string* heading);
  // The address range behind one data output: a LUT-RAM's own range, else the slice's.
  static int get_ram_bits_used_in_atom(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm);
  // Bits behind the LUT-RAMs' read outputs that have loads and their data outputs; the
  // device and the flag play no part.
  static int get_lutram_bits_used(CDB_ATOM_NETLIST* netlist, DEV_DEVICE* device, bool, std::string* heading);
  // Placed RAM blocks by target block type 0, 1 and 2 (atoms sharing a location are one
  // block); always true.
  static bool get_memory_block_counts(CDB_ATOM_NETLIST* netlist, DEV_DEVICE* device, int* type0, int* type1,
                                      int* type2);

  // Pins, without those reserved for programming, JTAG, ADC and kind 3 and the
  // transceiver pads, when a current device tells its family's I/O rules.
  static int get_user_pins_used(CDB_ATOM_NETLIST* netlist);
  // Port atoms.
  static int get_user_pins_used_synth(CDB_ATOM_NETLIST* netlist);
  // No atom is a UFM block: always 0.
  static int get_ufm_blocks_used(CDB_ATOM_NETLIST* netlist);

  // An IOPLL whose protocol mode (prot_mode, 0 when it cannot be read) is not 3 or 6;
  // an IOPLL of IOPLL type 2 (iopll_type), the fabric's; an IOPLL not of the fabric.
  static bool atom_is_iopll(CDB_ATOM_NODE const* atom);
  static bool atom_is_fabric_iopll(CDB_ATOM_NODE const* atom);
  static bool atom_is_io_bank_iopll(CDB_ATOM_NODE const* atom);
};
