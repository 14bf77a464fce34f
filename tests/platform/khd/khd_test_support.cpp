/*
 * Builds the designs that the tests save and load, and offers helpers to format, parse, copy and
 * snapshot them. A builder owns a partition state, adds placed atoms to its netlist, keeps their
 * parameters in the current CGA interface and finally gives the state away. Three designs come out
 * of it: a small one with two memories, one with nested boxes and many term attributes, and the
 * sample project's counter with its ROM and buffer. Formatting and parsing work on strings in
 * memory, so a round trip needs no design file.
 */
#include "khd_test_support.h"

#include <gtest/gtest.h>

#include <vector>

#include "asl/asl_back_annotation.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_ram_enums.h"
#include "cga/cga_interface.h"
#include "dev/dev_part_manager.h"
#include "khd/khd_file_io.h"
#include "ksym/ksym.h"
#include "netlist_builder.h"
#include "u2b2/u2b2_memory_file.h"

namespace {

// The design a builder fills, made before the builder's netlist part names it.
struct DESIGN_STATE {
  DESIGN_STATE(std::string revision, std::string_view root)
      : m_state(std::make_unique<KHD_PARTITION_STATE>(std::move(revision), root)) {}
  // Held in a base class because bases are constructed in the order they are listed: as a member
  // of BUILDER it would not exist yet when NETLIST_BUILDER is given its netlist and name table.
  std::unique_ptr<KHD_PARTITION_STATE> m_state;
};

// Builds a design atom by atom; every atom is named by its path and placed.
class BUILDER : DESIGN_STATE, public NETLIST_BUILDER {
 public:
  // `root` names the top-level entity; without one the root is unnamed.
  BUILDER(std::string revision, char const* part, DEV_FAMILY_ENUM family, std::string_view root = {})
      : DESIGN_STATE(std::move(revision), root),
        NETLIST_BUILDER(m_state->get_atom_netlist(), m_state->get_name_table()),
        m_store(*cga_current_interface()) {
    CDB_CHIP_DB_ENTRY& chip = *m_state->get_chip_entry();
    // The device name and the part enum come from the same string, so the two cannot disagree.
    chip.set_device_name(part);
    chip.set_part_enum(DEV_PART_MANAGER::get_part_enum_by_string(part));
    chip.set_user_family_enum(family);
    chip.set_base_family_enum(family);
    m_state->set_snapshot(KHD_SNAPSHOT_FINAL);
  }

  // Without a netlist the atom goes to the top. The name is the full path from the root even
  // inside a box, as in "u1|u2|c".
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name, int element, int index,
                      CDB_ATOM_NETLIST* netlist = nullptr) {
    CDB_ATOM_NODE* node = at_path((netlist ? netlist : top())->create_node(type), name);
    node->set_location(element, index);
    return node;
  }
  HDB_NAMESPACE& ns() { return *m_state->get_namespace(); }
  CGA_INTERFACE& store() { return m_store; }

