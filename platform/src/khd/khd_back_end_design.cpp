/*
 * Grows a generated base design into one that also holds DSP blocks, differential input pins, PLLs
 * and groups of registers sharing clock and data. build() works out how many of each to add, makes
 * a base design smaller by that number, marks the sites it occupies, collects its clock and logic
 * outputs, and then adds the kinds one after another. The choices come from one seeded generator,
 * so the order of the steps is part of the result. Register names carry their group and member
 * numbers, from which khd_find_merge_groups() rebuilds the groups from a netlist alone.
 */
#include "khd/khd_back_end_design.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <string>
#include <string_view>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "dsym/cdb_dsp_enums.h"
#include "hdb/hdb_instance_name.h"
#include "khd_device_sites.h"

namespace {

constexpr unsigned MODULES = 64;  // the base design's modules m0 ... m63
constexpr unsigned DIFFERENTIAL_SHARE = 400;
constexpr unsigned PLL_SHARE = 5000;
constexpr unsigned MERGE_SHARE = 25;
constexpr unsigned MAX_GROUP = 64;
constexpr unsigned short DSP_INPUT_BITS = 8;
constexpr unsigned short DSP_OUTPUT_BITS = 4;
constexpr std::string_view MERGE_PREFIX = "merge_";

// A DSP block's type and the configuration it is legal in: its operation mode, the
// input ports driven (each `bits` wide) and the width parameters that go with them.
struct DSP_KIND {
  CDB_ATOM_TYPE type;
  bool floating;
  CDB_MAC_MODE_ENUM mode;
  DB_INPUT_PORT_TYPE inputs[2];
  unsigned short bits;
};
constexpr DSP_KIND DSP_KINDS[] = {
    {CDB_ATOM_WYVREL_MAC_ENUM, false, CDB_MAC_MODE_M18X18_FULL, {DB_IPORT_AX, DB_IPORT_AY}, 8},
    {CDB_ATOM_WYVREL_FP_MAC_ENUM, true, CDB_MAC_MODE_SP_MULT, {DB_IPORT_AY, DB_IPORT_AZ}, 32},
    {CDB_ATOM_KESTRAMO_MAC_ENUM, false, CDB_MAC_MODE_M18X18_FULL, {DB_IPORT_AX, DB_IPORT_AY}, 8},
    {CDB_ATOM_KESTRAMO_FP_MAC_ENUM, true, CDB_MAC_MODE_FP32_MULT, {DB_IPORT_FP32_MULT_A, DB_IPORT_FP32_MULT_B}, 32},
    {CDB_ATOM_DUSKAVEL_MAC_ENUM, false, CDB_MAC_MODE_M18X18_FULL, {DB_IPORT_AX, DB_IPORT_AY}, 8},
    {CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, true, CDB_MAC_MODE_SP_MULT, {DB_IPORT_AY, DB_IPORT_AZ}, 32},
};
constexpr unsigned FP16_INPUT_WIDTH = 16;
constexpr unsigned DIFFERING_GROUP_SHARE = 8;  // one merge group in 8 has a member that differs

// How many atoms of each added kind a design of `atoms` atoms holds.
struct SHARES {
  // A dsp_every of 0 or 1 counts as 2, which avoids a division by zero and keeps the blocks to at
  // most half the atoms. With 10000 atoms and dsp_every 100 the shares are 100 DSP blocks, 25
  // differential pins, 2 PLLs and 400 merge registers. A small design still gets one PLL.
  SHARES(std::size_t atoms, unsigned dsp_every)
      : dsp(atoms / std::max(2u, dsp_every)), differential(atoms / DIFFERENTIAL_SHARE),
        plls(std::max<std::size_t>(1, atoms / PLL_SHARE)), merged(atoms / MERGE_SHARE) {}
  // A differential pin is four atoms (two pads, a buffer, a register) and a PLL two (itself and
  // its clock buffer). The example above adds 100 + 100 + 4 + 400 = 604. Change these factors
  // together with differential_pin() and pll().
  std::size_t added() const { return dsp + 4 * differential + 2 * plls + merged; }
  std::size_t dsp, differential, plls, merged;
};

class BACK_END_BUILDER {
 public:
  // The options are held by reference and must outlive the builder. Equal options give equal
  // random draws.
  explicit BACK_END_BUILDER(KHD_BACK_END_DESIGN_OPTIONS const& options)
      : m_options(options), m_shares(options.base.atoms, options.dsp_every), m_random(options.base.seed ^ 0x9e3779b97f4a7c15ULL),
        m_store(*cga_current_interface()) {}

  KHD_BACK_END_DESIGN build();

