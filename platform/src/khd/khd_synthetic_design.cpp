/*
 * Builds a pseudo-random netlist of pins, logic cells, registers and memories inside a new
 * partition state. The builder first picks a part, then creates atoms until the requested count is
 * reached, and connects them last. While atoms are made, their open inputs queue up in m_pending
 * and their outputs collect in the driver lists, so an input can be fed by an atom created after
 * it. One seeded generator supplies the random choices, so adding, removing or reordering a draw
 * changes the rest of the design.
 */
#include "khd/khd_synthetic_design.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_ram_enums.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cga/cga_interface.h"
#include "dev/dev_part_manager.h"
#include "khd_device_sites.h"

namespace {

// Atoms are dealt round-robin over this many child modules of the top entity.
constexpr unsigned MODULES = 64;

class SYNTHETIC_BUILDER {
 public:
  explicit SYNTHETIC_BUILDER(KHD_SYNTHETIC_DESIGN_OPTIONS const& options)
      : m_options(options),
        m_random(options.seed),
        m_state(std::make_unique<KHD_PARTITION_STATE>(options.revision, options.revision)),
        m_netlist(*m_state->get_atom_netlist()), m_store(*cga_current_interface()) {}

  std::unique_ptr<KHD_PARTITION_STATE> build();

 private:
  // An input term that already exists but waits for connect to choose its source.
  struct PENDING {
    CDB_ATOM_ITERM* iterm;
    // ANY draws from m_drivers; LOGIC draws from m_logic, or from m_drivers if there is no logic
    // cell; CLOCK takes m_clock.
    enum { ANY, LOGIC, CLOCK } from;
  };

  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, char const* prefix, DEV_ELEMENT_ENUM element, int site);
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, char const* prefix, DEV_ELEMENT_ENUM element) {
    return atom(type, prefix, element, m_sites->take(element));
  }
  void choose_part(std::size_t total, std::size_t pins, std::size_t memories);
  void name_outputs(CDB_ATOM_NODE* atom);
  void geometry(CDB_ATOM_NODE* block, unsigned depth, unsigned width, unsigned address_width);
  void set_mode(CDB_ATOM_NODE* block, CDB_RAM_FLAG_ENUM mode);
  void memory_slices(CDB_ATOM_NODE* block, CGA_SLICE_INFO_DATA_ENUM slices, unsigned width, unsigned last_address);
  void input_pin(bool clock);
  void output_pin();
  void logic_cell();
  void register_cell();
  void ram();
  void lutram();
  void drive(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned short index, decltype(PENDING::ANY) from);
  CDB_ATOM_OTERM* output(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned short index, bool logic);
  void connect();
  // A draw from 0 to n - 1; n must not be 0, as it is the divisor.
  unsigned below(unsigned n) { return static_cast<unsigned>(m_random() % n); }

  // Held by reference, so the options must outlive the builder. m_state must stay declared ahead
  // of m_netlist, which is bound to the netlist inside it during construction.
  KHD_SYNTHETIC_DESIGN_OPTIONS const& m_options;
  std::mt19937_64 m_random;
  std::unique_ptr<KHD_PARTITION_STATE> m_state;
  CDB_ATOM_NETLIST& m_netlist;
  CGA_INTERFACE& m_store;
  std::vector<HDB_INSTANCE_NAME*> m_modules;
  std::vector<CDB_ATOM_OTERM*> m_drivers;  // every output that may drive logic
  std::vector<CDB_ATOM_OTERM*> m_logic;    // logic-cell outputs
  std::vector<CDB_ATOM_OTERM*> m_pin_outputs;
  std::vector<PENDING> m_pending;
  std::vector<std::pair<CDB_ATOM_ITERM*, CDB_ATOM_ITERM*>> m_paired;  // an input, one driven as it is
  CDB_ATOM_OTERM* m_clock = nullptr;
  // Atoms made so far: the number in the next atom's name and the count that ends the fill loop in
  // build.
  unsigned m_made = 0;
  char const* m_part = nullptr;
  std::unique_ptr<KHD_DEVICE_SITES> m_sites;
};