  // An input pin: pad and buffer; answers the buffer's output.
  CDB_ATOM_OTERM* input_pin(std::string const& name, int index) {
    // Pad and buffer share one location. The pad carries the pin's own name, so the buffer needs
    // the suffix to have a path of its own.
    CDB_ATOM_NODE* pad = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, name, ASL_ELEMENT_IO, index);
    CDB_ATOM_NODE* buffer = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, name + "~input", ASL_ELEMENT_IO, index);
    connect(out(pad, DB_OPORT_PAD_DATAOUT), in(buffer, DB_IPORT_IBUF_DATAIN));
    return out(buffer, DB_OPORT_BUF_DATAOUT);
  }
  // An output pin: buffer and pad; answers the buffer's input.
  CDB_ATOM_ITERM* output_pin(std::string const& name, int index) {
    // The mirror image of an input pin: the signal enters at the buffer, and the pad is driven by
    // it.
    CDB_ATOM_NODE* buffer = atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, name + "~output", ASL_ELEMENT_IO, index);
    CDB_ATOM_NODE* pad = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, name, ASL_ELEMENT_IO, index);
    connect(out(buffer, DB_OPORT_BUF_DATAOUT), in(pad, DB_IPORT_PAD_DATAIN));
    return in(buffer, DB_IPORT_OBUF_DATAIN);
  }
  CDB_ATOM_NODE* lcell(std::string const& name, std::uint64_t mask, int index) {
    CDB_ATOM_NODE* cell = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, name, ASL_ELEMENT_LCELL, index);
    // Six inputs give 2^6 = 64 table entries, one for each bit of `mask`.
    m_store.set_lutmask_data(cell, CGA_LUTMASK_LUT_MASK, CDB_LUTMASK(6, mask));
    return cell;
  }
  // Clock and data must exist before the register, so feedback to a LUT that feeds it has to be
  // connected afterwards.
  CDB_ATOM_NODE* reg(std::string const& name, CDB_ATOM_OTERM* clock, CDB_ATOM_OTERM* data, int index) {
    CDB_ATOM_NODE* ff = atom(CDB_ATOM_DUSKAVEL_FF_ENUM, name, ASL_ELEMENT_REGISTER, index);
    connect(clock, in(ff, DB_CLOCK));
    connect(data, in(ff, DB_DATA_IN));
    in(ff, DB_IPORT_CLEAR)->set_vcc();
    return ff;
  }
  void settings(char const* family, char const* device) {
    ns().set_compile_status(1);
    ns().set_compile_status(4);
    ns().get_assignments().add_assignment(ACF_VARIABLE_FAMILY, family);
    ns().get_assignments().add_assignment(ACF_VARIABLE_DEVICE, device);
  }
  // Leaves m_state null, so this has to be the last use of the builder: ns() would then go through
  // a null pointer.
  std::unique_ptr<KHD_PARTITION_STATE> take() { return std::move(m_state); }

 private:
  // The interface that was current when the builder was made. Parameters go there, keyed by atom,
  // and not into the builder.
  CGA_INTERFACE& m_store;
};

// Appends depth first: a directory gives its path and then its entries, a file its path and then
// its text. Sorting each directory makes the result independent of the order in which the file
// system lists it.
void append_tree(std::filesystem::path const& directory, std::string& out) {
  std::vector<std::filesystem::path> entries;
  for (auto const& entry : std::filesystem::directory_iterator(directory)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  for (auto const& path : entries) {
    out += path.string() + "\n";
    if (std::filesystem::is_directory(path)) append_tree(path, out);
    else out += khd_test_read(path.string()) + "\n";
  }
}

}  // namespace

// Two snapshots of one directory differ when a file was added, removed, renamed or rewritten.
// Times and modes are not part of them, and the paths include the directory, so snapshots of
// different places never match.
std::string khd_test_snapshot_of_tree(std::string const& directory) {
  std::string out;
  append_tree(directory, out);
  return out;
}

std::string khd_fixture_project(std::string const& name) { return std::string(KORVANE_TEST_DATA) + "/projects/" + name; }

std::string khd_sample_project() { return std::string(KORVANE_SOURCE_DIR) + "/examples/sample"; }

std::string khd_copy_project(std::string const& from, TEMP_DIR const& to) {
  // The copy keeps the last part of the source path: "/x/sample" becomes "sample" in the temporary
  // directory. A source ending in a slash has an empty last part, so it must be given without one.
  std::string const copy = to.file(std::filesystem::path(from).filename().string());
  // Without the recursive option, subdirectories would be left out.
  std::filesystem::copy(from, copy, std::filesystem::copy_options::recursive);
  return copy;
}

std::string khd_test_format(KHD_PARTITION_STATE const& state, std::string const& project_directory) {
  std::string text;
  KHD_STRING_SINK sink(text);
  std::string error;
  // A failure comes back as text, so a test comparing it with an expected design fails and prints
  // the reason.
  if (!khd_format_design(state, project_directory, sink, &error)) return "<cannot format: " + error + ">";
  return text;
}

std::unique_ptr<KHD_PARTITION_STATE> khd_test_parse(std::string const& text, std::string* error,
                                                    KHD_LOAD_SETTINGS const& settings, std::string const& file_name,
                                                    std::string const& project_directory) {
  // The buffer ends with this call while the state lives on, so nothing in the state may point
  // into it. `file_name` is handed to the parser; this function opens no file.
  KHD_FILE_BUFFER buffer;
  buffer.assign(text);
  std::string reason;
  auto state = khd_parse_design(buffer, file_name, project_directory, settings, &reason);
  // The parser gets a string to write to even when the caller passes none. A caller's string is
  // overwritten whether or not the parse succeeds, so an old message does not linger.
  if (error) *error = reason;
  return state;
}

