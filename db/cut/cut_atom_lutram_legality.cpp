// The LUT-RAM (MLAB) checks of the four families: ports and widths, clocks, enables and
// the clear, and mixed-port read during write.
#include <memory>
#include <string>
#include <unordered_set>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_atom_ram_legality.h"
#include "cut_cga_util_sys.h"
#include "cut_clock_sources.h"
#include "cut_lcell_util_sys.h"
#include "cut_msgs.h"
#include "cut_ram_util_sys.h"
#include "cut_vlrg_util_sys.h"
#include "dev/dev_dstr.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "ktl_bool_vector_sys.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"

namespace {

// Checks one LUT-RAM atom in three stages: ports and widths, then controls, then read during
// write, with the second and third starting only while the visitor is still legal. A visit reads
// its switches and runs a LUTRAM_CHECK, which first copies terminals, counts, depths and flags
// into members for the later stages to read. The port stage begins by deciding whether the cell is
// writable, and many later rules depend on that answer. The visitor's legal flag is the shared
// state that ends loops and stages.
enum class LUTRAM_FAMILY { DUSKAVEL, WYVREL, KESTRAMO, FREYAMO };

// The switches a visit reads once per process.
struct LUTRAM_SWITCHES {
  // Lets a cell that is not writable keep connected write ports without an error.
  bool rom_input_ok = false;
  // Waives the rule that a write-data register feeds only this cell; the rule that it be a simple
  // register stays.
  bool vlrg_input_ok = false;
  // Turns on the emulation checks, which the Duskavel family skips in either case.
  bool asic_prototype = false;
  // Posts the emulation findings as warnings instead of errors.
  bool downgrade_emulation = false;
  // Group R runs only when this is set.
  bool do_rdw_check = false;
};

constexpr CDB_TRAVERSE k_flatten = CDB_TRAVERSE::FLATTEN;
// The size m_flags is given before it is filled; flag() reads a bit beyond the size as clear.
constexpr unsigned k_ram_flag_count = 93;
constexpr unsigned k_max_depth = 32;
// Five address bits reach 2 to the power 5, or 32 words, which is k_max_depth. The two constants
// must change together, since the depth is what is tested and the width is what the message shows.
constexpr unsigned k_max_address_width = 5;
// A logical depth above this skips the data-output half of group R; the read-address half still
// runs.
constexpr unsigned k_max_rdw_depth = 64;

bool connected(CDB_ATOM_ITERM const* term) { return cdb_is_connected(term, false); }
// A terminal tied to VCC or ground is connected but not live. The connection test comes first,
// before the terminal is dereferenced.
bool is_live(CDB_ATOM_ITERM const* term) { return connected(term) && !term->is_vcc_or_gnd(); }
CDB_ATOM_OTERM* source_of(CDB_ATOM_ITERM const* term) { return term ? term->get_source(k_flatten) : nullptr; }

std::string short_name_of(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  return name ? name->get_short_hpath() : std::string();
}

// For terminals already known to be live, where a missing driver is an internal error and not a
// fault of the design.
CDB_ATOM_OTERM* source_or_die(CDB_ATOM_ITERM const* term) {
  CDB_ATOM_OTERM* source = source_of(term);
  if (!source) KINTERNAL_ERROR("source");
  return source;
}

void debug_line(char const* text) { msg_vdebug_impl(2, "%s", text); }

class LUTRAM_CHECK {
 public:
  LUTRAM_CHECK(CUT_ATOM_LEGALITY_VISITOR_CORE& impl, CDB_ATOM_DYNAMIC* atom, LUTRAM_FAMILY family,
               LUTRAM_SWITCHES const& switches)
      : m_impl(impl), m_atom(atom), m_family(family), m_switches(switches) {}

  void run() {
    read_atom();
    check_ports_and_widths();
    if (!m_impl.is_legal()) return;
    check_controls();
    if (!m_impl.is_legal()) return;
    // Read during write concerns only a cell that can be written, and only in the new-data mode,
    // so group R is left out for anything else.
    if (m_writable && m_switches.do_rdw_check &&
        CUT_RAM_UTIL::get_mixed_port_feed_through_mode(m_atom) == CDB_RAM_FEED_THROUGH_MODE_NEW_DATA)
      check_read_during_write();
  }