// An atom at the site given; an atom past the device's sites (-1) is left unplaced.
CDB_ATOM_NODE* SYNTHETIC_BUILDER::atom(CDB_ATOM_TYPE type, char const* prefix, DEV_ELEMENT_ENUM element, int site) {
  CDB_ATOM_NODE* node = m_netlist.create_node(type);
  unsigned const n = m_made++;
  // The running number keeps names distinct across prefixes and also picks the module: a RAM made
  // as atom 200 is "ram_200" under m8, since 200 % 64 is 8.
  node->set_instance_name(m_modules[n % MODULES]->create_child(prefix + std::to_string(n)));
  if (site >= 0) node->set_location(element, site);
  return node;
}

// The smallest catalogue part whose device holds the design, else the largest.
void SYNTHETIC_BUILDER::choose_part(std::size_t total, std::size_t pins, std::size_t memories) {
  // Each pin takes two atoms and each memory one; logic cells and registers share the rest, logic
  // cells getting the odd one. For 1000 atoms, 10 pins and 10 memories this is 971 / 2 = 485 logic
  // cells.
  std::size_t const logic = (total - 2 * pins - memories + 1) / 2;
  for (char const* part : khd_synthetic_parts()) {
    // Stored before the fit test, so that the last part tried stays chosen when none fits. This
    // relies on the catalogue running from small to large and having at least one part.
    m_part = part;
    m_sites = std::make_unique<KHD_DEVICE_SITES>(DEV_PART_MANAGER::get_part_enum_by_string(part));
    if (m_sites->capacity(DEV_ELEMENT_IO_PAD) >= pins + m_options.reserved_pads && m_sites->capacity(DEV_ELEMENT_LCELL) >= logic &&
        m_sites->capacity(DEV_ELEMENT_MEDIUM_EAB) >= (memories + 1) / 2 &&
        m_sites->capacity(DEV_ELEMENT_LAB) >= memories / 2)
      return;
  }
}

CDB_ATOM_OTERM* SYNTHETIC_BUILDER::output(CDB_ATOM_NODE* node, DB_OUTPUT_PORT_TYPE port, unsigned short index,
                                          bool logic) {
  CDB_ATOM_OTERM* term = node->create_output_term(port, index);
  m_drivers.push_back(term);
  // A logic-cell output goes into both lists, so it can serve ANY inputs as well as LOGIC ones.
  if (logic) m_logic.push_back(term);
  return term;
}

void SYNTHETIC_BUILDER::drive(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port, unsigned short index,
                              decltype(PENDING::ANY) from) {
  // Only the term is created here. Its source is picked in connect, once the candidate outputs
  // exist.
  m_pending.push_back(PENDING{node->create_input_term(port, index), from});
}

// A pin's pad and buffer sit at one pad.
void SYNTHETIC_BUILDER::input_pin(bool clock) {
  int const site = m_sites->take(DEV_ELEMENT_IO_PAD);
  CDB_ATOM_NODE* pad = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, clock ? "clk_pad_" : "in_pad_", DEV_ELEMENT_IO_PAD, site);
  CDB_ATOM_NODE* buffer =
      atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, clock ? "clk_ibuf_" : "in_ibuf_", DEV_ELEMENT_IO_PAD, site);
  pad->set_bit(CDB_ATOM_BITS_INPUT);
  // The pad-to-buffer link is fixed and made at once, bypassing m_pending, so no random source can
  // land on it.
  pad->create_output_term(DB_OPORT_PAD_DATAOUT, 0)->insert_fanout(buffer->create_input_term(DB_IPORT_IBUF_DATAIN, 0));
  m_store.set_bool_data(buffer, CGA_BOOL_BUS_HOLD, below(2) == 0);
  CDB_ATOM_OTERM* out = buffer->create_output_term(DB_OPORT_BUF_DATAOUT, 0);
  // The clock stays out of m_drivers, so connect cannot pick it for a data input.
  if (clock) m_clock = out;
  else m_drivers.push_back(out);
}