// Two LUTs feed two registers, whose outputs address a block RAM and a LUT-RAM. The design is
// small, but has pins, source files, assignments, parameters and routing to write.
std::unique_ptr<KHD_PARTITION_STATE> khd_make_small_design(std::string const& project_directory) {
  BUILDER b("small", "DUS-D4-F484-C6", DEV_FAMILY_DUSKAVEL);
  b.settings("Duskavel", "DUS-D4-F484-C6");
  b.ns().get_assignments().add_assignment(ACF_VARIABLE_TYPE_ENUM(acf_string_to_variable_type_enum("LOCATION")),
                                          "PIN_A3", "din[0]");
  b.ns().add_source_file(HDB_SOURCE_FILE_TYPE_VERILOG, "small.v", project_directory);
  HDB_SOURCE_FILE* mif = b.ns().add_source_file(HDB_SOURCE_FILE_TYPE_MIF, "ram_init.mif", project_directory);
  // Digest and time are set by hand rather than taken from a file, so they are the same on each
  // run.
  mif->set_md5_digest("5d41402abc4b2a76b9719d911017c592");
  mif->set_time_stamp(1700000000);

  CDB_ATOM_OTERM* clock = b.input_pin("clk", 0);
  CDB_ATOM_OTERM* din0 = b.input_pin("din[0]", 1);
  CDB_ATOM_OTERM* din1 = b.input_pin("din[1]", 2);
  // Input A is bit 0 of the table index and B bit 1. The digit 6 sets entries 1 and 2, so sum[0]
  // is A xor B; the digit 8 below sets entry 3, A and B. Repeating the digit 16 times makes the
  // other four inputs irrelevant.
  CDB_ATOM_NODE* sum0 = b.lcell("sum[0]", 0x6666666666666666, 0);
  CDB_ATOM_NODE* sum1 = b.lcell("sum[1]", 0x8888888888888888, 0);
  BUILDER::connect(din0, BUILDER::in(sum0, DB_DATA_A));
  BUILDER::connect(din1, BUILDER::in(sum0, DB_DATA_B));
  BUILDER::connect(din1, BUILDER::in(sum1, DB_DATA_A));
  CDB_ATOM_NODE* q0 = b.reg("q[0]", clock, BUILDER::out(sum0, DB_COMB_OUT), 0);
  CDB_ATOM_NODE* q1 = b.reg("q[1]", clock, BUILDER::out(sum1, DB_COMB_OUT), 0);
  // Set on one register and not on the other, so both the present and the absent parameter occur.
  b.store().set_bool_data(q1, CGA_BOOL_POWER_UP_DONT_CARE, true);

  CDB_ATOM_NODE* ram = b.atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "mem|ram_block", ASL_ELEMENT_MEMORY, 0);
  // Four words need two address bits, which q[0] and q[1] supply.
  b.store().set_uint_data(ram, CGA_UINT_PORT_A_LOGICAL_RAM_DEPTH, 4);
  b.store().set_uint_data(ram, CGA_UINT_PORT_A_LOGICAL_RAM_WIDTH, 1);
  BUILDER::connect(clock, BUILDER::in(ram, DB_CLOCK0));
  BUILDER::connect(BUILDER::out(q0, DB_REG_OUT), BUILDER::in(ram, DB_IPORT_PORT_A_ADDRESS, 0));
  BUILDER::connect(BUILDER::out(q1, DB_REG_OUT), BUILDER::in(ram, DB_IPORT_PORT_A_ADDRESS, 1));
  BUILDER::connect(din0, BUILDER::in(ram, DB_IPORT_PORT_A_DATA_IN, 0));
  // Closes a loop from the RAM through sum[1] and q[1] back to the RAM's address. sum[1] is made
  // before the RAM, so this input can be connected only here.
  BUILDER::connect(BUILDER::out(ram, DB_PORT_A_DATA_OUT, 0), BUILDER::in(sum1, DB_DATA_B));

  CDB_ATOM_NODE* mlab = b.atom(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, "mem|mlab", ASL_ELEMENT_LAB, 1);
  b.store().set_string_data(mlab, CGA_STRING_INIT_FILE, "ram_init.mif");
  b.store().set_uint_data(mlab, CGA_UINT_LOGICAL_RAM_DEPTH, 4);
  b.store().set_uint_data(mlab, CGA_UINT_LOGICAL_RAM_WIDTH, 2);
  BUILDER::connect(clock, BUILDER::in(mlab, DB_CLOCK0));
  BUILDER::connect(BUILDER::out(q0, DB_REG_OUT), BUILDER::in(mlab, DB_IPORT_PORT_A_ADDRESS, 0));
  // With address bit 1 held at ground, q[0] chooses between words 0 and 1 of the four.
  BUILDER::in(mlab, DB_IPORT_PORT_A_ADDRESS, 1)->set_gnd();

  BUILDER::connect(BUILDER::out(q0, DB_REG_OUT), b.output_pin("dout[0]", 3));
  BUILDER::connect(BUILDER::out(mlab, DB_PORT_B_DATA_OUT, 0), b.output_pin("dout[1]", 4));
  BUILDER::out(mlab, DB_PORT_B_DATA_OUT, 1);  // unused output

  // The clock and sum[0] get routing lists of different lengths; the other outputs stay without
  // one.
  clock->set_routing({101, 102, 103});
  BUILDER::out(sum0, DB_COMB_OUT)->set_routing({7, 8});
  return b.take();
}

