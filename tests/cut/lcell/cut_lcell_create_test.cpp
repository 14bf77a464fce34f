/*
 * Creates logic cells through the utility functions and checks what comes out: the atom type for
 * the family, the mask, the input terms, the single named output and the connections. Constant,
 * wire and inverter cells are mostly made inside the fixture's netlist, where they are also hooked
 * to a source or a fanout. Cells made without a netlist are held by an owning pointer that returns
 * them to the atom factory. The last test goes through the arguments that are refused with an
 * internal error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_node_sys.h"
#include "cut_lcell_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "lcell_fixture.h"

namespace {

using lcell_fixture::CELLS;

constexpr auto WYVREL_FAMILY = static_cast<DEV_FAMILY_ENUM>(52);
constexpr auto DUSKAVEL_FAMILY = static_cast<DEV_FAMILY_ENUM>(15);

// Atoms made outside a netlist are destroyed with the fixture.
struct DESTROY_ATOM {
  // Atoms come from the factory and have to go back through it, so a plain delete will not do as
  // the deleter.
  void operator()(CDB_ATOM_NODE* atom) const { CDB_ATOM_FACTORY::destroy_node(atom); }
};
using OWNED_ATOM = std::unique_ptr<CDB_ATOM_NODE, DESTROY_ATOM>;

class CutLcellCreate : public testing::Test {
 protected:
  // Tests ask for the same text several times, for example once for each table cell, so the root
  // has to accept repeated names.
  HDB_INSTANCE_NAME* name(char const* text) { return m_names.get_root()->create_child(text); }
  static unsigned num_iterms(CDB_ATOM_NODE const* atom) {
    unsigned count = 0;
    // The list of terms can hold null entries, so its length is not the number of inputs.
    for (CDB_ATOM_ITERM const* iterm : atom->iterms()) count += iterm != nullptr;
    return count;
  }
  // The cell's one output: the combinational one, named like the cell.
  static CDB_ATOM_OTERM* expect_named_comb_output(CDB_ATOM_NODE const* atom) {
    unsigned count = 0;
    for (CDB_ATOM_OTERM const* oterm : atom->oterms()) count += oterm != nullptr;
    EXPECT_EQ(count, 1u);
    CDB_ATOM_OTERM* comb = atom->get_output_term_by_type(DB_COMB_OUT, 0);
    // ASSERT macros need a function returning void, so this helper uses EXPECT and goes on after a
    // failure. Hence the test for null on the next line, and a result that may be null.
    EXPECT_NE(comb, nullptr);
    if (comb) { EXPECT_EQ(comb->get_instance_name(), atom->get_instance_name()); }
    return comb;
  }
  OWNED_ATOM specified(unsigned n, std::uint64_t table, bool invert_active_low = false) {
    // With no netlist given, nothing else owns the new atom, so it is wrapped at once.
    return OWNED_ATOM(CUT_LCELL_UTIL::create_specified_lcell_atom(WYVREL_FAMILY, name("table_cell"), nullptr, n, table,
                                                                  invert_active_low, nullptr));
  }

  HDB_NAME_TABLE m_names;  // declared first: names outlive the atoms
  CELLS m_cells;
};

TEST_F(CutLcellCreate, ConstantCellsByFamily) {
  struct CASE {
    // The family decides the cell type but its numeric order does not: 15 and 54 give Duskavel
    // cells, 28 and 52 give Wyvrel cells.
    DEV_FAMILY_ENUM family;
    bool vcc;
    CDB_ATOM_TYPE type;
    // A constant cell ignores its inputs, so all 64 entries hold the same bit: all ones for vcc,
    // zero for gnd.
    std::uint64_t mask;
  } const cases[] = {
      {WYVREL_FAMILY, true, CDB_ATOM_WYVREL_LCELL_COMB_ENUM, ~std::uint64_t{0}},
      {DUSKAVEL_FAMILY, false, CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, 0},
      {static_cast<DEV_FAMILY_ENUM>(54), true, CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, ~std::uint64_t{0}},
      {static_cast<DEV_FAMILY_ENUM>(28), false, CDB_ATOM_WYVREL_LCELL_COMB_ENUM, 0},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.family);
    HDB_INSTANCE_NAME* const cell_name = name(c.vcc ? "vcc" : "gnd");
    // An input of another cell that starts with no source. Creating the constant cell has to
    // connect it.
    CDB_ATOM_ITERM* const fanout = CELLS::input(m_cells.cell(0), DB_DATA_B);
    CDB_ATOM_NODE* atom = c.vcc ? CUT_LCELL_UTIL::create_vcc_lcell_atom(c.family, cell_name, nullptr, fanout,
                                                                         &m_cells.netlist())
                                : CUT_LCELL_UTIL::create_gnd_lcell_atom(c.family, cell_name, nullptr, fanout,
                                                                         &m_cells.netlist());
    EXPECT_EQ(atom->get_atom_type(), c.type);
    EXPECT_EQ(atom->get_parent_netlist(), &m_cells.netlist());
    EXPECT_EQ(atom->get_instance_name(), cell_name);
    EXPECT_EQ(num_iterms(atom), 0u);
    EXPECT_EQ(atom->get_lutmask(), c.mask);
    // The helper returns the new cell's output, so this line checks the output and the connection
    // to the fanout together.
    EXPECT_EQ(fanout->get_source(), expect_named_comb_output(atom));
  }
}

TEST_F(CutLcellCreate, WireAndInverterCellsPassDataA) {
  for (bool inverter : {false, true}) {
    CDB_ATOM_ITERM* const fanout = CELLS::input(m_cells.cell(0), DB_DATA_A);
    CDB_ATOM_NODE* atom =
        inverter ? CUT_LCELL_UTIL::create_inverter_lcell_atom(DUSKAVEL_FAMILY, name("inv"), nullptr,
                                                              m_cells.source_out(), fanout, &m_cells.netlist())
                 : CUT_LCELL_UTIL::create_wire_lcell_atom(DUSKAVEL_FAMILY, name("wire"), nullptr,
                                                          m_cells.source_out(), fanout, &m_cells.netlist());
    CDB_ATOM_ITERM* const data_a = atom->get_input_term_by_type(DB_DATA_A, 0);
    // The term is dereferenced below, so the test has to stop here when there is none.
    ASSERT_NE(data_a, nullptr);
    EXPECT_EQ(num_iterms(atom), 1u);
    EXPECT_EQ(data_a->get_source(), m_cells.source_out());
    EXPECT_EQ(fanout->get_source(), expect_named_comb_output(atom));
    // Entry i of the table is bit 0 of i for a wire, which gives binary 1010, or 0xA, in each
    // digit. The inverter has the complement, 0x5.
    EXPECT_EQ(atom->get_lutmask(), inverter ? 0x5555555555555555u : 0xAAAAAAAAAAAAAAAAu);
    // The functions that recognise wires and inverters must agree with those that create them, and
    // neither may accept the other's cell.
    EXPECT_EQ(CUT_LCELL_UTIL::atom_is_wire_lut(atom), !inverter);
    EXPECT_EQ(CUT_LCELL_UTIL::atom_is_inverter_lut(atom), inverter);
  }
}

TEST_F(CutLcellCreate, UnconnectedCellsOutsideANetlist) {
  OWNED_ATOM wire(CUT_LCELL_UTIL::create_wire_lcell_atom(WYVREL_FAMILY, name("w"), nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(wire->get_parent_netlist(), nullptr);
  // Without a source, the data a term is still created and is merely left unconnected.
  EXPECT_FALSE(wire->get_input_term_by_type(DB_DATA_A, 0)->is_connected(false));
  EXPECT_FALSE(cdb_is_connected(expect_named_comb_output(wire.get())));
}

TEST_F(CutLcellCreate, SpecifiedCellsRepeatTheirTable) {
  struct CASE {
    unsigned n;
    // The low 2^n bits of the table are used and repeated up to 64 bits; higher bits are ignored.
    // With n = 3, 0xFFFFFF96 keeps 0x96 and repeats it eight times. With n = 0 a single bit
    // counts, so 0xF0 gives zero and 0xF1 gives all ones.
    std::uint64_t table, mask;
  } const cases[] = {
      {2, 0x8, 0x8888888888888888},
      {0, 0xF0, 0},
      {0, 0xF1, ~std::uint64_t{0}},
      {3, 0xFFFFFF96, 0x9696969696969696},
      {6, 0x0123456789ABCDEF, 0x0123456789ABCDEF},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.n);
    for (bool invert_active_low : {false, true}) {
      // Data inputs of logic cells are active high: the flag changes nothing.
      OWNED_ATOM atom = specified(c.n, c.table, invert_active_low);
      EXPECT_EQ(atom->get_lutmask(), c.mask);
      EXPECT_EQ(atom->get_parent_netlist(), nullptr);
      EXPECT_EQ(num_iterms(atom.get()), c.n);
      // Together with the count above, this shows that the inputs are the first n data ports with
      // no gaps. It relies on the port enumerators following each other from DB_DATA_A.
      for (unsigned k = 0; k < c.n; ++k) EXPECT_NE(atom->get_input_term_by_type(DB_INPUT_PORT_TYPE(DB_DATA_A + k)), nullptr);
      expect_named_comb_output(atom.get());
    }
  }
}

TEST_F(CutLcellCreate, MisuseIsAnInternalError) {
  // Six inputs fill the 64-bit mask, so seven is the first number refused.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(specified(7, 0)),
            "CUT_LCELL_UTIL::create_specified_lcell_atom(..) passed an invalid value for number of LUT inputs");
  // Both families get the same message here, while the constant-cell function below answers them
  // with two different ones.
  for (int family : {38, 45})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::create_specified_lcell_atom(
                  static_cast<DEV_FAMILY_ENUM>(family), name("y"), nullptr, 2, 0x6, false, nullptr)),
              "CUT_LCELL_UTIL::create_specified_lcell_atom(..) called for an unsupported family")
        << family;
  int place = 0;
  // The address of an int stands in for a hierarchy. The test needs it just to be non-null, and it
  // must not be dereferenced because no such object exists there.
  auto* const hierarchy = reinterpret_cast<CDB_ATOM_HIERARCHY*>(&place);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::create_gnd_lcell_atom(WYVREL_FAMILY, name("h"), hierarchy, nullptr,
                                                                      &m_cells.netlist())),
            "hierarchy == nullptr");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::create_vcc_lcell_atom(static_cast<DEV_FAMILY_ENUM>(45), name("x"),
                                                                      nullptr, nullptr, nullptr)),
            "CUT_LCELL_UTIL::create_***_lcell_atom(..) was called for an unsupported family");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::create_vcc_lcell_atom(static_cast<DEV_FAMILY_ENUM>(38), name("x"),
                                                                      nullptr, nullptr, nullptr)),
            "Unexpected family encountered");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::create_wire_lcell_atom(WYVREL_FAMILY, nullptr, nullptr, nullptr,
                                                                       nullptr, nullptr)),
            "CUT_LCELL_UTIL::create_***_lcell_atom(..) was passed a null instance name pointer");
}

}  // namespace
