# Rewrites a revision's compiled design in the current database version.
#   --project P ?-c R?
source [file join [file dirname [info script]] katm_script_args.tcl]

set options [::katm::script::parse_arguments $argv]
::katm::script::require $options project project
if {[::korvane::design::convert_design {*}[::katm::script::design_words $options]]} {
  ::katm::script::report "Converted the database of [::katm::script::describe $options] to the current version"
} else {
  ::katm::script::report "The database of [::katm::script::describe $options] is in the current version already"
}