// The design for hierarchy and attributes: boxes nested two deep, connections through their ports,
// and terms and atoms with flags that differ from the defaults. Other tests add to it or mark its
// atom e.
std::unique_ptr<KHD_PARTITION_STATE> khd_make_hierarchy_design() {
  BUILDER b("hierarchy", "WYV-A5-F484-C6", DEV_FAMILY_WYVREL);
  // The assignment says AUTO while the chip entry names a part, so here the two differ, unlike in
  // the other designs.
  b.settings("Wyvrel", "AUTO");
  auto lcell = [&](std::string const& name, CDB_ATOM_NETLIST* netlist) {
    return b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, name, ASL_ELEMENT_LCELL, 0, netlist);
  };
  // Top: a -> u1 -> e; u1 holds b and u2, u2 holds c.
  CDB_ATOM_NODE* a = lcell("a", nullptr);
  a->get_parent_netlist()->set_instance_name_id(3);
  a->set_node_flags(CDB_ATOM_NODE::FLAG_USER_LCELL | CDB_ATOM_NODE::FLAG_POWERS_UP | CDB_ATOM_NODE::FLAG_WYSIWYG);
  // Which bits are legal depends on the atom, so the first legal one below 64 is set and no other.
  // If there were none, the atom would simply go without.
  for (int bit = 0; bit < 64; ++bit)
    if (a->bit_is_legal(static_cast<CDB_ATOM_BITS_ENUM>(bit))) {
      a->set_bit(static_cast<CDB_ATOM_BITS_ENUM>(bit));
      break;
    }
  CDB_ATOM_BLACKBOX* u1 = b.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "u1", 0, -1)->as_blackbox();
  u1->create_child_netlist()->set_instance_name(b.names().create_path("u1"));
  CDB_ATOM_BOUNDARY_PORT* u1_in = u1->create_input_port(DB_DATA_IN, 0);
  CDB_ATOM_BOUNDARY_PORT* u1_out = u1->create_output_port(DB_DATA_OUT, 0);
  u1_in->set_instance_name(b.names().create_path("u1|in"));
  u1_out->set_instance_name(b.names().create_path("u1|out"));
  CDB_ATOM_NODE* inner = lcell("u1|b", u1->get_child_netlist());
  // Unlike u1, this box gets no explicit child netlist and no names for its ports, and its port
  // indexes are 1 and 2 instead of 0, so both forms are written and read.
  CDB_ATOM_BLACKBOX* u2 = b.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "u1|u2", 0, -1, u1->get_child_netlist())->as_blackbox();
  CDB_ATOM_BOUNDARY_PORT* u2_in = u2->create_input_port(DB_DATA_IN, 1);
  CDB_ATOM_BOUNDARY_PORT* u2_out = u2->create_output_port(DB_DATA_OUT, 2);
  CDB_ATOM_NODE* deepest = lcell("u1|u2|c", u2->get_child_netlist());
  // The marks tests set their marks on this atom and first assert that it lacks them, so none of
  // those marks may be added here.
  CDB_ATOM_NODE* e = lcell("e", nullptr);
  CDB_ATOM_NODE* hidden = lcell("h", nullptr);
  hidden->set_hidden(true);
  CDB_ATOM_NODE* locked = lcell("l", nullptr);

  // A signal crosses a box in two halves: outside it meets the box's term, inside the port's own
  // term. The chain runs a, u1's input, b, u2's input, c, u2's output, u1's output, e. Leaving out
  // one half would cut it.
  BUILDER::connect(BUILDER::out(a, DB_COMB_OUT), u1->get_input_term_by_type(DB_DATA_IN, 0));
  BUILDER::connect(u1_in->get_inside_oterm(), BUILDER::in(inner, DB_DATA_A));
  BUILDER::connect(BUILDER::out(inner, DB_COMB_OUT), u2->get_input_term_by_type(DB_DATA_IN, 1));
  BUILDER::connect(u2_in->get_inside_oterm(), BUILDER::in(deepest, DB_DATA_A));
  BUILDER::connect(BUILDER::out(deepest, DB_COMB_OUT), u2_out->get_inside_iterm());
  BUILDER::connect(u2->get_output_term_by_type(DB_DATA_OUT, 2), u1_out->get_inside_iterm());
  BUILDER::connect(u1->get_output_term_by_type(DB_DATA_OUT, 0), BUILDER::in(e, DB_DATA_A));
  BUILDER::connect(BUILDER::out(a, DB_COMB_OUT), BUILDER::in(hidden, DB_DATA_A));
  BUILDER::connect(BUILDER::out(hidden, DB_COMB_OUT), BUILDER::in(locked, DB_DATA_A));

  // Input attributes of every sort, on b and e.
  BUILDER::in(inner, DB_DATA_B)->set_vcc();
  BUILDER::in(inner, DB_DATA_C)->set_gnd();
  CDB_ATOM_ITERM* inverted = BUILDER::in(inner, DB_DATA_D);
  // This connection goes from the top straight to an input inside u1, without a boundary port.
  BUILDER::connect(BUILDER::out(a, DB_COMB_OUT), inverted);
  inverted->set_invert(true);
  BUILDER::in(inner, DB_DATA_E)->set_usage_as(DB_DATA_F);
  BUILDER::in(e, DB_DATA_B)->set_delay_chain(8, 3);
  // Negative, so a value written or read as unsigned would not survive.
  BUILDER::in(e, DB_DATA_C)->set_global_type(-3);
  BUILDER::in(e, DB_DATA_D)->set_hidden(true);
  BUILDER::in(e, DB_DATA_E)->set_special_asm_iterm(true);
  u1->get_input_term_by_type(DB_DATA_IN, 0)->set_invert(true);
  BUILDER::in(e, static_cast<DB_INPUT_PORT_TYPE>(9999), 7);  // a port outside the port map

  // Output attributes.
  CDB_ATOM_OTERM* named = BUILDER::out(e, DB_COMB_OUT);
  // Gives the output a name other than its atom's, and below a usage other than its port type, so
  // neither can be derived on loading.
  named->set_instance_name(b.names().create_path("e~out"));
  named->set_usage_as(DB_SUM_OUT);
  BUILDER::out(e, DB_CARRY_OUT)->set_hidden(true);
  // The primary output is the hidden carry, not the combinational output that was made first.
  e->set_primary_oterm(BUILDER::out(e, DB_CARRY_OUT));
  named->set_instance_name_id(7);
  BUILDER::out(a, DB_COMB_OUT)->set_routing({5, 4, 3});
  // A mask for 4 inputs where lcell() uses 6. 0xfffe clears entry 0 of 16 and sets the rest, the
  // OR of the inputs.
  b.store().set_lutmask_data(a, CGA_LUTMASK_LUT_MASK, CDB_LUTMASK(4, 0xfffe));
  b.store().set_enum_data(a, CGA_ENUM_EXTENDED_LUT, 9);
  locked->set_modifiable(false);
  return b.take();
}