 private:
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name, DEV_ELEMENT_ENUM element, int site);
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name, DEV_ELEMENT_ENUM element) {
    return atom(type, name, element, m_sites->take(element));
  }
  CDB_ATOM_NODE* register_atom(std::string const& name);
  void find_base_terms();
  void dsp_block(std::size_t n);
  void differential_pin(std::size_t n);
  void pll(std::size_t n);
  void merge_group(std::size_t group, unsigned members);
  // Needs at least one logic cell found by find_base_terms(), since the modulo is undefined for an
  // empty list.
  CDB_ATOM_OTERM* random_logic() { return m_logic[m_random() % m_logic.size()]; }
  void drive_from_logic(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port, unsigned short index) {
    random_logic()->insert_fanout(node->create_input_term(port, index));
  }

  KHD_BACK_END_DESIGN_OPTIONS const& m_options;
  SHARES const m_shares;
  std::mt19937_64 m_random;
  CGA_INTERFACE& m_store;
  KHD_BACK_END_DESIGN m_design;
  CDB_ATOM_NETLIST* m_netlist = nullptr;
  std::vector<HDB_INSTANCE_NAME*> m_modules;
  std::vector<CDB_ATOM_OTERM*> m_logic;
  CDB_ATOM_OTERM* m_clock = nullptr;
  unsigned m_made = 0;
  std::unique_ptr<KHD_DEVICE_SITES> m_sites;  // of the base design's part, those it holds taken
};

// An atom at the site given; one past the device's sites (-1) is left unplaced.
CDB_ATOM_NODE* BACK_END_BUILDER::atom(CDB_ATOM_TYPE type, std::string const& name, DEV_ELEMENT_ENUM element,
                                      int site) {
  CDB_ATOM_NODE* node = m_netlist->create_node(type);
  // The running number spreads atoms over the modules in turn. It starts at the base design's atom
  // count, so after 9396 base atoms the first added one goes into m52 (9396 % 64).
  unsigned const n = m_made++;
  node->set_instance_name(m_modules[n % MODULES]->create_child(name));
  if (site >= 0) node->set_location(element, site);
  return node;
}

// A register of the logic cells' kind.
CDB_ATOM_NODE* BACK_END_BUILDER::register_atom(std::string const& name) {
  CDB_ATOM_NODE* reg = atom(CDB_ATOM_DUSKAVEL_FF_ENUM, name, DEV_ELEMENT_FF);
  reg->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL);
  return reg;
}

// The base design's modules, its clock (the buffer of the first input pin) and its
// logic cells' outputs.
void BACK_END_BUILDER::find_base_terms() {
  // Run this before adding atoms: differential_pin() makes input buffers of the type searched for
  // here, and the clock has to come from the base design. The modules must exist too, as atom()
  // creates its names under them.
  HDB_INSTANCE_NAME* top = m_netlist->get_namespace_checked().get_rooted_at();
  for (unsigned m = 0; m < MODULES; ++m) m_modules.push_back(top->find_child(std::string("m") + std::to_string(m)));
  for (CDB_ATOM_NODE* node : m_netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (node->get_atom_type() == CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM)
      m_logic.push_back(node->get_output_term_by_type(DB_COMB_OUT, 0));
    else if (!m_clock && node->get_atom_type() == CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM)
      m_clock = node->get_output_term_by_type(DB_OPORT_BUF_DATAOUT, 0);
  }
}

// A fixed-point block that breaks its rule lacks its input widths; a floating-point one
// has its accumulate input driven.
void BACK_END_BUILDER::dsp_block(std::size_t n) {
  // The kinds take turns by block number: block 7 is of kind 1, the first floating-point one.
  DSP_KIND const& kind = DSP_KINDS[n % std::size(DSP_KINDS)];
  // With broken_every 0 no number is drawn, so switching broken blocks on also changes the random
  // choices that follow. A value of 1 breaks every block.
  bool const broken = m_options.broken_every != 0 && m_random() % m_options.broken_every == 0;
  CDB_ATOM_NODE* block = atom(kind.type, std::string("dsp_") + std::to_string(n), DEV_ELEMENT_MAC);
  m_store.set_enum_data(block, CGA_ENUM_OPERATION_MODE, kind.mode);
  if (kind.floating) {
    m_store.set_uint_data(block, CGA_UINT_FP16_INPUT_WIDTH, FP16_INPUT_WIDTH);
  } else if (!broken) {
    // A broken block misses the operand sources below as well as the widths, but its inputs are
    // still driven.
    m_store.set_uint_data(block, CGA_UINT_AX_WIDTH, kind.bits);
    m_store.set_uint_data(block, CGA_UINT_AY_SCAN_IN_WIDTH, kind.bits);
    for (CGA_ENUM_DATA_ENUM const source : {CGA_ENUM_OPERAND_SOURCE_MAX, CGA_ENUM_OPERAND_SOURCE_MAY,
                                            CGA_ENUM_OPERAND_SOURCE_MBX, CGA_ENUM_OPERAND_SOURCE_MBY})
      m_store.set_enum_data(block, source, CDB_MAC_OP_SRC_INPUT);
  }
  // Two ports are driven bit by bit: 16 input terms for a fixed-point block, 64 for a
  // floating-point one.
  for (DB_INPUT_PORT_TYPE const port : kind.inputs)
    for (unsigned short bit = 0; bit < kind.bits; ++bit) drive_from_logic(block, port, bit);
  if (kind.floating && broken) drive_from_logic(block, DB_IPORT_ACCUMULATE, 0);
  // Not every block type need have this output port, so the port map is asked before terms are
  // created on it.
  if (block->get_port_map_index(DB_OPORT_RESULTA) != CDB_ATOM_NODE::NO_PORT)
    for (unsigned short bit = 0; bit < DSP_OUTPUT_BITS; ++bit) block->create_output_term(DB_OPORT_RESULTA, bit);
}

