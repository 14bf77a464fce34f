// The RAM block listing the Duskavel, Wyvrel, Kestramo and Freyamo members share: the
// block's settings spelled from the ports' mode flags, the block type and the ports'
// geometry, closed by a few store settings; each family's style says where it departs.
#include "cut_parameter_util_ram.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "cut_atom_message_name.h"
#include "cut_msgs.h"
#include "cut_parameter_util.h"
#include "cut_ram_util_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_words.h"

namespace {

// Turns one RAM atom into an ordered run of name and value records. The lister's list_ram_block
// checks its inputs, then builds a short-lived RAM_LISTING whose list() walks the block from its
// mode through files, port A, port B and clock enables to the closing store reads. Every helper
// appends to the same list, so the order of the calls is the order of the records. Port flags come
// from the two sets held in the object, geometry is asked of CUT_RAM_UTIL record by record, and
// the style decides which records appear and in which words.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma operator runs the call for its effect during static initialization; the constant's
// value is 0 whatever the call does.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Every primitive-table name the listing gives is that of physical implementation 1.
constexpr int NAMING_IMPLEMENTATION = 1;

// list() takes any value but SINGLE_PORT and ROM as a two-port mode, so a value added here gets
// feed-through and port B records unless it is excluded there, and it needs a word in mode_word().
enum class OPERATION_MODE { SINGLE_PORT, ROM, DUAL_PORT, BIDIR_DUAL_PORT, QUAD_PORT };

using FLAG = CDB_RAM_FLAG_ENUM;

char const* clock_word(bool clock1) { return clock1 ? WYS_DV_CLOCK1 : WYS_DV_CLOCK0; }

// The record listing of one RAM block, its two flag sets read once.
class RAM_LISTING {
 public:
  // The lister, the list and the style are held by reference and must outlive the object. The atom
  // is dereferenced in the initializers, so it must not be null.
  RAM_LISTING(CUT_PARAMETER_UTIL_IMPL& lister, CDB_ATOM_NODE* atom, std::vector<CUT_ATOM_PARAMETER>& list,
              bool extended_output, CUT_RAM_LISTING_STYLE const& style)
      : m_lister(lister),
        m_atom(atom),
        m_list(list),
        m_extended_output(extended_output),
        m_style(style),
        m_wysiwyg(atom->get_wysiwyg_type()),
        m_a(CUT_RAM_UTIL::get_ram_mode(atom, CDB_RAM_PORT_A)),
        m_b(CUT_RAM_UTIL::get_ram_mode(atom, CDB_RAM_PORT_B)) {}

  // A block whose flags name no mode or no feed-through mode (a design file may hold
  // such flags) is listed without that record, as a one-port block without a mode, and
  // says so.
  void list(CFG_READ_ONCE_SWITCH const& bist_switch) {
    std::optional<OPERATION_MODE> const mode = operation_mode();
    if (!mode) post(MSG_CUT::W::CUT_RAM_WITHOUT_OPERATION_MODE);
    // The optional is tested before it is read. DUAL_PORT gives true; ROM and an empty mode both
    // give false, and either then skips the feed-through and port B records.
    bool const two_port = mode && *mode != OPERATION_MODE::SINGLE_PORT && *mode != OPERATION_MODE::ROM;
    if (mode) text(WYS_DV_OPERATION_MODE, mode_word(*mode));
    // A null word must not reach text(), which would build a std::string from it. The block type
    // record is left out instead, and the listing goes on.
    if (char const* block = block_word()) {
      text(WYS_ZEM_EC_RAM_BLOCK_TYPE, block);
    } else {
      post(MSG_CUT::W::CUT_RAM_BLOCK_TYPE_OF_NO_BLOCK);
    }
    if (m_a.test(CDB_RAM_FLAG_66)) text(WYS_ZEM_EC_POWER_UP_UNINITIALIZED, WYS_TRUE);
    if (two_port) {
      // Reading *mode is valid here because two_port is true only when a mode was found.
      if (char const* word = feed_through_word(*mode)) {
        text(WYS_ZEM_EC_MIXED_PORT_FEED_THROUGH_MODE, word);
      } else {
        post(MSG_CUT::W::CUT_RAM_WITHOUT_FEED_THROUGH_MODE);
      }
    }
    list_file_records();
    if (m_style.placeholder_clocks && m_extended_output) list_placeholder_clocks();
    list_port_a();
    if (two_port) list_port_b();
    // This covers ROM and a block without a mode as well as a single-port one. It excludes
    // list_port_b(), so the port B width records are not listed twice.
    if (!two_port && m_extended_output) list_single_port_b_widths();
    list_clock_enables();
    // Both tests read port A's flags, not the mode chosen above. A block with the dual-port flag
    // on port A and the ROM flag on port B is listed as ROM and still gets here if its ECC flag is
    // set.
    if (m_a.test(CDB_RAM_DUAL_PORT) && m_a.test(CDB_RAM_USE_ECC)) list_ecc_pipeline_stage();
    if (bist_switch.is_on()) list_bist();
    // The reads go through the lister one by one, in the order of the style's span.
    for (CUT_RAM_UNTESTED_READ const& read : m_style.untested_reads)
      m_lister.visit_atom_cga_enum_parameter(m_atom, read.id, read.type);
    if (m_style.micro_noc) list_micro_noc();
  }

