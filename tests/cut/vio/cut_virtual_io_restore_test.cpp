// Virtual logic cells swapped for real pads and buffers, and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "cdb_atom_netlist_sys.h"
#include "cfg_test_value.h"
#include "cut_atom_io_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_virtual_io_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "vio_fixture.h"

namespace {

using vio_fixture::DESIGN;
using B = NETLIST_BUILDER;

// A design whose pins one facade converts to virtual cells before the test swaps them.
struct RUN {
  // Declared before the facade and therefore destroyed after it, so the netlist still exists when
  // the facade disposes of cells that were left outside.
  DESIGN design;
  // Held by pointer so that a test can destroy the facade early while the design lives on.
  std::unique_ptr<CUT_VIRTUAL_IO_UTIL> facade;
  explicit RUN(DEV_FAMILY_ENUM family) : facade(std::make_unique<CUT_VIRTUAL_IO_UTIL>(family)) {}

  void convert() {
    stdout_of([&] { facade->create_virtual_ios(DEV_FAMILY_WYVREL, design.netlist(), design.ns(), nullptr, nullptr); });
  }
  // Removal and restoration must go through the same facade, since it remembers the swapped cells
  // between the two calls. The result is true when something was swapped.
  bool remove() { return facade->remove_virtual_ios(design.netlist()); }
  void add_back() { facade->add_back_virtual_ios(design.netlist()); }
  // The answer depends on the state: "q" leads to the logic cell before remove() and to the pad
  // after it. Tests therefore fetch the cell pointer before they remove.
  CDB_ATOM_NODE* at(std::string const& path) {
    for (CDB_ATOM_NODE* atom : design.netlist()->nodes(CDB_TRAVERSE::FLATTEN))
      if (atom->get_string_hpath() == path) return atom;
    return nullptr;
  }
  // Tells whether an atom is in the netlist through its parent, which also works for a cell that
  // the facade holds outside. The atom itself must still exist.
  bool holds(CDB_ATOM_NODE* atom) { return atom->get_parent_netlist() == design.netlist(); }
  // Looks for a pad or a buffer of either direction, so false after add_back() shows that no part
  // of the swapped-in I/O was left behind.
  bool holds_io() {
    for (CDB_ATOM_NODE* atom : design.netlist()->nodes(CDB_TRAVERSE::FLATTEN))
      if (atom->is_io_pad() || atom->is_io_ibuf() || atom->is_io_obuf()) return true;
    return false;
  }
};

TEST(VirtualIoRestore, AConstantOutputCellBecomesATiedPadAndReturns) {
  struct CASE {
    DEV_FAMILY_ENUM family;
    bool tied_high;
  };
  CASE const cases[] = {{DEV_FAMILY_WYVREL, false},
                        {DEV_FAMILY_DUSKAVEL, false},
                        {DEV_FAMILY_KESTRAMO, false},
                        {DEV_FAMILY_WYVREL, true}};
  for (CASE const& c : cases) {
    RUN run(c.family);
    CDB_ATOM_NODE* pin = run.design.output_pin("q");
    // Without this tie the buffer input stays unconnected, which converts to a constant-low cell.
    // The last row is the one that yields a constant-high cell.
    if (c.tied_high) B::in(CUT_ATOM_IO::get_output_buffer(pin), DB_IPORT_OBUF_DATAIN)->set_vcc();
    run.design.assign("q");
    run.convert();
    CDB_ATOM_NODE* cell = run.at("q");
    ASSERT_NE(cell, nullptr);
    // Kept for the end of the round trip, where the same cell must return with its mask unchanged.
    std::uint64_t const mask = cell->get_lutmask();

    ASSERT_TRUE(run.remove()) << c.family;
    CDB_ATOM_NODE* pad = run.at("q");
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->is_io_pad());
    EXPECT_TRUE(pad->test_bit(CDB_ATOM_BITS_OUTPUT));
    EXPECT_TRUE(pad->test_bit(CDB_ATOM_BITS_VIRTUAL_IO));
    CDB_ATOM_NODE* buffer = CUT_ATOM_IO::get_output_buffer(pad);
    ASSERT_NE(buffer, nullptr);
    // The pad takes over the cell's own path, so the buffer needs a separate name, placed below
    // the pin's.
    EXPECT_EQ(buffer->get_string_hpath(), "q|~output");
    CDB_ATOM_ITERM* data = buffer->get_input_term_by_type(DB_IPORT_OBUF_DATAIN);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->is_logical_vcc(), c.tied_high);
    // Both polarities are checked, since an input that is simply not VCC could also be unconnected
    // rather than tied low.
    EXPECT_EQ(data->is_logical_gnd(), !c.tied_high);
    EXPECT_FALSE(run.holds(cell));
    // The pad and its buffer; the cell itself has moved out of the netlist.
    EXPECT_EQ(run.design.netlist()->size(), 2u);
    // The buffer carries a name of its own, not the cell's.
    EXPECT_EQ(run.facade->get_real_io(cell), nullptr);
    EXPECT_EQ(run.facade->get_real_io(buffer), buffer);

