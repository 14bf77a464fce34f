#pragma once
// The legality visitor core of one front end: the per-type dispatch to the family
// checks and the port checks they share. Its family, message limit, modes, verdict
// and posting calls are those of CUT_ATOM_LEGALITY_IMPL (h/cut_atom_legality_impl_sys.h).
#include <cstdint>
#include <string>
#include <vector>

#include <boost/optional.hpp>

#include "cdb/cdb_atom_visitor.h"
#include "cut_atom_legality_impl_sys.h"
#include "cut_atom_legality_sys.h"
#include "cut_atom_util_sys.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;
class MSG_E;
class MSG_POST;
struct CDB_WYSIWYG_PORT_MAP;

// The visitor core of a front end: checks an atom that has no plug-in.
class CUT_ATOM_LEGALITY_VISITOR_CORE final : public CUT_ATOM_LEGALITY_IMPL, private CDB_ATOM_VISITOR {
 public:
  CUT_ATOM_LEGALITY_VISITOR_CORE(DEV_FAMILY_ENUM family, boost::optional<int> message_limit);

  // Checks one atom that has no plug-in: its family check, then the suite's own atom
  // checker (unless "fast_mif_generation" is on). A black box is legal unchecked.
  bool check_atom(CDB_ATOM_NODE* atom, RBCGEN_FLOW_TYPE_ENUM flow);
  // Whether the bus-width check runs: the family has trait 129 and the INI switch
  // "disable_wysiwyg_bus_width_check" is off.
  bool is_bus_width_check_on() const { return m_bus_width_check; }
  // False when a bus port of the atom has terms beyond the width its primitive's port
  // map declares, posting one error per such port (inputs first, in map order).
  bool check_wysiwyg_bus_width(CDB_ATOM_NODE* atom) const;

  // Port presence checks: each reports a violation with the reason text as the
  // message's last placeholder. Errors clear the legality flag; warnings are posted
  // directly (also while error posting is off) and leave it alone.
  // A connected input (type, index); with allow_default_constant, one tied to the level
  // the port defaults to passes. name_by_output names the atom by its primary output.
  void check_extra_input_port(CDB_ATOM_NODE* atom, char const* reason, DB_INPUT_PORT_TYPE type,
                              unsigned short index, bool name_bus_bit, bool is_error, bool name_by_output,
                              bool allow_default_constant);
  // The bits start <= i < end (end 0: the port's width) of a bus input, as above with
  // the default level allowed; unless per_bit, stops once the atom is illegal.
  void check_extra_bus_input_port(CDB_ATOM_NODE* atom, char const* reason, DB_INPUT_PORT_TYPE type,
                                  unsigned short end, unsigned short start, bool per_bit, bool is_error,
                                  bool name_by_output);
  // A missing or unconnected input; with constant_is_unconnected, also one tied to a
  // constant.
  void check_required_input_port(CDB_ATOM_NODE* atom, char const* reason, DB_INPUT_PORT_TYPE type,
                                 unsigned short index, bool name_by_output, bool constant_is_unconnected);
  void check_required_bus_input_port(CDB_ATOM_NODE* atom, char const* reason, DB_INPUT_PORT_TYPE type,
                                     unsigned short end, unsigned short start, bool per_bit,
                                     bool constant_is_unconnected);
  // A connected output; the bus form (end and start 0: the whole port) reports at most
  // one bit.
  void check_extra_output_port(CDB_ATOM_NODE* atom, char const* reason, DB_OUTPUT_PORT_TYPE type,
                               unsigned short index);
  void check_extra_bus_output_port(CDB_ATOM_NODE* atom, char const* reason, DB_OUTPUT_PORT_TYPE type,
                                   unsigned short end, unsigned short start);
  // A missing or unconnected output, as an error or as a warning.
  void check_required_output_port(CDB_ATOM_NODE* atom, char const* reason, DB_OUTPUT_PORT_TYPE type,
                                  unsigned short index);
  void check_warn_required_output_port(CDB_ATOM_NODE* atom, char const* reason, DB_OUTPUT_PORT_TYPE type,
                                       unsigned short index);
  // The block-RAM checks' buried-port rule: an error for each connected output the
  // atom's type buries.
  void check_buried_ports(CDB_ATOM_NODE* atom);

