// Atom parameter listing: the records, the facade's checks, the atoms that list nothing
// and the generic listing of dynamic atoms from their parameter definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cdb/cdb_atom_definition.h"
#include "cdb/cdb_atom_netlist.h"
#include "cut_debug_output.h"
#include "cut_parameter_util.h"
#include "cut_parameter_util_sys.h"
#include "cut_util_sys.h"
#include "hdb/big_time.h"
#include "internal_error_catcher.h"
#include "ksym_sys.h"
#include "ktl_bool_vector_sys.h"
#include "parameter_record_text.h"
#include "wys/wys_words.h"

namespace {

using PARAM = CUT_ATOM_PARAMETER;

char const* const TEXT_TYPES = "m_type == STRING || m_type == BIT_VECTOR || m_type == HEX_STRING || m_type == ENUM";
char const* const NUMBER_TYPES = "m_type == INTEGER || m_type == ENUM";
char const* const TRUTH_TYPES = "m_type == BOOLEAN";
char const* const EMPTY_LIST = "param_list != 0 && param_list->empty()";

KSYM param(char const* name) { return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(name).get_symbol(); }
KSYM value(char const* text) { return KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE>(text).get_symbol(); }

// What each getter of the record answers: its value as text, or its internal error.
struct READINGS {
  std::string text, number, truth;
};

// "=" and the getter's answer, or its internal error.
std::string reading(std::function<std::string()> const& get) {
  std::string answer;
  std::string const error = INTERNAL_ERROR_TEXT(answer = std::string("=").append(get()));
  return error.empty() ? answer : error;
}

READINGS read(PARAM const& record) {
  return {reading([&] { return record.get_string_value(); }),
          reading([&] { return std::to_string(record.get_int_value()); }),
          reading([&] { return std::string(record.get_bool_value() ? "true" : "false"); })};
}

void expect_readings(PARAM const& record, PARAM::VALUE_TYPE type, READINGS const& expected, std::string const& what) {
  EXPECT_EQ(record.get_type(), type) << what;
  READINGS const readings = read(record);
  EXPECT_EQ(readings.text, expected.text) << what;
  EXPECT_EQ(readings.number, expected.number) << what;
  EXPECT_EQ(readings.truth, expected.truth) << what;
}

TEST(CutAtomParameter, EachConstructorGivesItsTypeAndOnlyItsGettersAnswer) {
  struct CASE {
    char const* what;
    PARAM record;
    PARAM::VALUE_TYPE type;
    READINGS expected;
  };
  CASE const cases[] = {
      {"default", PARAM(), PARAM::UNDEFINED, {TEXT_TYPES, NUMBER_TYPES, TRUTH_TYPES}},
      {"text", PARAM("n", "v"), PARAM::STRING, {"=v", NUMBER_TYPES, TRUTH_TYPES}},
      {"hex text", PARAM("n", "0f", PARAM::HEX_STRING), PARAM::HEX_STRING, {"=0f", NUMBER_TYPES, TRUTH_TYPES}},
      {"bit text", PARAM("n", "0011", PARAM::BIT_VECTOR), PARAM::BIT_VECTOR, {"=0011", NUMBER_TYPES, TRUTH_TYPES}},
      {"number", PARAM("n", -5, PARAM::INTEGER), PARAM::INTEGER, {TEXT_TYPES, "=-5", TRUTH_TYPES}},
      {"truth of 7", PARAM("n", 7, PARAM::BOOLEAN), PARAM::BOOLEAN, {TEXT_TYPES, NUMBER_TYPES, "=true"}},
      {"truth of -1", PARAM("n", -1, PARAM::BOOLEAN), PARAM::BOOLEAN, {TEXT_TYPES, NUMBER_TYPES, "=true"}},
      {"truth of 0", PARAM("n", 0, PARAM::BOOLEAN), PARAM::BOOLEAN, {TEXT_TYPES, NUMBER_TYPES, "=false"}},
      {"enumeration", PARAM("n", 3, "auto"), PARAM::ENUM, {"=auto", "=3", TRUTH_TYPES}},
      // A text with a type that has a number or a truth value: both are zero-filled.
      {"text as number", PARAM("n", "9", PARAM::INTEGER), PARAM::INTEGER, {TEXT_TYPES, "=0", TRUTH_TYPES}},
      {"text as truth", PARAM("n", "true", PARAM::BOOLEAN), PARAM::BOOLEAN, {TEXT_TYPES, NUMBER_TYPES, "=false"}},
      {"text as enumeration", PARAM("n", "auto", PARAM::ENUM), PARAM::ENUM, {"=auto", "=0", TRUTH_TYPES}},
  };
  for (CASE const& c : cases) {
    expect_readings(c.record, c.type, c.expected, c.what);
    PARAM const copy(c.record);
    expect_readings(copy, c.type, c.expected, std::string(c.what) + " copied");
    PARAM assigned("old", 12, PARAM::INTEGER);
    assigned = c.record;
    expect_readings(assigned, c.type, c.expected, std::string(c.what) + " assigned");
    EXPECT_EQ(assigned.get_name(), c.record.get_name()) << c.what;
  }
}

TEST(CutAtomParameter, TheNumberConstructorTakesOnlyNumbersAndTruthValues) {
  for (PARAM::VALUE_TYPE type : {PARAM::STRING, PARAM::ENUM, PARAM::UNDEFINED, PARAM::HEX_STRING, PARAM::BIT_VECTOR})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(PARAM("n", 1, type)), "Invalid construction of atom parameter") << type;
}

