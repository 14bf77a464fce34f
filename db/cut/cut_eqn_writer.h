#pragma once
// The equation file writer of one request and the stream pair it writes through: every
// item goes to the text file and to its HTML twin unless a flag marks it for one of them.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cut_export_sys.h"
#include "fio/fio_path.h"

#include "dsym/dsym_enums.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CDB_CHIP_DB_ENTRY;
class CDB_EQN_INFO;
class CMP_FACADE;
class CUT_ATOM_PARAMETER;
class CUT_PARAMETER_UTIL;

// Outputs of a pin whose equations are written though they drive nothing.
inline constexpr DB_OUTPUT_PORT_TYPE CUT_EQN_PIN_OUTPUTS_WRITTEN[] = {DB_OPORT_257, DB_OPORT_258, DB_OPORT_259,
                                                                      DB_OPORT_267, DB_OPORT_268};

class CUT_INTERNAL_API CUT_EQN_STREAM {
 public:
  // Told apart by identity: HTML sends the next item to the HTML stream alone, TEXT to the
  // text stream alone.
  struct FLAG {};
  static FLAG const TEXT;
  static FLAG const HTML;

  // Either stream may be null; the streams stay their opener's.
  CUT_EQN_STREAM(std::ostream* text, std::ostream* html) : m_text(text), m_html(html) {}

  CUT_EQN_STREAM& operator<<(FLAG const& flag);
  // A null text writes nothing and sets the bad state of the streams it was meant for.
  CUT_EQN_STREAM& operator<<(char const* text);
  CUT_EQN_STREAM& operator<<(std::string const& text);
  CUT_EQN_STREAM& operator<<(unsigned int value);
  // A text taken from the design (a name, a cell, a note): as it is in the text file, with
  // &, <, > and " escaped in the HTML file, so that it can neither break the page nor put
  // markup into it.
  CUT_EQN_STREAM& write_text(std::string_view text);

 private:
  template <class WRITE_TEXT, class WRITE_HTML>
  CUT_EQN_STREAM& put(WRITE_TEXT write_text, WRITE_HTML write_html);

  std::ostream* m_text;
  std::ostream* m_html;
  bool m_skip_text = false;
  bool m_skip_html = false;
};

// The text with &, <, > and " written as HTML character references.
CUT_INTERNAL_API std::string cut_eqn_html_escaped(std::string_view text);

class CUT_INTERNAL_API CUT_EQN_WRITER {
 public:
  // The facade stays the caller's.
  explicit CUT_EQN_WRITER(CMP_FACADE* facade) : m_facade(facade) {}

  CDB_CHIP_DB_ENTRY* get_chip_entry() const;
  CDB_ATOM_NETLIST* get_atom_netlist_from_database() const;
  // "" for the netlist of the whole design, else "." and the partition's short path with
  // every ':' and '|' made '_'.
  std::string get_partition_extension() const;
  FIO_PATH get_eqn_output_path(bool stage) const;
  FIO_PATH get_eqn_htm_output_path(bool stage) const;
  FIO_PATH write_cap_eqn(bool html, bool stage) const;
  // The text path, or an empty path when a file did not open or did not close whole.
  FIO_PATH write_cap_eqn_to_files(bool html, bool stage, FIO_PATH const& text_path,
                                  FIO_PATH const& html_path) const;

  // The whole of both files for one netlist; `stage` allows device locations.
  void write_equations(CUT_EQN_STREAM& stream, CDB_ATOM_NETLIST* netlist, bool stage) const;
  // The equation lines of one equation under one name, its sub-equations first.
  void output_equations_in_html(CUT_EQN_STREAM& stream, CDB_EQN_INFO& equation, std::string const& name) const;
  // An equation line's head: the name, an anchor in the HTML file.
  void encapsulated_string_in_html_a_name(CUT_EQN_STREAM& stream, std::string const& name) const;
  // A reference to an equation: the name, a link to its anchor in the HTML file.
  void encapsulated_string_in_html_a_href(CUT_EQN_STREAM& stream, std::string const& name) const;
  // The four comment lines of a RAM block: mode, depths and widths, registered sides.
  void write_ram_header(CUT_EQN_STREAM& stream, CDB_ATOM_NODE* atom) const;

 private:
  CMP_FACADE* m_facade;
};

// The name an equation of the output term is written under: a signal-probe sink's instance
// path, a black box's ports as "(.port(term), ...)", else the term's very short name.
CUT_INTERNAL_API std::string cut_eqn_equation_name(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm);
// Appends the comment lines on the settings of a logic cell, register or pin that its
// equation does not show: operation mode, DDIO mode, multiplier output, power-up values,
// product-term inversion, in these groups.
CUT_INTERNAL_API void cut_hack_fill_in_info(CDB_ATOM_NODE* atom, CUT_PARAMETER_UTIL& parameters, std::string& notes);
// The notes of those groups that the atom's listed parameters give; the atom's kind is not
// asked.
CUT_INTERNAL_API std::string cut_eqn_settings_notes(CDB_ATOM_NODE const* atom,
                                                    std::vector<CUT_ATOM_PARAMETER> const& list);