 private:
  // The value is taken as a std::string, so a null char pointer must never be passed. That is why
  // list() tests the results of block_word() and feed_through_word() first.
  void text(char const* name, std::string const& value) { m_list.emplace_back(name, value); }
  void number(char const* name, unsigned value) {
    m_list.emplace_back(name, cut_parameter_uint_value(value), CUT_ATOM_PARAMETER::INTEGER);
  }
  // The name depends on the atom's primitive type as well as on the parameter, so one parameter
  // type can be spelled differently from family to family.
  char const* type_name(WYS_PARAM_TYPE type) const {
    return WYS_INFO::get_string_for_param_type(m_wysiwyg, type, NAMING_IMPLEMENTATION);
  }

  // The caller passes the function that makes the message, and the atom's name is filled in here.
  // The message must be one this method may own, since the unique_ptr deletes it after posting.
  void post(MSG_W* (*make)(std::string const&)) const {
    std::unique_ptr<MSG_W> const warning(make(cut_atom_message_name(m_atom)));
    warning->post();
  }

  std::optional<OPERATION_MODE> operation_mode() const {
    // The order of the tests settles blocks with several flags. Single-port and ROM count on
    // either port, the remaining modes on port A alone: dual-port on A with ROM on B gives ROM.
    // When the style leaves out single-port or quad-port, a block with only that flag falls
    // through to no mode.
    if (m_style.single_port_mode && (m_a.test(CDB_RAM_SINGLE_PORT) || m_b.test(CDB_RAM_SINGLE_PORT)))
      return OPERATION_MODE::SINGLE_PORT;
    if (m_a.test(CDB_RAM_ROM) || m_b.test(CDB_RAM_ROM)) return OPERATION_MODE::ROM;
    if (m_a.test(CDB_RAM_DUAL_PORT)) return OPERATION_MODE::DUAL_PORT;
    if (m_a.test(CDB_RAM_BIDIR_DUAL_PORT)) return OPERATION_MODE::BIDIR_DUAL_PORT;
    if (m_style.quad_port_mode && m_a.test(CDB_RAM_QUAD_PORT)) return OPERATION_MODE::QUAD_PORT;
    return std::nullopt;
  }

  static char const* mode_word(OPERATION_MODE mode) {
    switch (mode) {
      case OPERATION_MODE::SINGLE_PORT:
        return WYS_DV_EC_MODE_VALUE_SINGLE_PORT;
      case OPERATION_MODE::ROM:
        return WYS_DV_EC_MODE_VALUE_ROM;
      case OPERATION_MODE::DUAL_PORT:
        return WYS_DV_EC_MODE_VALUE_DUAL_PORT;
      case OPERATION_MODE::BIDIR_DUAL_PORT:
        return WYS_MIREL_EC_MODE_VALUE_BIDIR_DUAL_PORT;
      case OPERATION_MODE::QUAD_PORT:
        return WYS_MIREL_EC_MODE_VALUE_QUAD_PORT;
    }
    // The switch has no default, so only a value outside the enumeration comes this far.
    KINTERNAL_ERROR("Unknown RAM operation mode.");
  }

  // The block the atom is to be placed on with extended output, else the one it is; null
  // for a small or large block, which the family has none of (a design file may hold it).
  char const* block_word() const {
    CDB_RAM_BLOCK_TYPE_ENUM const type =
        m_extended_output ? CUT_RAM_UTIL::get_target_block_type(m_atom) : CUT_RAM_UTIL::get_block_type(m_atom);
    // The word for a medium block is the family's own and comes from the style; the automatic type
    // has one word for all styles. A null medium_block_word would be reported by list() as a block
    // without a type.
    switch (type) {
      case CDB_RAM_BLOCK_TYPE_MEDIUM:
        return m_style.medium_block_word;
      case CDB_RAM_BLOCK_TYPE_AUTO:
        return WYS_ZEM_EC_RAM_BLOCK_AUTO;
      case CDB_RAM_BLOCK_TYPE_SMALL:
      case CDB_RAM_BLOCK_TYPE_LARGE:
        return nullptr;
    }
    KINTERNAL_ERROR("Unknown ram block type.");
  }

