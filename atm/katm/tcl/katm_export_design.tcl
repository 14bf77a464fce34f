# Writes a revision's compiled design and settings to an export file.
#   --project P ?-c R? ?--file F?     (the file defaults to <project dir>/<revision>.kexp)
source [file join [file dirname [info script]] katm_script_args.tcl]

set options [::katm::script::parse_arguments $argv]
::katm::script::require $options project project
set file [::korvane::design::export_design {*}[::katm::script::design_words $options] -file [dict get $options file]]
::katm::script::report "Exported the design of [::katm::script::describe $options] to $file"
