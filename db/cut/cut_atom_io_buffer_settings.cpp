// Electrical settings of I/O buffers: slew rate, VOD, equalization, de-emphasis,
// Schmitt trigger, weak pull-down, open drain and the output duty cycle. Pure dynamic
// buffers keep them as named enum parameters, other atoms in the parameter store.
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cut_io_named_setting.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

// Gets and sets the electrical settings of I/O buffer atoms and decides for each atom where the
// value lives: a named enum parameter described by the tables below, a bit on the atom, or the
// parameter store behind cga_current_interface(). A getter and its setter choose the place by
// matching tests, so the two must be changed together. For open drain and the duty cycle a pad is
// first replaced by its output buffer. A null atom raises an internal error, but a pad without an
// output buffer does not: it reads as a neutral value and swallows the write.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call for its effect and yields 0, so the constant exists to make
// the call at load time. Initialization follows the order of definition, which puts it before the
// setting tables below.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

using PARAM = KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>;
using VALUE = CUT_ATOM_IO::ENUM_VALUE_SYMBOL;

using NAMED_SETTING = CUT_IO_NAMED_SETTING;

constexpr int FASTEST_SLEW_RATE = 3;
constexpr int HIGH_VOD = 3;
// Stands for "this atom has no such setting"; -1 matches no level in the slew-rate and VOD tables.
constexpr int NO_SETTING = -1;
constexpr int OFF = CUT_IO_NAMED_SETTING::OFF;

NAMED_SETTING const l_slew_rate("SLEW_RATE", {{0, "SLEW_RATE_SLOW"},
                                              {1, "SLEW_RATE_MEDIUM"},
                                              {2, "SLEW_RATE_FAST"},
                                              {FASTEST_SLEW_RATE, "SLEW_RATE_FASTEST"}});
// The numbers are not in order of strength: 3 is high and 4 is medium. Code must compare VOD
// values for equality, not with < or >.
NAMED_SETTING const l_vod("VOD", {{0, "VOD_LOW"}, {HIGH_VOD, "VOD_HIGH"}, {4, "VOD_MEDIUM"}});
NAMED_SETTING const l_tx_equalization("EQUALIZATION", {{OFF, "EQUALIZATION_OFF"},
                                                       {1, "EQUALIZATION_LOW"},
                                                       {2, "EQUALIZATION_MEDIUM"},
                                                       {3, "EQUALIZATION_HIGH"}});
// Carries the same parameter name as l_tx_equalization but its own value names; "EQUALIZATION_OFF"
// is the one name found in both tables.
NAMED_SETTING const l_deemphasis("EQUALIZATION", {{CDB_TX_EQ_CTRL_OFF, "EQUALIZATION_OFF"},
                                                  {CDB_TX_EQ_CTRL_2TAPS_LOW_LP, "EQUALIZATION_2TAPS_LOW_LP"},
                                                  {CDB_TX_EQ_CTRL_2TAPS_MEDIUM_LP, "EQUALIZATION_2TAPS_MEDIUM_LP"},
                                                  {CDB_TX_EQ_CTRL_2TAPS_HIGH_LP, "EQUALIZATION_2TAPS_HIGH_LP"},
                                                  {CDB_TX_EQ_CTRL_2TAPS_LOW_CZ, "EQUALIZATION_2TAPS_LOW_CZ"},
                                                  {CDB_TX_EQ_CTRL_2TAPS_MEDIUM_CZ, "EQUALIZATION_2TAPS_MEDIUM_CZ"},
                                                  {CDB_TX_EQ_CTRL_2TAPS_HIGH_CZ, "EQUALIZATION_2TAPS_HIGH_CZ"}});
NAMED_SETTING const l_schmitt_trigger = NAMED_SETTING::on_off("SCHMITT_TRIGGER");
NAMED_SETTING const l_weak_pull_down = NAMED_SETTING::on_off("WEAK_PULL_DOWN");
NAMED_SETTING const l_open_drain = NAMED_SETTING::on_off("OPEN_DRAIN");

void check_atom(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom");
}

// The null check has to come first, because the type test already dereferences the atom.
void check_ibuf(CDB_ATOM_NODE const* atom) {
  check_atom(atom);
  if (!atom->is_io_ibuf()) KINTERNAL_ERROR("atom->is_io_ibuf()");
}

