# Prints the facts of a revision and its compiled design, one "Info: key = value"
# line each.
#   ?--project P? ?-c R?
# Without a project among the words, the project (and --rev) of the command line
# names it, and without one there the one project file of the working directory.
source [file join [file dirname [info script]] katm_script_args.tcl]

set options [::katm::script::parse_arguments $argv]
if {[dict get $options project] eq "" && [info exists ::korvane::project] && $::korvane::project ne ""} {
  dict set options project $::korvane::project
  if {[dict get $options revision] eq ""} {
    dict set options revision $::korvane::revision
  }
}
if {[dict get $options project] eq ""} {
  set found [lsort [glob -nocomplain -directory [pwd] -types f *.kpf]]
  if {[llength $found] != 1} {
    error "No project was named, and [pwd] holds [llength $found] project files instead of one: name the project (korvane_cdb P --extract_metadata)"
  }
  dict set options project [file rootname [lindex $found 0]]
}
dict for {key value} [::korvane::design::design_metadata {*}[::katm::script::design_words $options]] {
  ::katm::script::report "$key = $value"
}