  // Null when the flags name none.
  char const* feed_through_word(OPERATION_MODE mode) const {
    // Two sources can name the mode. A dual-port block, or any block under a flags-only style, is
    // judged by port B's flags; a bidirectional or quad-port block is otherwise judged by the mode
    // CUT_RAM_UTIL gives.
    if (m_style.feed_through_by_port_b_flags_only || mode == OPERATION_MODE::DUAL_PORT) {
      // Old data wins when both write mode flags are set. The new-data flags below count only if
      // neither is set and the style is not flags-only, so only a dual-port block can reach them.
      if (m_b.test(CDB_RAM_WRITE_MODE_2)) return WYS_ZEM_EC_MIXED_PORT_FEED_OLD;
      if (m_b.test(CDB_RAM_WRITE_MODE_1)) return WYS_ZEM_EC_MIXED_PORT_FEED_DONT_CARE;
      if (!m_style.feed_through_by_port_b_flags_only &&
          (m_b.test(CDB_RAM_SAME_PORT_NEW_DATA_2) || m_b.test(CDB_RAM_SAME_PORT_NEW_DATA)))
        return WYS_WYVREL_EC_MIXED_PORT_FEED_NEW_A_OLD_B;
    } else {
      switch (CUT_RAM_UTIL::get_mixed_port_feed_through_mode(m_atom)) {
        case CDB_RAM_FEED_THROUGH_MODE_OLD_DATA:
          return WYS_ZEM_EC_MIXED_PORT_FEED_OLD;
        case CDB_RAM_FEED_THROUGH_MODE_DONT_CARE:
          return WYS_ZEM_EC_MIXED_PORT_FEED_DONT_CARE;
        case CDB_RAM_FEED_THROUGH_MODE_NEW_A_OLD_B:
          return WYS_WYVREL_EC_MIXED_PORT_FEED_NEW_A_OLD_B;
        // Any further feed-through mode ends as null, which list() reports instead of listing a
        // record.
        default:
          break;
      }
    }
    return nullptr;
  }

  void list_file_records() {
    std::string name;
    CUT_RAM_UTIL::get_logical_name_str(m_atom, &name);
    text(WYS_DV_EC_LOGICAL_RAM_NAME, name);
    // The file and its layout go together, since the layout tells which port's view the contents
    // follow. The interleave records below are listed with or without a file.
    if (m_a.test(CDB_RAM_FLAG_2)) {
      text(WYS_DV_EC_FILE, CUT_RAM_UTIL::get_mif_filename(m_atom));
      text(WYS_ZEM_EC_FILE_LAYOUT, file_layout_word());
    }
    number(WYS_MIREL_EC_DATA_INTERLEAVE_WIDTH_IN_BITS, CUT_RAM_UTIL::get_data_interleave_width_in_bits(m_atom));
    number(WYS_MIREL_EC_DATA_INTERLEAVE_OFFSET_IN_BITS, CUT_RAM_UTIL::get_data_interleave_offset_in_bits(m_atom));
  }

  char const* file_layout_word() const {
    CDB_RAM_PORT_ENUM const view = CUT_RAM_UTIL::get_content_view(m_atom);
    if (view == CDB_RAM_PORT_A) return WYS_ZEM_EC_FILE_LAYOUT_PORT_A;
    // A content view that is neither port is an internal error, so the last return stands for port
    // B alone.
    if (view != CDB_RAM_PORT_B) KINTERNAL_ERROR("CUT_RAM_UTIL::get_content_view(atom) == CDB_RAM_PORT_B");
    return WYS_ZEM_EC_FILE_LAYOUT_PORT_B;
  }

  // Clocks of port A parts the block does not use, listed as none.
  void list_placeholder_clocks() {
    // A width of zero marks a part as unused. The write enable has no width to ask for, so the
    // connection of its input term is tested instead.
    if (CUT_RAM_UTIL::get_data_width(m_atom, CDB_RAM_PORT_A) == 0) text("port_a_data_in_clock", WYS_DV_NONE);
    if (CUT_RAM_UTIL::get_address_width(m_atom, CDB_RAM_PORT_A) == 0) text("port_a_address_clock", WYS_DV_NONE);
    if (!cdb_is_connected(m_atom->get_input_term_by_type(DB_IPORT_90, 0), false))
      text("port_a_write_enable_clock", WYS_DV_NONE);
    if (CUT_RAM_UTIL::get_byte_enable_mask_width(m_atom, CDB_RAM_PORT_A) == 0)
      text("port_a_byte_enable_clock", WYS_DV_NONE);
  }

  // The words of one port's flags.
  static char const* data_out_clock_word(CUT_RAM_MODE const& p) {
    // The clock flag means nothing without the register: an output with CDB_RAM_OUTPUT_CLOCK1 set
    // but not registered is listed as none.
    if (!p.test(CDB_RAM_REG_DATA_OUT)) return WYS_DV_NONE;
    return clock_word(p.test(CDB_RAM_OUTPUT_CLOCK1));
  }