// An ON/OFF setting of an input buffer.
bool read_switch(NAMED_SETTING const& setting, CDB_ATOM_NODE const* ibuf) {
  check_ibuf(ibuf);
  // An input buffer that is not dynamic reads as off; the parameter store is not consulted for it.
  return ibuf->as_dynamic() && setting.is_on(ibuf);
}

void write_switch(NAMED_SETTING const& setting, CDB_ATOM_NODE* ibuf, bool on) {
  check_ibuf(ibuf);
  // Without a dynamic form the write is dropped silently, so turning a switch on and reading it
  // back still gives false.
  if (ibuf->as_dynamic()) setting.set_on(ibuf, on);
}

// Dereferences the atom, so callers run check_atom before it.
bool is_pure_dynamic_obuf(CDB_ATOM_NODE const* atom) { return atom->is_pure_dynamic() && atom->is_io_obuf(); }

std::string cga_refusal(char const* verb, char const* property) {
  return std::string("Failed to ") + verb + " the " + property + " property from the given atom through CGA";
}

// The atom whose output settings a pad's are: its output buffer (null without one);
// any other atom's are its own.
CDB_ATOM_NODE* output_settings_atom(CDB_ATOM_NODE const* atom) {
  // The const_cast lets getters and setters share this helper. The getters put the result back
  // into a pointer to const; the setters were given a mutable atom to begin with.
  return atom->is_io_pad() ? CUT_ATOM_IO::get_output_buffer(atom) : const_cast<CDB_ATOM_NODE*>(atom);
}

// Stricter than output_settings_atom: anything but a pad is an error. The result can still be
// null, which both delay functions test before using it.
CDB_ATOM_NODE* output_buffer_of_pad(CDB_ATOM_NODE const* pad) {
  if (!pad || !pad->is_io_pad()) KINTERNAL_ERROR("pad->is_io_pad()");
  return CUT_ATOM_IO::get_output_buffer(pad);
}

}  // namespace

int CUT_ATOM_IO::get_slew_rate(CDB_ATOM_NODE const* atom) {
  check_atom(atom);
  // A pure dynamic atom is settled here and does not reach the store, even when it is no output
  // buffer and the answer is NO_SETTING.
  if (atom->is_pure_dynamic()) return atom->is_io_obuf() ? l_slew_rate.read(atom, NO_SETTING) : NO_SETTING;
  int slew_rate = 0;
  if (!cga_current_interface()->get_int_data(atom, CGA_INT_SLEW_RATE, &slew_rate)) {
    KINTERNAL_ERROR(cga_refusal("get", "SLEW_RATE"));
  }
  return slew_rate;
}

void CUT_ATOM_IO::set_slew_rate(CDB_ATOM_NODE* atom, int slew_rate) {
  check_atom(atom);
  if (atom->is_pure_dynamic()) {
    // Levels outside the table turn into the fastest one: 2 stays 2, while -1 and 7 both become 3.
    // Atoms kept in the store get the number unchanged.
    if (atom->is_io_obuf())
      l_slew_rate.write(atom, slew_rate >= 0 && slew_rate < FASTEST_SLEW_RATE ? slew_rate : FASTEST_SLEW_RATE);
    return;
  }
  if (!cga_current_interface()->set_int_data(atom, CGA_INT_SLEW_RATE, slew_rate)) {
    KINTERNAL_ERROR(cga_refusal("set", "SLEW_RATE"));
  }
}

int CUT_ATOM_IO::get_vod(CDB_ATOM_NODE const* atom) {
  check_atom(atom);
  // There is no store path for VOD: an atom that is not a pure dynamic output buffer answers -1,
  // and set_vod leaves it alone.
  return is_pure_dynamic_obuf(atom) ? l_vod.read(atom, NO_SETTING) : NO_SETTING;
}

void CUT_ATOM_IO::set_vod(CDB_ATOM_NODE* atom, int vod) {
  check_atom(atom);
  // Keeps 0 and 4 and turns every other number into high, so 1, 2 and 5 are all written as 3.
  if (is_pure_dynamic_obuf(atom)) l_vod.write(atom, vod == 0 || vod == 4 ? vod : HIGH_VOD);
}

int CUT_ATOM_IO::get_tx_equalization(CDB_ATOM_NODE const* atom) {
  check_atom(atom);
  // Atoms that cannot hold the setting answer OFF here, not NO_SETTING as in get_vod.
  return is_pure_dynamic_obuf(atom) ? l_tx_equalization.read(atom, NO_SETTING) : OFF;
}

