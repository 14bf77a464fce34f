/*
 * Gives callers one interface to DSP block queries and edits, and forwards each call to one of
 * four family-specific utilities: basic, pre-adder, chain-out or common. Both constructors end in
 * init, which settles the effective family and has a factory build the four objects; this class
 * then owns them until its destructor. The utilities take an atom and a gate pointer side by side,
 * so the paired overloads fill one slot and pass null in the other. Only the legality checks and
 * the error message switch involve all four utilities, while the observable port lookup reads a
 * static table instead.
 */
#include "cut_mac_unified_util_sys.h"

#include "cmp/cmp_facade.h"
#include "cut_mac_basic_util_sys.h"
#include "cut_mac_chainout_util_sys.h"
#include "cut_dsp_port_widths.h"
#include "cut_mac_common_util.h"
#include "cut_mac_preadder_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "kcu/kcu_chip_entry.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
// Static initializers of one file run in order of definition, so this one is done before the
// initialization below it.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call while statics are initialized, before any code in main; the 0
// only gives the constant a value to hold.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The writer constructor's device family; no device or family is an internal error.
DEV_FAMILY_ENUM current_device_family() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  // Each pointer is used right after its check, so these checks rely on KINTERNAL_ERROR not coming
  // back.
  if (!device) KINTERNAL_ERROR("dev_device != NULL");
  DEV_BASIC_INFO const* info = device->get_basic_info();
  if (!info) KINTERNAL_ERROR("dev_basic_info != NULL");
  DEV_FAMILY_ENUM const family = info->get_family_enum();
  if (family == DEV_FAMILY_INVALID) KINTERNAL_ERROR("family");
  return family;
}

// Marks a register stage at which an input has no observing output port. The stage array holds int
// rather than the port enum so that it can carry this value.
constexpr int NONE = -1;
// One input port with the output ports that expose it, indexed directly by stage number.
struct OBSERVABLE_ROW {
  DB_INPUT_PORT_TYPE input;
  int observing[3];  // at register stages 0, 1 and 2
};
// The included list expands the macro once per entry, so the macro's parameter order has to match
// the order in which the list writes its arguments: the input first, then stages 0, 1 and 2.
constexpr OBSERVABLE_ROW l_observable_ports[] = {
#define CUT_MAC_UNIFIED_OBSERVABLE_PORT(input, stage0, stage1, stage2) OBSERVABLE_ROW{input, {stage0, stage1, stage2}},
#include "cut_mac_unified_observable_ports.def"
};

// Converts a stage to the signed type handed to the basic utility. Values up to 32767 keep their
// value, while 65535 arrives as -1, so a caller's all-ones stage is a negative number on the other
// side.
short signed_stage(unsigned short stage) { return static_cast<short>(stage); }
}  // namespace

// For a caller that already knows the family. No parameter modifier is supplied, so the factory
// receives an empty pointer for it.
CUT_MAC_UNIFIED_UTIL::CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_ENUM family) { init(family, nullptr); }

// For a caller working on the current device, which must therefore be set before construction. The
// modifier is moved along to the factory, so this object keeps no reference of its own.
CUT_MAC_UNIFIED_UTIL::CUT_MAC_UNIFIED_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod) {
  init(current_device_family(), std::move(param_mod));
}

// Deletes just the four objects obtained in init. The basic utilities that the other three return
// from get_basic_util are not deleted here, so they must not be treated as belonging to this
// class.
CUT_MAC_UNIFIED_UTIL::~CUT_MAC_UNIFIED_UTIL() {
  delete m_basic_util;
  delete m_preadder_util;
  delete m_common_util;
  delete m_chainout_util;
}