  char const* data_out_clear_word(CUT_RAM_MODE const& p, CDB_RAM_PORT_ENUM port) const {
    // Each style reads its own flags, and the first match wins. SYNC_OR_ASYNC prefers the sync
    // clear, while CLEAR0_OR_CLEAR1 looks at the clear's number only once a clear is present. In
    // the numbered style CDB_RAM_FLAG_92 counts on port B only, so port A with just that flag is
    // listed as none.
    switch (m_style.data_out_clears) {
      case CUT_RAM_CLEAR_WORDS::SYNC_OR_ASYNC:
        if (p.test(CDB_RAM_SCLEAR_OUTPUT)) return WYS_DV_SCLR;
        if (p.test(CDB_RAM_CLEAR_OUTPUT)) return WYS_DV_ACLR;
        return WYS_DV_NONE;
      case CUT_RAM_CLEAR_WORDS::CLEAR0_OR_CLEAR1:
        if (!p.test(CDB_RAM_CLEAR_OUTPUT)) return WYS_DV_NONE;
        return p.test(CDB_RAM_OUTPUT_CLEAR1) ? WYS_DV_CLEAR1 : WYS_DV_CLEAR0;
      case CUT_RAM_CLEAR_WORDS::NUMBERED_SYNC_OR_ASYNC:
        if (p.test(CDB_RAM_FLAG_91)) return WYS_DV_SCLR0;
        if (port == CDB_RAM_PORT_B && p.test(CDB_RAM_FLAG_92)) return WYS_DV_SCLR1;
        if (p.test(CDB_RAM_FLAG_89)) return WYS_DV_ACLR0;
        if (p.test(CDB_RAM_FLAG_90)) return WYS_DV_ACLR1;
        return WYS_DV_NONE;
    }
    KINTERNAL_ERROR("Unknown RAM clear words.");
  }

  static char const* address_clear_word(CUT_RAM_MODE const& p) {
    // The clear's number is read only when the input is cleared at all, so CDB_RAM_INPUT_CLEAR1
    // alone still gives none.
    if (!p.test(CDB_RAM_CLEAR_INPUT)) return WYS_DV_NONE;
    return p.test(CDB_RAM_INPUT_CLEAR1) ? WYS_DV_CLEAR1 : WYS_DV_CLEAR0;
  }

  char const* read_during_write_word(CUT_RAM_MODE const& p) const {
    // With BOTH_PORTS, old data is tested before the two new-data flags, and a port with none of
    // the three is don't care. Under any other value only CDB_RAM_SAME_PORT_NEW_DATA is heard, so
    // a port flagged for old data is listed as don't care.
    if (m_style.read_during_write == CUT_RAM_READ_DURING_WRITE::BOTH_PORTS) {
      if (p.test(CDB_RAM_SAME_PORT_OLD_DATA)) return WYS_PELLOR_EC_RDW_OLD_DATA;
      if (p.test(CDB_RAM_SAME_PORT_NEW_DATA)) return WYS_PELLOR_EC_RDW_NEW_DATA_NO_NBE_READ;
      if (p.test(CDB_RAM_SAME_PORT_NEW_DATA_2)) return WYS_PELLOR_EC_RDW_NEW_DATA_WITH_NBE_READ;
      return WYS_PELLOR_EC_RDW_DONT_CARE;
    }
    return p.test(CDB_RAM_SAME_PORT_NEW_DATA) ? WYS_PELLOR_EC_RDW_NEW_DATA_NO_NBE_READ : WYS_PELLOR_EC_RDW_DONT_CARE;
  }

  // The width of the byte enable and the byte it enables, when the port has one.
  void list_byte_enable(CDB_RAM_PORT_ENUM port, char const* width_name, char const* size_name) {
    unsigned const width = CUT_RAM_UTIL::get_byte_enable_mask_width(m_atom, port);
    // Leaving here also keeps the division below from dividing by zero. A data width of 20 with 2
    // enables gives a byte size of 10; the division is a whole-number one and drops any remainder.
    if (width == 0) return;
    number(width_name, width);
    number(size_name, CUT_RAM_UTIL::get_data_width(m_atom, port) / width);
  }

  // Port A's order is fixed here, unlike port B's, which the style's rows set. A style changes
  // only whether the address clear, second address width and read-during-write records are
  // present.
  void list_port_a() {
    number(WYS_ZEM_EC_PORT_A_LOGICAL_RAM_DEPTH, CUT_RAM_UTIL::get_logical_depth(m_atom, CDB_RAM_PORT_A));
    number(WYS_ZEM_EC_PORT_A_LOGICAL_RAM_WIDTH, CUT_RAM_UTIL::get_logical_width(m_atom, CDB_RAM_PORT_A));
    if (m_style.address_clears) text(WYS_ZEM_EC_PORT_A_ADDRESS_CLEAR, address_clear_word(m_a));
    text(WYS_MIREL_EC_PORT_A_DATA_OUT_CLOCK, data_out_clock_word(m_a));
    text(WYS_MIREL_EC_PORT_A_DATA_OUT_CLEAR, data_out_clear_word(m_a, CDB_RAM_PORT_A));
    number(WYS_ZEM_EC_PORT_A_FIRST_ADDRESS, CUT_RAM_UTIL::get_first_address(m_atom, CDB_RAM_PORT_A));
    number(WYS_ZEM_EC_PORT_A_LAST_ADDRESS, CUT_RAM_UTIL::get_last_address(m_atom, CDB_RAM_PORT_A));
    number(WYS_ZEM_EC_PORT_A_FIRST_BIT_NUMBER, CUT_RAM_UTIL::get_first_bit_number(m_atom, CDB_RAM_PORT_A));
    number(WYS_ZEM_EC_PORT_A_DATA_WIDTH, CUT_RAM_UTIL::get_data_width(m_atom, CDB_RAM_PORT_A));
    number(WYS_ZEM_EC_PORT_A_ADDRESS_WIDTH, CUT_RAM_UTIL::get_address_width(m_atom, CDB_RAM_PORT_A));
    // The style alone is not enough: the block must also carry the quad-port flag.
    if (m_style.second_address_widths && m_a.test(CDB_RAM_QUAD_PORT))
      number(WYS_WYVREL_EC_PORT_A_ADDRESS2_WIDTH, CUT_RAM_UTIL::get_address2_width(m_atom, CDB_RAM_PORT_A));
    list_byte_enable(CDB_RAM_PORT_A, WYS_ZEM_EC_PORT_A_BYTEENA_WIDTH, WYS_ZEM_EC_PORT_A_BYTE_SIZE);
    // This holds for both values other than NONE. Port B's record does not depend on this setting
    // but on a READ_DURING_WRITE row in the style.
    if (m_style.read_during_write != CUT_RAM_READ_DURING_WRITE::NONE)
      text(type_name(WYS_PARAM_PORT_A_READ_DURING_WRITE_MODE), read_during_write_word(m_a));
  }