    run.add_back();
    // The very same atom comes back, not a copy, so pointers taken before the removal remain
    // usable.
    EXPECT_TRUE(run.holds(cell));
    EXPECT_FALSE(run.holds_io());
    EXPECT_EQ(run.design.netlist()->size(), 1u);
    EXPECT_EQ(cell->get_lutmask(), mask);
  }
}

TEST(VirtualIoRestore, AnOutputCellHandsItsDriverToTheBufferWithItsPolarity) {
  // The polarity travels twice: conversion folds the inversion into the cell's mask, and removal
  // must read it back out and set it on the new buffer's input.
  for (bool const inverted : {false, true}) {
    RUN run(DEV_FAMILY_WYVREL);
    CDB_ATOM_NODE* pin = run.design.output_pin("q");
    CDB_ATOM_OTERM* driver = B::out(run.design.lcell("drv"), DB_COMB_OUT);
    CDB_ATOM_ITERM* buffer_in = B::in(CUT_ATOM_IO::get_output_buffer(pin), DB_IPORT_OBUF_DATAIN);
    B::connect(driver, buffer_in);
    buffer_in->set_invert(inverted);
    run.design.assign("q");
    run.convert();
    CDB_ATOM_NODE* cell = run.at("q");
    ASSERT_NE(cell, nullptr);
    // The term is fetched while the cell is in the netlist and is used again after the cell has
    // left, which works because removal keeps the cell and its terms alive.
    CDB_ATOM_ITERM* cell_in = cell->get_input_term_by_type(DB_DATA_C);
    ASSERT_NE(cell_in, nullptr);

    ASSERT_TRUE(run.remove());
    CDB_ATOM_NODE* buffer = CUT_ATOM_IO::get_output_buffer(run.at("q"));
    ASSERT_NE(buffer, nullptr);
    CDB_ATOM_ITERM* data = buffer->get_input_term_by_type(DB_IPORT_OBUF_DATAIN);
    EXPECT_EQ(data->get_source(), driver) << inverted;
    EXPECT_EQ(data->is_inverted(), inverted);
    // The cell lets go of the driver while it is outside. Otherwise the driver would count two
    // loads, the buffer and the absent cell.
    EXPECT_FALSE(cell_in->is_connected(false));
    EXPECT_EQ(driver->get_number_of_raw_fanouts(), 1u);

    run.add_back();
    EXPECT_EQ(cell_in->get_source(), driver);
    // Again a single load, now the cell: restoring must take the buffer off the driver as well as
    // reconnect the cell.
    EXPECT_EQ(driver->get_number_of_raw_fanouts(), 1u);
    EXPECT_FALSE(run.holds_io());
  }
}