void SYNTHETIC_BUILDER::output_pin() {
  int const site = m_sites->take(DEV_ELEMENT_IO_PAD);
  CDB_ATOM_NODE* buffer = atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "out_obuf_", DEV_ELEMENT_IO_PAD, site);
  CDB_ATOM_NODE* pad = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "out_pad_", DEV_ELEMENT_IO_PAD, site);
  pad->set_bit(CDB_ATOM_BITS_OUTPUT);
  drive(buffer, DB_IPORT_OBUF_DATAIN, 0, PENDING::LOGIC);
  // The buffer's output feeds just its own pad and is not offered as a driver.
  buffer->create_output_term(DB_OPORT_BUF_DATAOUT, 0)->insert_fanout(pad->create_input_term(DB_IPORT_PAD_DATAIN, 0));
  m_store.set_bool_data(buffer, CGA_BOOL_OPEN_DRAIN_OUTPUT, below(4) == 0);
}

void SYNTHETIC_BUILDER::logic_cell() {
  CDB_ATOM_NODE* cell = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "lc_", DEV_ELEMENT_LCELL);
  // Counts through the six data ports, which needs DB_DATA_A to DB_DATA_F to be consecutive
  // enumerators.
  for (int port = DB_DATA_A; port <= DB_DATA_F; ++port) drive(cell, static_cast<DB_INPUT_PORT_TYPE>(port), 0, PENDING::ANY);
  // Six inputs need 2^6 = 64 mask bits, exactly one draw of the 64-bit generator.
  m_store.set_lutmask_data(cell, CGA_LUTMASK_LUT_MASK, CDB_LUTMASK(6, m_random()));
  output(cell, DB_COMB_OUT, 0, true);
}

void SYNTHETIC_BUILDER::register_cell() {
  CDB_ATOM_NODE* reg = atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "ff_", DEV_ELEMENT_FF);
  reg->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL);
  drive(reg, DB_CLOCK, 0, PENDING::CLOCK);
  drive(reg, DB_DATA_IN, 0, PENDING::LOGIC);
  // Tied to vcc directly, so it never enters m_pending.
  reg->create_input_term(DB_IPORT_CLEAR, 0)->set_vcc();
  if (below(4) == 0) drive(reg, DB_IPORT_8, 0, PENDING::ANY);
  m_store.set_bool_data(reg, CGA_BOOL_POWER_UP_DONT_CARE, below(2) == 0);
  // Not listed as logic, so LOGIC inputs do not take register outputs as long as a logic cell
  // exists.
  output(reg, DB_REG_OUT, 0, false);
}

void SYNTHETIC_BUILDER::ram() {
  CDB_ATOM_NODE* block = atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "ram_", DEV_ELEMENT_MEDIUM_EAB);
  drive(block, DB_CLOCK0, 0, PENDING::CLOCK);
  // One geometry for both ports: port B's address inputs take port A's signals.
  for (unsigned short i = 0; i < 8; ++i) {
    drive(block, DB_IPORT_PORT_A_ADDRESS, i, PENDING::LOGIC);
    // m_pending.back() is the port A term that drive has just queued, so this must directly follow
    // that call. The port B term is remembered with it and gets its source at the end of connect.
    m_paired.emplace_back(m_pending.back().iterm, block->create_input_term(DB_IPORT_PORT_B_ADDRESS, i));
  }
  for (unsigned short i = 0; i < 16; ++i) drive(block, DB_IPORT_PORT_A_DATA_IN, i, PENDING::LOGIC);
  drive(block, DB_IPORT_90, 0, PENDING::LOGIC);  // port A's write enable
  // The figures must agree with the ports made above: 256 words take 8 address bits, and 16 data
  // inputs give the width. The last address passed to memory_slices is 255 for the same reason.
  geometry(block, 256, 16, 8);
  m_store.set_hdbid_data(block, CGA_HDBID_LOGICAL_NAME_ID, block->get_instance_name()->get_id());
  m_store.set_enum_data(block, CGA_ENUM_RAM_BLOCK_TYPE, CDB_RAM_BLOCK_TYPE_MEDIUM);
  m_store.set_enum_data(block, CGA_ENUM_TARGET_RAM_BLOCK_TYPE, CDB_RAM_BLOCK_TYPE_MEDIUM);
  set_mode(block, CDB_RAM_SINGLE_PORT);
  for (unsigned short i = 0; i < 16; ++i) output(block, DB_PORT_A_DATA_OUT, i, false);
  memory_slices(block, CGA_SLICE_INFO_PORT_A_SLICE_INFO, 16, 255);
}

