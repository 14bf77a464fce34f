/*
 * Checks how CUT_ATOM_IO reads and writes the settings of pad, input buffer and output buffer
 * atoms, and which internal error text a refused call raises. The tests build a small netlist
 * through PADS or PIN, write a setting through the utility object, and read it back through the
 * same object, the current CGA interface or a named parameter. The later tests compare two kinds
 * of pin: dynamic_pin() makes buffers that hold their settings as named enum parameters, while
 * stored_pin() makes atoms that hold them in the CGA store. Both fixture structs hold their
 * netlist by value, so their atom pointers are for use while the struct lives.
 */
#include "cut_atom_new_style_io.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "base_fixture.h"
#include "cga/cga_interface.h"
#include "cut_atom_pellor_io.h"
#include "internal_error_catcher.h"

namespace {

using namespace base_fixture;

// Two unconnected pads plus a logic cell, the atom that pad calls refuse. Members initialise in
// declaration order, so the netlist has to stay above the atoms made from it.
struct PADS {
  NETLIST netlist;
  CDB_ATOM_NODE* pad = netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pad");
  CDB_ATOM_NODE* partner = netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "partner");
  CDB_ATOM_NODE* cell = netlist.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  // The unique_ptr takes ownership of the object that create_util() returns.
  std::unique_ptr<CUT_ATOM_IO> io{CUT_ATOM_IO::create_util(nullptr, DEV_FAMILY_WYVREL, false)};
};

TEST(CutAtomNewStyleIo, ReservedKindsThroughTheStore) {
  PADS pads;
  CUT_ATOM_IO& io = *pads.io;
  EXPECT_FALSE(io.is_reserve_pin(pads.pad));
  // Reserving without naming a kind makes the pad count as a programming IO. The later
  // set_reserved_as() overwrites the same property, so the pad ends up with the ADC kind.
  io.set_reserve_pin(pads.pad);
  EXPECT_TRUE(io.is_programming_io_atom(pads.pad));
  io.set_reserved_as(pads.pad, CDB_IO_RESERVED_TYPE_ADC);
  EXPECT_TRUE(io.is_reserve_pin(pads.pad));
  EXPECT_TRUE(io.is_adc_reserved_io_atom(pads.pad));
  EXPECT_FALSE(io.is_jtag_io_atom(pads.pad));
  EXPECT_EQ(CUT_ATOM_IO::get_io_reserved_pin_type(pads.pad), CDB_IO_RESERVED_TYPE_ADC);
  // A logic cell has no such property, so the read and the write fail with different texts. A null
  // atom is stopped earlier, by an assertion whose text is its own condition.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.is_gxb_reserved_io_atom(pads.cell)),
            "Failed to retrieve the IO_RESERVED_TYPE property from the given atom through CGA");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.set_reserve_pin(pads.cell)),
            "Failed to set the IO_RESERVED_TYPE property on the given atom through CGA");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.is_reserve_pin(nullptr)), "atom != NULL");
}

TEST(CutAtomNewStyleIo, FlagsAndStrengthOfAPad) {
  PADS pads;
  CUT_ATOM_IO& io = *pads.io;
  EXPECT_EQ(io.get_current_strength_type(pads.cell), 0);  // a refused read is no error
  io.set_current_strength_type(pads.pad, static_cast<DEV_CURRENT_STRENGTH_ENUM>(3));
  EXPECT_EQ(io.get_current_strength_type(pads.pad), 3);
  io.set_pll_compensated(pads.pad, true);
  io.set_dqs(pads.pad, true);
  EXPECT_TRUE(io.is_pll_compensated(pads.pad));
  EXPECT_TRUE(io.is_dqs(pads.pad));
  // DQS and DQ are separate flags: turning on the first leaves the second off.
  EXPECT_FALSE(io.is_dq(pads.pad));
  EXPECT_FALSE(io.is_hssi(pads.pad));
  // The negative flag alone is enough for is_hssi(), while is_hssi_pos() still answers false.
  io.set_hssi_neg(pads.pad, true);
  EXPECT_TRUE(io.is_hssi(pads.pad));
  EXPECT_FALSE(io.is_hssi_pos(pads.pad));
  // The two HSSI calls check the atom themselves, so a cell and a null pointer both give a text
  // that names the call. The DQ and PLL reads below fail at the property read instead, each with
  // its own text.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.is_hssi_pos(pads.cell)), "is_hssi_pos() is called on non PAD atom");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.set_hssi_neg(nullptr, true)), "set_hssi_neg() is called on non PAD atom");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.is_dq(pads.cell)), "Failed to get the IS_DQ property from the given atom through CGA");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.is_pll_compensated(pads.cell)), "retrieve_ok");
}