 private:
  bool is(LUTRAM_FAMILY family) const { return m_family == family; }
  // register_check treats any family other than Wyvrel as Kestramo, so a family added here needs a
  // branch there as well.
  bool has_register_checks() const { return is(LUTRAM_FAMILY::WYVREL) || is(LUTRAM_FAMILY::KESTRAMO); }
  bool flag(CDB_RAM_FLAG_ENUM bit) const { return m_flags.size() > bit && m_flags[bit]; }
  unsigned uint_parameter(CGA_UINT_DATA_ENUM id) const { return cut_cga_get_uint_data(m_atom, id, false); }
  // Counts terminals on the atom; the port rules compare the result with the widths declared in
  // the atom's parameters.
  std::ptrdiff_t count(DB_INPUT_PORT_TYPE port) const {
    return cut_count_ram_iterms(m_atom, CUT_ATOM_ITERM_IS_PORT_AND_CONNECTED(port, m_impl.get_family(), false));
  }
  CDB_ATOM_ITERM* in(DB_INPUT_PORT_TYPE port) const { return m_atom->get_input_term_by_type(port, 0); }

  // Unsigned: a last address below the first counts as very deep.
  std::uint32_t depth_of(CDB_RAM_PORT_ENUM port) const {
    // Addresses 0 to 31 give 32. A first address of 2 with a last of 0 wraps round to 4294967295,
    // which fails the depth limit.
    return CUT_RAM_UTIL::get_last_address(m_atom, port) - CUT_RAM_UTIL::get_first_address(m_atom, port) + 1;
  }

  // Has to run before any check, because the checks read these members instead of asking the atom
  // again.
  void read_atom() {
    HDB_INSTANCE_NAME const* iname = m_atom->get_instance_name();
    if (!iname) KINTERNAL_ERROR(is(LUTRAM_FAMILY::DUSKAVEL) ? "instance_name!=0" : "instance_name != 0");
    m_name = iname->get_short_hpath();
    m_hpath = iname->get_hierarchy_path();
    m_clk0 = in(DB_CLOCK0);
    m_ena0 = in(DB_IPORT_CLOCK_ENABLE0);
    m_clk1 = in(DB_CLOCK1);
    m_data = count(DB_IPORT_PORT_A_DATA_IN);
    m_address_a = count(DB_IPORT_PORT_A_ADDRESS);
    m_address_b = count(DB_IPORT_PORT_B_ADDRESS);
    m_byte_enables = count(DB_IPORT_PORT_A_BYTE_ENABLE);
    m_depth_a = depth_of(CDB_RAM_PORT_A);
    m_depth_b = depth_of(CDB_RAM_PORT_B);
    if (uint_parameter(CGA_UINT_LOGICAL_RAM_WIDTH) == 0)
      KINTERNAL_ERROR("Found lutram with 0 logical width. Check the wysiwyg declaration.");
    m_logical_depth = uint_parameter(CGA_UINT_LOGICAL_RAM_DEPTH);
    if (m_logical_depth == 0) KINTERNAL_ERROR("Found lutram with 0 logical depth. Check the wysiwyg declaration.");
    // The vector gets its size first, as get_flag_data is handed it to fill.
    m_flags = KTL_BOOL_VECTOR(k_ram_flag_count);
    cut_get_cga()->get_flag_data(m_atom, CGA_FLAG_RAM_FLAGS, &m_flags);
  }

  void post_error(MSG_E* error) const { cut_post_ram_error(m_impl, m_atom, error); }
  void post_warning(MSG_W* warning) const { cut_post_ram_warning(m_impl, m_atom, warning); }
  void post_mismatch(char const* port) const { post_error(MSG_CUT::E::CUT_RAM_PORT_MISMATCH(m_name, port)); }
  void post_missing(char const* port) const { post_error(MSG_CUT::E::MLAB_NON_ROM_MISSING_PORTS(m_name, port)); }

