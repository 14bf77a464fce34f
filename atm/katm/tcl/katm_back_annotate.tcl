# Back-annotates the pins of a revision's compiled design: writes their locations,
# the device and the family into the revision's settings and saves them. A pin whose
# location names no ball of the package is warned of and left out.
#   --project P ?-c R?
source [file join [file dirname [info script]] katm_script_args.tcl]

set options [::katm::script::parse_arguments $argv]
::katm::script::require $options project project
set left_out [::korvane::design::back_annotate_pins {*}[::katm::script::design_words $options]]
foreach pin $left_out {
  ::korvane::design::post_warning \
      "Can't back-annotate the location of pin \"$pin\": it names no pin of the device's package"
}
set text "Back-annotated the pin locations of [::katm::script::describe $options]"
if {[llength $left_out] > 0} {
  append text ", but for [llength $left_out] pins whose locations name no pin of the package"
}
::katm::script::report $text