// Runs once per object, from the constructors. A second call would overwrite the four raw pointers
// and leak the objects behind them.
void CUT_MAC_UNIFIED_UTIL::init(DEV_FAMILY_ENUM family,
                                std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod) {
  // Passing the invalid device makes get_effective_family find the device through the
  // compilation's part. The factory is a local and is gone when init returns, whereas the
  // utilities it handed out live on.
  CUT_MAC_UTIL_CLASS_GEN const factory(get_effective_family(family, DEV_DEVICE_INVALID), false,
                                       std::move(param_mod));
  m_basic_util = factory.get_basic_util_obj();
  m_preadder_util = factory.get_preadder_util_obj();
  m_common_util = factory.get_common_util_obj();
  m_chainout_util = factory.get_chainout_util_obj();
  // The forwarding methods call through these three pointers without testing them, so a family
  // lacking one of them has to stop here.
  if (!m_basic_util || !m_preadder_util || !m_chainout_util) KINTERNAL_ERROR("Family Not supported");
}

// Picks the family whose utilities fit the device's DSP block, which can differ from the device's
// own family. A device with the previous-family DSP trait yields Wyvrel whatever family was
// passed; any other device gives the family back unchanged. For example, a Duskavel family with a
// device that has the trait comes back as DEV_FAMILY_WYVREL, and without the trait as Duskavel.
DEV_FAMILY_ENUM CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_ENUM family, DEV_DEVICE_ENUM device) {
  // A valid device from the caller skips this lookup. Otherwise the path is facade, part, device,
  // and a gap at any step returns the family as given, since no trait can be tested without a
  // device.
  if (device == DEV_DEVICE_INVALID) {
    CMP_FACADE const* facade = KCU_FACADE_UTIL::get_instance()->get_facade();
    if (!facade) return family;
    DEV_PART_ENUM const part = facade->get_part();
    // A generic part is treated like no part at all: it names no particular device whose traits
    // could be read.
    if (part == DEV_PART_INVALID || part == DEV_PART_GENERIC) return family;
    device = DEV_PART_MANAGER::get_device_of(part);
    if (device == DEV_DEVICE_INVALID) return family;
  }
  return DEV_PART_MANAGER::test_device_trait_of(device, DEV_DEVICE_TRAIT_USES_DSP_FROM_PREVIOUS_FAMILY)
             ? DEV_FAMILY_WYVREL
             : family;
}

