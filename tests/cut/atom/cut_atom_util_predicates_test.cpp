// Classification predicates: placement classes, register marks and kinds, control
// roles of terms, synchronous clears, BTI and calibration needs, generated names.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "a2c/a2c_interface.h"
#include "atom_fixture.h"
#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_atom_util_sys.h"
#include "cut_cga_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "rdb/rdb_strings.h"

namespace {

using atom_fixture::NETLIST;

// Checks the yes or no questions that CUT_ATOM_UTIL answers about atoms and terms, and the report
// names of control roles. The fixture supplies two registers and a DSP atom; the tests set
// symbols, parameters, metadata or locations on them and ask again after each change. Some answers
// also depend on state outside the netlist, namely the current device, the current namespace and
// configuration values. Small scope objects set that state and remove it, so the order and nesting
// of blocks is part of these tests.
KSYM mode_symbol(char const* text) { return KSYM::use(ksym_namespace(ATOM_REGISTER_MODE_NAMESPACE), text); }
KSYM ff_symbol() { return KSYM::use(ksym_namespace(ATOM_REGISTER_TYPE_NAMESPACE), "FF"); }

// The current device for the life of the object.
// The current namespace for the life of the object.
struct CURRENT_NAMESPACE {
  HDB_NAMESPACE ns{"top"};
  // Registers a pointer to the object's own member, so the object must live as long as the
  // settings are read. The destructor sets null and not an earlier namespace, so two of these must
  // not be nested.
  CURRENT_NAMESPACE() { hdb_set_current_namespace(&ns); }
  ~CURRENT_NAMESPACE() { hdb_set_current_namespace(nullptr); }
  void set(ACF_VARIABLE_TYPE_ENUM variable, char const* value) { ns.get_assignments().add_assignment(variable, value); }
};

// Debug lines of the library at level 2 on stdout.
std::string debug_output_of(std::function<void()> const& run) {
  // The debug setting has to be in force before run is called and ends with this function. Output
  // printed by run is captured and returned, so it does not appear on the console.
  CFG_TEST_VALUE const debug("debug_msg_modules", "CUT:2");
  testing::internal::CaptureStdout();
  run();
  return testing::internal::GetCapturedStdout();
}

struct CutAtomPredicatesTest : testing::Test {
  NETLIST n;
  CDB_ATOM_NODE* ff = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_NODE* dsp = n.atom(CDB_ATOM_WYVREL_MAC_ENUM);
  CDB_ATOM_NODE* source = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // Keeps the detection of synchronous clears off the DSP facade for the whole test.
  // SynchronousClears turns it on in a scope of its own.
  CFG_TEST_VALUE const switch_off{"cut_sclear_detection_use_mac_util", "off"};

  // Drives the atom's clear input from source and returns that input term, which the predicates
  // take. Repeated calls add loads to the same source output.
  CDB_ATOM_ITERM* clear_of(CDB_ATOM_NODE* atom) { return NETLIST::connect(source, DB_REG_OUT, atom, DB_CLEAR); }
  // A failed ASSERT leaves only this helper, not the calling test, but the test is still marked as
  // failed.
  static void set_enum(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) {
    ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, id, value));
  }
};

TEST(CutAtomPlacementClasses, CoreAndPeripheryByBasicType) {
  // In each row a "must" brings the matching "can" and rules out the other side. Registers have
  // both "can" answers and no "must", while hierarchical types have none of the four.
  struct CASE {
    CDB_ATOM_BASIC_TYPE type;
    bool hierarchical, must_core, can_core, must_periphery, can_periphery;
  };
  CASE const cases[] = {
      {CDB_ATOM_BLACKBOX_ENUM, true, false, false, false, false},
      {CDB_ATOM_BOUNDARY_PORT_ENUM, true, false, false, false, false},
      {CDB_ATOM_LCELL_COMB_ENUM, false, true, true, false, false},
      {CDB_ATOM_BASIC_TYPE_232_ENUM, false, true, true, false, false},
      {CDB_ATOM_FF_ENUM, false, false, true, false, true},
      {CDB_ATOM_BASIC_TYPE_10009_ENUM, false, false, true, false, true},
      {CDB_ATOM_IO_PAD_ENUM, false, false, false, true, true},
  };
  for (CASE const& c : cases) {
    // All rows share the checks below, so the trace tells which type a failure belongs to.
    SCOPED_TRACE(dsym_enum_to_string(c.type));
    EXPECT_EQ(CUT_ATOM_UTIL::is_hierarchical(c.type), c.hierarchical);
    EXPECT_EQ(CUT_ATOM_UTIL::must_be_in_core(c.type), c.must_core);
    EXPECT_EQ(CUT_ATOM_UTIL::can_be_in_core(c.type), c.can_core);
    EXPECT_EQ(CUT_ATOM_UTIL::must_be_in_periphery(c.type), c.must_periphery);
    EXPECT_EQ(CUT_ATOM_UTIL::can_be_in_periphery(c.type), c.can_periphery);
  }
  // The same questions can be asked of an atom directly, which then answers by its type.
  NETLIST n;
  EXPECT_TRUE(CUT_ATOM_UTIL::must_be_in_core(n.atom(CDB_ATOM_WYVREL_MAC_ENUM)));
  EXPECT_TRUE(CUT_ATOM_UTIL::is_hierarchical(n.atom(CDB_ATOM_HIER_BLACKBOX_ENUM)));
}