TEST(CutAtomNewStyleIo, ComplementById) {
  PADS pads;
  CUT_ATOM_IO& io = *pads.io;
  io.set_complement_io(pads.pad, pads.partner);
  EXPECT_EQ(io.get_complement_io(pads.pad), pads.partner);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.set_complement_io(pads.pad, nullptr)), "complement != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.get_complement_io(nullptr)), "source != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.get_complement_io(pads.cell)),
            "Failed to get the COMPLEMENT_IO property from the given atom through CGA");

  // The set call takes an atom of another netlist without complaint, but the lookup from the pad
  // then finds nothing and answers null.
  NETLIST other;
  CDB_ATOM_NODE* elsewhere = other.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "elsewhere");
  io.set_complement_io(pads.pad, elsewhere);  // not of the pad's netlist
  EXPECT_EQ(io.get_complement_io(pads.pad), nullptr);
  // Writes the id straight into the store, past the utility. An id of -1 leads to no atom, and the
  // getter answers null instead of raising an error.
  ASSERT_TRUE(cga_current_interface()->set_int_data(pads.pad, CGA_INT_COMPLEMENT_IO, -1));
  EXPECT_EQ(io.get_complement_io(pads.pad), nullptr);
}

TEST(CutAtomNewStyleIo, OperationsThisLayoutRefuses) {
  PADS pads;
  CUT_ATOM_IO& io = *pads.io;
  // These three calls end in an internal error on a pad of this layout, unlike the delay chain
  // reads below, which fall back to a value.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.is_db_delay_chain_used(pads.pad, DB_DELAY_CHAIN_TYPE{})),
            "this feature is not supported for the current family");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.get_input_port_width(pads.pad, DB_DATA_IN)), "CUT support is not available");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.set_oe_powers_up(pads.pad, true)),
            "New style IO atom does not have the oe_powers_up information on the IO pad, please set the information "
            "on the FF atom");
  EXPECT_EQ(io.get_delay_chain_setting(pads.pad, CGA_UINT_AX_WIDTH), 0u);  // refused: 0
  // The string form is the text of the same fallback number.
  EXPECT_EQ(io.get_delay_chain_setting_string(pads.pad, CGA_UINT_AX_WIDTH), "0");
}

TEST(CutAtomNewStyleIo, PadAndBufferAtomsOfTheFamily) {
  // Built directly for one family and then asked for atoms of another: the family passed to each
  // create call picks the atom type, not the family of the object. The Wyvrel pad and input buffer
  // below come from a Duskavel utility.
  CUT_ATOM_NEW_STYLE_IO io(nullptr, DEV_FAMILY_DUSKAVEL);
  CDB_ATOM_NODE* pad = io.create_pad_atom(nullptr, CUT_ATOM_IO::IO_MODE_BIDIR, DEV_FAMILY_WYVREL);
  CDB_ATOM_NODE* ibuf = io.create_ibuf_atom(nullptr, DEV_FAMILY_WYVREL);
  CDB_ATOM_NODE* obuf = io.create_obuf_atom(nullptr, DEV_FAMILY_DUSKAVEL);
  EXPECT_EQ(pad->get_atom_type(), CDB_ATOM_WYVREL_IO_PAD_ENUM);
  EXPECT_TRUE(pad->is_bidir());
  EXPECT_FALSE(pad->is_output());
  EXPECT_EQ(ibuf->get_atom_type(), CDB_ATOM_WYVREL_IO_IBUF_ENUM);
  EXPECT_EQ(obuf->get_atom_type(), CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM);
  // The atoms were created with a null first argument and no NETLIST fixture holds them, so the
  // test destroys them itself.
  for (CDB_ATOM_NODE* atom : {pad, ibuf, obuf}) CDB_ATOM_FACTORY::destroy_node(atom);
  // This mode exists in the enumeration, but a pad cannot be created with it.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.create_pad_atom(nullptr, CUT_ATOM_IO::IO_MODE_OUTPUT_LIKE, DEV_FAMILY_WYVREL)),
            "Invalid cut IO mode");
}

