/*
 * Gathers the facts that the tensor DSP rules test and posts the errors of broken rules. The
 * read_common_facts overloads share one template for ports, cascades and widths, then add the
 * mode, which must come from a different parameter for each mode enum. Cascade facts are built
 * from the first term of the port and its flattened connection, and they keep their defaults where
 * there is nothing to follow.
 */
#include "cut_dsp_prime_rule_book.h"

#include <cstdint>
#include <memory>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "hut/cdb_msg_location.h"

namespace {
template <class MODE>
void read_facts_of_both(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE clk_port,
                        cut_dsp_prime_rules::COMMON_FACTS<MODE>& facts) {
  using namespace cut_dsp_prime_rules;
  facts.atom = atom;
  facts.name = atom->get_string_hpath();
  facts.data_in = read_cascade_in(util, atom, DB_IPORT_CASCADE_DATA_IN, DB_OPORT_CASCADE_DATA_OUT);
  facts.data_out = read_cascade_out(util, atom, DB_OPORT_CASCADE_DATA_OUT, DB_IPORT_CASCADE_DATA_IN);
  facts.clk = read_port(util, atom, clk_port);
  facts.load_bb_one = read_port(util, atom, DB_IPORT_LOAD_BB_ONE);
  facts.load_bb_two = read_port(util, atom, DB_IPORT_LOAD_BB_TWO);
  facts.load_buf_sel = read_port(util, atom, DB_IPORT_LOAD_BUF_SEL);
  facts.shared_exponent = read_port(util, atom, DB_IPORT_SHARED_EXPONENT);
  // Only these two widths are stored; COMMON_FACTS::width answers with the DATA_IN width for every
  // port other than SHARED_EXPONENT.
  facts.data_in_width = util.get_port_width(atom, DB_DATA_IN);
  facts.shared_exponent_width = util.get_port_width(atom, DB_IPORT_SHARED_EXPONENT);
}

bool same_wysiwyg_type(CDB_ATOM_NODE const* one, CDB_ATOM_NODE const* other) {
  return static_cast<std::uint16_t>(one->get_wysiwyg_type()) == static_cast<std::uint16_t>(other->get_wysiwyg_type());
}
}  // namespace

namespace cut_dsp_prime_rules {

void post_error(CDB_ATOM_NODE const* atom, MSG_E* error) {
  // Ownership is taken before anything else runs, so the error is deleted on every way out, and
  // callers must not touch it afterwards.
  std::unique_ptr<MSG_E> const owned(error);
  cdb_add_msg_location(error, atom, false);
  error->post();
}

PORT_STATE read_port(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port, 0);
  // The term of bit 0 stands for the port, and -1 asks about all of its bits instead of a single
  // one.
  return {util.port_is_connected(iterm, -1), util.port_is_gnd(iterm, -1)};
}

CASCADE_OUT read_cascade_out(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE out,
                             DB_INPUT_PORT_TYPE matching_in) {
  CASCADE_OUT facts;
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(out, 0);
  if (!oterm) return facts;
  facts.connected = util.port_is_connected(oterm, -1);
  facts.fanouts = util.get_port_number_of_fanout(oterm);
  CDB_ATOM_ITERM const* first = oterm->get_first_fanout(CDB_TRAVERSE::FLATTEN);
  // Without a first fan-out, target stays null and chained false, while connected and fanouts keep
  // what was just read. Rules must therefore not take a target for granted.
  if (!first) return facts;
  facts.target = first->get_atom();
  // All three tests are needed: the first fan-out may enter another port, may sit on another block
  // type, or may be only one of several atoms that the output's bits reach.
  facts.chained = first->get_port_type() == matching_in && same_wysiwyg_type(facts.target, atom) &&
                  util.port_terms_connect_single_atom(oterm);
  return facts;
}

CASCADE_IN read_cascade_in(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE in,
                           DB_OUTPUT_PORT_TYPE matching_out) {
  CASCADE_IN facts;
  // The port state is read before the source is looked up, so an input without a source still
  // reports its state, with driver null and chained false.
  facts.port = read_port(util, atom, in);
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(in, 0);
  CDB_ATOM_OTERM const* source = iterm ? iterm->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  if (!source) return facts;
  facts.driver = source->get_atom();
  facts.chained = source->get_port_type() == matching_out && same_wysiwyg_type(facts.driver, atom);
  return facts;
}

void read_common_facts(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE clk_port,
                       COMMON_FACTS<CDB_DSP_PRIME_DSP_MODE_ENUM>& facts) {
  read_facts_of_both(util, atom, clk_port, facts);
  // The enum type of the facts picks the overload, and so the parameter that the mode is read
  // from.
  facts.mode = CUT_DSP_PRIME_UTIL::get_dsp_prime_mode(atom);
}

void read_common_facts(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE clk_port,
                       COMMON_FACTS<CDB_RK_DSP_PRIME_DSP_MODE_ENUM>& facts) {
  read_facts_of_both(util, atom, clk_port, facts);
  facts.mode = CUT_DSP_PRIME_UTIL::get_rk_dsp_prime_mode(atom);
}

std::string message_port_name(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  char const* name = CDB_ATOM_NODE::static_get_input_port_string(atom->get_atom_type(), port);
  // Building a std::string from a null pointer is undefined, so an unnamed port becomes an empty
  // string.
  return name ? name : "";
}

}  // namespace cut_dsp_prime_rules