namespace {

// The next value of counter bit k on a LUT whose input A is the bit, B the enable and
// C onwards the k bits below it: the bit toggles when the enable and every lower bit are high.
std::uint64_t counter_bit_mask(int k) {
  // The k lower bits must all be high for a toggle. For k = 2 this is 3: index 14 (A low, enable,
  // C and D high) is set, 15 (A high as well) is clear, and 1 (A high, no enable) is set so that
  // the bit holds. For k = 0 it is 0, and the enable alone decides.
  unsigned const lower_bits = (1u << k) - 1;
  std::uint64_t mask = 0;
  for (unsigned index = 0; index < 64; ++index) {
    bool const toggle = (index & 2) != 0 && ((index >> 2) & lower_bits) == lower_bits;
    // Comparing the present bit with `toggle` by != is an exclusive or: the next value is the
    // present one, flipped on a toggle.
    if (((index & 1) != 0) != toggle) mask |= std::uint64_t{1} << index;
  }
  return mask;
}

// The order must match the mask: counter bit 0 on C, index bit 2; bit 1 on D; bit 2 on E. Three
// inputs serve bits up to k = 3, so a wider counter needs more entries.
constexpr DB_INPUT_PORT_TYPE LOWER_BIT_INPUTS[] = {DB_DATA_C, DB_DATA_D, DB_DATA_E};


// What a compiler leaves on the sample's atoms beyond their connections: the pins'
// direction bits, the registers' kind and LAB mode and a name on every output, the one of the atom
// or, for a memory's data, the Verilog's word ("data[2]") or the block's output.
void complete_sample_atoms(BUILDER& b) {
  HDB_NAME_TABLE& names = b.names();
  // Visits the atoms and output terms that exist at this moment, so it has to run after the whole
  // design is built.
  for (CDB_ATOM_NODE* atom : b.top()->nodes(CDB_TRAVERSE::FLATTEN)) {
    // input_pin gives its pad this output, while output_pin gives its pad a data input instead, so
    // the term tells the direction.
    if (atom->is_pin()) atom->set_bit(atom->get_output_term_by_type(DB_OPORT_PAD_DATAOUT) ? CDB_ATOM_BITS_INPUT
                                                                                         : CDB_ATOM_BITS_OUTPUT);
    if (atom->is_ff()) {  // a register of a logic array block
      atom->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL);
      atom->set_type_sym(KSYM::use(ksym_namespace(ATOM_REGISTER_TYPE_NAMESPACE), "FF"));
      atom->set_mode_sym(KSYM::use(ksym_namespace(ATOM_REGISTER_MODE_NAMESPACE), "LAB"));
    }
    for (CDB_ATOM_OTERM* oterm : atom->oterms()) {
      // Port index 2 gives "data[2]" on a LUT-RAM and "buffer|ram_block|q[2]" on the block RAM.
      // For other atoms the path is dropped unused, and the output shares the atom's name without
      // a new entry in the table.
      std::string path = atom->is_lutram() ? std::string("data") : atom->get_string_hpath().append("|q");
      path.append("[").append(std::to_string(oterm->get_port_index())).append("]");
      oterm->set_instance_name(atom->is_lutram() || atom->is_ram() ? names.create_path(path)
                                                                   : atom->get_instance_name());
    }
  }
}