  // Group P: every rule runs.
  void check_ports_and_widths() {
    // Must come first, because m_writable guards most of the rules below.
    decide_writable();
    if (m_writable && m_data == 0) post_missing("Port A, Data In");
    // The visit's family and the visitor's device family are separate values, and both must be
    // Wyvrel for the register rules to apply.
    if (is(LUTRAM_FAMILY::WYVREL) && m_writable && m_data >= 1 && m_impl.get_family() == DEV_FAMILY_WYVREL)
      check_write_data_registers();
    // One cause can bring several messages: with no data terminal and a declared width of 1, the
    // width, missing-port and mismatch errors are all posted.
    if (m_writable && uint_parameter(CGA_UINT_DATA_WIDTH) != m_data) post_mismatch("Port A, Data In");
    // Not guarded by m_writable, so the rule itself must cope with an unconnected clk0.
    if (is(LUTRAM_FAMILY::WYVREL) && cfg_is_on("cut_wyvrel_mlab_check_data_in", true) &&
        m_impl.get_family() == DEV_FAMILY_WYVREL)
      check_write_data_registration();
    unsigned const address_width = uint_parameter(CGA_UINT_ADDRESS_WIDTH);
    if (m_writable && m_address_a == 0) post_missing("Port A, Address");
    if (m_writable && address_width != m_address_a) post_mismatch("Port A, Address");
    // A ROM is read through port B too, so this width is compared whether or not the cell is
    // writable. The register check that follows is made only when the widths agree.
    if (address_width != m_address_b)
      post_mismatch("Port B, Address");
    else
      check_rom_read_address_register();
    if (!is(LUTRAM_FAMILY::DUSKAVEL) && m_switches.asic_prototype) check_emulation();
    // A port's depth counts only when it has address terminals, so an unused port cannot fail the
    // limit. A depth of 32 passes and 33 does not.
    if ((m_depth_a > k_max_depth && m_address_a != 0) || (m_depth_b > k_max_depth && m_address_b != 0))
      post_error(MSG_CUT::E::RAM_BLOCK_ADDR_WIDTH(
          dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(m_atom->get_device_family())), k_max_address_width));
    // A second byte-enable terminal has had its mismatch message already.
    if (m_writable && m_byte_enables <= 1 && uint_parameter(CGA_UINT_BYTE_ENABLE_MASK_WIDTH) != m_byte_enables)
      post_mismatch("Port A, Byte-Enable Masks");
    // A cell that is not writable is taken as a ROM, for which any connected data, port A address
    // or byte-enable terminal is an error.
    if (!m_writable && !m_switches.rom_input_ok && (m_data > 0 || m_address_a > 0 || m_byte_enables > 0))
      post_error(MSG_CUT::E::MLAB_ROM_WITH_WRITE_PORTS(m_name));
  }

  // A live clk0 and ena0 not tied to ground, with the width and byte-enable rules this
  // decides. More than one byte-enable terminal comes from the design, so it is a
  // message and the other rules still run.
  void decide_writable() {
    // An unconnected ena0 leaves the cell writable; only a tie to ground turns writing off. A clk0
    // tied to a constant is not live, so that cell is a ROM.
    m_writable = is_live(m_clk0) && !(connected(m_ena0) && m_ena0->is_logical_gnd());
    if (!m_writable) return;
    // Each writable cell takes exactly one data bit, so both 0 and 2 terminals are errors here.
    if (m_data != 1)
      post_error(MSG_CUT::E::VV_MLAB_ILLEGAL_WIDTH_WITH_FIX(m_name, "Port A, Data In", static_cast<int>(m_data), 1));
    if (m_byte_enables > 1) post_mismatch("Port A, Byte-Enable Masks");
  }

  // Hands the rule the driver of each live terminal of the port. Legality is tested before each
  // terminal, so the first error ends the loop, and an error from an earlier rule means that no
  // terminal is looked at.
  template <class RULE>
  void for_each_live_input(DB_INPUT_PORT_TYPE port, RULE const& rule) const {
    for (CDB_ATOM_ITERM* term : m_atom->iterms()) {
      if (!m_impl.is_legal()) return;
      if (term && term->is_used_as(port) && is_live(term)) rule(source_or_die(term));
    }
  }

  // P4: each write-data bit comes from a simple register that drives only this cell.
  void check_write_data_registers() const {
    for_each_live_input(DB_IPORT_PORT_A_DATA_IN, [this](CDB_ATOM_OTERM* source) {
      CDB_ATOM_NODE const* reg = source->get_atom();
      if (!reg) return;
      // A driver that is not a register gets the same message as an absent data port.
      if (!reg->is_ff()) return post_missing("Port A, Data In");
      if (!CUT_VLRG_UTIL::is_ff_atom_a_simple_ff(reg)) {
        debug_line("...write datain register is not simple FF");
        return post_error(MSG_CUT::E::LUTRAM_VLRG_REG_SHALL_BE_SIMPLE_FF(short_name_of(reg), m_name));
      }
      // The fan-out is that of the whole register atom, so a load on any of its outputs counts.
      if (reg->get_number_of_fanout() != 1 && !m_switches.vlrg_input_ok) {
        debug_line("...write datain register feeds multiple destinations");
        post_error(MSG_CUT::E::LUTRAM_DRIVEN_BY_MULTIPLE_VLRG_REG_DESTINATIONS(short_name_of(reg), m_name,
                                                                              "Port A, Data In"));
      }
    });
  }

