# Back-annotates the pins of a revision's compiled design: writes their locations,
# the device and the family into the revision's settings and saves them.
#   --project P ?-c R?
source [file join [file dirname [info script]] katm_script_args.tcl]

set options [::katm::script::parse_arguments $argv]
::katm::script::require $options project project
::korvane::design::back_annotate_pins {*}[::katm::script::design_words $options]
::katm::script::report "Back-annotated the pin locations of [::katm::script::describe $options]"
