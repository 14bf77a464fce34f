// Electrical settings of buffers: named values of pure dynamic buffers, parameter-store
// values of the others, and the duty-cycle slots of the I/O utility.
#include <gtest/gtest.h>

#include <memory>

#include "base_fixture.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "internal_error_catcher.h"

namespace {

using namespace base_fixture;
using VALUE = CUT_ATOM_IO::ENUM_VALUE_SYMBOL;

// Parameter names are symbols scoped to CGA_PARAM_NAMESPACE, so a plain name such as "VOD" has to
// be looked up there before an atom can be asked for it.
KSYM param(char const* name) { return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(name).get_symbol(); }

// Reads the enum parameter straight from the atom, bypassing the CUT_ATOM_IO getters, so a setter
// and getter that agree on a wrong value still fail the test. A parameter that holds nothing gives
// "" rather than an error. Pass only atoms with a dynamic form, such as those of DYNAMIC_PIN.
std::string held(CDB_ATOM_NODE const* atom, char const* name) {
  KSYM const value = atom->as_dynamic()->get_enum_parameter_value(param(name));
  return value.is_null() ? "" : value.cname();
}

// A pad driven by its output buffer and feeding its input buffer.
struct PIN {
  // PIN keeps plain pointers and deletes nothing; the atoms come from the netlist, which each test
  // declares before its pin.
  PIN(NETLIST& netlist, CDB_ATOM_TYPE pad_type, CDB_ATOM_TYPE ibuf_type, CDB_ATOM_TYPE obuf_type)
      : pad(netlist.atom(pad_type, "pad")),
        ibuf(netlist.atom(ibuf_type, "ibuf")),
        obuf(netlist.atom(obuf_type, "obuf")) {
    // A call on the pad reaches the output buffer over this connection: the open-drain and
    // duty-cycle tests set a value on one of the two and read it on the other.
    NETLIST::connect(NETLIST::out(obuf, DB_OPORT_BUF_DATAOUT), NETLIST::in(pad, DB_IPORT_PAD_DATAIN));
    NETLIST::connect(NETLIST::out(pad, DB_OPORT_PAD_DATAOUT), NETLIST::in(ibuf, DB_IPORT_IBUF_DATAIN));
  }
  CDB_ATOM_NODE* pad;
  CDB_ATOM_NODE* ibuf;
  CDB_ATOM_NODE* obuf;
};

// A pin whose settings are enum parameters on the atom itself, which is why tests may inspect it
// with held().
struct DYNAMIC_PIN : PIN {
  explicit DYNAMIC_PIN(NETLIST& netlist)
      : PIN(netlist, CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM) {}
};

// A pin whose settings live in the parameter store, so tests inspect the raw values through
// cga_current_interface() instead of held().
struct STORE_PIN : PIN {
  explicit STORE_PIN(NETLIST& netlist)
      : PIN(netlist, CDB_ATOM_WYVREL_IO_PAD_ENUM, CDB_ATOM_WYVREL_IO_IBUF_ENUM, CDB_ATOM_WYVREL_IO_OBUF_ENUM) {}
};

TEST(CutAtomIoBufferSettings, NumbersOfADynamicOutputBufferAndTheValuesTheyWrite) {
  // One setter call and its two views: the symbol it leaves in the parameter and the number the
  // getter makes of that symbol. The numbers differ where the setter substitutes a value: slew
  // rate 5 is held as SLEW_RATE_FASTEST and reads back as 3, VOD 1 becomes VOD_HIGH and also reads
  // 3, and equalization 7 falls to EQUALIZATION_OFF, read as 0.
  struct CASE {
    void (*set)(CDB_ATOM_NODE*, int);
    int (*get)(CDB_ATOM_NODE const*);
    char const* param;
    int written;
    char const* value;
    int read;
  };
  for (CASE const& c :
       {CASE{CUT_ATOM_IO::set_slew_rate, CUT_ATOM_IO::get_slew_rate, "SLEW_RATE", 5, "SLEW_RATE_FASTEST", 3},
        CASE{CUT_ATOM_IO::set_slew_rate, CUT_ATOM_IO::get_slew_rate, "SLEW_RATE", -1, "SLEW_RATE_FASTEST", 3},
        CASE{CUT_ATOM_IO::set_slew_rate, CUT_ATOM_IO::get_slew_rate, "SLEW_RATE", 1, "SLEW_RATE_MEDIUM", 1},
        CASE{CUT_ATOM_IO::set_vod, CUT_ATOM_IO::get_vod, "VOD", 4, "VOD_MEDIUM", 4},
        CASE{CUT_ATOM_IO::set_vod, CUT_ATOM_IO::get_vod, "VOD", 1, "VOD_HIGH", 3},
        CASE{CUT_ATOM_IO::set_vod, CUT_ATOM_IO::get_vod, "VOD", 0, "VOD_LOW", 0},
        CASE{CUT_ATOM_IO::set_tx_equalization, CUT_ATOM_IO::get_tx_equalization, "EQUALIZATION", 2,
             "EQUALIZATION_MEDIUM", 2},
        CASE{CUT_ATOM_IO::set_tx_equalization, CUT_ATOM_IO::get_tx_equalization, "EQUALIZATION", 7, "EQUALIZATION_OFF",
             0}}) {
    SCOPED_TRACE(testing::Message() << c.param << " " << c.written);
    // A new netlist for each case, because the check for -1 below needs a buffer on which no
    // earlier case has set anything.
    NETLIST netlist;
    DYNAMIC_PIN const pin(netlist);
    EXPECT_EQ(c.get(pin.obuf), -1);  // nothing set yet
    c.set(pin.obuf, c.written);
    EXPECT_EQ(held(pin.obuf, c.param), c.value);
    EXPECT_EQ(c.get(pin.obuf), c.read);
    // Other pure dynamic atoms take no part.
    c.set(pin.pad, c.written);
    // The setter drops the call on a pad without raising an error, so the parameter stays empty.
    EXPECT_EQ(held(pin.pad, c.param), "");
  }
}

TEST(CutAtomIoBufferSettings, DeemphasisSharesTheEqualizationParameter) {
  NETLIST netlist;
  DYNAMIC_PIN const pin(netlist);
  // This leaves EQUALIZATION_MEDIUM in the shared parameter. It is no de-emphasis value, so
  // get_deemphasis answers OFF for it.
  CUT_ATOM_IO::set_tx_equalization(pin.obuf, 2);
  EXPECT_EQ(CUT_ATOM_IO::get_deemphasis(pin.obuf), CDB_TX_EQ_CTRL_OFF);
  CUT_ATOM_IO::set_deemphasis(pin.obuf, CDB_TX_EQ_CTRL_2TAPS_LOW_CZ);
  EXPECT_EQ(held(pin.obuf, "EQUALIZATION"), "EQUALIZATION_2TAPS_LOW_CZ");
  EXPECT_EQ(CUT_ATOM_IO::get_deemphasis(pin.obuf), CDB_TX_EQ_CTRL_2TAPS_LOW_CZ);
  // The reverse case: a de-emphasis value has no equalization number, so the getter answers -1,
  // the same as for a parameter never set.
  EXPECT_EQ(CUT_ATOM_IO::get_tx_equalization(pin.obuf), -1);
  CUT_ATOM_IO::set_deemphasis(pin.obuf, static_cast<CDB_TX_EQ_CTRL_ENUM>(9));  // no such value: left alone
  EXPECT_EQ(CUT_ATOM_IO::get_deemphasis(pin.obuf), CDB_TX_EQ_CTRL_2TAPS_LOW_CZ);
  // The expected text is the failed condition itself, so rewording that condition in CUT_ATOM_IO
  // means changing it here too.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_deemphasis(pin.ibuf)), "atom->is_io_obuf()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::set_deemphasis(nullptr, CDB_TX_EQ_CTRL_OFF)), "atom");
}

TEST(CutAtomIoBufferSettings, OtherAtomsKeepTheirNumbersInTheParameterStore) {
  NETLIST netlist;
  STORE_PIN const pin(netlist);
  // The store takes the number as it is, whereas a dynamic buffer turns -1 into SLEW_RATE_FASTEST.
  CUT_ATOM_IO::set_slew_rate(pin.obuf, -1);
  // Starts at a value other than the expected -1, so the comparison shows that the store really
  // filled it in.
  int stored = 0;
  ASSERT_TRUE(cga_current_interface()->get_int_data(pin.obuf, CGA_INT_SLEW_RATE, &stored));
  EXPECT_EQ(stored, -1);
  EXPECT_EQ(CUT_ATOM_IO::get_slew_rate(pin.obuf), -1);
  CUT_ATOM_IO::set_deemphasis(pin.obuf, CDB_TX_EQ_CTRL_2TAPS_HIGH_LP);
  EXPECT_EQ(CUT_ATOM_IO::get_deemphasis(pin.obuf), CDB_TX_EQ_CTRL_2TAPS_HIGH_LP);
  // VOD and transmit equalization exist only on pure dynamic buffers.
  CUT_ATOM_IO::set_vod(pin.obuf, 4);
  // Both setters are ignored without an error. The getters then give different answers for "not
  // available": -1 for VOD but 0 for equalization.
  CUT_ATOM_IO::set_tx_equalization(pin.obuf, 3);
  EXPECT_EQ(CUT_ATOM_IO::get_vod(pin.obuf), -1);
  EXPECT_EQ(CUT_ATOM_IO::get_tx_equalization(pin.obuf), 0);

  // A store-based pad has no slew rate, and here both getter and setter raise an error, unlike the
  // dynamic pad, where the setter does nothing.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_slew_rate(pin.pad)),
            "Failed to get the SLEW_RATE property from the given atom through CGA");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::set_slew_rate(pin.pad, 1)),
            "Failed to set the SLEW_RATE property from the given atom through CGA");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_deemphasis(netlist.atom(CDB_ATOM_KESTRAMO_IO_PAD_ENUM, "k"))),
            "atom->is_io_obuf()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_vod(nullptr)), "atom");
}