  // P6: each write-data bit is registered on clk0's clock.
  void check_write_data_registration() const {
    for_each_live_input(DB_IPORT_PORT_A_DATA_IN, [this](CDB_ATOM_OTERM* source) {
      if (!source->is_used_as(DB_REG_OUT)) {
        debug_line("...write datain not registered");
        return post_error(MSG_CUT::E::MLAB_WRITE_DATA_UNREGISTERED(m_name));
      }
      CDB_ATOM_NODE const* reg = source->get_atom();
      if (!reg || !reg->is_ff()) return;
      CDB_ATOM_ITERM const* clock = reg->get_input_term_by_type(DB_CLOCK, 0);
      // The register must have a connected clock in any case. The comparison with clk0 is made
      // only when clk0 is connected, since this rule also runs for cells that are not writable.
      if (!connected(clock) || (connected(m_clk0) && !cut_clock_sources_are_the_same(m_clk0, clock))) {
        debug_line("...write datain register uses different clock");
        post_error(MSG_CUT::E::MLAB_WRITE_DATA_REG_DIFF_CLOCK_SOURCE(m_name, short_name_of(reg)));
      }
    });
  }

  // Posts the message of a failed register check of the VLRG rules; false when it failed.
  bool register_check(DB_INPUT_PORT_TYPE port, CDB_ATOM_ITERM* write_clock) {
    MSG_E* error = nullptr;
    bool const legal =
        is(LUTRAM_FAMILY::WYVREL)
            ? m_impl.wyvrel_lutram_check_vlrg_legality(m_atom, m_name, port, write_clock, m_clk1, &error)
            : m_impl.kestramo_lutram_check_vlrg_legality(m_atom, m_name, port, write_clock, m_clk1, &error);
    // Passes on true as well as false, so a call made while the visitor is already illegal could
    // hide the earlier error. Each caller therefore gets here only while the visitor is legal.
    m_impl.set_legal(legal);
    if (legal) return true;
    if (!error) KINTERNAL_ERROR("error_msg != 0");
    // Keeps the message alive through process_error_msg and deletes it afterwards.
    std::unique_ptr<MSG_E> const owned(error);
    m_impl.process_error_msg(error);
    return false;
  }

  // P10: the read-address register of a ROM read on clk1.
  void check_rom_read_address_register() {
    // Without a live clk0 there is no write clock to compare with, which is why a null pointer is
    // passed for it. The legality test keeps register_check from overwriting an earlier error.
    if (has_register_checks() && m_impl.is_legal() && !is_live(m_clk0) && m_address_b > 0 && is_live(m_clk1) &&
        cfg_is_on("cut_wyvrel_lutram_check_port_b_address_leim_vlrg", false))
      register_check(DB_IPORT_PORT_B_ADDRESS, nullptr);
  }

  // P11: what the emulation flow cannot read back.
  void check_emulation() const {
    bool const downgrade = m_switches.downgrade_emulation;
    // The depth must be exactly 32 on both ports: 16 is reported just as 64 is. The message
    // carries port A's depth even when port B is the one that differs.
    if (m_depth_a != k_max_depth || m_depth_b != k_max_depth) {
      int const depth = static_cast<int>(m_depth_a);
      if (downgrade)
        post_warning(MSG_CUT::W::WARNING_LUTRAM_EMULATION_DATA_WIDTH_MODE_NOT_SUPPORTED(depth, m_hpath));
      else
        post_error(MSG_CUT::E::LUTRAM_EMULATION_DATA_WIDTH_MODE_NOT_SUPPORTED(depth, m_hpath));
    }
    if (!flag(CDB_RAM_REG_DATA_OUT) || !connected(m_clk1)) return;
    if (downgrade)
      post_warning(MSG_CUT::W::WARNING_RAM_EMULATION_DATAOUT_NOT_REGISTERED("port_b_dataout", m_hpath));
    else
      post_error(MSG_CUT::E::RAM_EMULATION_DATAOUT_NOT_REGISTERED("port_b_dataout", "LUTRAM", m_hpath));
  }