void BACK_END_BUILDER::differential_pin(std::size_t n) {
  std::string const id = std::to_string(n);
  CDB_ATOM_NODE* positive = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "diff_p_pad_" + id, DEV_ELEMENT_IO_PAD);
  CDB_ATOM_NODE* negative = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "diff_n_pad_" + id, DEV_ELEMENT_IO_PAD);
  // The buffer shares the positive pad's site instead of taking another, so a pin uses up two pad
  // sites. build() counts on that when it reserves pads and limits the pins.
  CDB_ATOM_NODE* buffer =
      atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "diff_ibuf_" + id, DEV_ELEMENT_IO_PAD, positive->get_location_index());
  positive->set_bit(CDB_ATOM_BITS_INPUT);
  negative->set_bit(CDB_ATOM_BITS_INPUT);
  positive->create_output_term(DB_OPORT_PAD_DATAOUT, 0)->insert_fanout(buffer->create_input_term(DB_IPORT_IBUF_DATAIN, 0));
  negative->create_output_term(DB_OPORT_PAD_DATAOUT, 0)->insert_fanout(buffer->create_input_term(DB_NDATA, 0));
  CDB_ATOM_OTERM* out = buffer->create_output_term(DB_OPORT_BUF_DATAOUT, 0);
  CDB_ATOM_NODE* reg = register_atom("diff_ff_" + id);
  out->insert_fanout(reg->create_input_term(DB_DATA_IN, 0));
  // Registering the buffer's output on the base clock gives the new input pin a load.
  m_clock->insert_fanout(reg->create_input_term(DB_CLOCK, 0));
  reg->create_output_term(DB_REG_OUT, 0);
}

void BACK_END_BUILDER::pll(std::size_t n) {
  std::string const id = std::to_string(n);
  CDB_ATOM_NODE* pll = atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "pll_" + id, DEV_ELEMENT_PLL);
  m_clock->insert_fanout(pll->create_input_term(DB_IPORT_PLL_REFCLK, 0));
  CDB_ATOM_NODE* buffer = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "pll_clkbuf_" + id, DEV_ELEMENT_GCLK_BUFFER);
  pll->create_output_term(DB_OPORT_PLL_OUTCLK, 0)->insert_fanout(buffer->create_input_term(DB_IN_CLK, 0));
}

void BACK_END_BUILDER::merge_group(std::size_t group, unsigned members) {
  CDB_ATOM_OTERM* data = random_logic();
  bool const dont_care = m_random() % 2 == 0;
  // The reference stays good because nothing else is appended to merge_groups until this group is
  // complete.
  std::vector<CDB_ATOM_NODE*>& made = m_design.merge_groups.emplace_back();
  std::string const prefix = std::string(MERGE_PREFIX) + std::to_string(group) + "_";
  for (unsigned member = 0; member < members; ++member) {
    CDB_ATOM_NODE* reg = register_atom(prefix + std::to_string(member));
    m_clock->insert_fanout(reg->create_input_term(DB_CLOCK, 0));
    data->insert_fanout(reg->create_input_term(DB_DATA_IN, 0));
    // Only the last member of groups 7, 15, 23 and so on differs. The comparison below then flips
    // the group's power-up setting for that register: if the others are "don't care", it is not,
    // and the other way round.
    bool const differs = member + 1 == members && group % DIFFERING_GROUP_SHARE == DIFFERING_GROUP_SHARE - 1;
    m_store.set_bool_data(reg, CGA_BOOL_POWER_UP_DONT_CARE, dont_care != differs);
    reg->create_output_term(DB_REG_OUT, 0);
    made.push_back(reg);
  }
}

