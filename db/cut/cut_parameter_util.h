#pragma once
// The parameter lister behind CUT_PARAMETER_UTIL: a visitor over the atom netlist that
// appends one atom's parameters to the caller's list, with the text forms of listed
// values that every listing member shares.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cdb/cdb_atom_visitor.h"
#include "cga/cga_kind.h"
#include "cut_export_sys.h"
#include "cut_parameter_util_sys.h"
#include "wys/wys_info.h"

class BIG_TIME;
class CDB_ATOM_DEFINITION_PARAM;
class CFG_READ_ONCE_SWITCH;
struct CUT_LUTRAM_RECORD_NAMES;
struct CUT_RAM_LISTING_STYLE;
class CUT_MSGR;
class KTL_BOOL_VECTOR;
class KTL_ENUM_BASE;

// The holders of the logic modules' propagate-chain settings (values as the store keeps them).
enum CDB_ATOM_TIE_OFF_ENUM : int { CDB_ATOM_TIE_OFF_NONE = 0, CDB_ATOM_TIE_OFF_LOW = 1, CDB_ATOM_TIE_OFF_HIGH = 2 };
enum CDB_ATOM_ON_OFF_ENUM : int { CDB_ATOM_OFF = 0, CDB_ATOM_ON = 1 };

class CUT_INTERNAL_API CUT_PARAMETER_UTIL_IMPL : private CDB_ATOM_VISITOR {
 public:
  // The context is never read by a listing; null is an internal error.
  explicit CUT_PARAMETER_UTIL_IMPL(CUT_UTIL* cut_util);
  ~CUT_PARAMETER_UTIL_IMPL() override = default;
  CUT_PARAMETER_UTIL_IMPL(CUT_PARAMETER_UTIL_IMPL const&) = delete;
  CUT_PARAMETER_UTIL_IMPL& operator=(CUT_PARAMETER_UTIL_IMPL const&) = delete;

  // Lists the atom into the empty list: dynamic atoms by their type's dispatch, every
  // other atom as nothing.
  void get_parameter_list(CDB_ATOM_NODE* atom, std::vector<CUT_ATOM_PARAMETER>* param_list, bool ignored_flag,
                          bool extended_output);

  // Runs the body as one listing into the empty list: the readers below append to it
  // while the body runs, and stop with an internal error at any other time.
  template <class BODY>
  void run_listing(std::vector<CUT_ATOM_PARAMETER>* param_list, bool ignored_flag, bool extended_output,
                   BODY const& body) {
    LISTING const listing(*this, param_list, ignored_flag, extended_output);
    body();
  }

  // The typed readers: each reads one parameter of the atom from the parameter store and
  // appends one record of the kind's text form. A null atom, no listing running or a
  // read the store refuses is an internal error, and nothing is appended; a refused
  // enum read lists the text of value 0.
  void visit_atom_cga_bool_parameter(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM cga_enum_name, char const* name);
  void visit_atom_cga_int_parameter(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM int_enum, char const* name);
  void visit_atom_cga_uint_parameter(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM uint_enum, char const* name);
  void visit_atom_cga_string_parameter(CDB_ATOM_NODE const* atom, CGA_STRING_DATA_ENUM cga_enum_name, char const* name);
  void visit_atom_cga_time_parameter(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM cga_enum_name, char const* name);
  void visit_atom_cga_enum_parameter(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM cga_enum_name, char const* name);
  void visit_atom_cga_bitvec_parameter(CDB_ATOM_NODE const* atom, CGA_BITVEC_DATA_ENUM cga_enum_name, char const* name);
  void visit_atom_cga_flag_parameter(CDB_ATOM_NODE const* atom, CGA_FLAG_DATA_ENUM cga_enum_name, char const* name);
  // The same, the record named by the primitive table's name of the parameter type
  // (physical implementation 1, whatever the atom's).
  void visit_atom_cga_bool_parameter(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM cga_enum_name, WYS_PARAM_TYPE type);
  void visit_atom_cga_int_parameter(CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM int_enum, WYS_PARAM_TYPE type);
  void visit_atom_cga_uint_parameter(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM uint_enum, WYS_PARAM_TYPE type);
  void visit_atom_cga_enum_parameter(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM cga_enum_name, WYS_PARAM_TYPE type);
  // An ENUM record of the value's user text and the atom type's setting for it; a
  // refused read is an internal error.
  void visit_bcm_atom_cga_enum_parameter(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM cga_enum_name, char const* name);
  // Hands the collector the error that the parameter's value on the atom is invalid.
  void parameter_enum_bounds_error(CUT_MSGR* collector, char const* parameter, CDB_ATOM_NODE* atom);