// Per data output of a memory block, the bit of the logical memory it holds.
void set_memory_slices(BUILDER& b, CDB_ATOM_NODE* block, CGA_SLICE_INFO_DATA_ENUM slices, char const* logical,
                       unsigned last_address, unsigned width) {
  // The name is looked up and not created, so the block must be made first: "rom" and "buffer" are
  // the parents in the paths "rom|mlab" and "buffer|ram_block".
  HDB_INSTANCE_NAME* name = b.names().find_path(logical);
  std::vector<CDB_RAM_SLICE_INFO> bits;
  // One entry for each data bit, over the whole address range: width 4 and last address 31 give
  // bits 0 to 3, each for addresses 0 to 31.
  for (unsigned bit = 0; bit < width; ++bit) bits.emplace_back(name, bit, 0, last_address);
  b.store().set_slice_info_data(block, slices, bits);
}

}  // namespace

// Follows the sample project's circuit: counter, ROM, then output pins and buffer. The order of
// the steps matters, since lookups need names made earlier and the last step needs all terms in
// place.
std::unique_ptr<KHD_PARTITION_STATE> khd_make_sample_design(std::string const& project_directory) {
  BUILDER b("sample", "DUS-D4-F484-C6", DEV_FAMILY_DUSKAVEL, "sample");
  b.settings("Duskavel", "DUS-D4-F484-C6");
  b.ns().add_source_file(HDB_SOURCE_FILE_TYPE_VERILOG, "sample.v", project_directory);
  b.ns().add_source_file(HDB_SOURCE_FILE_TYPE_MIF, "sample_ram.mif", project_directory);

  // A 4-bit counter with enable addresses a 32 x 4 LUT-RAM initialised from
  // sample_ram.mif; its data go to four output pins and into a RAM buffer.
  CDB_ATOM_OTERM* clock = b.input_pin("clk", 0);
  CDB_ATOM_OTERM* enable = b.input_pin("en", 1);
  std::vector<CDB_ATOM_NODE*> counter;
  std::vector<CDB_ATOM_NODE*> next;
  for (int k = 0; k < 4; ++k) {
    std::string const bit = "cnt[" + std::to_string(k) + "]";
    // Each bit's LUT and register share a half of an ALM: the LUT at its fragment, the
    // register at the one after it.
    next.push_back(b.lcell(bit + "~comb", counter_bit_mask(k), 2 * k));
    counter.push_back(b.reg(bit, clock, BUILDER::out(next.back(), DB_COMB_OUT), 2 * k + 1));
  }
  // A second pass, because a LUT reads registers that the first pass was still making. For k = 2,
  // A is cnt[2], B the enable, C cnt[0] and D cnt[1], the order counter_bit_mask counts on.
  for (int k = 0; k < 4; ++k) {
    BUILDER::connect(BUILDER::out(counter[k], DB_REG_OUT), BUILDER::in(next[k], DB_DATA_A));
    BUILDER::connect(enable, BUILDER::in(next[k], DB_DATA_B));
    for (int lower = 0; lower < k; ++lower)
      BUILDER::connect(BUILDER::out(counter[lower], DB_REG_OUT), BUILDER::in(next[k], LOWER_BIT_INPUTS[lower]));
  }
  CDB_ATOM_NODE* rom = b.atom(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, "rom|mlab", ASL_ELEMENT_LAB, 1);  // a LAB of its own
  b.store().set_string_data(rom, CGA_STRING_INIT_FILE, "sample_ram.mif");
  // The figures must agree: 32 words take 5 address bits and end at address 31.
  b.store().set_uint_data(rom, CGA_UINT_LOGICAL_RAM_DEPTH, 32);
  b.store().set_uint_data(rom, CGA_UINT_LOGICAL_RAM_WIDTH, 4);
  b.store().set_uint_data(rom, CGA_UINT_ADDRESS_WIDTH, 5);
  b.store().set_uint_data(rom, CGA_UINT_DATA_WIDTH, 4);
  b.store().set_uint_data(rom, CGA_UINT_LAST_ADDRESS, 31);
  set_memory_slices(b, rom, CGA_SLICE_INFO_SLICE_INFO, "rom", 31, 4);
  // Compiled from the sample's own memory file, so its words are that file's.
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  // Read from the sample project itself, whatever project directory the caller passed. ADD_FAILURE
  // is used because a fatal assertion would need a function that returns void.
  if (!u2b2_read_memory_file(khd_sample_project() + "/sample_ram.mif", image, error))
    ADD_FAILURE() << error.describe();
  KTL_BOOL_VECTOR compiled(32 * 4);
  for (unsigned word = 0; word < 32; ++word)
    for (unsigned bit = 0; bit < 4; ++bit) compiled.set(word * 4 + bit, image.get_bit(word, bit));
  b.store().set_bitvec_data(rom, CGA_BITVEC_CONTENT, compiled);
  // A ROM: read through port B, its data registered on clk1; no write clock.
  KTL_BOOL_VECTOR rom_flags(CDB_RAM_FLAG_COUNT);
  rom_flags.set(CDB_RAM_ROM);
  rom_flags.set(CDB_RAM_REG_DATA_OUT);
  b.store().set_flag_data(rom, CGA_FLAG_RAM_FLAGS, rom_flags);
  BUILDER::connect(clock, BUILDER::in(rom, DB_CLOCK1));
  for (unsigned short k = 0; k < 4; ++k)
    BUILDER::connect(BUILDER::out(counter[k], DB_REG_OUT), BUILDER::in(rom, DB_IPORT_PORT_B_ADDRESS, k));
  // The counter has four bits for five address lines. With the fifth at ground, words 0 to 15 are
  // read and the upper half is not.
  BUILDER::in(rom, DB_IPORT_PORT_B_ADDRESS, 4)->set_gnd();
  CDB_ATOM_NODE* ram = b.atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "buffer|ram_block", ASL_ELEMENT_MEMORY, 0);
  // A block RAM keeps one geometry for both ports.
  b.store().set_uint_data(ram, CGA_UINT_LOGICAL_RAM_DEPTH, 16);
  b.store().set_uint_data(ram, CGA_UINT_LOGICAL_RAM_WIDTH, 4);
  b.store().set_uint_data(ram, CGA_UINT_ADDRESS_WIDTH, 4);
  b.store().set_uint_data(ram, CGA_UINT_DATA_WIDTH, 4);
  b.store().set_uint_data(ram, CGA_UINT_LAST_ADDRESS, 15);
  b.store().set_enum_data(ram, CGA_ENUM_RAM_BLOCK_TYPE, CDB_RAM_BLOCK_TYPE_MEDIUM);
  b.store().set_enum_data(ram, CGA_ENUM_TARGET_RAM_BLOCK_TYPE, CDB_RAM_BLOCK_TYPE_MEDIUM);
  set_memory_slices(b, ram, CGA_SLICE_INFO_PORT_A_SLICE_INFO, "buffer", 15, 4);
  // Uses the looked-up name without a check; the atom path "buffer|ram_block" above has already
  // put it in the table.
  b.store().set_hdbid_data(ram, CGA_HDBID_LOGICAL_NAME_ID, b.names().find_path("buffer")->get_id());
  KTL_BOOL_VECTOR single_port(CDB_RAM_FLAG_COUNT);
  single_port.set(CDB_RAM_SINGLE_PORT);
  b.store().set_flag_data(ram, CGA_FLAG_RAM_FLAGS, single_port);
  b.store().set_enum_data(ram, CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE, CDB_RAM_FEED_THROUGH_MODE_DONT_CARE);
  b.store().set_enum_data(ram, CGA_ENUM_ECC_PIPELINE_STAGE_ENABLED, CDB_ECC_PIPELINE_STAGE_ENABLED_FALSE);
  BUILDER::connect(clock, BUILDER::in(ram, DB_CLOCK0));
  // The same enable steps the counter, so the buffer is written in the cycles in which the counter
  // advances.
  BUILDER::connect(enable, BUILDER::in(ram, DB_IPORT_90));  // port A's write enable
  for (unsigned short k = 0; k < 4; ++k) {
    CDB_ATOM_OTERM* data = BUILDER::out(rom, DB_PORT_B_DATA_OUT, k);
    // One geometry for both ports: port B reads through port A's address signals.
    BUILDER::connect(BUILDER::out(counter[k], DB_REG_OUT), BUILDER::in(ram, DB_IPORT_PORT_A_ADDRESS, k));
    BUILDER::connect(BUILDER::out(counter[k], DB_REG_OUT), BUILDER::in(ram, DB_IPORT_PORT_B_ADDRESS, k));
    BUILDER::connect(data, BUILDER::in(ram, DB_IPORT_PORT_A_DATA_IN, k));
    // The pins for clk and en took locations 0 and 1, so dout[0] to dout[3] get 2 to 5.
    BUILDER::connect(data, b.output_pin("dout[" + std::to_string(k) + "]", 2 + k));
    // Nothing reads the buffer. Its outputs are made here so that complete_sample_atoms finds them
    // and names them.
    BUILDER::out(ram, DB_PORT_A_DATA_OUT, k);
  }
  clock->set_routing({1000, 1001, 1002, 1003});
  complete_sample_atoms(b);
  return b.take();
}