TEST(CutAtomIoBufferSettings, InputBufferSettings) {
  NETLIST netlist;
  DYNAMIC_PIN const pin(netlist);
  // A made-up symbol on purpose: receive equalization is kept as the caller gives it and is not
  // checked against a list of known values.
  VALUE const any("EQUALIZATION_WHATEVER_THE_CALLER_SAYS");
  CUT_ATOM_IO::set_rx_equalization(pin.ibuf, any);
  EXPECT_EQ(CUT_ATOM_IO::get_rx_equalization(pin.ibuf), any);

  // A parameter not yet set reads as false, so the later true can only come from the setter.
  EXPECT_FALSE(CUT_ATOM_IO::get_schmitt_trigger(pin.ibuf));
  CUT_ATOM_IO::set_schmitt_trigger(pin.ibuf, true);
  EXPECT_EQ(held(pin.ibuf, "SCHMITT_TRIGGER"), "SCHMITT_TRIGGER_ON");
  EXPECT_TRUE(CUT_ATOM_IO::get_schmitt_trigger(pin.ibuf));
  CUT_ATOM_IO::set_weak_pull_down(pin.ibuf, false);
  EXPECT_EQ(held(pin.ibuf, "WEAK_PULL_DOWN"), "WEAK_PULL_DOWN_OFF");
  EXPECT_FALSE(CUT_ATOM_IO::get_weak_pull_down(pin.ibuf));
  CUT_ATOM_IO::set_weak_pull_down(pin.ibuf, true);
  EXPECT_TRUE(CUT_ATOM_IO::get_weak_pull_down(pin.ibuf));

  // These getters insist on an input buffer: the output buffer of the same pin is an error, not a
  // false.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_schmitt_trigger(pin.obuf)), "atom->is_io_ibuf()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::set_rx_equalization(nullptr, any)), "atom");
}