void SYNTHETIC_BUILDER::lutram() {
  CDB_ATOM_NODE* block = atom(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, "mlab_", DEV_ELEMENT_LAB);
  drive(block, DB_CLOCK0, 0, PENDING::CLOCK);
  for (unsigned short i = 0; i < 5; ++i) drive(block, DB_IPORT_PORT_A_ADDRESS, i, PENDING::LOGIC);
  for (unsigned short i = 0; i < 4; ++i) drive(block, DB_IPORT_PORT_A_DATA_IN, i, PENDING::LOGIC);
  // 32 words of 4 bits, matching the 5 address and 4 data inputs above; the slices below end at
  // address 31.
  geometry(block, 32, 4, 5);
  set_mode(block, CDB_RAM_DUAL_PORT);
  for (unsigned short i = 0; i < 4; ++i) output(block, DB_PORT_B_DATA_OUT, i, false);
  memory_slices(block, CGA_SLICE_INFO_SLICE_INFO, 4, 31);
}

// A memory of one geometry for both ports, as a block RAM and a LUT-RAM keep it.
void SYNTHETIC_BUILDER::geometry(CDB_ATOM_NODE* block, unsigned depth, unsigned width, unsigned address_width) {
  m_store.set_uint_data(block, CGA_UINT_LOGICAL_RAM_DEPTH, depth);
  m_store.set_uint_data(block, CGA_UINT_LOGICAL_RAM_WIDTH, width);
  m_store.set_uint_data(block, CGA_UINT_ADDRESS_WIDTH, address_width);
  m_store.set_uint_data(block, CGA_UINT_DATA_WIDTH, width);
  m_store.set_uint_data(block, CGA_UINT_LAST_ADDRESS, depth - 1);
}

// The memory's operation mode.
void SYNTHETIC_BUILDER::set_mode(CDB_ATOM_NODE* block, CDB_RAM_FLAG_ENUM mode) {
  KTL_BOOL_VECTOR flags(CDB_RAM_FLAG_COUNT);
  flags.set(mode);
  m_store.set_flag_data(block, CGA_FLAG_RAM_FLAGS, flags);
}

// Each data output holds one bit of the block's own logical memory, over all its words.
void SYNTHETIC_BUILDER::memory_slices(CDB_ATOM_NODE* block, CGA_SLICE_INFO_DATA_ENUM slices, unsigned width,
                                      unsigned last_address) {
  std::vector<CDB_RAM_SLICE_INFO> bits;
  // For a block RAM, output 3 becomes the slice (block, 3, 0, 255): the block is its own logical
  // memory.
  for (unsigned bit = 0; bit < width; ++bit) bits.emplace_back(block->get_instance_name(), bit, 0, last_address);
  m_store.set_slice_info_data(block, slices, bits);
}

// A memory's data outputs are named "<block>|q[<bit>]".
void SYNTHETIC_BUILDER::name_outputs(CDB_ATOM_NODE* node) {
  for (CDB_ATOM_OTERM* term : node->oterms()) {
    std::string bit = "q[";
    bit.append(std::to_string(term->get_port_index())).append("]");
    term->set_instance_name(node->get_instance_name()->create_child(bit));
  }
}

void SYNTHETIC_BUILDER::connect() {
  for (PENDING const& p : m_pending) {
    // Relies on build having made the clock pin and at least one data input pin, so that m_clock
    // is set and m_drivers is not empty.
    CDB_ATOM_OTERM* source = p.from == PENDING::CLOCK ? m_clock
                             : p.from == PENDING::LOGIC && !m_logic.empty()
                                 ? m_logic[below(static_cast<unsigned>(m_logic.size()))]
                                 : m_drivers[below(static_cast<unsigned>(m_drivers.size()))];
    source->insert_fanout(p.iterm);
  }
  // Must follow the loop above: the first term of a pair has no source until its pending entry has
  // been connected.
  for (auto const& [first, second] : m_paired) first->get_source()->insert_fanout(second);
  for (CDB_ATOM_OTERM* term : m_drivers) {
    // Outputs that drive nothing get no routing, and about one in eight of the others is left
    // without it too. The random draw is made only for outputs with fanout.
    if (!term->get_first_raw_fanout() || below(8) == 0) continue;
    // Between 2 and 6 elements, each below 1000000.
    std::vector<std::uint32_t> routing(2 + below(5));
    for (std::uint32_t& element : routing) element = static_cast<std::uint32_t>(m_random() % 1000000);
    term->set_routing(std::move(routing));
  }
}