TEST(CutAtomParameter, AnAssignedRecordKeepsNothingOfItsFormerValue) {
  PARAM record("count", 4, PARAM::INTEGER);
  record = PARAM("mode", "fast");
  EXPECT_EQ(record.get_name(), "mode");
  expect_readings(record, PARAM::STRING, {"=fast", NUMBER_TYPES, TRUTH_TYPES}, "text over number");

  PARAM truth("on", 1, PARAM::BOOLEAN);
  truth = PARAM("on", std::string(WYS_TRUE));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(truth.get_bool_value()), TRUTH_TYPES) << "the true word is no truth value";
}

TEST(CutAtomParameter, SelfAssignmentChangesNothing) {
  PARAM record("mode", 2, "dual");
  PARAM& self = record;
  record = self;
  EXPECT_EQ(record.get_name(), "mode");
  expect_readings(record, PARAM::ENUM, {"=dual", "=2", TRUTH_TYPES}, "self-assigned");
}

// The text-and-type constructor stores any type: one outside the enumeration does not
// copy, and an assignment takes its name and type alone.
TEST(CutAtomParameter, ATypeOutsideTheEnumerationIsNotCopied) {
  PARAM const odd("odd", "x", static_cast<PARAM::VALUE_TYPE>(9));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(PARAM{odd}), "Unsupported type");
  PARAM assigned("old", "kept");
  assigned = odd;
  EXPECT_EQ(assigned.get_name(), "odd");
  EXPECT_EQ(assigned.get_type(), odd.get_type());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(assigned.get_string_value()), TEXT_TYPES);
}

struct CutParameterUtilTest : testing::Test {
  CUT_UTIL context{DEV_FAMILY_WYVREL, nullptr};
  CUT_PARAMETER_UTIL lister{&context};
  CDB_ATOM_NETLIST netlist;

  CDB_ATOM_DYNAMIC* dynamic(CDB_ATOM_TYPE type) { return netlist.create_node(type)->as_dynamic(); }
  std::vector<PARAM> list(CDB_ATOM_NODE* atom, bool extended_output = false) {
    std::vector<PARAM> records;
    lister.get_parameter_list(atom, &records, true, extended_output);
    return records;
  }
};