TEST_F(CutAtomPredicatesTest, RegisterMarks) {
  EXPECT_FALSE(CUT_ATOM_UTIL::is_lab_marked_reg(ff));
  ff->set_type_sym(ff_symbol());
  ff->set_mode_sym(mode_symbol("LAB"));
  EXPECT_TRUE(CUT_ATOM_UTIL::is_lab_marked_reg(ff));
  EXPECT_FALSE(CUT_ATOM_UTIL::is_mlab_marked_reg(ff));
  // The mode symbol alone does not make a mark: the DSP carries "LAB" as well but is no register.
  dsp->set_mode_sym(mode_symbol("LAB"));
  EXPECT_FALSE(CUT_ATOM_UTIL::is_lab_marked_reg(dsp));
  // Modes are told apart as whole symbols, so "MLAB" does not pass for "LAB".
  for (char const* mode : {"MLAB", "LUT_FF", "HLE"}) {
    ff->set_mode_sym(mode_symbol(mode));
    EXPECT_FALSE(CUT_ATOM_UTIL::is_lab_marked_reg(ff)) << mode;
  }
  ff->set_mode_sym(mode_symbol("HLE"));
  EXPECT_TRUE(CUT_ATOM_UTIL::is_hle_marked_reg(ff));
  EXPECT_FALSE(CUT_ATOM_UTIL::is_lab_marked_reg(nullptr));

  ff->set_mode_sym(mode_symbol("VLRG"));
  // With the place check a mark counts only once the register has a location. Without it the mode
  // is enough, which is why the two calls differ until set_location below.
  EXPECT_TRUE(CUT_ATOM_UTIL::is_vlrg_marked_reg_with_place_check(ff, false));
  EXPECT_FALSE(CUT_ATOM_UTIL::is_vlrg_marked_reg_with_place_check(ff, true));
  // The fitter must leave a register with this mark alone. The unmarked source register stays
  // placeable.
  EXPECT_FALSE(CUT_ATOM_UTIL::is_placeable_by_fitter(ff));
  ff->set_location(DEV_ELEMENT_FF, 7);
  EXPECT_TRUE(CUT_ATOM_UTIL::is_vlrg_marked_reg_with_place_check(ff, true));
  EXPECT_TRUE(CUT_ATOM_UTIL::is_placeable_by_fitter(source));
}