std::unique_ptr<KHD_PARTITION_STATE> SYNTHETIC_BUILDER::build() {
  // With at least 8 atoms, the two mandatory pins use 4 and leave room for logic cells and
  // registers.
  std::size_t const total = std::max<std::size_t>(m_options.atoms, 8);
  // The design's top entity is the namespace's root, which names the whole design's netlist.
  HDB_INSTANCE_NAME* top = m_state->get_name_table()->get_root();
  for (unsigned m = 0; m < MODULES; ++m) m_modules.push_back(top->create_child(std::string("m") + std::to_string(m)));
  m_state->get_name_table()->reserve(total + MODULES + 1);
  m_netlist.set_instance_name(top);
  m_netlist.reserve(total, total * 4, total);

  // At least two pins, so there is both a clock and a data input. For 5000 atoms this gives 50
  // pins, that is 100 atoms, and 50 memories.
  std::size_t pins = std::max<std::size_t>(2, total / 100);  // two atoms each
  std::size_t memories = total / 100;
  choose_part(total, pins, memories);
  // No more pins and memories than the device has; their share goes to logic.
  std::size_t const pads = m_sites->capacity(DEV_ELEMENT_IO_PAD);
  // The reservation is honoured up to half the pads, which also keeps the subtraction from
  // wrapping. With 100 pads, reserving 10 leaves 90 for pins, while reserving 80 still leaves 50.
  pins = std::min(pins, std::max<std::size_t>(2, pads - std::min(pads / 2, m_options.reserved_pads)));
  // The limits follow from the alternation below: 2E memories use E block RAM sites, and 2L + 1
  // use L LABs because the extra one is a block RAM.
  memories = std::min({memories, 2 * m_sites->capacity(DEV_ELEMENT_MEDIUM_EAB),
                       2 * m_sites->capacity(DEV_ELEMENT_LAB) + 1});
  // The clock pin comes first and counts as pin 0. In the next loop odd numbers are inputs and
  // even ones outputs, so 5 pins give the clock, two inputs and two outputs.
  input_pin(true);
  for (std::size_t p = 1; p < pins; ++p) p % 2 ? input_pin(false) : output_pin();
  for (std::size_t r = 0; r < memories; ++r) r % 2 ? lutram() : ram();
  // Each call adds one atom, so the total is met exactly. Pins and memories cut by the device
  // limits are made up here.
  for (bool logic = true; m_made < total; logic = !logic) logic ? logic_cell() : register_cell();
  // Runs after the last atom is made, so that sources are drawn from the complete driver lists.
  connect();
  for (CDB_ATOM_NODE* node : m_netlist.nodes(CDB_TRAVERSE::LOCAL))
    if (node->is_ram()) name_outputs(node);

  HDB_NAMESPACE& ns = *m_state->get_namespace();
  ns.set_compile_status(1);
  ns.set_compile_status(4);
  ns.get_assignments().add_assignment(ACF_VARIABLE_FAMILY, "Duskavel");
  ns.get_assignments().add_assignment(ACF_VARIABLE_DEVICE, m_part);
  CDB_CHIP_DB_ENTRY& chip = *m_state->get_chip_entry();
  chip.set_device_name(m_part);
  chip.set_part_enum(DEV_PART_MANAGER::get_part_enum_by_string(m_part));
  chip.set_user_family_enum(DEV_FAMILY_DUSKAVEL);
  chip.set_base_family_enum(DEV_FAMILY_DUSKAVEL);
  m_state->set_snapshot(m_options.snapshot);
  // A member is not moved implicitly on return. Afterwards the builder holds no state and
  // m_netlist belongs to the caller's object, so build can run only once per builder.
  return std::move(m_state);
}

}  // namespace

std::unique_ptr<KHD_PARTITION_STATE> khd_make_synthetic_design(KHD_SYNTHETIC_DESIGN_OPTIONS const& options) {
  return SYNTHETIC_BUILDER(options).build();
}
