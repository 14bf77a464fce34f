# Prints the facts of a revision and its compiled design, one "Info: key = value"
# line each.
#   ?--project P? ?-c R?
# Without a project, the one project file of the working directory names it.
source [file join [file dirname [info script]] katm_script_args.tcl]

set options [::katm::script::parse_arguments $argv]
if {[dict get $options project] eq ""} {
  set found [lsort [glob -nocomplain -directory [pwd] -types f *.kpf]]
  if {[llength $found] != 1} {
    error "No project was given, and [pwd] holds [llength $found] project files instead of one"
  }
  dict set options project [file rootname [lindex $found 0]]
}
dict for {key value} [::korvane::design::design_metadata {*}[::katm::script::design_words $options]] {
  ::katm::script::report "$key = $value"
}