TEST(CutAtomNewStyleIo, LevelShifterOutputBuffer) {
  PADS pads;
  CUT_ATOM_IO& io = *pads.io;
  CDB_ATOM_NODE* obuf = pads.netlist.atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "obuf");
  // This connection is how the utility gets from the pad to its output buffer; the partner pad has
  // none, which gives the lookup error further down.
  obuf->create_output_term(DB_OPORT_BUF_DATAOUT)->insert_fanout(pads.pad->create_input_term(DB_IPORT_PAD_DATAIN));
  EXPECT_FALSE(io.is_levelshifter_config(pads.pad));
  // The usage is written on the buffer alone. Asking the pad must follow the connection to that
  // buffer, and asking the buffer must give the same answer.
  ASSERT_TRUE(cga_current_interface()->set_enum_data(obuf, CGA_ENUM_BUFFER_USAGE, 5));
  EXPECT_TRUE(io.is_levelshifter_config(pads.pad));
  EXPECT_TRUE(io.is_levelshifter_config(obuf));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.is_levelshifter_config(pads.partner)),
            "Can't get the associated output buffer atom on the given pad in function is_levelshifter_config()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.is_levelshifter_config(pads.cell)),
            "is_levelshifter_config() must be called on PAD/IBUF/OBUF atom");
  EXPECT_EQ(io.get_max_num_delay_chain(pads.pad, DB_DELAY_CHAIN_TYPE(3)), 1);
}

// A pin of the given pad and buffer types; a null type leaves that atom out.
struct PIN {
  // Member initialisers run before this body, so the netlist, the cell and the utility already
  // exist, and a buffer that is left out keeps its null pointer.
  PIN(CDB_ATOM_TYPE pad_type, CDB_ATOM_TYPE ibuf_type, CDB_ATOM_TYPE obuf_type) {
    pad = netlist.atom(pad_type, "pad");
    if (ibuf_type) {
      ibuf = netlist.atom(ibuf_type, "ibuf");
      // The signal runs from the pad into the input buffer, and below from the output buffer into
      // the pad. The utility finds the buffers of a pad through these connections, so reversing
      // one would hide that buffer.
      NETLIST::connect(NETLIST::out(pad, DB_OPORT_PAD_DATAOUT), NETLIST::in(ibuf, DB_IPORT_IBUF_DATAIN));
    }
    if (obuf_type) {
      obuf = netlist.atom(obuf_type, "obuf");
      NETLIST::connect(NETLIST::out(obuf, DB_OPORT_BUF_DATAOUT), NETLIST::in(pad, DB_IPORT_PAD_DATAIN));
    }
  }
  NETLIST netlist;
  CDB_ATOM_NODE* pad = nullptr;
  CDB_ATOM_NODE* ibuf = nullptr;
  CDB_ATOM_NODE* obuf = nullptr;
  CDB_ATOM_NODE* cell = netlist.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  // The utility is made for Duskavel even when the atoms are Wyvrel ones, so a difference between
  // the two kinds of pin comes from the atom types and not from the utility.
  std::unique_ptr<CUT_ATOM_IO> io{CUT_ATOM_IO::create_util(nullptr, DEV_FAMILY_DUSKAVEL, false)};
};

// A value-initialised CDB_ATOM_TYPE is the null type that leaves a buffer out: dynamic_pin(false,
// true) is a pad with an output buffer and no input buffer.
PIN dynamic_pin(bool with_ibuf = true, bool with_obuf = true) {
  return PIN(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, with_ibuf ? CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM : CDB_ATOM_TYPE{},
             with_obuf ? CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM : CDB_ATOM_TYPE{});
}

PIN stored_pin(bool with_ibuf = true, bool with_obuf = true) {
  return PIN(CDB_ATOM_WYVREL_IO_PAD_ENUM, with_ibuf ? CDB_ATOM_WYVREL_IO_IBUF_ENUM : CDB_ATOM_TYPE{},
             with_obuf ? CDB_ATOM_WYVREL_IO_OBUF_ENUM : CDB_ATOM_TYPE{});
}

// Reads the parameter by its text name, past the utility, so a test can see which atom a setting
// really landed on.
std::string named(CDB_ATOM_NODE const* atom, char const* param) {
  return atom->as_dynamic()->get_enum_parameter_value(KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(param).get_symbol()).cname();
}