// An input cell's fan-outs move to the real buffer of the family and come back.
void expect_input_round_trip(DEV_FAMILY_ENUM family) {
  RUN run(family);
  CDB_ATOM_NODE* pin = run.design.input_pin("d");
  CDB_ATOM_NODE* load = run.design.lcell("load");
  B::connect(B::out(CUT_ATOM_IO::get_input_buffer(pin), DB_OPORT_BUF_DATAOUT), B::in(load, DB_DATA_A));
  run.design.assign("d");
  run.convert();
  CDB_ATOM_NODE* cell = run.at("d");
  ASSERT_NE(cell, nullptr);
  CDB_ATOM_ITERM* load_in = load->get_input_term_by_type(DB_DATA_A);
  // The location is set on the cell after the conversion, so the pad and the buffer can only get
  // element 3 and index 17 from the cell.
  cell->set_location(3, 17);

  ASSERT_TRUE(run.remove());
  CDB_ATOM_NODE* pad = run.at("d");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->get_location_element(), 3);
  EXPECT_EQ(pad->get_location_index(), 17);
  EXPECT_TRUE(pad->test_bit(CDB_ATOM_BITS_INPUT));
  EXPECT_TRUE(pad->test_bit(CDB_ATOM_BITS_VIRTUAL_IO));
  // Pointers are compared: the pad's output shares the pad's name object rather than having an
  // equal one.
  EXPECT_EQ(pad->get_output_term_by_type(DB_OPORT_PAD_DATAOUT)->get_instance_name(), pad->get_instance_name());
  CDB_ATOM_NODE* buffer = CUT_ATOM_IO::get_input_buffer(pad);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->get_string_hpath(), "d|~input");
  EXPECT_EQ(buffer->get_location_index(), 17);
  CDB_ATOM_OTERM* buffer_out = buffer->get_output_term_by_type(DB_OPORT_BUF_DATAOUT);
  EXPECT_EQ(load_in->get_source(), buffer_out);
  // The buffer's output does not reuse the buffer's path "d|~input"; it gets the suffix "_1" to
  // stay distinct.
  EXPECT_EQ(buffer_out->get_string_hpath(), "d|~input_1");

  run.add_back();
  // The load's input term is the same throughout, and only its source changes: cell output, buffer
  // output, then cell output again.
  EXPECT_EQ(load_in->get_source(), cell->get_output_term_by_type(DB_COMB_OUT));
  EXPECT_FALSE(run.holds_io());
  EXPECT_TRUE(run.facade->get_real_io(cell) == nullptr);
}

TEST(VirtualIoRestore, AnInputCellsFanoutsMoveToTheBufferAndBack) {
  for (DEV_FAMILY_ENUM family : {DEV_FAMILY_WYVREL, DEV_FAMILY_KESTRAMO}) {
    SCOPED_TRACE(family);
    expect_input_round_trip(family);
  }
}

TEST(VirtualIoRestore, ATiedDataInputTiesTheBufferAndTheCellComesBackAsItWas) {
  RUN run(DEV_FAMILY_WYVREL);
  CDB_ATOM_OTERM* driver = B::out(run.design.lcell("d"), DB_COMB_OUT);
  // The cell is made directly, because the test needs a mix of free, tied and undriven inputs that
  // no pin conversion here produces.
  CDB_ATOM_NODE* cell = run.facade->create_vio_output(run.design.ns()->get_name_table()->create_path("q"), driver);
  // A cell made on request belongs to no netlist until it is added, and remove() works on the
  // netlist's atoms.
  run.design.netlist()->add_node(cell);
  // Data a stays free, data b is tied high, and the cell computes VCC.
  CDB_ATOM_ITERM* free_in = cell->create_input_term(DB_DATA_A);
  CDB_ATOM_ITERM* tied_in = cell->create_input_term(DB_DATA_B);
  tied_in->set_vcc();
  // Undoes the wire that create_vio_output made on data C. With the driver still attached, the
  // buffer could take its value from there and the tie would not be tested.
  driver->delete_fanout(cell->get_input_term_by_type(DB_DATA_C), 2);
  // An all-ones mask makes the cell constant high whatever its inputs carry.
  CUT_LCELL_UTIL::set_lutmask(cell, CDB_LUTMASK::get_vcc_mask(CDB_LUTMASK::max_num_inputs), false);

  ASSERT_TRUE(run.remove());
  CDB_ATOM_NODE* buffer = CUT_ATOM_IO::get_output_buffer(run.at("q"));
  EXPECT_TRUE(buffer->get_input_term_by_type(DB_IPORT_OBUF_DATAIN)->is_logical_vcc());
  // The buffer input has no driver to hand back to the free input.
  run.add_back();
  EXPECT_FALSE(free_in->is_connected(true));
  // The tie must survive the round trip as well; restoration may not overwrite inputs that never
  // had a driver.
  EXPECT_TRUE(tied_in->is_logical_vcc());
  EXPECT_FALSE(run.holds_io());
}