// The marks read at once answer as each mark's own test, for every mode and non-register.
TEST_F(CutAtomPredicatesTest, RegisterMarksAtOnceAnswerAsEachTest) {
  // Compares the marks read together with the five separate tests, then adds them up as 0 or 1
  // each. The sum lets the callers also check that no mode sets two marks at once.
  auto expect_each = [](CDB_ATOM_NODE const* atom, char const* what) {
    CUT_ATOM_UTIL::REGISTER_MARKS const marks = CUT_ATOM_UTIL::get_register_marks(atom);
    EXPECT_EQ(marks.lab, CUT_ATOM_UTIL::is_lab_marked_reg(atom)) << what;
    EXPECT_EQ(marks.mlab, CUT_ATOM_UTIL::is_mlab_marked_reg(atom)) << what;
    EXPECT_EQ(marks.lut, CUT_ATOM_UTIL::is_lut_marked_reg(atom)) << what;
    EXPECT_EQ(marks.hle, CUT_ATOM_UTIL::is_hle_marked_reg(atom)) << what;
    EXPECT_EQ(marks.vlrg, CUT_ATOM_UTIL::is_vlrg_marked_reg(atom)) << what;
    return marks.lab + marks.mlab + marks.lut + marks.hle + marks.vlrg;
  };
  EXPECT_EQ(expect_each(nullptr, "null"), 0);
  // Without the "FF" type symbol the register has no mark at all.
  EXPECT_EQ(expect_each(ff, "no type"), 0);
  ff->set_type_sym(ff_symbol());
  for (char const* mode : {"LAB", "MLAB", "LUT_FF", "HLE", "VLRG"}) {
    ff->set_mode_sym(mode_symbol(mode));
    dsp->set_mode_sym(mode_symbol(mode));
    EXPECT_EQ(expect_each(ff, mode), 1);
    // The DSP gets each mode too but never the register type, so its sum stays 0.
    EXPECT_EQ(expect_each(dsp, mode), 0);
  }
  ff->set_mode_sym(mode_symbol("NONE"));
  EXPECT_EQ(expect_each(ff, "NONE"), 0);
}

TEST_F(CutAtomPredicatesTest, LatchesAndSimpleRegisters) {
  EXPECT_FALSE(CUT_ATOM_UTIL::is_latch_marked_reg(ff));
  // An atom type without the parameter counts as not marked and raises no error.
  EXPECT_FALSE(CUT_ATOM_UTIL::is_latch_marked_reg(dsp));  // no parameter 625
  cut_cga_set_bool_data(ff, CGA_BOOL_IS_LATCH, true);
  EXPECT_TRUE(CUT_ATOM_UTIL::is_latch_marked_reg(ff));
  EXPECT_TRUE(CUT_ATOM_UTIL::is_latch_marked_reg_with_place_check(ff, false));
  // The latch parameter is enough for the mark, but is_a_latch also wants the flag saying that the
  // latch information is valid. It turns true only after that flag is set below.
  EXPECT_FALSE(CUT_ATOM_UTIL::is_a_latch(ff));
  cut_cga_set_bool_data(ff, CGA_BOOL_LATCH_INFO_VALID, true);
  EXPECT_TRUE(CUT_ATOM_UTIL::is_a_latch(ff));
  EXPECT_FALSE(CUT_ATOM_UTIL::is_a_latch(dsp));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::is_a_latch(nullptr)), "atom");

  // Starts as true so that the false checked below must have been written by the call.
  bool bypassed = true;
  KSYM data_port;
  // The register is still marked as a latch here, and that does not stop it from being simple. The
  // virtual I/O bit set further down does.
  EXPECT_TRUE(CUT_ATOM_UTIL::is_simple_register(ff, &bypassed, &data_port));
  EXPECT_FALSE(bypassed);
  EXPECT_FALSE(CUT_ATOM_UTIL::is_simple_register(dsp, nullptr, &data_port));
  EXPECT_EQ(data_port, dsym_enum_to_symbol(DB_DATA_IN));
  ff->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  EXPECT_FALSE(CUT_ATOM_UTIL::is_simple_register(ff, nullptr, nullptr));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::is_simple_register(nullptr, nullptr, nullptr)), "ff");
}