KHD_BACK_END_DESIGN BACK_END_BUILDER::build() {
  KHD_SYNTHETIC_DESIGN_OPTIONS base = m_options.base;
  // The inner minimum stops the unsigned subtraction from wrapping when more atoms are to be added
  // than were asked for. For the 10000 atoms above the base gets 9396; it never gets fewer than 8,
  // so a tiny request can end up larger than asked.
  base.atoms = std::max<std::size_t>(8, m_options.base.atoms - std::min(m_options.base.atoms, m_shares.added()));
  // Keeps two pads per differential pin out of the base design's use, so that sites remain for
  // them.
  base.reserved_pads += 2 * m_shares.differential;
  m_design.state = khd_make_synthetic_design(base);
  m_netlist = m_design.state->get_atom_netlist();
  m_sites = std::make_unique<KHD_DEVICE_SITES>(static_cast<DEV_PART_ENUM>(m_design.state->get_chip_entry()->get_part_enum()));
  // Must come before any atom is added, or the new atoms could be given sites the base design
  // already holds.
  m_sites->take_placed(*m_netlist);
  m_made = static_cast<unsigned>(base.atoms);
  find_base_terms();
  for (std::size_t n = 0; n < m_shares.dsp; ++n) dsp_block(n);
  // No more pins than the device has pads left for.
  std::size_t const differential = std::min(m_shares.differential, m_sites->free(DEV_ELEMENT_IO_PAD) / 2);
  for (std::size_t n = 0; n < differential; ++n) differential_pin(n);
  for (std::size_t n = 0; n < m_shares.plls; ++n) pll(n);
  std::size_t merged = 0;
  for (std::size_t group = 0; merged + 2 <= m_shares.merged; ++group) {
    std::size_t const left = m_shares.merged - merged;
    // Draws 2 to 64 members, limited to what is left; the loop condition guarantees that at least
    // 2 are.
    unsigned members = static_cast<unsigned>(std::min<std::size_t>(2 + m_random() % (MAX_GROUP - 1), left));
    // A single leftover register could not form a group. With 10 left and 9 drawn the group takes
    // all 10; with 65 left and 64 drawn it is already full, so it shrinks to 63 and leaves 2.
    if (left - members == 1) members = members < MAX_GROUP ? members + 1 : members - 1;  // none left alone
    merge_group(group, members);
    merged += members;
  }
  // Moves the result out of the member, so a builder can be used for one build only.
  return std::move(m_design);
}

// The group and member numbers of a merge register's name "merge_<group>_<member>".
bool merge_place(std::string_view name, std::size_t& group, std::size_t& member) {
  if (name.substr(0, MERGE_PREFIX.size()) != MERGE_PREFIX) return false;
  name.remove_prefix(MERGE_PREFIX.size());
  // A missing number or one too large for the type is reported as an error, so such a name is
  // simply not a merge register's.
  auto const [end, error] = std::from_chars(name.data(), name.data() + name.size(), group);
  // The end of the name is tested before *end is read: "merge_12" stops here, while "merge_12_3"
  // goes on to member 3. The member number must reach the end of the name, so "merge_12_3x" is
  // refused.
  if (error != std::errc() || end == name.data() + name.size() || *end != '_') return false;
  auto const [last, member_error] = std::from_chars(end + 1, name.data() + name.size(), member);
  return member_error == std::errc() && last == name.data() + name.size();
}

}  // namespace

KHD_BACK_END_DESIGN khd_make_back_end_design(KHD_BACK_END_DESIGN_OPTIONS const& options) {
  return BACK_END_BUILDER(options).build();
}

// The result is indexed by the numbers in the names, not by traversal order. With only merge_0_0
// and merge_2_1 present it has three groups: one register, none, and a null followed by a
// register. Callers must expect empty groups and null members.
std::vector<std::vector<CDB_ATOM_NODE*>> khd_find_merge_groups(CDB_ATOM_NETLIST& netlist) {
  std::vector<std::vector<CDB_ATOM_NODE*>> groups;
  for (CDB_ATOM_NODE* node : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
    std::size_t group = 0, member = 0;
    HDB_INSTANCE_NAME const* name = node->get_instance_name();
    if (!name || !merge_place(name->get_short_name_view(), group, member)) continue;
    if (groups.size() <= group) groups.resize(group + 1);
    if (groups[group].size() <= member) groups[group].resize(member + 1);
    // If two atoms carry the same numbers, the one visited last is kept.
    groups[group][member] = node;
  }
  return groups;
}
