/*
 * Gathers what the rule book needs to know about one atom and answers the yes-or-no questions its
 * rules are written in. The constructor first looks up the terms, then reads the parameters, then
 * derives widths, neighbours and counts from the atom and those terms, and last takes the device
 * family. The predicates afterwards work on these stored members, though those about connections
 * still query the terms. The same .def list is expanded several times with different row macros,
 * so members, reads and compile-time checks stay in step.
 */
#include "cut_mac_ke_snapshot.h"

#include <type_traits>

#include "cga/cga_interface.h"
#include "cut_mac_common_util.h"
#include "cut_mac_msg_util.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"

namespace {

// This expansion makes no code: it stops the build if an id written in the .def no longer equals
// the enumerator of that name.
#define CUT_MAC_KE_INPUT(member, port, type) static_assert(DB_IPORT_##port == (type));
#define CUT_MAC_KE_INPUT_BIT(member, port, type, bit) static_assert(DB_IPORT_##port == (type));
#define CUT_MAC_KE_OUTPUT(member, port, type) static_assert(DB_OPORT_##port == (type));
#define CUT_MAC_KE_PARAM(kind, member, parameter, id) static_assert(CGA_##kind##_##parameter == (id));
#include "cut_mac_ke_snapshot.def"

// Clears the value, then asks the store; a failed read leaves the 0.
template <class ID, class VALUE>
void read_param(CGA_INTERFACE const& store, CDB_ATOM_NODE const* atom, ID id, VALUE& value) {
  // The type of the id selects the getter at compile time. An id of a type not listed below would
  // still compile and just leave 0.
  value = 0;
  if constexpr (std::is_same_v<ID, CGA_UINT_DATA_ENUM>) store.get_uint_data(atom, id, &value);
  if constexpr (std::is_same_v<ID, CGA_INT_DATA_ENUM>) store.get_int_data(atom, id, &value);
  if constexpr (std::is_same_v<ID, CGA_ENUM_DATA_ENUM>) store.get_enum_data(atom, id, &value);
  if constexpr (std::is_same_v<ID, CGA_BOOL_DATA_ENUM>) store.get_bool_data(atom, id, &value);
}

// The driver of an input term, the first fan-out of an output term, and their atoms.
void read_driver(CDB_ATOM_ITERM const* term, CDB_ATOM_OTERM const*& driver, CDB_ATOM_NODE const*& driver_atom) {
  // Leaves both outputs untouched for a missing term, so it relies on the null member
  // initializers; read_first_fanout writes the nulls itself.
  if (!term) return;
  driver = term->get_source(CDB_TRAVERSE::FLATTEN);
  driver_atom = driver ? driver->get_atom() : nullptr;
}
void read_first_fanout(CDB_ATOM_OTERM const* term, CDB_ATOM_ITERM const*& fanout,
                       CDB_ATOM_NODE const*& fanout_atom) {
  // Keeps one fan-out only; how many there are is stored apart, in the fanouts_ members.
  fanout = term ? term->get_first_fanout(CDB_TRAVERSE::FLATTEN) : nullptr;
  fanout_atom = fanout ? fanout->get_atom() : nullptr;
}

// Without a current device the result matches no on_family_ test, so rules limited to a named
// family don't fire.
DEV_FAMILY_ENUM current_family() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  return device ? device->get_basic_info()->get_family_enum() : DEV_FAMILY_INVALID;
}

}  // namespace

std::string CUT_MAC_KE_SNAPSHOT::name() const { return cut_mac_atom_name(atom); }