TEST_F(CutAtomPredicatesTest, PeripheryAndCoplacedRegisters) {
  CDB_ATOM_NODE* io_in = n.atom(CDB_ATOM_DUSKAVEL_FF_IO_IN_ENUM);
  CDB_ATOM_NODE* io_out = n.atom(CDB_ATOM_DUSKAVEL_FF_IO_OUT_ENUM);
  io_in->set_device_element({DEV_ELEMENT_IO_DDIO_IN_FF});
  io_out->set_device_element({DEV_ELEMENT_IO_OCT_FF});
  // The device element alone does not make a periphery register: this atom is of the plain
  // register type, so is_periphery_ff stays false for it.
  ff->set_device_element({DEV_ELEMENT_IO_IN_FF});  // not modal
  EXPECT_TRUE(CUT_ATOM_UTIL::is_periphery_input_ff(io_in));
  EXPECT_FALSE(CUT_ATOM_UTIL::is_periphery_output_ff(io_in));
  EXPECT_TRUE(CUT_ATOM_UTIL::is_periphery_output_ff(io_out));
  EXPECT_TRUE(CUT_ATOM_UTIL::is_periphery_ff(io_out));
  EXPECT_FALSE(CUT_ATOM_UTIL::is_periphery_ff(ff));

  A2C_INTERFACE* metadata = A2C_INTERFACE::get_or_create_instance();
  KSYM const qfb = KSYM::use(ksym_namespace(A2C_ATOM_METADATA_NAMESPACE), "FF_QFB");
  EXPECT_FALSE(CUT_ATOM_UTIL::is_coplaced_reg(ff));
  // This metadata entry marks the register as coplaced, which also takes it out of the fitter's
  // hands.
  metadata->set_atom_metadata(ff, qfb, KSYM::use(ksym_namespace(A2C_ATOM_METADATA_NAMESPACE), "1"));
  EXPECT_TRUE(CUT_ATOM_UTIL::is_coplaced_reg(ff));
  EXPECT_FALSE(CUT_ATOM_UTIL::is_placeable_by_fitter(ff));
  EXPECT_FALSE(CUT_ATOM_UTIL::is_coplaced_reg(nullptr));
  // Metadata is kept by a shared instance and not by the fixture, so the entry is removed before
  // the atom goes away. The register is then placeable again.
  metadata->delete_atom_metadata(ff, qfb);
  EXPECT_TRUE(CUT_ATOM_UTIL::is_placeable_by_fitter(ff));
}

TEST_F(CutAtomPredicatesTest, ControlRolesOfTerms) {
  CDB_ATOM_ITERM* dsp_clear = clear_of(dsp);
  CDB_ATOM_ITERM* ff_clear = clear_of(ff);
  EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage_enum(dsp_clear), CUT_ATOM_CTRL_PORT_CLR);
  // The parameter turns the DSP's clear from asynchronous to synchronous. It is set on that atom
  // only, so the register's clear keeps its role.
  set_enum(dsp, CGA_ENUM_CLEAR_TYPE, 1);
  EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage_enum(dsp_clear), CUT_ATOM_CTRL_PORT_SCLR);
  EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage_enum(ff_clear), CUT_ATOM_CTRL_PORT_CLR);

  CDB_ATOM_NODE* ram = n.atom(CDB_ATOM_WYVREL_RAM_ENUM);
  struct CASE {
    CDB_ATOM_ITERM* iterm;
    CUT_ATOM_CTRL_PORT_ENUM role;
    bool clock;
  };
  // Role and clock are separate answers. DB_IPORT_367 has the clock role but is no clock term, and
  // DB_IPORT_3059 is the reverse. DB_IPORT_591 is a clock on the DDIO output atom but not on the
  // DSP, so the atom type counts as well.
  CASE const cases[] = {
      {NETLIST::input(ff, DB_CLOCK), CUT_ATOM_CTRL_PORT_CLK, true},
      {NETLIST::input(ff, DB_IPORT_8), CUT_ATOM_CTRL_PORT_CLKEN, false},
      {NETLIST::input(dsp, DB_IPORT_SCLR), CUT_ATOM_CTRL_PORT_SCLR, false},
      {NETLIST::input(dsp, DB_IPORT_283), CUT_ATOM_CTRL_PORT_ADDNSUB, false},
      {NETLIST::input(dsp, DB_IPORT_367), CUT_ATOM_CTRL_PORT_CLK, false},
      {NETLIST::input(dsp, DB_IPORT_3059), CUT_ATOM_CTRL_PORT_NONE, true},
      {NETLIST::input(dsp, DB_IPORT_591), CUT_ATOM_CTRL_PORT_NONE, false},
      {NETLIST::input(n.atom(CDB_ATOM_WYVREL_DDIO_OUT_ENUM), DB_IPORT_591), CUT_ATOM_CTRL_PORT_NONE, true},
      {NETLIST::input(ram, DB_IPORT_PORT_A_WRITE_ENABLE), CUT_ATOM_CTRL_PORT_NONE, false},
      {NETLIST::input(ff, DB_DATA_IN), CUT_ATOM_CTRL_PORT_NONE, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(dsym_enum_to_string(c.iterm->get_port_type()));
    EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage_enum(c.iterm), c.role);
    EXPECT_EQ(CUT_ATOM_UTIL::is_iterm_clock(c.iterm), c.clock);
  }
  EXPECT_FALSE(CUT_ATOM_UTIL::is_iterm_clock(nullptr));
}