// ASSERT_TRUE returns from this helper alone, which is why it returns void. A failure here marks
// the test as failed but does not stop the caller.
void set_named(CDB_ATOM_NODE* atom, char const* param, char const* value) {
  ASSERT_TRUE(atom->as_dynamic()->set_enum_parameter_value(KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(param).get_symbol(),
                                                          CUT_ATOM_IO::ENUM_VALUE_SYMBOL(value).get_symbol()));
}

TEST(CutAtomNewStyleIo, DynamicBuffersKeepTerminationByName) {
  PIN pin = dynamic_pin();
  CUT_ATOM_IO& io = *pin.io;
  struct CASE {
    bool input;
    int setting;
    char const* value;
    // Differs from the setting where several settings share one text.
    int read_back;
  };
  // Off is spelled by the side of the buffer: setting 1 becomes TERMINATION_RT_OFF on the input
  // buffer and TERMINATION_SERIES_OFF on the output buffer. Setting 2 on the output buffer is
  // written as the same text as 1, so it reads back as 1. The other rows keep their text whatever
  // the side, such as 14, a series value on an input buffer.
  for (CASE const& c : {CASE{true, 37, "TERMINATION_RT_120_OHM_CAL", 37}, CASE{false, 26, "TERMINATION_SERIES_40_OHM_UNCAL", 26},
                        CASE{true, 1, "TERMINATION_RT_OFF", 1}, CASE{false, 1, "TERMINATION_SERIES_OFF", 1},
                        CASE{false, 2, "TERMINATION_SERIES_OFF", 1}, CASE{true, 14, "TERMINATION_SERIES_34_OHM_CAL", 14},
                        CASE{false, 4, "TERMINATION_RT_DIFF", 4}}) {
    SCOPED_TRACE(c.setting);
    CDB_ATOM_NODE* buffer = c.input ? pin.ibuf : pin.obuf;
    io.set_oct_type(buffer, static_cast<DEV_OCT_IMPEDANCE_MATCHING_ENUM>(c.setting));
    EXPECT_EQ(named(buffer, "TERMINATION"), c.value);
    EXPECT_EQ(io.get_oct_type(buffer), c.read_back);
  }
  // A text that matches no known setting reads as 0, not as off, which is 1.
  set_named(pin.obuf, "TERMINATION", "TERMINATION_SOMETHING_ELSE");
  EXPECT_EQ(io.get_oct_type(pin.obuf), 0);
  io.set_oct_type(pin.pad, static_cast<DEV_OCT_IMPEDANCE_MATCHING_ENUM>(37));  // a pad takes no termination
  EXPECT_EQ(named(pin.pad, "TERMINATION"), "");
  EXPECT_EQ(io.get_oct_type(pin.pad), 0);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.get_oct_type(nullptr)), "atom != NULL");
}

// These buffers keep the setting as a number, so no text is translated on the way. The getter
// separates a buffer that has no setting yet, which reads 0, from an atom that refuses the
// property, which reads 1.
TEST(CutAtomNewStyleIo, OtherAtomsKeepTerminationInTheStore) {
  PIN pin = stored_pin();
  CUT_ATOM_IO& io = *pin.io;
  io.set_oct_type(pin.ibuf, static_cast<DEV_OCT_IMPEDANCE_MATCHING_ENUM>(37));
  EXPECT_EQ(io.get_oct_type(pin.ibuf), 37);
  EXPECT_EQ(io.get_oct_type(pin.obuf), 0);  // stored empty
  io.set_oct_type(pin.cell, static_cast<DEV_OCT_IMPEDANCE_MATCHING_ENUM>(37));  // refused silently
  EXPECT_EQ(io.get_oct_type(pin.cell), 1);                                       // refused: off
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.set_oct_type(nullptr, DEV_OCT_IMPEDANCE_MATCHING_OFF)), "atom != NULL");
}

// Every "TERMINATION" value of pure dynamic buffers with the setting it stands for.
struct TERMINATION_ROW {
  int setting;
  char const* value;
};
// The included file supplies one CUT_IO_TERMINATION entry per setting, and the macro turns each
// into an initialiser. A row added there joins the round trip test without a change here.
constexpr TERMINATION_ROW TERMINATIONS[] = {
#define CUT_IO_TERMINATION(setting, value) {setting, value},
#include "cut_io_termination_symbols.def"
};