// A virtual input cell fed by a logic cell on port 20, made on request.
struct FED_INPUT : RUN {
  CDB_ATOM_NODE* cell;
  CDB_ATOM_NODE* feeder;
  CDB_ATOM_NODE* load;
  FED_INPUT() : RUN(DEV_FAMILY_WYVREL) {
    HDB_INSTANCE_NAME* name = design.ns()->get_name_table()->create_path("v");
    // create_vio_input returns the output term, so the cell is reached through it, and it has to
    // be added to the netlist by hand.
    cell = facade->create_vio_input(name)->get_atom();
    design.netlist()->add_node(cell);
    feeder = design.lcell("f");
    load = design.lcell("load");
    // This extra input is what sets the case apart: a virtual input cell normally has no fan-in,
    // and here a logic cell feeds it.
    B::connect(B::out(feeder, DB_COMB_OUT), cell->create_input_term(DB_DATA_IN));
    B::connect(cell->get_output_term_by_type(DB_COMB_OUT), B::in(load, DB_DATA_A));
  }
};

TEST(VirtualIoRestore, AFedInputKeepsItsFanoutsAndLeavesWithItsFeeder) {
  FED_INPUT run;
  // With this setting on, the buffer output's name is built from the cell's output,
  // "v|~combout|~input", while the plain round trip above sees "d|~input_1".
  CFG_TEST_VALUE const fix_names("scl_fix_pin_names", "on");
  ASSERT_TRUE(run.remove());
  EXPECT_FALSE(run.holds(run.cell));
  // The feeder leaves together with the cell it feeds, although it is not a virtual cell itself.
  EXPECT_FALSE(run.holds(run.feeder));
  // The load stays in the netlist but is still driven by a cell outside it. Unlike the unfed case,
  // the fan-outs do not move, which is why the buffer output has none.
  EXPECT_EQ(run.load->get_input_term_by_type(DB_DATA_A)->get_source(), run.cell->get_output_term_by_type(DB_COMB_OUT));
  CDB_ATOM_NODE* buffer = CUT_ATOM_IO::get_input_buffer(run.at("v"));
  ASSERT_NE(buffer, nullptr);
  CDB_ATOM_OTERM* buffer_out = buffer->get_output_term_by_type(DB_OPORT_BUF_DATAOUT);
  EXPECT_FALSE(buffer_out->has_fanout(CDB_TRAVERSE::RAW));
  EXPECT_EQ(buffer_out->get_string_hpath(), "v|~combout|~input");

  run.add_back();
  EXPECT_TRUE(run.holds(run.cell));
  EXPECT_TRUE(run.holds(run.feeder));
  EXPECT_EQ(run.cell->get_input_term_by_type(DB_DATA_IN)->get_source(),
            run.feeder->get_output_term_by_type(DB_COMB_OUT));
  EXPECT_FALSE(run.holds_io());
  // The cell, its feeder and the load, as before the removal.
  EXPECT_EQ(run.design.netlist()->size(), 3u);
}

TEST(VirtualIoRestore, TheFacadeDestroysCellsLeftOutside) {
  FED_INPUT run;
  ASSERT_TRUE(run.remove());
  // No restoration: the cell and its feeder go with the facade, the load lets go.
  run.facade.reset();
  EXPECT_FALSE(run.load->get_input_term_by_type(DB_DATA_A)->is_connected(true));
}