  // Group K: the first failing rule ends it.
  void check_controls() {
    bool const duskavel = is(LUTRAM_FAMILY::DUSKAVEL);
    CDB_ATOM_ITERM const* const ena2 = in(DB_IPORT_CLOCK_ENABLE2);
    bool const clk0 = connected(m_clk0), clk1 = connected(m_clk1);
    bool const clr = connected(in(DB_IPORT_CLEAR)), ena1 = connected(in(DB_IPORT_CLOCK_ENABLE1));
    if (duskavel && connected(ena2) && cfg_is_on("cut_duskavel_lutram_no_ena2", true))
      return post_error(MSG_CUT::E::CUT_ATOM_NO_ENA2(m_name));
    if (!clk1 && clr) return post_error(MSG_CUT::E::CUT_ATOM_NOCLK_ACLR(m_name));
    // On Duskavel the enable that needs clk0 is ena2; on the other families it is ena0.
    if (!clk0 && connected(duskavel ? ena2 : m_ena0)) return post_error(MSG_CUT::E::CUT_ATOM_NOCLK_CE(m_name));
    if (!clk1 && ena1) return post_error(MSG_CUT::E::CUT_ATOM_NOCLK_CE(m_name));
    // With a registered output, clk1, the clear and ena1 are checked against the register's
    // settings. Without one, a connected clk1 is itself an error.
    if (flag(CDB_RAM_REG_DATA_OUT))
      check_output_register_controls(clk1, clr, ena1);
    else if (clk1)
      post_error(MSG_CUT::E::CUT_ATOM_EXTRA_CLK(m_name));
    else if (clr)
      post_error(MSG_CUT::E::CUT_ATOM_EXTRA_CLR(m_name));
    else if (ena1)
      post_error(MSG_CUT::E::CUT_ATOM_EXTRA_ENA(m_name));
  }

  // K4 to K9, for a registered read output.
  void check_output_register_controls(bool clk1, bool clr, bool ena1) {
    // The synchronous clear flag is ignored for Duskavel, so there only the plain clear flag
    // allows a clear terminal.
    bool const sclear = !is(LUTRAM_FAMILY::DUSKAVEL) && flag(CDB_RAM_SCLEAR_OUTPUT);
    bool const clear_enabled = flag(CDB_RAM_CLEAR_OUTPUT) || sclear;
    bool const clr_tied = clr && in(DB_IPORT_CLEAR)->is_vcc_or_gnd();
    bool const check_vlrg = has_register_checks() && cfg_is_on("cut_wyvrel_lutram_check_vlrg_sclr_cen", true);
    if (!clk1) return post_error(MSG_CUT::E::CUT_NO_CLK1(m_name));
    // The clear terminal and the clear flags must agree: a flag without a terminal fails here, and
    // a terminal without a flag fails on the next line.
    if (!clr && clear_enabled) return post_error(MSG_CUT::E::CUT_NO_CLR(m_name));
    if (clr && !clear_enabled) return post_error(MSG_CUT::E::CUT_ATOM_EXTRA_CLR(m_name));
    bool const tie_off_rule = is(LUTRAM_FAMILY::KESTRAMO) || is(LUTRAM_FAMILY::FREYAMO);
    // Only Kestramo and Freyamo reject a clear tied to a constant.
    if (tie_off_rule && clr && clr_tied) return post_error(MSG_CUT::E::CUT_ATOM_CLR_TIE_OFF(m_name));
    // Only a synchronous clear goes through the register check. A failure has to return at once,
    // since the check of ena1 below would pass its own result to set_legal and could undo this
    // one.
    if (check_vlrg && clr && sclear && !(is(LUTRAM_FAMILY::KESTRAMO) && clr_tied) &&
        !register_check(DB_IPORT_CLEAR, m_clk0))
      return;
    if (check_vlrg && ena1) register_check(DB_IPORT_CLOCK_ENABLE1, m_clk0);
  }

  void fail_read_during_write(char const* debug, char const* port) const {
    debug_line(debug);
    post_error(MSG_CUT::E::CUT_LUTRAM_ILLEGAL_READ_DURING_WRITE(port, m_name));
  }

