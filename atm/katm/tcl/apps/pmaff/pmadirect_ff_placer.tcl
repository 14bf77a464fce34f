# Places the registers of a revision's compiled design that the fitter left
# unplaced at the site of the logic cell that drives their data input, and saves
# the design.
#   --project P ?-c R?
load {} Kdesign

set project ""
set revision ""
for {set i 0} {$i < [llength $argv]} {incr i} {
  switch -- [lindex $argv $i] {
    --project { set project [lindex $argv [incr i]] }
    -c { set revision [lindex $argv [incr i]] }
    default { error "Unknown argument \"[lindex $argv $i]\"" }
  }
}
if {$project eq ""} {
  error "No project was given"
}
set words [list -project $project]
if {$revision ne ""} {
  lappend words -revision $revision
}
set placed [::korvane::design::place_registers {*}$words]
::korvane::design::post_info "Placed $placed register(s) of project $project with the logic cells that drive them"