// A virtual output cell with a clock input and a data driver.
struct CLOCKED_OUTPUT : RUN {
  CDB_ATOM_NODE* cell;
  CDB_ATOM_OTERM* clock;
  CDB_ATOM_OTERM* data;
  explicit CLOCKED_OUTPUT(bool clocked) : RUN(DEV_FAMILY_DUSKAVEL) {
    data = B::out(design.lcell("drv"), DB_COMB_OUT);
    clock = B::out(design.lcell("clk"), DB_COMB_OUT);
    cell = facade->create_vio_output(design.ns()->get_name_table()->create_path("q"), data);
    design.netlist()->add_node(cell);
    // The clock input exists in both variants and only its driver is optional, so the unclocked
    // case has a term with nothing to record.
    CDB_ATOM_ITERM* clock_in = cell->create_input_term(DB_CLOCK);
    if (clocked) B::connect(clock, clock_in);
    // The inversion serves as a marker: a buffer that takes over the clock must come out inverted,
    // and one fed by the data driver must not.
    clock_in->set_invert(true);
  }
  // Only valid between remove() and add_back(), when "q" is the pad; the lookup is done afresh on
  // each call.
  CDB_ATOM_ITERM* buffer_in() {
    return CUT_ATOM_IO::get_output_buffer(at("q"))->get_input_term_by_type(DB_IPORT_OBUF_DATAIN);
  }
};

TEST(VirtualIoRestore, TheClockLeavesAndReturnsAndMayDriveTheBuffer) {
  struct CASE {
    bool clocked, clock_output;
    // True only when both flags before it are: the setting needs a recorded clock to act on, so
    // {false, true} ends up on the data driver like {true, false}.
    bool buffer_on_clock;
  };
  // Without a recorded clock the clock-output setting falls back to the data driver.
  for (CASE const c : {CASE{true, false, false}, CASE{true, true, true}, CASE{false, true, false}}) {
    CLOCKED_OUTPUT run(c.clocked);
    std::string error;
    if (c.clock_output) {
      // The assignment has to be in place before remove(), which is where the buffer's driver is
      // chosen.
      ASSERT_NE(run.design.ns()->get_assignments().add_assignment(ACF_VARIABLE_VIRTUAL_PIN_CLOCK_OUTPUT, "ON", "q", {},
                                                                  &error),
                nullptr)
          << error;
    }
    CDB_ATOM_ITERM* clock_in = run.cell->get_input_term_by_type(DB_CLOCK);
    ASSERT_TRUE(run.remove());
    // The clock is released in every row, even where the buffer ends up on the data driver.
    EXPECT_FALSE(clock_in->is_connected(true));
    EXPECT_EQ(run.buffer_in()->get_source(), c.buffer_on_clock ? run.clock : run.data) << c.clocked << c.clock_output;
    EXPECT_EQ(run.buffer_in()->is_inverted(), c.buffer_on_clock);

    run.add_back();
    EXPECT_EQ(clock_in->get_source(), c.clocked ? run.clock : nullptr);
    // The data connection returns even in the row where the buffer was driven by the clock, so
    // both drivers must be remembered separately.
    EXPECT_EQ(run.cell->get_input_term_by_type(DB_DATA_C)->get_source(), run.data);
  }
}

TEST(VirtualIoRestore, CellsKeptAsLogicAreNoVirtualIos) {
  RUN run(DEV_FAMILY_WYVREL);
  CDB_ATOM_NODE* marked = run.design.lcell("a");
  marked->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  // One of two independent ways to exclude a marked cell: this flag sits on its name, while the
  // second cell below uses a bit of the atom. Each must be enough on its own.
  marked->get_instance_name()->add_flags(HDB_INSTANCE_NAME_FLAG_KEEP_AS_LOGIC_CELL);
  CDB_ATOM_NODE* excluded = run.design.lcell("b");
  excluded->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  excluded->set_bit(CDB_ATOM_BITS_53);
  EXPECT_FALSE(run.remove());
  EXPECT_EQ(run.design.netlist()->size(), 2u);
  run.add_back();
  // No internal error here: add_back() has closed the previous removal even though that one
  // swapped nothing, so a new one may start.
  EXPECT_FALSE(run.remove());
}

TEST(VirtualIoRestore, RemovalAndRestorationAlternate) {
  RUN run(DEV_FAMILY_WYVREL);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(run.add_back()), "Virtual I/O's have not yet been removed from the netlist");
  EXPECT_FALSE(run.remove());
  // The first call returned false, yet it counts as a removal. The result tells whether anything
  // was swapped, not whether the state changed.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(run.remove()), "Virtual I/O's have already been removed from the netlist");
}