void CUT_ATOM_IO::set_tx_equalization(CDB_ATOM_NODE* atom, int equalization) {
  check_atom(atom);
  // Levels 1 to 3 are kept and anything else switches equalization off, so 4 is written as OFF.
  if (is_pure_dynamic_obuf(atom))
    l_tx_equalization.write(atom, equalization >= 1 && equalization <= 3 ? equalization : OFF);
}

CDB_TX_EQ_CTRL_ENUM CUT_ATOM_IO::get_deemphasis(CDB_ATOM_NODE const* atom) {
  check_atom(atom);
  // De-emphasis is defined for output buffers alone, so another kind of atom is an error here, not
  // a neutral answer as for transmit equalization.
  if (!atom->is_io_obuf()) KINTERNAL_ERROR("atom->is_io_obuf()");
  if (atom->is_pure_dynamic()) return static_cast<CDB_TX_EQ_CTRL_ENUM>(l_deemphasis.read(atom, CDB_TX_EQ_CTRL_OFF));
  int value = 0;
  if (!cga_current_interface()->get_enum_data(atom, CGA_ENUM_TX_EQ_CTRL, &value)) KINTERNAL_ERROR("cga_success");
  return static_cast<CDB_TX_EQ_CTRL_ENUM>(value);
}

void CUT_ATOM_IO::set_deemphasis(CDB_ATOM_NODE* atom, CDB_TX_EQ_CTRL_ENUM deemphasis) {
  check_atom(atom);
  if (!atom->is_io_obuf()) KINTERNAL_ERROR("atom->is_io_obuf()");
  // Returning the void call leaves the function, which keeps pure dynamic buffers away from the
  // store call below.
  if (atom->is_pure_dynamic()) return l_deemphasis.write(atom, deemphasis);
  if (!cga_current_interface()->set_enum_data(atom, CGA_ENUM_TX_EQ_CTRL, deemphasis)) KINTERNAL_ERROR("cga_success");
}

VALUE CUT_ATOM_IO::get_rx_equalization(CDB_ATOM_NODE const* atom) {
  check_ibuf(atom);
  CDB_ATOM_DYNAMIC const* dynamic = atom->as_dynamic();
  // Hands out the parameter's symbol as it is, without mapping it to a level; l_tx_equalization
  // lends only its parameter name. A buffer that is not dynamic gives a default-constructed
  // symbol.
  return dynamic ? VALUE(dynamic->get_enum_parameter_value(l_tx_equalization.param())) : VALUE();
}

void CUT_ATOM_IO::set_rx_equalization(CDB_ATOM_NODE* atom, VALUE value) {
  check_ibuf(atom);
  // The symbol is passed on without comparing it with the names in l_tx_equalization, so the
  // caller has to choose a fitting one.
  if (CDB_ATOM_DYNAMIC* dynamic = atom->as_dynamic())
    dynamic->set_enum_parameter_value(l_tx_equalization.param(), value);
}

bool CUT_ATOM_IO::get_schmitt_trigger(CDB_ATOM_NODE const* atom) { return read_switch(l_schmitt_trigger, atom); }

void CUT_ATOM_IO::set_schmitt_trigger(CDB_ATOM_NODE* atom, bool on) { write_switch(l_schmitt_trigger, atom, on); }

bool CUT_ATOM_IO::get_weak_pull_down(CDB_ATOM_NODE const* atom) { return read_switch(l_weak_pull_down, atom); }

void CUT_ATOM_IO::set_weak_pull_down(CDB_ATOM_NODE* atom, bool on) { write_switch(l_weak_pull_down, atom, on); }

bool CUT_ATOM_IO::get_open_drain(CDB_ATOM_NODE const* atom) {
  check_atom(atom);
  CDB_ATOM_NODE const* target = output_settings_atom(atom);
  // A pad without an output buffer has nothing that could be open drain.
  if (!target) return false;
  // Atoms other than output buffers keep open drain as a bit. Its legality is asked first, so an
  // atom type without that bit reads as off and the bit is not tested.
  if (!target->is_io_obuf())
    return target->bit_is_legal(CDB_ATOM_BITS_OPEN_DRAIN) && target->test_bit(CDB_ATOM_BITS_OPEN_DRAIN);
  if (target->is_pure_dynamic()) return l_open_drain.is_on(target);
  bool on = false;
  if (!cga_current_interface()->get_bool_data(target, CGA_BOOL_OPEN_DRAIN_OUTPUT, &on)) {
    KINTERNAL_ERROR(cga_refusal("retrieve", "OPEN_DRAIN"));
  }
  return on;
}

