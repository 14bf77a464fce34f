#pragma once
// The commands of the Tcl package ::korvane::database_manager.
#include <tcl.h>

#include <vector>

int katm_update_mif(ClientData, Tcl_Interp* interp, int argc, char const** argv);
int katm_is_database_compatible(ClientData, Tcl_Interp* interp, int argc, char const** argv);
int katm_check_netlist_for_import_database(ClientData, Tcl_Interp* interp, int argc,
                                           char const** argv);
int katm_read_message_file(ClientData, Tcl_Interp* interp, int argc, char const** argv);

// Splits a Tcl list into `list` (cleared first; a null list is an internal error).
// Answers the array Tcl allocated, into which the list points (free it with
// Tcl_Free after the list's last use); null for a null or empty text, and when the
// text is no list (Tcl's reason is then the interpreter's result).
char const** katm_convert_to_vector(Tcl_Interp* interp, char const* text,
                                    std::vector<char const*>* list);

// The update update_mif runs (katm_update_mif_files_khd unless replaced); answers
// the one it replaces.
using KATM_UPDATE_MIF_FN = bool (*)();
KATM_UPDATE_MIF_FN katm_tcl_set_update_mif_function(KATM_UPDATE_MIF_FN update);