  void list_port_b() {
    // The rows are listed exactly as the style orders them; an empty span lists nothing for port
    // B.
    for (CUT_RAM_PORT_B_ROW const row : m_style.port_b_rows) list_port_b_row(row);
  }

  // A port B input's clock when the input is registered: clock 1 by its flag.
  void registered_clock(char const* name, FLAG registered, FLAG clock1) {
    if (m_b.test(registered)) text(name, clock_word(m_b.test(clock1)));
  }
  // The same listed always: clock 0 only for an input registered on clock 0.
  void clock_always(char const* name, FLAG registered, FLAG clock1) {
    // For example, an unregistered input with its clock flag clear gives clock 1, and the same
    // input once registered gives clock 0.
    text(name, clock_word(!m_b.test(registered) || m_b.test(clock1)));
  }

  void list_port_b_row(CUT_RAM_PORT_B_ROW row) {
    // A row added to the enumeration without a case here leaves the switch and lists nothing. The
    // WHEN_REGISTERED data-in and byte enable rows share their record names with the plain ones,
    // so a style naming both forms would list the record twice for a registered input.
    switch (row) {
      case CUT_RAM_PORT_B_ROW::DEPTH_AND_WIDTH:
        number(WYS_ZEM_EC_PORT_B_LOGICAL_RAM_DEPTH, CUT_RAM_UTIL::get_logical_depth(m_atom, CDB_RAM_PORT_B));
        number(WYS_ZEM_EC_PORT_B_LOGICAL_RAM_WIDTH, CUT_RAM_UTIL::get_logical_width(m_atom, CDB_RAM_PORT_B));
        return;
      case CUT_RAM_PORT_B_ROW::ADDRESS_CLOCK:
        // The address clock follows CDB_RAM_INPUT_CLOCK1, while the data input below has a clock
        // flag of its own, so the two can differ on one port.
        return registered_clock(WYS_ZEM_EC_PORT_B_ADDRESS_CLOCK, CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CLOCK1);
      case CUT_RAM_PORT_B_ROW::DATA_IN_CLOCK_WHEN_REGISTERED:
        return registered_clock(WYS_MIREL_EC_PORT_B_DATA_IN_CLOCK, CDB_RAM_REG_INPUT, CDB_RAM_PORT_B_INPUT_CLOCK1);
      case CUT_RAM_PORT_B_ROW::DATA_IN_CLOCK:
        return clock_always(WYS_MIREL_EC_PORT_B_DATA_IN_CLOCK, CDB_RAM_REG_INPUT, CDB_RAM_PORT_B_INPUT_CLOCK1);
      case CUT_RAM_PORT_B_ROW::ADDRESS_CLEAR:
        return text(WYS_ZEM_EC_PORT_B_ADDRESS_CLEAR, address_clear_word(m_b));
      case CUT_RAM_PORT_B_ROW::WRITE_ENABLE_CLOCK_WHEN_REGISTERED:
        return registered_clock(type_name(WYS_PARAM_PORT_B_WRITE_ENABLE_CLOCK), CDB_RAM_FLAG_12, CDB_RAM_FLAG_47);
      case CUT_RAM_PORT_B_ROW::READ_ENABLE_CLOCK_WHEN_REGISTERED:
        return registered_clock(type_name(WYS_PARAM_PORT_B_READ_ENABLE_CLOCK), CDB_RAM_FLAG_13, CDB_RAM_FLAG_23);
      case CUT_RAM_PORT_B_ROW::BYTE_ENABLE_CLOCK_WHEN_REGISTERED:
        return registered_clock(WYS_ZEM_EC_PORT_B_BYTE_ENABLE_CLOCK, CDB_RAM_FLAG_49, CDB_RAM_FLAG_50);
      case CUT_RAM_PORT_B_ROW::BYTE_ENABLE_CLOCK:
        return clock_always(WYS_ZEM_EC_PORT_B_BYTE_ENABLE_CLOCK, CDB_RAM_FLAG_49, CDB_RAM_FLAG_50);
      case CUT_RAM_PORT_B_ROW::READ_ENABLE_CLOCK:
        return clock_always(WYS_PELLOR_EC_PORT_B_READ_ENABLE_CLOCK, CDB_RAM_FLAG_13, CDB_RAM_FLAG_23);
      case CUT_RAM_PORT_B_ROW::WRITE_ENABLE_CLOCK:
        return clock_always(WYS_PELLOR_EC_PORT_B_WRITE_ENABLE_CLOCK, CDB_RAM_FLAG_12, CDB_RAM_FLAG_47);
      case CUT_RAM_PORT_B_ROW::DATA_OUT_CLOCK:
        return text(WYS_MIREL_EC_PORT_B_DATA_OUT_CLOCK, data_out_clock_word(m_b));
      case CUT_RAM_PORT_B_ROW::DATA_OUT_CLEAR:
        return text(WYS_MIREL_EC_PORT_B_DATA_OUT_CLEAR, data_out_clear_word(m_b, CDB_RAM_PORT_B));
      case CUT_RAM_PORT_B_ROW::GEOMETRY:
        return list_port_b_geometry();
      case CUT_RAM_PORT_B_ROW::SECOND_ADDRESS_WIDTH:
        // The flag is read from port A even for port B's width, as operation_mode() also takes
        // quad-port from port A alone.
        if (m_a.test(CDB_RAM_QUAD_PORT))
          number(WYS_WYVREL_EC_PORT_B_ADDRESS2_WIDTH, CUT_RAM_UTIL::get_address2_width(m_atom, CDB_RAM_PORT_B));
        return;
      case CUT_RAM_PORT_B_ROW::BYTE_ENABLE:
        return list_byte_enable(CDB_RAM_PORT_B, WYS_ZEM_EC_PORT_B_BYTEENA_WIDTH, WYS_ZEM_EC_PORT_B_BYTE_SIZE);
      case CUT_RAM_PORT_B_ROW::READ_DURING_WRITE:
        return text(type_name(WYS_PARAM_PORT_B_READ_DURING_WRITE_MODE), read_during_write_word(m_b));
    }
  }