TEST(VirtualIoRestore, AFamilyWithoutRealIosLeavesTheCellsAndStaysRemoved) {
  RUN run(DEV_FAMILY_FREYAMO);
  CDB_ATOM_NODE* cell = run.design.lcell("a");
  cell->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  EXPECT_FALSE(run.remove());
  EXPECT_TRUE(run.holds(cell));
  EXPECT_EQ(run.design.netlist()->size(), 1u);
  run.add_back();
  // Unlike in the supported families, add_back() does not reset the state here, so a second
  // removal is still refused.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(run.remove()), "Virtual I/O's have already been removed from the netlist");
}

TEST(VirtualIoRestore, TheDumpsRecordEachState) {
  TEMP_DIR dir;
  // The dumps are written under plain file names, so the working directory decides where they
  // land. It is switched to the temporary directory before any facade runs.
  CURRENT_DIRECTORY const here(dir.path());
  CFG_TEST_VALUE const dump("cut_virtual_io_netlist_dump", "on");
  {
    RUN empty(DEV_FAMILY_WYVREL);
    empty.design.lcell("plain");
    EXPECT_FALSE(empty.remove());
    // A search that may match only at position 0, which makes it a test for the beginning of the
    // text.
    EXPECT_EQ(dir.read("output_original_netlist.txt").rfind("top|plain\n", 0), 0u);
    // Nothing was swapped, so only the original netlist is recorded. The separate block ends this
    // run before the next one writes its own files.
    EXPECT_FALSE(std::filesystem::exists(dir.file("output_real_io_netlist.txt")));
  }
  RUN run(DEV_FAMILY_WYVREL);
  run.design.output_pin("q");
  run.design.assign("q");
  run.convert();
  // Taken before the removal, since afterwards "q" leads to the pad.
  std::string const cell_dump = run.at("q")->dump();
  ASSERT_TRUE(run.remove());
  std::string const original = dir.read("output_original_netlist.txt");
  // The netlist holds one atom, so the file is exactly its path line, with "top|" in front,
  // followed by the atom's own dump.
  EXPECT_EQ(original, "top|q\n" + cell_dump);
  std::string const real = dir.read("output_real_io_netlist.txt");
  EXPECT_EQ(real.rfind("top|q\n", 0), 0u);
  // The newline in front makes sure that the buffer's path starts a line and is not found inside
  // another entry.
  EXPECT_NE(real.find("\ntop|q|~output\n"), std::string::npos) << real;
  run.add_back();
  // Equality with the original text shows that the round trip restored the netlist in every detail
  // that the dump records.
  EXPECT_EQ(dir.read("output_restored_netlist.txt"), original);
}

// A dump replaces an earlier one whole and leaves nothing beside it; a link at a dump's
// name (out of the directory) is left as it is.
TEST(VirtualIoRestore, TheDumpsReplaceEarlierOnesAndLeaveALinkAlone) {
  TEMP_DIR outside;
  outside.write("kept", "kept\n");
  TEMP_DIR dir;
  CURRENT_DIRECTORY const here(dir.path());
  // Older content that must vanish completely; the check below wants the new dump to begin at the
  // first character.
  dir.write("output_original_netlist.txt", "an earlier dump\n");
  // The link takes the name of the restored dump, so writing through it would change the file in
  // the other directory, and replacing it would remove the link.
  std::filesystem::create_symlink(outside.file("kept"), dir.file("output_restored_netlist.txt"));
  CFG_TEST_VALUE const dump("cut_virtual_io_netlist_dump", "on");
  RUN run(DEV_FAMILY_WYVREL);
  run.design.output_pin("q");
  run.design.assign("q");
  run.convert();
  ASSERT_TRUE(run.remove());
  run.add_back();
  EXPECT_EQ(dir.read("output_original_netlist.txt").rfind("top|q\n", 0), 0u);
  // Both halves matter: the link must still be a link, and its target below must be unchanged.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("output_restored_netlist.txt")));
  EXPECT_EQ(outside.read("kept"), "kept\n");
  // The link itself is the third entry, besides the original and the real-I/O dumps, so a leftover
  // temporary file would raise the count to 4.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 3)
      << "the original, real-I/O and restored dumps only";
}

}  // namespace