// The atom must not be null, as it is dereferenced from the first term lookup on.
CUT_MAC_KE_SNAPSHOT::CUT_MAC_KE_SNAPSHOT(CDB_ATOM_NODE const* atom) : atom(atom) {
// Takes the term of bit 0 to stand for the port; single bits such as those of CLR come through the
// next macro.
#define CUT_MAC_KE_INPUT(member, port, type) member = atom->get_input_term_by_type(DB_IPORT_##port, 0);
#define CUT_MAC_KE_INPUT_BIT(member, port, type, bit) member = atom->get_input_term_by_type(DB_IPORT_##port, bit);
#define CUT_MAC_KE_OUTPUT(member, port, type) member = atom->get_output_term_by_type(DB_OPORT_##port, 0);
#include "cut_mac_ke_snapshot.def"

  // A parameter store must be current when a snapshot is made, since the pointer is dereferenced
  // at once.
  CGA_INTERFACE const& store = *cga_current_interface();
// Only the parameter macro is defined for this pass, and only the term macros for the one before,
// so the .def has to accept row macros that are not defined.
#define CUT_MAC_KE_PARAM(kind, member, parameter, id) read_param(store, atom, CGA_##kind##_##parameter, member);
#include "cut_mac_ke_snapshot.def"

  // Measured on the atom's ports. Don't mix these up with the similarly named parameters: width_ax
  // is what is connected, ax_width is what the atom declares.
  width_ax = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_IPORT_AX);
  width_ay = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_IPORT_AY);
  width_az = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_IPORT_AZ);
  width_bx = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_IPORT_BX);
  width_by = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_IPORT_BY);
  width_bz = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_IPORT_BZ);
  width_coefsela = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_IPORT_COEFSELA);
  width_coefselb = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_IPORT_COEFSELB);
  // Needs the scanin term, so it must come after the first .def pass; the same goes for chainin,
  // scanout and chainout below.
  read_driver(scanin, scanin_driver, scanin_driver_atom);
  width_scanin = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_IPORT_SCANIN);
  atom_id = atom->get_id();
  read_driver(chainin, chainin_driver, chainin_driver_atom);
  width_chainin = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_IPORT_CHAININ);
  read_first_fanout(scanout, scanout_fanout, scanout_fanout_atom);
  width_scanout = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_OPORT_SCANOUT);
  fanouts_scanout = CUT_MAC_COMMON_UTIL::get_port_number_of_fanout(scanout);
  read_first_fanout(chainout, chainout_fanout, chainout_fanout_atom);
  width_chainout = CUT_MAC_COMMON_UTIL::get_port_width(atom, DB_OPORT_CHAINOUT);
  fanouts_chainout = CUT_MAC_COMMON_UTIL::get_port_number_of_fanout(chainout);
  family = current_family();
}

// Passing -1 selects no particular bit; clr_connected and clr_gnd pass a bit number instead.
bool CUT_MAC_KE_SNAPSHOT::connected(CDB_ATOM_ITERM const* term) {
  return CUT_MAC_COMMON_UTIL::port_is_connected(term, -1);
}
bool CUT_MAC_KE_SNAPSHOT::connected(CDB_ATOM_OTERM const* term) {
  return CUT_MAC_COMMON_UTIL::port_is_connected(term, -1);
}
bool CUT_MAC_KE_SNAPSHOT::gnd(CDB_ATOM_ITERM const* term) { return CUT_MAC_COMMON_UTIL::port_is_gnd(term, -1); }
bool CUT_MAC_KE_SNAPSHOT::vcc(CDB_ATOM_ITERM const* term) { return CUT_MAC_COMMON_UTIL::port_is_vcc(term, -1); }
bool CUT_MAC_KE_SNAPSHOT::constant(CDB_ATOM_ITERM const* term) {
  return CUT_MAC_COMMON_UTIL::port_is_constant(term, -1);
}
bool CUT_MAC_KE_SNAPSHOT::single_atom(CDB_ATOM_ITERM const* term) {
  return CUT_MAC_COMMON_UTIL::port_terms_connect_single_atom(term);
}
bool CUT_MAC_KE_SNAPSHOT::single_atom(CDB_ATOM_OTERM const* term) {
  return CUT_MAC_COMMON_UTIL::port_terms_connect_single_atom(term);
}