  void list_port_b_geometry() {
    number(WYS_ZEM_EC_PORT_B_FIRST_ADDRESS, CUT_RAM_UTIL::get_first_address(m_atom, CDB_RAM_PORT_B));
    number(WYS_ZEM_EC_PORT_B_LAST_ADDRESS, CUT_RAM_UTIL::get_last_address(m_atom, CDB_RAM_PORT_B));
    number(WYS_ZEM_EC_PORT_B_FIRST_BIT_NUMBER, CUT_RAM_UTIL::get_first_bit_number(m_atom, CDB_RAM_PORT_B));
    number(WYS_ZEM_EC_PORT_B_DATA_WIDTH, CUT_RAM_UTIL::get_data_width(m_atom, CDB_RAM_PORT_B));
    number(WYS_ZEM_EC_PORT_B_ADDRESS_WIDTH, CUT_RAM_UTIL::get_address_width(m_atom, CDB_RAM_PORT_B));
  }

  // A block with one port gives port B port A's widths; the second address width too is
  // port A's first one, as the primitive library has it.
  void list_single_port_b_widths() {
    unsigned const address_width = CUT_RAM_UTIL::get_address_width(m_atom, CDB_RAM_PORT_A);
    number(WYS_ZEM_EC_PORT_B_ADDRESS_WIDTH, address_width);
    // No quad-port flag is asked for here, unlike in the port A and two-port listings; the style
    // alone decides.
    if (m_style.second_address_widths) number(WYS_WYVREL_EC_PORT_B_ADDRESS2_WIDTH, address_width);
    number(WYS_ZEM_EC_PORT_B_DATA_WIDTH, CUT_RAM_UTIL::get_data_width(m_atom, CDB_RAM_PORT_A));
  }

  // Enables of the registers on clock 0 (output enable 0) and on clock 1.
  static bool has_output_enable0(CUT_RAM_MODE const& p) {
    // All three conditions must hold. A port registered on clock 1 with only CDB_RAM_OUTPUT_CE0
    // set has neither output enable, and no port can have both, since its output clock is one or
    // the other.
    return p.test(CDB_RAM_REG_DATA_OUT) && !p.test(CDB_RAM_OUTPUT_CLOCK1) && p.test(CDB_RAM_OUTPUT_CE0);
  }
  static bool has_output_enable1(CUT_RAM_MODE const& p) {
    return p.test(CDB_RAM_REG_DATA_OUT) && p.test(CDB_RAM_OUTPUT_CLOCK1) && p.test(CDB_RAM_OUTPUT_CE1);
  }
  // The caller names the enable flag, so one test serves the input and the core enables. The
  // registered address on clock 1 stands for the port's input side.
  static bool has_input_enable1(CUT_RAM_MODE const& p, FLAG enable) {
    return p.test(CDB_RAM_REG_ADDRESS) && p.test(CDB_RAM_INPUT_CLOCK1) && p.test(enable);
  }
  // The records are kept per clock, not per port, so one port with the enable is enough.
  bool either_output_enable0() const { return has_output_enable0(m_a) || has_output_enable0(m_b); }
  bool either_output_enable1() const { return has_output_enable1(m_a) || has_output_enable1(m_b); }
  bool either_input_enable1(FLAG enable) const {
    return has_input_enable1(m_a, enable) || has_input_enable1(m_b, enable);
  }