// Neither overload tests its node, so a null atom would leave the utility with two null pointers
// and nothing to look at. A bare nullptr argument does not compile, because it fits both overloads
// equally well.
CDB_MAC_MODE_ENUM CUT_MAC_UNIFIED_UTIL::get_basic_mode(CDB_ATOM_NODE const* atom) const {
  return m_basic_util->get_basic_mode(atom, nullptr);
}
CDB_MAC_MODE_ENUM CUT_MAC_UNIFIED_UTIL::get_basic_mode(CDB_SGATE_NODE const* sgate) const {
  return m_basic_util->get_basic_mode(nullptr, sgate);
}
// Setters are non-const although the change goes to the node and not to this object. Code that
// holds a const reference to this class can therefore query nodes but not edit them.
void CUT_MAC_UNIFIED_UTIL::set_basic_mode(CDB_ATOM_NODE* atom, CDB_MAC_MODE_ENUM mode) {
  m_basic_util->set_basic_mode(atom, nullptr, mode);
}
void CUT_MAC_UNIFIED_UTIL::set_basic_mode(CDB_SGATE_NODE* sgate, CDB_MAC_MODE_ENUM mode) {
  m_basic_util->set_basic_mode(nullptr, sgate, mode);
}
// Location, size, element count and usage are worked out anew by the basic utility on each call.
// Nothing is cached in this class, so there is nothing to refresh here after a mode change.
unsigned CUT_MAC_UNIFIED_UTIL::get_mode_sub_location(CDB_ATOM_NODE const* atom) const {
  return m_basic_util->get_mode_sub_location(atom, nullptr);
}
unsigned CUT_MAC_UNIFIED_UTIL::get_mode_sub_location(CDB_SGATE_NODE const* sgate) const {
  return m_basic_util->get_mode_sub_location(nullptr, sgate);
}
unsigned CUT_MAC_UNIFIED_UTIL::get_mode_size(CDB_ATOM_NODE const* atom) const {
  return m_basic_util->get_mode_size(atom, nullptr);
}
unsigned CUT_MAC_UNIFIED_UTIL::get_mode_size(CDB_SGATE_NODE const* sgate) const {
  return m_basic_util->get_mode_size(nullptr, sgate);
}
unsigned CUT_MAC_UNIFIED_UTIL::get_num_of_mult_elements(CDB_ATOM_NODE const* atom) const {
  return m_basic_util->get_num_of_mult_elements(atom, nullptr);
}
unsigned CUT_MAC_UNIFIED_UTIL::get_num_of_mult_elements(CDB_SGATE_NODE const* sgate) const {
  return m_basic_util->get_num_of_mult_elements(nullptr, sgate);
}
double CUT_MAC_UNIFIED_UTIL::get_usage_estimation(CDB_ATOM_NODE const* atom) const {
  return m_basic_util->get_usage_estimation(atom, nullptr);
}
double CUT_MAC_UNIFIED_UTIL::get_usage_estimation(CDB_SGATE_NODE const* sgate) const {
  return m_basic_util->get_usage_estimation(nullptr, sgate);
}
// The width kept by the basic utility. The natural width further down is a separate query answered
// by the pre-adder utility, so the two should not be interchanged.
unsigned CUT_MAC_UNIFIED_UTIL::get_input_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const {
  return m_basic_util->get_input_port_width(atom, nullptr, port);
}
unsigned CUT_MAC_UNIFIED_UTIL::get_input_port_width(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port) const {
  return m_basic_util->get_input_port_width(nullptr, sgate, port);
}
// The result is the basic utility's own verdict on the new width, passed back unchanged. Callers
// should test it, because nothing is reported at this level.
bool CUT_MAC_UNIFIED_UTIL::set_input_port_width(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width) {
  return m_basic_util->set_input_port_width(atom, nullptr, port, width);
}
bool CUT_MAC_UNIFIED_UTIL::set_input_port_width(CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port, unsigned width) {
  return m_basic_util->set_input_port_width(nullptr, sgate, port, width);
}
unsigned CUT_MAC_UNIFIED_UTIL::get_output_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const {
  return m_basic_util->get_output_port_width(atom, nullptr, port);
}
unsigned CUT_MAC_UNIFIED_UTIL::get_output_port_width(CDB_SGATE_NODE const* sgate, DB_OUTPUT_PORT_TYPE port) const {
  return m_basic_util->get_output_port_width(nullptr, sgate, port);
}
// Follows the same contract as the input width setter: the returned flag is the only sign of the
// outcome given here.
bool CUT_MAC_UNIFIED_UTIL::set_output_port_width(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned width) {
  return m_basic_util->set_output_port_width(atom, nullptr, port, width);
}
bool CUT_MAC_UNIFIED_UTIL::set_output_port_width(CDB_SGATE_NODE* sgate, DB_OUTPUT_PORT_TYPE port, unsigned width) {
  return m_basic_util->set_output_port_width(nullptr, sgate, port, width);
}