TEST(CutAtomIoBufferSettings, OpenDrainOfPadsBuffersAndOtherAtoms) {
  NETLIST netlist;
  DYNAMIC_PIN const dynamic(netlist);
  // Set on the pad, held by the output buffer: the pad only leads to the buffer that drives it.
  CUT_ATOM_IO::set_open_drain(dynamic.pad, true);
  EXPECT_EQ(held(dynamic.obuf, "OPEN_DRAIN"), "OPEN_DRAIN_ON");
  EXPECT_TRUE(CUT_ATOM_IO::get_open_drain(dynamic.pad));
  // Clearing it on the buffer shows through the pad, so the pad keeps no copy of its own.
  CUT_ATOM_IO::set_open_drain(dynamic.obuf, false);
  EXPECT_FALSE(CUT_ATOM_IO::get_open_drain(dynamic.pad));

  STORE_PIN const store(netlist);
  CUT_ATOM_IO::set_open_drain(store.pad, true);
  bool stored = false;
  ASSERT_TRUE(cga_current_interface()->get_bool_data(store.obuf, CGA_BOOL_OPEN_DRAIN_OUTPUT, &stored));
  EXPECT_TRUE(stored);
  EXPECT_TRUE(CUT_ATOM_IO::get_open_drain(store.obuf));

  // A pad without an output buffer answers false and ignores the setter.
  CDB_ATOM_NODE* lone = netlist.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "lone");
  CUT_ATOM_IO::set_open_drain(lone, true);
  EXPECT_FALSE(CUT_ATOM_IO::get_open_drain(lone));
  // Other atoms keep it as their open-drain bit, where that bit is legal.
  CUT_ATOM_IO::set_open_drain(store.ibuf, true);
  EXPECT_TRUE(store.ibuf->test_bit(CDB_ATOM_BITS_OPEN_DRAIN));
  EXPECT_TRUE(CUT_ATOM_IO::get_open_drain(store.ibuf));
  // A logic cell simply answers false; only the null atom below is an error.
  EXPECT_FALSE(CUT_ATOM_IO::get_open_drain(netlist.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell")));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_open_drain(nullptr)), "atom");
}

TEST(CutAtomIoBufferSettings, DutyCycleSlotsOfThePadsOutputBuffer) {
  NETLIST netlist;
  STORE_PIN const pin(netlist);
  CDB_ATOM_NODE* lone = netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "lone");
  // The duty-cycle calls need a utility object for the family, unlike the static calls above. The
  // unique_ptr owns and deletes it.
  auto const io = std::unique_ptr<CUT_ATOM_IO>(CUT_ATOM_IO::create_util(nullptr, DEV_FAMILY_WYVREL, false));
  EXPECT_EQ(io->get_output_duty_cycle(pin.pad), DEV_OUTPUT_DUTY_CYCLE_DEFAULT);
  EXPECT_EQ(io->get_output_duty_cycle_delay(pin.pad), 0);
  EXPECT_FALSE(io->get_user_output_duty_cycle(pin.pad));

  io->set_output_duty_cycle(pin.pad, static_cast<DEV_OUTPUT_DUTY_CYCLE_ENUM>(3));
  io->set_output_duty_cycle_delay(pin.pad, 7);
  // Set on the buffer and read on the pad below, the opposite way to the duty cycle, to show that
  // both atoms lead to one slot.
  io->set_user_output_duty_cycle(pin.obuf, true);
  EXPECT_EQ(io->get_output_duty_cycle(pin.obuf), 3);
  EXPECT_EQ(io->get_output_duty_cycle(pin.pad), 3);
  EXPECT_EQ(io->get_output_duty_cycle_delay(pin.pad), 7);
  EXPECT_TRUE(io->get_user_output_duty_cycle(pin.pad));

  // Without an output buffer, or a parameter to keep them in, the defaults.
  io->set_output_duty_cycle(lone, static_cast<DEV_OUTPUT_DUTY_CYCLE_ENUM>(3));
  io->set_output_duty_cycle_delay(lone, 7);
  EXPECT_EQ(io->get_output_duty_cycle(lone), DEV_OUTPUT_DUTY_CYCLE_DEFAULT);
  EXPECT_EQ(io->get_output_duty_cycle_delay(lone), 0);
  // An input buffer has no place for the flag, so the setter has no effect and the getter still
  // says false.
  io->set_user_output_duty_cycle(pin.ibuf, true);
  EXPECT_FALSE(io->get_user_output_duty_cycle(pin.ibuf));
  // The delay getter accepts pads only, although get_output_duty_cycle above also takes the output
  // buffer.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_output_duty_cycle_delay(pin.obuf)), "pad->is_io_pad()");
}

}  // namespace