TEST_F(CutParameterUtilTest, TheFacadeRefusesANullContextAtomOrListAndAListNotEmpty) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_UTIL(nullptr)), "cut_util != 0");
  CDB_ATOM_DYNAMIC* pad = dynamic(CDB_ATOM_WYVREL_IO_PAD_ENUM);
  std::vector<PARAM> one = {PARAM("first", "kept")};
  EXPECT_EQ(INTERNAL_ERROR_TEXT(lister.get_parameter_list(pad, &one, false, false)), EMPTY_LIST);
  EXPECT_EQ(shown(one), std::vector<std::string>{"first 2 kept"});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(lister.get_parameter_list(pad, nullptr, false, false)), EMPTY_LIST);
  std::vector<PARAM> none;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(lister.get_parameter_list(nullptr, &none, false, false)), "atom != 0");
  EXPECT_TRUE(none.empty());
}

TEST_F(CutParameterUtilTest, BlackBoxesPortAtomsAndOrdinaryAtomsListNothing) {
  CDB_ATOM_BLACKBOX* box = netlist.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox();
  CDB_ATOM_BOUNDARY_PORT* port = box->create_input_port(DB_DATA_IN);
  CDB_ATOM_NODE* generic_pll = netlist.create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  ASSERT_EQ(generic_pll->as_dynamic(), nullptr);
  for (CDB_ATOM_NODE* atom : std::vector<CDB_ATOM_NODE*>{box, port, generic_pll})
    EXPECT_TRUE(list(atom, true).empty()) << atom->get_atom_type();
}

// The lister keeps nothing of a listing: each fills its own list, whatever the flags.
TEST_F(CutParameterUtilTest, ListingsInTurnAreIndependent) {
  CDB_ATOM_DYNAMIC* transceiver = dynamic(CDB_ATOM_DUSKAVEL_HSSI_XCVR_ENUM);
  ASSERT_TRUE(transceiver->set_uint_parameter_value(param("data_width"), 40));
  CDB_ATOM_DYNAMIC* pad = dynamic(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM);
  std::vector<PARAM> first;
  lister.get_parameter_list(transceiver, &first, true, true);
  std::vector<std::string> const first_shown = shown(first);
  std::vector<PARAM> second;
  lister.get_parameter_list(pad, &second, false, false);
  EXPECT_EQ(shown(first), first_shown);
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(second.size(), 29u);  // 10 settings and 19 delay settings
  EXPECT_EQ(shown(list(transceiver, false)), first_shown);
}

TEST_F(CutParameterUtilTest, AnIoPadListsEachDefinitionInOrderWithTheFormOfItsKind) {
  CDB_ATOM_DYNAMIC* pad = dynamic(CDB_ATOM_WYVREL_IO_PAD_ENUM);
  ASSERT_TRUE(pad->set_bool_parameter_value(param("weak_pull_up"), true));
  ASSERT_TRUE(pad->set_bool_parameter_value(param("is_dqs"), true));
  ASSERT_TRUE(pad->set_enum_parameter_value(param("io_standard"), value("auto")));
  ASSERT_TRUE(pad->set_int_parameter_value(param("complement_io"), -3));
  std::string const yes = std::string("2 ") + WYS_TRUE;
  std::string const no = std::string("2 ") + WYS_FALSE;
  std::vector<std::string> const expected = {
      "pll_compensated " + no, "weak_pull_up " + yes,        "hssi_pos " + no,
      "hssi_neg " + no,        "is_dq " + no,                "is_dqs " + yes,
      "complement_via_ibuf " + no, "io_standard 2 auto",     "io_reserved_type 2 none",
      "current_strength 2 none",   "complement_io 1 -3",
  };
  std::vector<std::string> const records = shown(list(pad));
  ASSERT_EQ(records.size(), expected.size() + 19);  // then the delay settings
  EXPECT_EQ(std::vector<std::string>(records.begin(), records.begin() + 11), expected);
  EXPECT_EQ(records[11], "pad_delay_144 1 0");
  EXPECT_EQ(records[24], "pad_delay_12 1 0");
  EXPECT_EQ(records[29], "pad_delay_143 1 0");
}

