# Reads a design export file back into the project: the revision's compiled design
# and settings are replaced by the file's.
#   --project P ?-c R? ?--file F?     (the file defaults to <project dir>/<revision>.kexp)
source [file join [file dirname [info script]] katm_script_args.tcl]

set options [::katm::script::parse_arguments $argv]
::katm::script::require $options project project
set file [::korvane::design::import_design {*}[::katm::script::design_words $options] -file [dict get $options file]]
::katm::script::report "Imported the design of $file into [::katm::script::describe $options]"