  // Group R: the read address and the read data belong to the write clock's domain.
  void check_read_during_write() const {
    for_each_live_input(DB_IPORT_PORT_B_ADDRESS, [this](CDB_ATOM_OTERM* source) { check_read_address(source); });
    // The data outputs are examined only if each read address passed and the logical depth is at
    // most 64.
    if (!m_impl.is_legal() || m_logical_depth > k_max_rdw_depth) return;
    CUT_ATOM_OTERM_IS_PORT_AND_CONNECTED const is_data_out(DB_PORT_B_DATA_OUT);
    for (CDB_ATOM_OTERM const* term : m_atom->oterms()) {
      if (!m_impl.is_legal()) return;
      if (term && is_data_out(term)) check_data_out(term);
    }
  }

  // R1.
  void check_read_address(CDB_ATOM_OTERM const* source) const {
    if (!source->is_used_as(DB_REG_OUT))
      return fail_read_during_write("...Read address not registered", "Port B, Address");
    CDB_ATOM_NODE const* reg = source->get_atom();
    // A registered source whose atom is not a flip-flop has no clock terminal to compare here and
    // is let through.
    if (!reg || !reg->is_ff()) return;
    CDB_ATOM_ITERM const* clock = reg->get_input_term_by_type(DB_CLOCK, 0);
    if (!connected(clock) || !cut_clock_sources_are_the_same(m_clk0, clock))
      fail_read_during_write("...Read address register uses different clock", "Port B, Address");
  }

  // The clock has clk0's direct source and polarity.
  bool on_clk0(CDB_ATOM_ITERM const* clock) const {
    // Both the driver and the inversion must match, so a register on the opposite edge of the same
    // clock fails.
    return connected(clock) && source_of(clock) == source_of(m_clk0) && clock->is_inverted() == m_clk0->is_inverted();
  }

  // R2 for one data output: the cell's own output register, or a register reached
  // through single-fan-out wire cells, clocked by clk0.
  void check_data_out(CDB_ATOM_OTERM const* term) const {
    char const* const port = "Port B, Dataout";
    // With the cell's own output register in use, clk1 is all that matters and the fan-out is not
    // followed.
    if (flag(CDB_RAM_REG_DATA_OUT)) {
      if (!on_clk0(m_clk1)) fail_read_during_write("...Dataout internal register uses different clock", port);
      return;
    }
    CDB_ATOM_NODE const* dest = only_destination(term);
    if (!dest) return fail_read_during_write("...Dataout feeds multiple destinations", port);
    // Remembers the wire cells already passed, so that a ring of them ends in an error instead of
    // an endless loop.
    std::unordered_set<CDB_ATOM_NODE const*> passed;
    // Each wire cell must itself feed a single destination. An output that goes through two wire
    // cells to a register on clk0 passes; a second load anywhere before the register fails.
    while (CUT_LCELL_UTIL::atom_is_wire_lut(dest)) {
      if (!passed.insert(dest).second) return fail_read_during_write("...Dataout not registered", port);
      dest = only_destination(dest->get_output_term_by_type(DB_COMB_OUT, 0));
      if (!dest) return fail_read_during_write("...Dataout feeds multiple destinations", port);
    }
    // The first cell that is not a wire must be the register; logic in between counts as an
    // unregistered output.
    if (!dest->is_ff()) return fail_read_during_write("...Dataout not registered", port);
    if (!on_clk0(dest->get_input_term_by_type(DB_CLOCK, 0)))
      fail_read_during_write("...Dataout register uses different clock", port);
  }

  // The atom of the output's single fan-out; null unless it has exactly one.
  static CDB_ATOM_NODE const* only_destination(CDB_ATOM_OTERM const* term) {
    if (!term || !term->has_fanout_exactly(1, k_flatten)) return nullptr;
    CDB_ATOM_ITERM const* dest = term->get_first_fanout(k_flatten);
    // The count has just been found to be one, so a missing terminal is an internal error.
    if (!dest) KINTERNAL_ERROR("dest_iterm");
    return dest->get_atom();
  }