TEST_F(CutParameterUtilTest, APureDynamicPadListsItsNamedEnumerationsAfterItsTypesParameters) {
  CDB_ATOM_DYNAMIC* pad = dynamic(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM);
  ASSERT_TRUE(pad->set_enum_parameter_value(param("SLEW_RATE"), value("SLEW_RATE_FAST")));
  ASSERT_TRUE(pad->set_enum_parameter_value(param("io_standard"), value("on")));
  std::vector<std::string> const records = shown(list(pad));
  ASSERT_EQ(records.size(), 30u);
  EXPECT_EQ(records[6], "io_standard 2 on");
  EXPECT_EQ(records[9], "complement_io 1 0");
  EXPECT_EQ(records[28], "pad_delay_143 1 0");
  EXPECT_EQ(records[29], "SLEW_RATE 2 SLEW_RATE_FAST");
}

TEST_F(CutParameterUtilTest, ADefinitionWithoutParametersListsNothing) {
  CDB_ATOM_DYNAMIC* chain = dynamic(CDB_ATOM_DUSKAVEL_DELAY_CHAIN_ENUM);
  ASSERT_TRUE(chain->get_definition().get_param_definitions().empty());
  EXPECT_TRUE(list(chain).empty());
}

// The transceiver's hierarchy name id is listed by its 32 bits, as a uint is; its pointer
// parameter has no definition.
TEST_F(CutParameterUtilTest, ATransceiverListsItsWidthAndItsNameIdAsNumbers) {
  CDB_ATOM_DYNAMIC* transceiver = dynamic(CDB_ATOM_DUSKAVEL_HSSI_XCVR_ENUM);
  ASSERT_TRUE(transceiver->set_uint_parameter_value(param("data_width"), 4294967295u));
  ASSERT_TRUE(transceiver->set_hdbid_parameter_value(param("logical_name_id"), 0x80000001u));
  EXPECT_EQ(shown(list(transceiver)),
            (std::vector<std::string>{"data_width 1 -1", "logical_name_id 1 -2147483647"}));
}

TEST_F(CutParameterUtilTest, ATimeIsListedInItsOwnUnitAtItsFinestPrecision) {
  CDB_ATOM_DYNAMIC* pll = dynamic(CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM);
  ASSERT_TRUE(pll->set_time_parameter_value(param("reference_clock_frequency"), CGA_TIME_VALUE{125, ACF_TIME_UNIT_MHZ}));
  ASSERT_TRUE(pll->set_time_parameter_value(param("phase_shift_0"), CGA_TIME_VALUE{2.5, ACF_TIME_UNIT_NS}));
  std::vector<std::string> const records = shown(list(pll));
  EXPECT_NE(std::find(records.begin(), records.end(), "reference_clock_frequency 2 125.000000000000 MHz"),
            records.end());
  EXPECT_NE(std::find(records.begin(), records.end(), "phase_shift_0 2 2.500000 ns"), records.end());
}

TEST(CutParameterTextForms, BitVectorsHighestBitFirst) {
  struct CASE {
    unsigned size;
    std::vector<unsigned> set;
    char const* text;
  };
  CASE const cases[] = {
      {4, {0, 1}, "0011"}, {4, {3}, "1000"}, {0, {}, ""}, {33, {32}, "100000000000000000000000000000000"},
  };
  for (CASE const& c : cases) {
    KTL_BOOL_VECTOR bits(c.size);
    for (unsigned bit : c.set) bits.set(bit);
    EXPECT_EQ(cut_parameter_bit_vector_text(bits), c.text) << c.size;
  }
}