// The bit's own term: bit 0's may be missing while bit 1 is there.
bool CUT_MAC_KE_SNAPSHOT::clr_connected(int bit) const {
  // Any bit other than 0 selects clr_1, so pass only 0 or 1.
  return CUT_MAC_COMMON_UTIL::port_is_connected(bit == 0 ? clr_0 : clr_1, bit);
}
bool CUT_MAC_KE_SNAPSHOT::clr_gnd(int bit) const {
  return CUT_MAC_COMMON_UTIL::port_is_gnd(bit == 0 ? clr_0 : clr_1, bit);
}

namespace {

// The two coefficient banks, a and b.
constexpr int CUT_MAC_KE_SNAPSHOT::*coefficient_banks[2][8] = {
    {&CUT_MAC_KE_SNAPSHOT::coef_a_0, &CUT_MAC_KE_SNAPSHOT::coef_a_1, &CUT_MAC_KE_SNAPSHOT::coef_a_2,
     &CUT_MAC_KE_SNAPSHOT::coef_a_3, &CUT_MAC_KE_SNAPSHOT::coef_a_4, &CUT_MAC_KE_SNAPSHOT::coef_a_5,
     &CUT_MAC_KE_SNAPSHOT::coef_a_6, &CUT_MAC_KE_SNAPSHOT::coef_a_7},
    {&CUT_MAC_KE_SNAPSHOT::coef_b_0, &CUT_MAC_KE_SNAPSHOT::coef_b_1, &CUT_MAC_KE_SNAPSHOT::coef_b_2,
     &CUT_MAC_KE_SNAPSHOT::coef_b_3, &CUT_MAC_KE_SNAPSHOT::coef_b_4, &CUT_MAC_KE_SNAPSHOT::coef_b_5,
     &CUT_MAC_KE_SNAPSHOT::coef_b_6, &CUT_MAC_KE_SNAPSHOT::coef_b_7}};

}  // namespace

// The index is not checked and must stay below 8. The pointer table lets a rule loop over
// coefficients that are separate members.
int CUT_MAC_KE_SNAPSHOT::coef_a(unsigned index) const { return this->*coefficient_banks[0][index]; }
int CUT_MAC_KE_SNAPSHOT::coef_b(unsigned index) const { return this->*coefficient_banks[1][index]; }

bool CUT_MAC_KE_SNAPSHOT::differs_from_set(int clken, std::initializer_list<int> others) {
  // Enables that are not set are skipped, so an unregistered input never conflicts. For example, 1
  // against {0, 1} gives false and 1 against {0, 2} gives true; 0 against {2} also gives true.
  for (int other : others)
    if (is_set(other) && other != clken) return true;
  return false;
}

bool CUT_MAC_KE_SNAPSHOT::eighteen_mode() const {
  // Being an exclusion, this also accepts m18x18_plus36 and any mode value not named here.
  return !mode_in(CDB_MAC_MODE_M27X27, CDB_MAC_MODE_M9X9_SUMOF4, CDB_MAC_MODE_M9X9_SUMOF6,
                  CDB_MAC_MODE_COMPLEX_MULT);
}

bool CUT_MAC_KE_SNAPSHOT::top_idle() const {
  // An x operand can come from the port or from a coefficient, so both the declared AX width and
  // COEFSELA must show no use.
  return mode_is(CDB_MAC_MODE_M18X18_FULL) && ax_width == 0 && !connected(coefsela) && ay_scan_in_width == 0;
}

bool CUT_MAC_KE_SNAPSHOT::bottom_idle() const {
  return mode_is(CDB_MAC_MODE_M18X18_FULL) && bx_width == 0 && !connected(coefselb) && by_width == 0;
}

bool CUT_MAC_KE_SNAPSHOT::bottom_result_idle() const {
  // Judges by the output alone, so the bottom multiplier may still have operands when this is
  // true.
  return mode_is(CDB_MAC_MODE_M18X18_FULL) && !connected(resultb);
}

bool CUT_MAC_KE_SNAPSHOT::dual_multiplier_mode() const {
  // Unlike eighteen_mode, this leaves out m18x18_plus36 as well.
  return !mode_in(CDB_MAC_MODE_M18X18_PLUS36, CDB_MAC_MODE_M27X27, CDB_MAC_MODE_M9X9_SUMOF4,
                  CDB_MAC_MODE_M9X9_SUMOF6, CDB_MAC_MODE_COMPLEX_MULT);
}