  // Parallel arrays of count entries, each record named by its entry's parameter type.
  // Bools: every entry read, a refused read an internal error; the text is word 1 of the
  // entry's pair for true and word 0 for false, or the truth word without pairs.
  void cut_parameter_util_dump_bool_params(CDB_ATOM_NODE* atom, int count, std::vector<CUT_ATOM_PARAMETER>* list,
                                           WYS_PARAM_TYPE const* types, CGA_BOOL_DATA_ENUM const* ids,
                                           char const* const (*words)[2]);
  // Enums: read into the caller's holders; an entry the store refuses is skipped.
  void cut_parameter_util_dump_enum_params(CDB_ATOM_NODE* atom, int count, std::vector<CUT_ATOM_PARAMETER>* list,
                                           WYS_PARAM_TYPE const* types, CGA_ENUM_DATA_ENUM const* ids,
                                           KTL_ENUM_BASE* const* holders);

  // Every parameter of a kind that the store answers for and the support list of the
  // atom's WYSIWYG type names, in ascending id order; then all six kinds in turn.
  void visit_atom_cga_parameters(CDB_ATOM_NODE* atom);
  void visit_atom_cga_bool_parameters(CDB_ATOM_NODE* atom);
  void visit_atom_cga_int_parameters(CDB_ATOM_NODE* atom);
  void visit_atom_cga_uint_parameters(CDB_ATOM_NODE* atom);
  void visit_atom_cga_enum_parameters(CDB_ATOM_NODE* atom);
  void visit_atom_cga_string_parameters(CDB_ATOM_NODE* atom);
  void visit_atom_cga_bitvec_parameters(CDB_ATOM_NODE* atom);

  // The generated lists (db/cut/param_lists): each member makes its list's reads in the
  // list's order, one record each; most are reached by nothing.
#include "atmgen/cut_parameter_util_impl_auto.h"
  // The family wrappers of the dispatch's list rows, each running its generated list.
#define CUT_PARAMETER_VISIT_LIST(type, family, atom) void visit_atom_##family##_##atom(CDB_ATOM_DYNAMIC*);
  // And of its rows of shared members, each handing the atom to its member.
#define CUT_PARAMETER_VISIT_COMMON(type, family, atom, common) void visit_atom_##family##_##atom(CDB_ATOM_DYNAMIC*);
#include "cut_parameter_util_visits.def"

  // RAM blocks (the family files): the block's settings from its ports' mode flags, the
  // block type and the ports' geometry, closed by a few store settings. The wrappers
  // are the dispatch's; the members list a RAM atom of any type.
  void visit_atom_duskavel_ram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_ram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_ram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_freyamo_ram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_duskavel_ram_common(CDB_ATOM_NODE* atom);
  void visit_atom_wyvrel_ram_common(CDB_ATOM_NODE* atom);
  void visit_atom_kestramo_ram_common(CDB_ATOM_NODE* atom);
  void visit_atom_freyamo_ram_common(CDB_ATOM_NODE* atom);