  // Held by reference, so the visitor must outlive the check; check_lutram uses the object as a
  // temporary and keeps nothing.
  CUT_ATOM_LEGALITY_VISITOR_CORE& m_impl;
  CDB_ATOM_DYNAMIC* const m_atom;
  LUTRAM_FAMILY const m_family;
  LUTRAM_SWITCHES const m_switches;
  std::string m_name;
  // The full hierarchy path, used by the emulation messages; the others show the short name.
  std::string m_hpath;
  CDB_ATOM_ITERM* m_clk0 = nullptr;
  CDB_ATOM_ITERM* m_ena0 = nullptr;
  CDB_ATOM_ITERM* m_clk1 = nullptr;
  std::ptrdiff_t m_data = 0, m_address_a = 0, m_address_b = 0, m_byte_enables = 0;
  std::uint32_t m_depth_a = 0, m_depth_b = 0;
  unsigned m_logical_depth = 0;
  KTL_BOOL_VECTOR m_flags;
  // False until decide_writable has run, so no rule may read it earlier.
  bool m_writable = false;
};

void check_lutram(CUT_ATOM_LEGALITY_VISITOR_CORE& impl, CDB_ATOM_DYNAMIC* atom, LUTRAM_FAMILY family,
                  LUTRAM_SWITCHES const& switches) {
  LUTRAM_CHECK(impl, atom, family, switches).run();
}

}  // namespace

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_duskavel_lutram(CDB_ATOM_DYNAMIC* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  static CFG_READ_ONCE_SWITCH const ignore_check("cut_dont_run_du_lutram_check", false);
  static CFG_READ_ONCE_SWITCH const rom_input_ok("cut_lutrom_dont_error_on_input_port", false);
  LUTRAM_SWITCHES switches;
  // The remaining switches keep their false defaults in this visit, so a write-data register gets
  // no waiver and the emulation checks stay off.
  switches.rom_input_ok = rom_input_ok.is_on();
  // Returning here skips the whole check, and the read-during-write switch is not even constructed
  // until a visit gets past this point.
  if (ignore_check.is_on()) return;
  static CFG_READ_ONCE_SWITCH const do_rdw_check("dont_skip_rdw_check", false);
  switches.do_rdw_check = do_rdw_check.is_on();
  check_lutram(*this, atom, LUTRAM_FAMILY::DUSKAVEL, switches);
}

// The Wyvrel, Kestramo and Freyamo visits: each keeps statics of its own.
#define CUT_LUTRAM_VISIT(member, family)                                                                    \
  void CUT_ATOM_LEGALITY_VISITOR_CORE::member(CDB_ATOM_DYNAMIC* atom) {                                            \
    if (!atom) KINTERNAL_ERROR("atom != 0");                                                                \
    static CFG_READ_ONCE_SWITCH const ignore_check("cut_dont_run_wy_lutram_check", false);                  \
    static CFG_READ_ONCE_SWITCH const rom_input_ok("cut_lutrom_dont_error_on_input_port", true);            \
    static CFG_READ_ONCE_SWITCH const vlrg_input_ok("cut_lutram_dont_error_on_vlrg_input_port", false);     \
    static CFG_READ_ONCE_SWITCH const asic_prototype("legality_check_for_asic_prototype", false);           \
    static CFG_READ_ONCE_SWITCH const downgrade("downgrade_emulation_legality_to_warning", true);           \
    LUTRAM_SWITCHES switches;                                                                               \
    switches.rom_input_ok = rom_input_ok.is_on();                                                           \
    switches.vlrg_input_ok = vlrg_input_ok.is_on();                                                         \
    switches.asic_prototype = asic_prototype.is_on();                                                       \
    switches.downgrade_emulation = downgrade.is_on();                                                       \
    if (ignore_check.is_on()) return;                                                                       \
    static CFG_READ_ONCE_SWITCH const do_rdw_check("dont_skip_rdw_check", false);                           \
    switches.do_rdw_check = do_rdw_check.is_on();                                                           \
    check_lutram(*this, atom, family, switches);                                                            \
  }
// The three visits differ only in the family they pass on, which the checks branch on. They share
// their switch names, so the one that skips the Wyvrel check skips the Kestramo and Freyamo checks
// too.
CUT_LUTRAM_VISIT(visit_atom_wyvrel_lutram, LUTRAM_FAMILY::WYVREL)
CUT_LUTRAM_VISIT(visit_atom_kestramo_lutram, LUTRAM_FAMILY::KESTRAMO)
CUT_LUTRAM_VISIT(visit_atom_freyamo_lutram, LUTRAM_FAMILY::FREYAMO)
#undef CUT_LUTRAM_VISIT