bool CUT_MAC_KE_SNAPSHOT::negate_used() const { return connected(negate) && !gnd(negate); }

bool CUT_MAC_KE_SNAPSHOT::one_sided_preadder() const {
  // False when both sides use the pre-adder, when neither does, or when the other side has a third
  // source.
  return (may_is(CDB_MAC_OP_SRC_PREADDER) && mby_is(CDB_MAC_OP_SRC_INPUT)) ||
         (may_is(CDB_MAC_OP_SRC_INPUT) && mby_is(CDB_MAC_OP_SRC_PREADDER));
}

bool CUT_MAC_KE_SNAPSHOT::one_sided_coefficient() const {
  return (max_is(CDB_MAC_OP_SRC_COEF) && mbx_is(CDB_MAC_OP_SRC_INPUT)) ||
         (max_is(CDB_MAC_OP_SRC_INPUT) && mbx_is(CDB_MAC_OP_SRC_COEF));
}

// The scan-in parameter alone is enough here; whether SCANIN is connected is not looked at.
bool CUT_MAC_KE_SNAPSHOT::ay_missing() const { return !connected(ay) && !ay_use_scan_in; }
bool CUT_MAC_KE_SNAPSHOT::by_missing() const { return !connected(by) && !by_use_scan_in; }

bool CUT_MAC_KE_SNAPSHOT::scan_chain_mode() const {
  // Keeps m27x27, which dual_multiplier_mode excludes.
  return !mode_in(CDB_MAC_MODE_M18X18_PLUS36, CDB_MAC_MODE_M9X9_SUMOF4, CDB_MAC_MODE_M9X9_SUMOF6,
                  CDB_MAC_MODE_COMPLEX_MULT);
}

bool CUT_MAC_KE_SNAPSHOT::scanin_from_foreign_scanout() const {
  // An atom whose own SCANOUT feeds its SCANIN doesn't count as chained to another.
  return scanin_driver && scanin_driver->get_port_type() == DB_OPORT_SCANOUT && scanin_driver_atom != atom;
}
bool CUT_MAC_KE_SNAPSHOT::chainin_from_foreign_chainout() const {
  return chainin_driver && chainin_driver->get_port_type() == DB_OPORT_CHAINOUT && chainin_driver_atom != atom;
}
bool CUT_MAC_KE_SNAPSHOT::scanout_to_foreign_scanin() const {
  // Looks at the first fan-out only; further loads of SCANOUT don't affect the answer.
  return scanout_fanout && scanout_fanout->get_port_type() == DB_IPORT_SCANIN && scanout_fanout_atom != atom;
}
bool CUT_MAC_KE_SNAPSHOT::chainout_to_foreign_chainin() const {
  return chainout_fanout && chainout_fanout->get_port_type() == DB_IPORT_CHAININ && chainout_fanout_atom != atom;
}