  void list_clock_enables() {
    if (m_style.clock_enables == CUT_RAM_CLOCK_ENABLES::SIX_WHEN_VALUED) return list_valued_clock_enables();
    bool const ena2_and_ena3 = m_style.clock_enables == CUT_RAM_CLOCK_ENABLES::FOUR_WITH_ENA2_AND_ENA3;
    char const* clk0_input = WYS_DV_NONE;
    // Clock 0's input enable is taken from port A's flags and clock 1's from port B's. Enable 0
    // wins over enable 2, and enable 1 over enable 3. Under FOUR a port with only
    // CDB_RAM_INPUT_CE2 is listed as none, since enables 2 and 3 are not looked at.
    if (m_a.test(CDB_RAM_INPUT_CE0))
      clk0_input = WYS_PELLOR_EC_ENA0;
    else if (ena2_and_ena3 && m_a.test(CDB_RAM_INPUT_CE2))
      clk0_input = WYS_PELLOR_EC_ENA2;
    char const* clk1_input = WYS_DV_NONE;
    if (has_input_enable1(m_b, CDB_RAM_INPUT_CE1))
      clk1_input = WYS_PELLOR_EC_ENA1;
    else if (ena2_and_ena3 && has_input_enable1(m_b, CDB_RAM_INPUT_CE3))
      clk1_input = WYS_PELLOR_EC_ENA3;
    // These four are listed whether or not there is an enable, with none as the filler, unlike the
    // six records that are left out when they have no value.
    text(WYS_PELLOR_EC_CLK0_INPUT_CLOCK_ENABLE, clk0_input);
    text(WYS_PELLOR_EC_CLK0_OUTPUT_CLOCK_ENABLE, either_output_enable0() ? WYS_PELLOR_EC_ENA0 : WYS_DV_NONE);
    text(WYS_PELLOR_EC_CLK1_INPUT_CLOCK_ENABLE, clk1_input);
    text(WYS_PELLOR_EC_CLK1_OUTPUT_CLOCK_ENABLE, either_output_enable1() ? WYS_PELLOR_EC_ENA1 : WYS_DV_NONE);
  }

  // A record of the first word whose test holds; none when no test holds.
  void first_valued(WYS_PARAM_TYPE type, bool first, char const* first_word, bool second = false,
                    char const* second_word = nullptr) {
    // The first word wins when both tests hold. The null default for the second word is never
    // read, because its test defaults to false as well.
    if (first)
      text(type_name(type), first_word);
    else if (second)
      text(type_name(type), second_word);
  }

  void list_valued_clock_enables() {
    first_valued(WYS_PARAM_CLK0_INPUT_CLOCK_ENABLE, m_a.test(CDB_RAM_INPUT_CE0), WYS_PELLOR_EC_ENA0,
                 m_a.test(CDB_RAM_INPUT_CE2), WYS_PELLOR_EC_ENA2);
    first_valued(WYS_PARAM_CLK0_CORE_CLOCK_ENABLE, m_a.test(CDB_RAM_CORE_CE0), WYS_PELLOR_EC_ENA0,
                 m_a.test(CDB_RAM_CORE_CE2), WYS_PELLOR_EC_ENA2);
    first_valued(WYS_PARAM_CLK0_OUTPUT_CLOCK_ENABLE, either_output_enable0(), WYS_PELLOR_EC_ENA0);
    // Here either port can supply clock 1's input and core enables, while the four-record form
    // asks port B only. Enable 1 is looked for on both ports before enable 3 on either: port A
    // with enable 3 and port B with enable 1 gives enable 1.
    first_valued(WYS_PARAM_CLK1_INPUT_CLOCK_ENABLE, either_input_enable1(CDB_RAM_INPUT_CE1), WYS_PELLOR_EC_ENA1,
                 either_input_enable1(CDB_RAM_INPUT_CE3), WYS_PELLOR_EC_ENA3);
    first_valued(WYS_PARAM_CLK1_CORE_CLOCK_ENABLE, either_input_enable1(CDB_RAM_CORE_CE1), WYS_PELLOR_EC_ENA1,
                 either_input_enable1(CDB_RAM_CORE_CE3), WYS_PELLOR_EC_ENA3);
    first_valued(WYS_PARAM_CLK1_OUTPUT_CLOCK_ENABLE, either_output_enable1(), WYS_PELLOR_EC_ENA1);
  }

  static std::string enum_text(CGA_ENUM_DATA_ENUM id, KTL_ENUM_BASE const& value) {
    std::string text;
    astr_get_enum_data_user_string(id, value.get_int_value(), &text);
    return text;
  }

