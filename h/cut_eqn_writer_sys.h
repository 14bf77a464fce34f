#pragma once
// The equation files: for the chosen output terms of a compiled design's atom netlist,
// the Boolean equation of what drives each, written to "<rev>[.<partition>].<fit|map>.eqn"
// in the project's output directory and, when asked, to an HTML twin of it in which every
// equation is an anchor and every reference a link.
#include "cut_export_sys.h"
#include "fio/fio_path.h"

class CMP_FACADE;

// Writes the files of the facade's design as the INI settings ask ("cut_generate_equation_files",
// "cut_skip_eqn_writer", the user switches generate_equation_files and
// generate_html_equation_files, "rpl_no_reports"). `stage` true names the files ".fit" and
// writes device locations; false names them ".map" and writes none. The text file's path,
// or an empty path when the settings skip the files or a file could not be written.
CUT_EXPORT FIO_PATH cut_write_equation_files(CMP_FACADE* facade, bool stage);
// Writes the files at the paths given, whatever the INI settings say; an empty text path
// means both default paths (the HTML path given is then not used).
CUT_EXPORT void cut_write_equation_to_files(CMP_FACADE* facade, bool html, bool stage, FIO_PATH const& text_path,
                                            FIO_PATH const& html_path);