void CUT_ATOM_IO::set_open_drain(CDB_ATOM_NODE* atom, bool on) {
  check_atom(atom);
  CDB_ATOM_NODE* target = output_settings_atom(atom);
  if (!target) return;
  if (!target->is_io_obuf()) return target->set_bit(CDB_ATOM_BITS_OPEN_DRAIN, on);
  if (target->is_pure_dynamic()) return l_open_drain.set_on(target, on);
  if (!cga_current_interface()->set_bool_data(target, CGA_BOOL_OPEN_DRAIN_OUTPUT, on)) {
    KINTERNAL_ERROR(cga_refusal("set", "OPEN_DRAIN"));
  }
}

// A duty cycle never written is the default.
DEV_OUTPUT_DUTY_CYCLE_ENUM CUT_ATOM_IO::get_output_duty_cycle(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  CDB_ATOM_NODE const* target = output_settings_atom(atom);
  CGA_INTERFACE const* store = cga_current_interface();
  int value = DEV_OUTPUT_DUTY_CYCLE_DEFAULT;
  // The order matters: the target must exist before the store is asked about it, and the value is
  // fetched only once it is known to have been written. Failing at any of the three steps gives
  // the default.
  if (!target || !store->is_written(target, CGA_KIND_OF<CGA_ENUM_DATA_ENUM>, CGA_ENUM_OUTPUT_DUTY_CYCLE) ||
      !store->get_enum_data(target, CGA_ENUM_OUTPUT_DUTY_CYCLE, &value)) {
    return DEV_OUTPUT_DUTY_CYCLE_DEFAULT;
  }
  return static_cast<DEV_OUTPUT_DUTY_CYCLE_ENUM>(value);
}

// The duty-cycle setters ignore a refusal of the parameter store.
void CUT_ATOM_IO::set_output_duty_cycle(CDB_ATOM_NODE* atom, DEV_OUTPUT_DUTY_CYCLE_ENUM duty_cycle) {
  check_atom(atom);
  // The duty cycle has no named table, so pure dynamic buffers use the store for it as well.
  if (CDB_ATOM_NODE* target = output_settings_atom(atom)) {
    cga_current_interface()->set_enum_data(target, CGA_ENUM_OUTPUT_DUTY_CYCLE, duty_cycle);
  }
}

int CUT_ATOM_IO::get_output_duty_cycle_delay(CDB_ATOM_NODE const* pad) const {
  CDB_ATOM_NODE const* obuf = output_buffer_of_pad(pad);
  int delay = 0;
  // A result of 0 can mean a stored zero, a pad without an output buffer or a refusal by the
  // store; callers cannot tell these apart.
  return obuf && cga_current_interface()->get_int_data(obuf, CGA_INT_OUTPUT_DUTY_CYCLE_DELAY, &delay) ? delay : 0;
}

void CUT_ATOM_IO::set_output_duty_cycle_delay(CDB_ATOM_NODE* pad, int delay) {
  if (CDB_ATOM_NODE* obuf = output_buffer_of_pad(pad)) {
    cga_current_interface()->set_int_data(obuf, CGA_INT_OUTPUT_DUTY_CYCLE_DELAY, delay);
  }
}

bool CUT_ATOM_IO::get_user_output_duty_cycle(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  CDB_ATOM_NODE const* target = output_settings_atom(atom);
  bool on = false;
  // The final test of on must stay last, since get_bool_data fills it in just before. A missing
  // buffer or a refusal reads as false.
  return target && cga_current_interface()->get_bool_data(target, CGA_BOOL_USER_OUTPUT_DUTY_CYCLE, &on) && on;
}

void CUT_ATOM_IO::set_user_output_duty_cycle(CDB_ATOM_NODE* atom, bool on) {
  check_atom(atom);
  if (CDB_ATOM_NODE* target = output_settings_atom(atom)) {
    cga_current_interface()->set_bool_data(target, CGA_BOOL_USER_OUTPUT_DUTY_CYCLE, on);
  }
}