TEST(CutParameterTextForms, NumbersTruthValuesTimesAndMasks) {
  EXPECT_EQ(cut_parameter_uint_value(4294967295u), -1);
  EXPECT_EQ(cut_parameter_uint_value(2147483647u), 2147483647);
  EXPECT_EQ(cut_parameter_bool_text(true), WYS_TRUE);
  EXPECT_EQ(cut_parameter_bool_text(false), WYS_FALSE);
  EXPECT_EQ(cut_parameter_time_text(BIG_TIME(10, ACF_TIME_UNIT_PS)), "10.000 ps");
  EXPECT_EQ(cut_parameter_time_text(BIG_TIME(3, ACF_TIME_UNIT_GHZ)), "3.000000000000000 GHz");
  EXPECT_EQ(cut_parameter_lutmask_text(0xF0F0u), "000000000000f0f0");
  EXPECT_EQ(cut_parameter_lutmask_text(~std::uint64_t{0}), "ffffffffffffffff");
}

// The generic listing's record of one definition, whatever the dispatch later does with
// the atom's type.
struct CutParameterOfDefinitionTest : CutParameterUtilTest {
  static CDB_ATOM_DEFINITION_PARAM definition_of(CDB_ATOM_DYNAMIC const* atom, char const* name) {
    for (CDB_ATOM_DEFINITION_PARAM const& definition : atom->get_definition().get_param_definitions())
      if (std::string(definition.get_name()) == name) return definition;
    ADD_FAILURE() << "no definition " << name;
    return CDB_ATOM_DEFINITION_PARAM(param(name), CDB_ATOM_DEFINITION_KIND_BOOL);
  }
  static std::string record_of(CDB_ATOM_DYNAMIC const* atom, char const* name) {
    std::optional<PARAM> const record = cut_parameter_of_definition(*atom, definition_of(atom, name));
    return record ? shown(*record) : "(none)";
  }
};

TEST_F(CutParameterOfDefinitionTest, MasksNameIdsAndFlagsHaveListedFormsAndSliceInformationNone) {
  CDB_ATOM_DYNAMIC* cell = dynamic(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  ASSERT_TRUE(cell->set_lutmask_parameter_value(param("lut_mask"), CDB_LUTMASK(6, 0xFFFF0000AAAAull)));
  EXPECT_EQ(record_of(cell, "lut_mask"), "lut_mask 3 0000ffff0000aaaa");

  CDB_ATOM_DYNAMIC* ram = dynamic(CDB_ATOM_WYVREL_RAM_ENUM);
  KTL_BOOL_VECTOR flags(5);
  flags.set(0);
  flags.set(3);
  ASSERT_TRUE(ram->set_flag_parameter_value(param("ram_flags"), flags));
  ASSERT_TRUE(ram->set_hdbid_parameter_value(param("logical_name_id"), 77));
  EXPECT_EQ(record_of(ram, "ram_flags"), "ram_flags 5 01001");
  EXPECT_EQ(record_of(ram, "logical_name_id"), "logical_name_id 1 77");

  CUT_DEBUG_OUTPUT const debug;
  testing::internal::CaptureStdout();
  EXPECT_EQ(record_of(ram, "port_a_slice_info"), "(none)");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Debug (CUT): Slice information parameter port_a_slice_info is not listed\n");
}

TEST_F(CutParameterOfDefinitionTest, AKindWithoutAReaderOrASymbolOfAnotherNamespaceStops) {
  CDB_ATOM_DYNAMIC* pad = dynamic(CDB_ATOM_WYVREL_IO_PAD_ENUM);
  for (int kind : {11, -1}) {
    CDB_ATOM_DEFINITION_PARAM const odd(param("weak_pull_up"), static_cast<CDB_ATOM_DEFINITION_KIND>(kind));
    EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_parameter_of_definition(*pad, odd)), "Unsupported param type: weak_pull_up")
        << kind;
  }
  KSYM const foreign = value("auto");
  CDB_ATOM_DEFINITION_PARAM const misplaced(foreign, CDB_ATOM_DEFINITION_KIND_BOOL);
  std::string const expected = "Symbol " + foreign.get_full_name() + " does not belong to namespace " +
                               KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>::namespace_symbol().cname();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_parameter_of_definition(*pad, misplaced)), expected);
}

}  // namespace