  // The lists that the netlist gives: logic cells, registers, logic modules, I/O buffers,
  // DDIO registers and I/O sequencers. Members several families share
  // (cut_parameter_util_pellor); no dispatch row reaches the register one, the plain
  // output buffer's or the DDIO ones.
  void visit_atom_pellor_pgx_lcell_comb_common(CDB_ATOM_NODE* atom);
  void visit_atom_pellor_pgx_ff_common(CDB_ATOM_NODE* atom);
  void visit_atom_io_ibuf_common(CDB_ATOM_NODE* atom);
  void visit_atom_pellor_pgx_io_obuf_common(CDB_ATOM_NODE* atom);
  void visit_atom_io_obuf_common(CDB_ATOM_NODE* atom);
  void visit_atom_ddio_in_common(CDB_ATOM_NODE* atom);
  void visit_atom_ddio_oe_common(CDB_ATOM_NODE* atom);
  void visit_atom_ddio_out_common(CDB_ATOM_NODE* atom);
  // The members of one family each.
  void visit_atom_duskavel_ff(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_ff(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_ff(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_logic_module(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_logic_module(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_iossm(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_iossm(CDB_ATOM_DYNAMIC* atom);
  // The I/O sequencers' step after their generated list: unless kept, the first record
  // named exactly "fw_contents" is erased, the later ones moving up.
  void drop_fw_contents(bool kept);

  // LUT-RAM blocks (the family files): the generated list, its byte-enable records moved
  // behind it, the clock, clear and logical-name records added and the feed-through mode
  // as the user's setting asks. Duskavel tests no synchronous clear.
  void visit_atom_duskavel_lutram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_lutram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_lutram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_freyamo_lutram(CDB_ATOM_DYNAMIC* atom);
  // Fixed-point DSP blocks (the family files): the generated list without the port
  // widths of the family's set whose value is 0.
  void visit_atom_duskavel_mac(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_mac(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_mac(CDB_ATOM_DYNAMIC* atom);

 private:
  // The tests' way to run a generated member inside a listing of their own.
  friend struct CUT_PARAMETER_LISTING_PROBE;

  // The list and the flags of one listing, cleared when it ends, also by an internal error.
  class LISTING {
   public:
    LISTING(CUT_PARAMETER_UTIL_IMPL& lister, std::vector<CUT_ATOM_PARAMETER>* param_list, bool ignored_flag,
            bool extended_output);
    ~LISTING();
    LISTING(LISTING const&) = delete;
    LISTING& operator=(LISTING const&) = delete;

   private:
    CUT_PARAMETER_UTIL_IMPL& m_lister;
  };

  // The guards every reader and scanner passes first: the atom, then the listing.
  void check_reader(CDB_ATOM_NODE const* atom) const;
  // The support list's entry names (implementation 1) for a scan of the atom.
  static std::vector<char const*> support_names(CDB_ATOM_NODE const* atom);
  template <class ID, class READ, class RECORD>
  void scan_kind(CDB_ATOM_NODE const* atom, std::size_t skipped, bool every_match, READ const& read,
                 RECORD const& record);

  // The dispatch by atom type (cut_parameter_util_visits.def), else the generic listing.
  void visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) override;
  void default_visit(CDB_ATOM_NODE* atom) override;
  // One record per parameter definition of the atom, in the definitions' order.
  void list_by_definition(CDB_ATOM_DYNAMIC const* atom);
  // A generated list's hdbid row, read from the store directly: the rows before it have
  // checked the atom and the listing; a refused read is an internal error of the
  // generated members' file.
  void visit_generated_hdbid(CDB_ATOM_NODE const* atom, CGA_HDBID_DATA_ENUM id, char const* name);

  // The RAM block listing in the family's style (cut_parameter_util_ram.cpp); the switch
  // is the member's own, asked when the listing reaches the BIST record.
  void list_ram_block(CDB_ATOM_NODE* atom, CUT_RAM_LISTING_STYLE const& style,
                      CFG_READ_ONCE_SWITCH const& bist_switch);

  // The shared steps of the netlist lists (cut_parameter_util_pellor).
  // The LUT-mask record: HEX_STRING with the extended-output flag, else STRING.
  void append_lutmask(std::uint64_t mask);
  // A register: the X-on-violation record (extended output only), power-up and
  // "is_wysiwyg", then "bypassed" and "is_latch" where the family lists them.
  void list_register(CDB_ATOM_NODE* atom, bool lists_bypass, bool lists_latch);
  // A logic module: the first `enum_count` entries of its enum table, then its mask.
  void list_logic_module(CDB_ATOM_NODE* atom, int enum_count);
  // A DDIO register: its first `bool_count` bool entries, then its enums.
  void list_ddio(CDB_ATOM_NODE* atom, int bool_count);

  // The LUT-RAM correction of the generated list (cut_parameter_util_lutram.cpp) under
  // the member's names: the synchronous clear is tested when asked; the switch is the
  // member's own, asked when the correction reaches the content dump.
  void correct_lutram_list(CDB_ATOM_NODE* atom, CUT_LUTRAM_RECORD_NAMES const& names, bool tests_sclear,
                           CFG_READ_ONCE_SWITCH const& dump_switch);
  // Removes the first record of the name; none of it leaves the list as it is.
  void erase_record_named(char const* name);
  // Removes every record of one of the names whose integer value is 0
  // (cut_parameter_util_mac.cpp).
  void drop_zero_widths(std::span<std::string const> names);

  std::vector<CUT_ATOM_PARAMETER>* m_param_list = nullptr;  // the caller's, while a listing runs
  CUT_UTIL* m_cut_util;
  bool m_ignored_flag = false;
  bool m_extended_output = false;  // of the latest listing
};

// The text forms of listed values.
// A truth value: the primitive library's true or false word.
CUT_INTERNAL_API std::string cut_parameter_bool_text(bool value);
// One "0" or "1" per bit, the highest bit first; "" for an empty vector.
CUT_INTERNAL_API std::string cut_parameter_bit_vector_text(KTL_BOOL_VECTOR const& bits);
// The time in its own unit at that unit's finest precision.
CUT_INTERNAL_API std::string cut_parameter_time_text(BIG_TIME const& time);
// A LUT mask: 16 hexadecimal digits, zero-padded.
CUT_INTERNAL_API std::string cut_parameter_lutmask_text(std::uint64_t mask);
// An unsigned value in an INTEGER record: its 32 bits as a signed number.
inline int cut_parameter_uint_value(unsigned value) { return static_cast<int>(value); }

// The generic listing's record of one parameter definition of the atom: the value read
// through the atom's getter of the definition's kind. None for slice information, which
// has no listed form; a kind without a reader is an internal error.
CUT_INTERNAL_API std::optional<CUT_ATOM_PARAMETER> cut_parameter_of_definition(
    CDB_ATOM_DYNAMIC const& atom, CDB_ATOM_DEFINITION_PARAM const& definition);