TEST_F(CutAtomPredicatesTest, SynchronousClears) {
  CDB_ATOM_ITERM* dsp_clear = clear_of(dsp);
  EXPECT_FALSE(CUT_ATOM_UTIL::is_clear_iterm_sclear(dsp_clear));
  set_enum(dsp, CGA_ENUM_CLEAR_TYPE, 1);
  EXPECT_TRUE(CUT_ATOM_UTIL::is_clear_iterm_sclear(dsp_clear));

  // Through the DSP facade: family 52 reads the same parameter; other families have no
  // synchronous clear.
  {
    // The block ends this device before the next one is made. The call after both blocks relies on
    // there being none, since the facade raises an internal error without a device.
    CURRENT_DEVICE const device("WYV-A5-F484-C6");
    EXPECT_TRUE(CUT_ATOM_UTIL::is_clear_iterm_sclear_thread_safe(dsp_clear, true));
    // With the switch on, the ordinary call takes the facade's way and must agree with the direct
    // reading of the parameter above.
    CFG_TEST_VALUE const on("cut_sclear_detection_use_mac_util", "on");
    EXPECT_TRUE(CUT_ATOM_UTIL::is_clear_iterm_sclear(dsp_clear));
  }
  {
    CURRENT_DEVICE const device("DUS-D4-F484-C6");
    EXPECT_FALSE(CUT_ATOM_UTIL::is_clear_iterm_sclear_thread_safe(dsp_clear, true));
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::is_clear_iterm_sclear_thread_safe(dsp_clear, true)), "dev_device");

  CDB_ATOM_NODE* lutram = n.atom(CDB_ATOM_WYVREL_LUTRAM_ENUM);
  CDB_ATOM_ITERM* lutram_clear = clear_of(lutram);
  EXPECT_FALSE(CUT_ATOM_UTIL::is_clear_iterm_sclear(lutram_clear));
  // A LUT-RAM keeps this setting in its flag vector and not in the clear type parameter. Flag 22
  // alone, out of 93, makes its clear synchronous.
  KTL_BOOL_VECTOR flags(93);
  flags.set(22);
  ASSERT_TRUE(cut_get_cga()->set_flag_data(lutram, CGA_FLAG_RAM_FLAGS, flags));
  EXPECT_TRUE(CUT_ATOM_UTIL::is_clear_iterm_sclear(lutram_clear));
  EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage_enum(lutram_clear), CUT_ATOM_CTRL_PORT_SCLR);

  // A plain register's clear is never the synchronous one here. A term that is not used as a clear
  // is an internal error and not a false answer.
  EXPECT_FALSE(CUT_ATOM_UTIL::is_clear_iterm_sclear(clear_of(ff)));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::is_clear_iterm_sclear(nullptr)), "iterm");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::is_clear_iterm_sclear(NETLIST::input(ff, DB_DATA_IN))),
            "iterm->get_any_usage_as() == DB_CLEAR");
}

TEST(CutAtomSettings, BtiMitigation) {
  // This has to run before the namespace object below exists, because it checks the error raised
  // when no namespace is current.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::is_bti_mitigation_enabled(true)), "name_manager!=nullptr");
  CURRENT_NAMESPACE settings;
  EXPECT_FALSE(CUT_ATOM_UTIL::is_bti_mitigation_enabled(true));
  settings.set(ACF_VARIABLE_RX_BTI_MITIGATION, "ON");
  // Starts as true so that the false answer must come from the call. With the argument false the
  // ON setting is reported in a debug line but does not count; with true it does.
  bool answer = true;
  std::string const printed = debug_output_of([&] { answer = CUT_ATOM_UTIL::is_bti_mitigation_enabled(false); });
  EXPECT_FALSE(answer);
  EXPECT_NE(printed.find("RX_BTI in option"), std::string::npos) << printed;
  EXPECT_TRUE(CUT_ATOM_UTIL::is_bti_mitigation_enabled(true));

  {
    CURRENT_DEVICE const device("DUS-D4-F484-C6");  // the variable does not apply
    EXPECT_TRUE(CUT_ATOM_UTIL::is_hssi_global_bti_mitigation_enabled());
  }
  // Declared after the block above so that only one device is current at a time. On this device
  // the answer is true until the second variable is switched off, and then false although the
  // first is still ON.
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  EXPECT_TRUE(CUT_ATOM_UTIL::is_hssi_global_bti_mitigation_enabled());
  settings.set(ACF_VARIABLE_TXRX_BTI_MITIGATION, "OFF");
  EXPECT_FALSE(CUT_ATOM_UTIL::is_hssi_global_bti_mitigation_enabled());
  EXPECT_FALSE(CUT_ATOM_UTIL::get_acf_bool_option(nullptr, ACF_VARIABLE_TXRX_BTI_MITIGATION, DEV_FAMILY_DUSKAVEL));
  EXPECT_TRUE(CUT_ATOM_UTIL::is_device_using_pexo1());
}