  void list_ecc_pipeline_stage() {
    // The value can be a plain true because list() comes here only after testing port A's ECC
    // flag.
    text(type_name(WYS_PARAM_ENABLE_ECC), WYS_TRUE);
    CDB_ATOM_NODE const* const atom = m_atom;
    KTL_ENUM_BASE enum_value;
    KASSERT(::cga_current_interface()->get_enum_data(atom, CGA_ENUM_ECC_PIPELINE_STAGE_ENABLED, &enum_value));
    text(type_name(WYS_PARAM_ECC_PIPELINE_STAGE_ENABLED), enum_text(CGA_ENUM_ECC_PIPELINE_STAGE_ENABLED, enum_value));
  }

  void list_bist() {
    CDB_ATOM_NODE const* const atom = m_atom;
    KTL_ENUM_BASE enum_value;
    KASSERT(::cga_current_interface()->get_enum_data(atom, CGA_ENUM_BIST_ENA, &enum_value));
    text(type_name(WYS_PARAM_BIST_ENA), enum_text(CGA_ENUM_BIST_ENA, enum_value));
  }

  void list_micro_noc() {
    number(WYS_ZEM_EC_UNOC_GROUP_ID, CUT_RAM_UTIL::get_unoc_group_id(m_atom));
    number(WYS_ZEM_EC_UNOC_MCG_SUBGROUP_ID, CUT_RAM_UTIL::get_unoc_mcg_subgroup_id(m_atom));
    // The beats value is spelled and marked as a bit vector, while its three neighbours are
    // integers.
    m_list.emplace_back(WYS_ZEM_EC_UNOC_BEATS_VALUE,
                        cut_parameter_bit_vector_text(CUT_RAM_UTIL::get_unoc_beats_value(m_atom)),
                        CUT_ATOM_PARAMETER::BIT_VECTOR);
    number(WYS_ZEM_EC_UNOC_INDEX_WITHIN_GROUP, CUT_RAM_UTIL::get_unoc_index_within_group(m_atom));
  }

  CUT_PARAMETER_UTIL_IMPL& m_lister;
  CDB_ATOM_NODE* m_atom;
  // This is the lister's own list, so records land behind whatever it already holds.
  std::vector<CUT_ATOM_PARAMETER>& m_list;
  bool m_extended_output;
  CUT_RAM_LISTING_STYLE const& m_style;
  CDB_WYSIWYG_TYPE m_wysiwyg;
  // Both sets are fetched once in the constructor, and every flag test of the listing reads them.
  CUT_RAM_MODE const m_a;
  CUT_RAM_MODE const m_b;
};

// The order here is the order of the records. The style keeps a span onto this array rather than a
// copy, so it must stay at namespace scope.
constexpr CUT_RAM_PORT_B_ROW WYVREL_PORT_B_ROWS[] = {
    CUT_RAM_PORT_B_ROW::DEPTH_AND_WIDTH, CUT_RAM_PORT_B_ROW::ADDRESS_CLOCK,  CUT_RAM_PORT_B_ROW::DATA_OUT_CLOCK,
    CUT_RAM_PORT_B_ROW::DATA_OUT_CLEAR,  CUT_RAM_PORT_B_ROW::GEOMETRY,       CUT_RAM_PORT_B_ROW::SECOND_ADDRESS_WIDTH,
    CUT_RAM_PORT_B_ROW::BYTE_ENABLE};

}  // namespace

// The returned style only views the reads it is given, so the caller's array must live as long as
// the style does. The designated initializers have to follow the order in which the struct
// declares its fields.
CUT_RAM_LISTING_STYLE cut_ram_wyvrel_listing_style(std::span<CUT_RAM_UNTESTED_READ const> untested_reads,
                                                   bool micro_noc) {
  return {
      .single_port_mode = false,
      .quad_port_mode = true,
      .medium_block_word = WYS_WYVREL_RAM_BLOCK,
      .feed_through_by_port_b_flags_only = false,
      .placeholder_clocks = false,
      .address_clears = false,
      .data_out_clears = CUT_RAM_CLEAR_WORDS::SYNC_OR_ASYNC,
      .second_address_widths = true,
      .read_during_write = CUT_RAM_READ_DURING_WRITE::NONE,
      .port_b_rows = WYVREL_PORT_B_ROWS,
      .clock_enables = CUT_RAM_CLOCK_ENABLES::FOUR,
      .untested_reads = untested_reads,
      .micro_noc = micro_noc,
  };
}

void CUT_PARAMETER_UTIL_IMPL::list_ram_block(CDB_ATOM_NODE* atom, CUT_RAM_LISTING_STYLE const& style,
                                             CFG_READ_ONCE_SWITCH const& bist_switch) {
  // Both pointers are checked first because the next steps dereference them: the lister must have
  // its parameter list set before a block is listed.
  if (atom == nullptr) KINTERNAL_ERROR("atom!=0");
  if (m_param_list == nullptr) KINTERNAL_ERROR("param_list != 0");
  // The listing object is a temporary that ends with this statement, so the references it holds
  // cannot outlast the arguments.
  RAM_LISTING(*this, atom, *m_param_list, m_extended_output, style).list(bist_switch);
}