namespace {

using CLKEN = int CUT_MAC_KE_SNAPSHOT::*;
// Checked on every family, so an entry added here changes the result for families 44 and 67 too.
constexpr CLKEN input_registers_29[] = {
    &CUT_MAC_KE_SNAPSHOT::ax_clken,         &CUT_MAC_KE_SNAPSHOT::ay_scan_in_clken,
    &CUT_MAC_KE_SNAPSHOT::az_clken,         &CUT_MAC_KE_SNAPSHOT::bx_clken,
    &CUT_MAC_KE_SNAPSHOT::by_clken,         &CUT_MAC_KE_SNAPSHOT::bz_clken,
    &CUT_MAC_KE_SNAPSHOT::cx_clken,         &CUT_MAC_KE_SNAPSHOT::cy_clken,
    &CUT_MAC_KE_SNAPSHOT::dx_clken,         &CUT_MAC_KE_SNAPSHOT::dy_clken,
    &CUT_MAC_KE_SNAPSHOT::coef_sel_a_clken, &CUT_MAC_KE_SNAPSHOT::coef_sel_b_clken,
    &CUT_MAC_KE_SNAPSHOT::sub_clken,        &CUT_MAC_KE_SNAPSHOT::negate_clken,
    &CUT_MAC_KE_SNAPSHOT::accumulate_clken, &CUT_MAC_KE_SNAPSHOT::load_const_clken};
// Kept apart because family 29 must ignore these enables.
constexpr CLKEN input_registers_ef[] = {&CUT_MAC_KE_SNAPSHOT::ex_clken, &CUT_MAC_KE_SNAPSHOT::ey_clken,
                                        &CUT_MAC_KE_SNAPSHOT::fx_clken, &CUT_MAC_KE_SNAPSHOT::fy_clken};
constexpr CLKEN output_registers_29[] = {
    &CUT_MAC_KE_SNAPSHOT::input_pipeline_clken,          &CUT_MAC_KE_SNAPSHOT::accum_pipeline_clken,
    &CUT_MAC_KE_SNAPSHOT::accum_2nd_pipeline_clken,      &CUT_MAC_KE_SNAPSHOT::load_const_pipeline_clken,
    &CUT_MAC_KE_SNAPSHOT::load_const_2nd_pipeline_clken, &CUT_MAC_KE_SNAPSHOT::second_pipeline_clken,
    &CUT_MAC_KE_SNAPSHOT::output_clken,                  &CUT_MAC_KE_SNAPSHOT::input_systolic_clken};
// Entries of these lists must be int members, as CLKEN requires; any nonzero value counts as set.
constexpr CLKEN output_registers_systolic[] = {&CUT_MAC_KE_SNAPSHOT::sub_systolic_reg,
                                               &CUT_MAC_KE_SNAPSHOT::negate_systolic_reg};

// The array length is deduced, so the lists can grow without a change here.
template <std::size_t N>
bool any_set(CUT_MAC_KE_SNAPSHOT const& f, CLKEN const (&registers)[N]) {
  for (CLKEN clken : registers)
    if (CUT_MAC_KE_SNAPSHOT::is_set(f.*clken)) return true;
  return false;
}

}  // namespace

bool CUT_MAC_KE_SNAPSHOT::input_register_enabled() const {
  // The second list applies to everything but family 29, which includes the case of no current
  // device.
  return any_set(*this, input_registers_29) || (!on_family_29() && any_set(*this, input_registers_ef));
}

bool CUT_MAC_KE_SNAPSHOT::output_register_enabled() const {
  // The input pipeline and input systolic enables count on this side, not as input registers.
  return any_set(*this, output_registers_29) || (on_family_67() && any_set(*this, output_registers_systolic));
}

bool CUT_MAC_KE_SNAPSHOT::input_register_used() const {
  // Narrower than input_register_enabled: with accumulate_clken as the only enable set, that one
  // is true and this is false. The e and f operands are left out on every family.
  for (int clken : {ax_clken, ay_scan_in_clken, az_clken, bx_clken, by_clken, bz_clken, cx_clken, cy_clken, dx_clken,
                    dy_clken, coef_sel_a_clken, coef_sel_b_clken})
    if (is_set(clken)) return true;
  return false;
}

bool CUT_MAC_KE_SNAPSHOT::complex_registers_set() const {
  // Asks only that each of the eight is set; they may use different clock enables.
  for (int clken : {ay_scan_in_clken, ax_clken, by_clken, bx_clken, input_pipeline_clken, second_pipeline_clken,
                    sub_clken, output_clken})
    if (!is_set(clken)) return false;
  return true;
}

bool CUT_MAC_KE_SNAPSHOT::all_signed() const {
  // The e and f signs count whatever the mode, and a sign whose read failed is 0, so either can
  // make this false.
  return signed_max && signed_may && signed_mbx && signed_mby && signed_mcx && signed_mcy && signed_mdx && signed_mdy &&
         signed_mex && signed_mey && signed_mfx && signed_mfy;
}