TEST_F(CutAtomPredicatesTest, CalibrationOfExternalMemoryInterfaceAtoms) {
  CDB_ATOM_NODE* pll = n.atom(CDB_ATOM_KESTRAMO_IOPLL_ENUM);
  CDB_ATOM_NODE* ibuf = n.atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM);
  CDB_ATOM_NODE const* calibrated = nullptr;
  // A PLL always needs calibration in this check and is handed back through the pointer, while an
  // input buffer depends on its reference voltage parameter.
  EXPECT_TRUE(CUT_ATOM_UTIL::is_calibration_required_for_emif_io_atom(pll, &calibrated));
  EXPECT_EQ(calibrated, pll);
  EXPECT_FALSE(CUT_ATOM_UTIL::is_calibration_required_for_emif_io_atom(ibuf, &calibrated));
  set_enum(ibuf, CGA_ENUM_VREF_TYPE, 6);
  // The pointer still holds the PLL, so it is reset to show that the buffer's true answer leaves
  // it alone. The return value is what tells the need; the pointer may stay null.
  calibrated = nullptr;
  EXPECT_TRUE(CUT_ATOM_UTIL::is_calibration_required_for_emif_io_atom(ibuf, &calibrated));
  EXPECT_EQ(calibrated, nullptr);
  EXPECT_FALSE(CUT_ATOM_UTIL::is_calibration_required_for_emif_io_atom(ff, nullptr));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::is_calibration_required_for_emif_io_atom(nullptr, nullptr)), "atom");
}

TEST_F(CutAtomPredicatesTest, CompilerGeneratedNames) {
  HDB_NAME_TABLE names("design");
  ff->set_instance_name(names.create_path("top|ff"));
  CDB_ATOM_OTERM* q = NETLIST::output(ff, DB_REG_OUT);
  // The register has a name, but the flag is read from the name of its output. An output without a
  // name is therefore an internal error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::check_cmp_generated_flag(ff)), "iname != nullptr");
  q->set_instance_name(names.create_path("top|ff~q"));
  EXPECT_FALSE(CUT_ATOM_UTIL::check_cmp_generated_flag(ff));
  // The flag goes on the output's name only, which is enough for the whole register to count as
  // generated.
  q->get_instance_name()->add_flags(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED);
  EXPECT_TRUE(CUT_ATOM_UTIL::check_cmp_generated_flag(ff));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::check_cmp_generated_flag(nullptr)), "atom != nullptr");
}

}  // namespace

namespace {

TEST(CutAtomUsageNames, ReportNamesOfControlRoles) {
  EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage(CUT_ATOM_CTRL_PORT_CLK), RDB_CLK);
  EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage(CUT_ATOM_CTRL_PORT_SCLR), RDB_SCLEAR);
  EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage(CUT_ATOM_CTRL_PORT_CLR), RDB_CLR);
  EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage(CUT_ATOM_CTRL_PORT_ADDNSUB), RDB_ADDNSUB);
  EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage(CUT_ATOM_CTRL_PORT_NONE), RDB_NONE);
  // A value outside the known roles is reported as none and is no error.
  EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage(static_cast<CUT_ATOM_CTRL_PORT_ENUM>(40)), RDB_NONE);
  NETLIST n;
  CDB_ATOM_NODE* ff = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // The overload for a term works out the term's role first and then gives that role's report
  // name.
  EXPECT_EQ(CUT_ATOM_UTIL::get_signal_usage(NETLIST::input(ff, DB_CLOCK)), RDB_CLK);
}

}  // namespace
