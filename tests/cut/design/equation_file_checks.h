#pragma once
// Checks of what the equation files and the text dump of one design say about its
// signals and sites, each answering what it found wrong (empty when nothing).
#include <cstddef>
#include <string>
#include <vector>

class CDB_ATOM_NETLIST;

// Each name the equation file gives two or more signals: a "--X is Y" name of two
// instances Y, or a sub-equation name defined with two texts.
std::vector<std::string> names_of_several_signals(std::string const& equations);

// Each atom whose "ATOM LOCATION" in the text dump differs from the location its terms'
// name lines give in the fit equation file; `compared` counts the atoms both name.
std::vector<std::string> atoms_placed_apart(std::string const& fit_equations, std::string const& text_dump,
                                            CDB_ATOM_NETLIST& netlist, std::size_t& compared);