// A setting reads back as itself through either side of a pad, and is classified as its
// "TERMINATION" text says: RT parallel, SERIES series, CAL calibrated, with its resistance.
void expect_termination_round_trip(PIN& pin, TERMINATION_ROW const& row) {
  // The groups are the side, the resistance and the calibration: TERMINATION_SERIES_40_OHM_UNCAL
  // splits into SERIES, 40 and UNCAL. Being static, the expression is compiled once for all rows.
  static std::regex const text(R"(TERMINATION_(RT|SERIES)_(\d+)_OHM_(CAL|UNCAL))");
  CUT_ATOM_IO& io = *pin.io;
  auto const setting = static_cast<DEV_OCT_IMPEDANCE_MATCHING_ENUM>(row.setting);
  // Both buffers are set through the pad, so the pin needs both of them. Each side gets every row,
  // series settings on the input included.
  io.set_input_oct_type(pin.pad, setting);
  io.set_output_oct_type(pin.pad, setting);
  EXPECT_EQ(io.get_input_oct_type(pin.pad), setting);
  EXPECT_EQ(io.get_output_oct_type(pin.pad), setting);
  std::cmatch parts;
  // The whole text has to match. The differential row is the one accepted exception, having no
  // resistance to check; any other text, such as one for off, fails the comparison below.
  if (!std::regex_match(row.value, parts, text)) {
    EXPECT_STREQ(row.value, "TERMINATION_RT_DIFF");
    EXPECT_TRUE(CUT_ATOM_IO::is_differential_oct(setting));
    return;
  }
  bool const series = parts[1] == "SERIES";
  bool const calibrated = parts[3] == "CAL";
  int const ohms = std::stoi(parts[2]);
  EXPECT_EQ(CUT_ATOM_IO::is_series_oct(setting), series);
  EXPECT_EQ(CUT_ATOM_IO::is_parallel_oct(setting), !series);
  EXPECT_EQ(CUT_ATOM_IO::is_calibrated_oct(setting), calibrated);
  EXPECT_EQ(CUT_ATOM_IO::get_oct_value(setting), ohms);
  // The calibration translations are checked for series settings, so a parallel row is done here.
  if (!series) return;
  // The twin differs only in calibration, and leads back.
  auto const twin = calibrated ? CUT_ATOM_IO::translate_to_non_calibrated_oct(setting)
                               : CUT_ATOM_IO::translate_to_calibrated_oct(setting);
  EXPECT_TRUE(CUT_ATOM_IO::is_series_oct(twin));
  EXPECT_EQ(CUT_ATOM_IO::is_calibrated_oct(twin), !calibrated);
  EXPECT_EQ(CUT_ATOM_IO::get_oct_value(twin), ohms);
  EXPECT_EQ(calibrated ? CUT_ATOM_IO::translate_to_calibrated_oct(twin) : CUT_ATOM_IO::translate_to_non_calibrated_oct(twin),
            setting);
}

TEST(CutAtomNewStyleIo, EveryTabledTerminationReadsBackAsWhatItsValueSays) {
  for (bool dynamic : {true, false}) {
    // One pin serves the whole table, so each row after the first also has to replace the setting
    // left by the row before it.
    PIN pin = dynamic ? dynamic_pin() : stored_pin();
    for (TERMINATION_ROW const& row : TERMINATIONS) {
      SCOPED_TRACE(std::string(dynamic ? "dynamic " : "stored ") + row.value);
      expect_termination_round_trip(pin, row);
    }
  }
}

TEST(CutAtomNewStyleIo, BusHoldOfDynamicPinsLivesOnTheInputBuffer) {
  PIN pin = dynamic_pin();
  CUT_ATOM_IO& io = *pin.io;
  io.set_bus_hold(pin.obuf, true);  // through the pad to its input buffer
  EXPECT_EQ(named(pin.ibuf, "BUS_HOLD"), "BUS_HOLD_ON");
  EXPECT_EQ(named(pin.obuf, "BUS_HOLD"), "");
  EXPECT_TRUE(io.get_bus_hold(pin.pad));
  EXPECT_TRUE(io.get_bus_hold(pin.ibuf));
  // The output buffer does not answer for the input buffer, even though the write was made through
  // it.
  EXPECT_FALSE(io.get_bus_hold(pin.obuf));
  io.set_bus_hold(pin.pad, false);
  EXPECT_EQ(named(pin.ibuf, "BUS_HOLD"), "BUS_HOLD_OFF");

  PIN output = dynamic_pin(false, true);
  output.io->set_bus_hold(output.pad, true);  // no input buffer: nothing is written
  EXPECT_EQ(named(output.obuf, "BUS_HOLD"), "");
  EXPECT_FALSE(output.io->get_bus_hold(output.pad));
}