// No stage is passed on, so which registers a query without a stage looks at is decided in the
// basic utility and not here.
bool CUT_MAC_UNIFIED_UTIL::is_input_port_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const {
  return m_basic_util->is_input_port_registered(atom, nullptr, port);
}
bool CUT_MAC_UNIFIED_UTIL::is_input_port_registered(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port) const {
  return m_basic_util->is_input_port_registered(nullptr, sgate, port);
}
// Asks about one register stage. The number is not range-checked here, only converted, so 2
// arrives as 2 and 65535 as -1.
bool CUT_MAC_UNIFIED_UTIL::is_input_port_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                                    unsigned short stage) const {
  return m_basic_util->is_input_port_registered(atom, nullptr, port, signed_stage(stage));
}
bool CUT_MAC_UNIFIED_UTIL::is_input_port_registered(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port,
                                                    unsigned short stage) const {
  return m_basic_util->is_input_port_registered(nullptr, sgate, port, signed_stage(stage));
}
// Returns the clock selection itself, where is_input_port_registered gives just a yes or no. Both
// go to the basic utility, so they answer from the same source.
CDB_MAC_CLK_ENUM CUT_MAC_UNIFIED_UTIL::get_input_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const {
  return m_basic_util->get_input_port_clock(atom, nullptr, port);
}
CDB_MAC_CLK_ENUM CUT_MAC_UNIFIED_UTIL::get_input_port_clock(CDB_SGATE_NODE const* sgate,
                                                            DB_INPUT_PORT_TYPE port) const {
  return m_basic_util->get_input_port_clock(nullptr, sgate, port);
}
CDB_MAC_CLK_ENUM CUT_MAC_UNIFIED_UTIL::get_input_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                                            unsigned short stage) const {
  return m_basic_util->get_input_port_clock(atom, nullptr, port, signed_stage(stage));
}
CDB_MAC_CLK_ENUM CUT_MAC_UNIFIED_UTIL::get_input_port_clock(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port,
                                                            unsigned short stage) const {
  return m_basic_util->get_input_port_clock(nullptr, sgate, port, signed_stage(stage));
}
// Changes the clock without naming a stage; use the overload with a stage to address a single
// register.
void CUT_MAC_UNIFIED_UTIL::set_input_port_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, CDB_MAC_CLK_ENUM clk) {
  m_basic_util->set_input_port_clock(atom, nullptr, port, clk);
}
void CUT_MAC_UNIFIED_UTIL::set_input_port_clock(CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port,
                                                CDB_MAC_CLK_ENUM clk) {
  m_basic_util->set_input_port_clock(nullptr, sgate, port, clk);
}
// Converts the stage exactly as the matching getter does, so a clock set for a stage is read back
// with the same number.
void CUT_MAC_UNIFIED_UTIL::set_input_port_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, CDB_MAC_CLK_ENUM clk,
                                                unsigned short stage) {
  m_basic_util->set_input_port_clock(atom, nullptr, port, clk, signed_stage(stage));
}
void CUT_MAC_UNIFIED_UTIL::set_input_port_clock(CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port, CDB_MAC_CLK_ENUM clk,
                                                unsigned short stage) {
  m_basic_util->set_input_port_clock(nullptr, sgate, port, clk, signed_stage(stage));
}
// Output ports have no stage argument in this interface, unlike input ports, so there is one
// answer per output port.
bool CUT_MAC_UNIFIED_UTIL::is_output_port_registered(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const {
  return m_basic_util->is_output_port_registered(atom, nullptr, port);
}
bool CUT_MAC_UNIFIED_UTIL::is_output_port_registered(CDB_SGATE_NODE const* sgate, DB_OUTPUT_PORT_TYPE port) const {
  return m_basic_util->is_output_port_registered(nullptr, sgate, port);
}
CDB_MAC_CLK_ENUM CUT_MAC_UNIFIED_UTIL::get_output_port_clock(CDB_ATOM_NODE const* atom,
                                                             DB_OUTPUT_PORT_TYPE port) const {
  return m_basic_util->get_output_port_clock(atom, nullptr, port);
}
CDB_MAC_CLK_ENUM CUT_MAC_UNIFIED_UTIL::get_output_port_clock(CDB_SGATE_NODE const* sgate,
                                                             DB_OUTPUT_PORT_TYPE port) const {
  return m_basic_util->get_output_port_clock(nullptr, sgate, port);
}
void CUT_MAC_UNIFIED_UTIL::set_output_port_clock(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port,
                                                 CDB_MAC_CLK_ENUM clk) {
  m_basic_util->set_output_port_clock(atom, nullptr, port, clk);
}
void CUT_MAC_UNIFIED_UTIL::set_output_port_clock(CDB_SGATE_NODE* sgate, DB_OUTPUT_PORT_TYPE port,
                                                 CDB_MAC_CLK_ENUM clk) {
  m_basic_util->set_output_port_clock(nullptr, sgate, port, clk);
}
// Takes both node pointers from the caller instead of offering two overloads. The caller has to
// keep the convention itself and pass null for the kind of node it does not have.
CDB_MAC_CLKEN_ENUM CUT_MAC_UNIFIED_UTIL::get_input_port_clock_enable(CDB_ATOM_NODE const* atom,
                                                                     CDB_SGATE_NODE const* sgate,
                                                                     DB_INPUT_PORT_TYPE port,
                                                                     unsigned short stage) const {
  return m_basic_util->get_input_port_clock_enable(atom, sgate, port, signed_stage(stage));
}
// Works on atoms only. The stage goes through as given, without the signed conversion used by the
// getter; the two agree for stages 0 to 32767.
void CUT_MAC_UNIFIED_UTIL::set_input_port_clock_enable(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port,
                                                       CDB_MAC_CLKEN_ENUM clken, unsigned short stage) {
  m_basic_util->set_input_port_clock_enable(atom, port, clken, stage);
}
// Like its input counterpart, expects the caller to fill one of the two node pointers. There is no
// stage to choose.
CDB_MAC_CLKEN_ENUM CUT_MAC_UNIFIED_UTIL::get_output_port_clock_enable(CDB_ATOM_NODE const* atom,
                                                                      CDB_SGATE_NODE const* sgate,
                                                                      DB_OUTPUT_PORT_TYPE port) const {
  return m_basic_util->get_output_port_clock_enable(atom, sgate, port);
}
// Atoms only: a gate's clock enable can be read through this class but not set.
void CUT_MAC_UNIFIED_UTIL::set_output_port_clock_enable(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port,
                                                        CDB_MAC_CLKEN_ENUM clken) {
  m_basic_util->set_output_port_clock_enable(atom, port, clken);
}
// The clear type belongs to the node as a whole, not to a port, hence no port argument.
CDB_MAC_CLEAR_TYPE_ENUM CUT_MAC_UNIFIED_UTIL::get_clear_type(CDB_ATOM_NODE const* atom) const {
  return m_basic_util->get_clear_type(atom, nullptr);
}
CDB_MAC_CLEAR_TYPE_ENUM CUT_MAC_UNIFIED_UTIL::get_clear_type(CDB_SGATE_NODE const* sgate) const {
  return m_basic_util->get_clear_type(nullptr, sgate);
}
void CUT_MAC_UNIFIED_UTIL::set_clear_type(CDB_ATOM_NODE* atom, CDB_MAC_CLEAR_TYPE_ENUM type) {
  m_basic_util->set_clear_type(atom, nullptr, type);
}
void CUT_MAC_UNIFIED_UTIL::set_clear_type(CDB_SGATE_NODE* sgate, CDB_MAC_CLEAR_TYPE_ENUM type) {
  m_basic_util->set_clear_type(nullptr, sgate, type);
}
// The bit index is forwarded unchecked, so its valid range is whatever the basic utility accepts.
bool CUT_MAC_UNIFIED_UTIL::is_clear_bit_used(CDB_ATOM_NODE const* atom, unsigned short clear_bit) const {
  return m_basic_util->is_clear_bit_used(atom, clear_bit);
}
// This query and the packing level below exist for atoms only; there is no gate overload to fall
// back on.
bool CUT_MAC_UNIFIED_UTIL::is_fully_registered(CDB_ATOM_NODE const* atom) const {
  return m_basic_util->is_fully_registered(atom);
}
unsigned short CUT_MAC_UNIFIED_UTIL::get_register_packing_level(CDB_ATOM_NODE const* atom) const {
  return m_basic_util->get_register_packing_level(atom);
}
// The packable port lists take no node: they come from the utility object that was picked for the
// effective family. Each call returns a vector by value, so callers may modify the result freely,
// but should keep it rather than ask again inside a loop.
std::vector<DB_INPUT_PORT_TYPE> CUT_MAC_UNIFIED_UTIL::get_packable_iport_types() const {
  return m_basic_util->get_packable_iport_types();
}
std::vector<DB_INPUT_PORT_TYPE> CUT_MAC_UNIFIED_UTIL::get_packable_iport_data_types() const {
  return m_basic_util->get_packable_iport_data_types();
}
std::vector<DB_OUTPUT_PORT_TYPE> CUT_MAC_UNIFIED_UTIL::get_packable_oport_types() const {
  return m_basic_util->get_packable_oport_types();
}
// Forwards to a method with a slightly different name, get_clk_param_type.
CUT_MAC_CLK_PARAM_TYPE CUT_MAC_UNIFIED_UTIL::get_mac_clk_param_type() const {
  return m_basic_util->get_clk_param_type();
}
bool CUT_MAC_UNIFIED_UTIL::disabled_clock2() const { return m_basic_util->disabled_clock2(); }

// The third argument is fixed at 0, so callers cannot choose another value for it through this
// class. The same holds for the coefficient query below.
bool CUT_MAC_UNIFIED_UTIL::is_preadder_used(CDB_ATOM_NODE const* atom) const {
  return m_preadder_util->is_preadder_used(atom, nullptr, 0);
}
bool CUT_MAC_UNIFIED_UTIL::is_preadder_used(CDB_SGATE_NODE const* sgate) const {
  return m_preadder_util->is_preadder_used(nullptr, sgate, 0);
}
bool CUT_MAC_UNIFIED_UTIL::is_coefficient_used(CDB_ATOM_NODE const* atom) const {
  return m_preadder_util->is_coefficient_used(atom, nullptr, 0);
}
bool CUT_MAC_UNIFIED_UTIL::is_coefficient_used(CDB_SGATE_NODE const* sgate) const {
  return m_preadder_util->is_coefficient_used(nullptr, sgate, 0);
}
// Asks what the node could hold, whereas the two queries above ask what is in use.
bool CUT_MAC_UNIFIED_UTIL::can_have_preadder_coefficient(CDB_ATOM_NODE const* atom) const {
  return m_preadder_util->can_have_preadder_coefficient(atom, nullptr);
}
bool CUT_MAC_UNIFIED_UTIL::can_have_preadder_coefficient(CDB_SGATE_NODE const* sgate) const {
  return m_preadder_util->can_have_preadder_coefficient(nullptr, sgate);
}
// Returns two results at once through x and y. Neither pointer is tested here, so pass two valid
// ones even if only one source is wanted.
void CUT_MAC_UNIFIED_UTIL::get_operand_sources(CDB_ATOM_NODE const* atom, unsigned mult, CDB_MAC_OP_SRC_ENUM* x,
                                               CDB_MAC_OP_SRC_ENUM* y) const {
  m_preadder_util->get_operand_sources(atom, nullptr, mult, x, y);
}
void CUT_MAC_UNIFIED_UTIL::get_operand_sources(CDB_SGATE_NODE const* sgate, unsigned mult, CDB_MAC_OP_SRC_ENUM* x,
                                               CDB_MAC_OP_SRC_ENUM* y) const {
  m_preadder_util->get_operand_sources(nullptr, sgate, mult, x, y);
}
// Sets both sources together. To change one, read the pair with get_operand_sources first and pass
// the other back as it was.
void CUT_MAC_UNIFIED_UTIL::set_operand_sources(CDB_ATOM_NODE* atom, unsigned mult, CDB_MAC_OP_SRC_ENUM x,
                                               CDB_MAC_OP_SRC_ENUM y) {
  m_preadder_util->set_operand_sources(atom, nullptr, mult, x, y);
}
void CUT_MAC_UNIFIED_UTIL::set_operand_sources(CDB_SGATE_NODE* sgate, unsigned mult, CDB_MAC_OP_SRC_ENUM x,
                                               CDB_MAC_OP_SRC_ENUM y) {
  m_preadder_util->set_operand_sources(nullptr, sgate, mult, x, y);
}
// Signedness is answered by the pre-adder utility, although port widths and registers belong to
// the basic one.
bool CUT_MAC_UNIFIED_UTIL::is_signed_input_port(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const {
  return m_preadder_util->is_signed_input_port(atom, nullptr, port);
}
bool CUT_MAC_UNIFIED_UTIL::is_signed_input_port(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port) const {
  return m_preadder_util->is_signed_input_port(nullptr, sgate, port);
}
void CUT_MAC_UNIFIED_UTIL::set_signed_input_port(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, bool is_signed) {
  m_preadder_util->set_signed_input_port(atom, nullptr, port, is_signed);
}
void CUT_MAC_UNIFIED_UTIL::set_signed_input_port(CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port, bool is_signed) {
  m_preadder_util->set_signed_input_port(nullptr, sgate, port, is_signed);
}
unsigned CUT_MAC_UNIFIED_UTIL::get_input_port_natural_width(CDB_ATOM_NODE const* atom,
                                                            DB_INPUT_PORT_TYPE port) const {
  return m_preadder_util->get_input_port_natural_width(atom, nullptr, port);
}
unsigned CUT_MAC_UNIFIED_UTIL::get_input_port_natural_width(CDB_SGATE_NODE const* sgate,
                                                            DB_INPUT_PORT_TYPE port) const {
  return m_preadder_util->get_input_port_natural_width(nullptr, sgate, port);
}
// Applies to a single multiplier, chosen by mult, which is forwarded without a range check.
bool CUT_MAC_UNIFIED_UTIL::is_preadder_subtract(CDB_ATOM_NODE const* atom, unsigned mult) const {
  return m_preadder_util->is_preadder_subtract(atom, nullptr, mult);
}
bool CUT_MAC_UNIFIED_UTIL::is_preadder_subtract(CDB_SGATE_NODE const* sgate, unsigned mult) const {
  return m_preadder_util->is_preadder_subtract(nullptr, sgate, mult);
}
void CUT_MAC_UNIFIED_UTIL::set_preadder_subtract(CDB_ATOM_NODE* atom, unsigned mult, bool value) {
  m_preadder_util->set_preadder_subtract(atom, nullptr, mult, value);
}
void CUT_MAC_UNIFIED_UTIL::set_preadder_subtract(CDB_SGATE_NODE* sgate, unsigned mult, bool value) {
  m_preadder_util->set_preadder_subtract(nullptr, sgate, mult, value);
}

// The chain-out queries come in two kinds: "is" asks about the node's present configuration, "can"
// about what it would allow. A true "can" answer therefore does not mean that the adder or
// accumulator is in use.
bool CUT_MAC_UNIFIED_UTIL::is_chainout_adder_used(CDB_ATOM_NODE const* atom) const {
  return m_chainout_util->is_chainout_adder_used(atom, nullptr);
}
bool CUT_MAC_UNIFIED_UTIL::is_chainout_adder_used(CDB_SGATE_NODE const* sgate) const {
  return m_chainout_util->is_chainout_adder_used(nullptr, sgate);
}
// Distinct from can_have_chainout_adder: this one is about supplying the adder, the other about
// holding it.
bool CUT_MAC_UNIFIED_UTIL::can_feed_chainout_adder(CDB_ATOM_NODE const* atom) const {
  return m_chainout_util->can_feed_chainout_adder(atom, nullptr);
}
bool CUT_MAC_UNIFIED_UTIL::can_feed_chainout_adder(CDB_SGATE_NODE const* sgate) const {
  return m_chainout_util->can_feed_chainout_adder(nullptr, sgate);
}
bool CUT_MAC_UNIFIED_UTIL::can_have_chainout_adder(CDB_ATOM_NODE const* atom) const {
  return m_chainout_util->can_have_chainout_adder(atom, nullptr);
}
bool CUT_MAC_UNIFIED_UTIL::can_have_chainout_adder(CDB_SGATE_NODE const* sgate) const {
  return m_chainout_util->can_have_chainout_adder(nullptr, sgate);
}
bool CUT_MAC_UNIFIED_UTIL::is_chainout_accum_used(CDB_ATOM_NODE const* atom) const {
  return m_chainout_util->is_chainout_accum_used(atom, nullptr);
}
bool CUT_MAC_UNIFIED_UTIL::is_chainout_accum_used(CDB_SGATE_NODE const* sgate) const {
  return m_chainout_util->is_chainout_accum_used(nullptr, sgate);
}
bool CUT_MAC_UNIFIED_UTIL::can_have_chainout_accum(CDB_ATOM_NODE const* atom) const {
  return m_chainout_util->can_have_chainout_accum(atom, nullptr);
}
bool CUT_MAC_UNIFIED_UTIL::can_have_chainout_accum(CDB_SGATE_NODE const* sgate) const {
  return m_chainout_util->can_have_chainout_accum(nullptr, sgate);
}
// Takes no node, so the answer holds for the DSP blocks of the effective family and not for one
// instance.
bool CUT_MAC_UNIFIED_UTIL::systolic_mode_dsps_require_packed_input_registers() const {
  return m_chainout_util->systolic_mode_dsps_require_packed_input_registers();
}

// The widths object is built from the atom before the first check and destroyed after the last, so
// it exists across all four. The gate overload has no such object.
bool CUT_MAC_UNIFIED_UTIL::is_legal(CDB_ATOM_NODE* atom) {
  CUT_DSP_PORT_WIDTHS const widths(atom);
  // Evaluation stops at the first utility that objects, so the later ones do not run and cannot
  // report their own complaints. A false result may thus hide further problems that appear once
  // the first is cured.
  return m_basic_util->is_legal(atom, nullptr) && m_preadder_util->is_legal(atom, nullptr) &&
         m_chainout_util->is_legal(atom, nullptr) && m_common_util->is_legal(atom, nullptr);
}

// Checks in the same order as the atom overload; keep the two in step when a utility is added.
bool CUT_MAC_UNIFIED_UTIL::is_legal(CDB_SGATE_NODE* sgate) {
  return m_basic_util->is_legal(nullptr, sgate) && m_preadder_util->is_legal(nullptr, sgate) &&
         m_chainout_util->is_legal(nullptr, sgate) && m_common_util->is_legal(nullptr, sgate);
}

// The utilities' own basic utilities; the one inside the common utility's pre-adder
// utility keeps its flag.
void CUT_MAC_UNIFIED_UTIL::set_dont_post_error_messages(bool dont_post) {
  // Four basic utilities are reached here, so setting the flag on m_basic_util alone would not
  // cover the other three. The braced list holds pointers, so the loop changes the objects
  // themselves; its elements must all have exactly the same pointer type for the list type to be
  // deduced.
  for (CUT_MAC_BASIC_UTIL* basic : {m_basic_util, m_preadder_util->get_basic_util(),
                                    m_chainout_util->get_basic_util(), m_common_util->get_basic_util()})
    basic->set_dont_post_error_messages(dont_post);
}

// Finds the output port that exposes an input at a register stage. Take a row with ports P and Q
// at stages 0 and 2 and NONE at stage 1: stage 0 gives P, stage 2 gives Q, and stage 1 is an
// internal error.
DB_OUTPUT_PORT_TYPE CUT_MAC_UNIFIED_UTIL::get_observable_port_type(DB_INPUT_PORT_TYPE port,
                                                                   unsigned short stage) const {
  // Has to come before the loop, since stage indexes a three-element array.
  if (stage > 2) KINTERNAL_ERROR("Unhandled pipeline stage");
  for (OBSERVABLE_ROW const& row : l_observable_ports) {
    if (row.input != port) continue;
    // The first row for the input decides. An empty stage ends the search, so a second row for the
    // same input would not be consulted.
    if (row.observing[stage] == NONE) break;
    return static_cast<DB_OUTPUT_PORT_TYPE>(row.observing[stage]);
  }
  // Reached both for an input without a row and for one whose row is empty at this stage; the
  // message is the same for both.
  KINTERNAL_ERROR("Unhandled input port");
  return {};
}