  // The LUT-RAM's register checks for the VLRG register feeding its clear (6), ena1 (42)
  // or read address (110): true when the port passes; false with a new error in *msg,
  // located at the atom, for the caller to post and delete.
  bool wyvrel_lutram_check_vlrg_legality(CDB_ATOM_DYNAMIC* atom, std::string name, DB_INPUT_PORT_TYPE port,
                                         CDB_ATOM_ITERM* write_clock, CDB_ATOM_ITERM* read_clock, MSG_E** msg);
  bool kestramo_lutram_check_vlrg_legality(CDB_ATOM_DYNAMIC* atom, std::string name, DB_INPUT_PORT_TYPE port,
                                           CDB_ATOM_ITERM* write_clock, CDB_ATOM_ITERM* read_clock, MSG_E** msg);

  // The device/IP incompatibility error has been posted by this front end.
  bool m_device_ip_reported = false;

 private:
  void visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) override;
  void default_visit(CDB_ATOM_NODE* atom) override;
  void visit_atom_dynamic_hssi_things(CDB_ATOM_DYNAMIC* atom);
  // Posts the device/IP incompatibility error for the first atom whose device element
  // the current device lacks; true when it did (check_atom then answers false).
  bool report_device_ip_incompatibility(CDB_ATOM_NODE* atom);
  // A transceiver atom's silicon revision must be the project device's.
  void check_silicon_revision(CDB_ATOM_DYNAMIC* atom);
  // Posts an error about the atom (at its location) and clears the legality flag.
  void report_error(MSG_POST* error, CDB_ATOM_NODE* atom);
  std::string input_check_atom_name(CDB_ATOM_NODE const* atom, bool name_by_output) const;
  struct PELLOR_FF_RULES;
  void visit_atom_pellor_pgx_ff_common(CDB_ATOM_NODE* atom);
  // The register check for a Duskavel register, unless "cut_dont_run_vv_ff_check" is on.
  void visit_atom_duskavel_ff(CDB_ATOM_DYNAMIC* atom);
  struct PELLOR_LCELL_RULES;
  void visit_atom_pellor_pgx_lcell_comb_common(CDB_ATOM_NODE* atom);
  // The logic-cell check for a Duskavel cell, unless "cut_dont_run_vv_lcell_check" is on.
  void visit_atom_duskavel_lcell_comb(CDB_ATOM_DYNAMIC* atom);
  // The DSP visitors: each lets the family's DSP facade decide the verdict.
  void visit_atom_duskavel_mac(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_mac(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_mac(CDB_ATOM_DYNAMIC* atom);
  void visit_fixed_point_mac(CDB_ATOM_DYNAMIC* atom, DEV_FAMILY_ENUM hook_family);
  void visit_atom_duskavel_fp_mac(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_fp_mac(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_fp_mac(CDB_ATOM_DYNAMIC* atom);
  void visit_fp_mac(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_dsp_prime(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_dsp_prime(CDB_ATOM_DYNAMIC* atom);
  void visit_dsp_prime(CDB_ATOM_DYNAMIC* atom);
  // The Wyvrel and Kestramo logic checks.
  void visit_atom_wyvrel_lcell_comb(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_logic_module(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_ff(CDB_ATOM_DYNAMIC* atom);
  // The Duskavel special blocks: UIB converters, PR block, VS block.
  void visit_atom_duskavel_uib_wdrc(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_duskavel_uib_rdrc(CDB_ATOM_DYNAMIC* atom);
  void report_uib_not_supported(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_duskavel_prblock(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_duskavel_vsblock(CDB_ATOM_DYNAMIC* atom);
  template <class TERM_OF>
  bool check_bus_ports(CDB_ATOM_NODE* atom, std::string const& primitive, CDB_WYSIWYG_PORT_MAP const* ports,
                       unsigned count, TERM_OF term_of) const;
  // The block-RAM checks (cut_atom_ram_legality.h has their shared frame).
  void visit_atom_duskavel_ram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_freyamo_ram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_ram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_ram(CDB_ATOM_DYNAMIC* atom);
  // The LUT-RAM checks (cut_atom_lutram_legality.cpp).
  void visit_atom_duskavel_lutram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_lutram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_lutram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_freyamo_lutram(CDB_ATOM_DYNAMIC* atom);

  bool m_bus_width_check;
};

// The visitor core of the front end.
inline CUT_ATOM_LEGALITY_VISITOR_CORE& cut_visitor_core(CUT_ATOM_LEGALITY& legality) {
  return static_cast<CUT_ATOM_LEGALITY_VISITOR_CORE&>(*legality.get_impl());
}

// An output pin that drives nothing on its outputs 9 and 10, whose output enable is
// unconnected or tied to VCC and whose inputs 68 to 74 are unconnected.
CUT_INTERNAL_API bool cut_is_simple_zem_style_opin(CDB_ATOM_NODE* atom);