TEST(CutAtomNewStyleIo, BusHoldOfOtherPinsIsStoredOnBothBuffers) {
  PIN pin = stored_pin();
  CUT_ATOM_IO& io = *pin.io;
  // One write through the pad reaches both buffers. They are read from the store directly because
  // the getter on the pad would show the input buffer alone.
  io.set_bus_hold(pin.pad, true);
  bool ibuf_on = false, obuf_on = false;
  ASSERT_TRUE(cga_current_interface()->get_bool_data(pin.ibuf, CGA_BOOL_BUS_HOLD, &ibuf_on));
  ASSERT_TRUE(cga_current_interface()->get_bool_data(pin.obuf, CGA_BOOL_BUS_HOLD, &obuf_on));
  EXPECT_TRUE(ibuf_on && obuf_on);
  EXPECT_TRUE(io.get_bus_hold(pin.pad));
  // Makes the two buffers disagree, to show which of them the pad listens to.
  ASSERT_TRUE(cga_current_interface()->set_bool_data(pin.ibuf, CGA_BOOL_BUS_HOLD, false));
  EXPECT_FALSE(io.get_bus_hold(pin.pad));  // the input buffer decides
  EXPECT_TRUE(io.get_bus_hold(pin.obuf));

  // With neither buffer present, reading and writing through the pad are internal errors, whereas
  // a dynamic pin that lacks its input buffer ignores the write and reads false.
  PIN bare = stored_pin(false, false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(bare.io->get_bus_hold(bare.pad)),
            "Can't get the associated input/output buffer atom on the given pad in function get_bus_hold()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(bare.io->set_bus_hold(bare.pad, true)),
            "Can't get the associated input/output buffer atom on the given pad in function set_bus_hold()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.get_bus_hold(pin.cell)), "get_bus_hold() must be called on PAD/IBUF/OBUF atom");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.set_bus_hold(nullptr, true)), "set_bus_hold() must be called on PAD/IBUF/OBUF atom");
}

TEST(CutAtomNewStyleIo, WeakPullUpByNameOrInTheStore) {
  PIN pin = dynamic_pin();
  CUT_ATOM_IO& io = *pin.io;
  // On a dynamic pin the pull-up written through the pad lands on the input buffer, and the pad
  // reads it back from there.
  io.set_weak_pull_up(pin.pad, true);
  EXPECT_EQ(named(pin.ibuf, "WEAK_PULL_UP"), "WEAK_PULL_UP_ON");
  EXPECT_TRUE(io.get_weak_pull_up(pin.pad));
  EXPECT_TRUE(io.get_weak_pull_up(pin.ibuf));
  EXPECT_FALSE(io.get_weak_pull_up(pin.obuf));
  io.set_weak_pull_up(pin.obuf, true);  // not the buffer that holds it: nothing happens
  EXPECT_EQ(named(pin.obuf, "WEAK_PULL_UP"), "");
  io.set_weak_pull_up(pin.ibuf, false);
  EXPECT_FALSE(io.get_weak_pull_up(pin.pad));
  PIN output = dynamic_pin(false, true);
  EXPECT_FALSE(output.io->get_weak_pull_up(output.pad));

  // Here the pad itself holds the pull-up. Its input buffer can be asked but answers false, while
  // reading the cell or writing the output buffer is an internal error; the dynamic output buffer
  // above ignored such a write.
  PIN stored = stored_pin();
  stored.io->set_weak_pull_up(stored.pad, true);
  EXPECT_TRUE(stored.io->get_weak_pull_up(stored.pad));
  EXPECT_FALSE(stored.io->get_weak_pull_up(stored.ibuf));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(stored.io->get_weak_pull_up(stored.cell)),
            "Failed to retrieve the WEAK_PULL_UP property from the given atom through CGA");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(stored.io->set_weak_pull_up(stored.obuf, true)),
            "Failed to set the WEAK_PULL_UP property on the given atom through CGA");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.set_weak_pull_up(nullptr, true)), "atom != nullptr");
}

}  // namespace
