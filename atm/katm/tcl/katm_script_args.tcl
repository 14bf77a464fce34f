# Shared by the internal scripts: the words the tool hands them, and the design
# commands they work with (the package ::korvane::design).
namespace eval ::katm::script {
  variable value_options {--project project -c revision --revision revision --block_name block_name --file file}
  variable switch_options {--name_obfuscation name_obfuscation --exclude_pr_subblocks exclude_pr_subblocks}
}

# The script's words as a dictionary: "--project P", "-c R", "--block_name B",
# "--file F" (each also as "--name=value"), "--name_obfuscation" and
# "--exclude_pr_subblocks". Words of several hand-offs of one run add up, so a
# word given again takes the new value, and one without a value takes the value
# given to it elsewhere among the words; a word given no value anywhere is an
# error, and so is anything else.
proc ::katm::script::parse_arguments {words} {
  variable value_options
  variable switch_options
  set options [dict create project "" revision "" block_name "" file "" name_obfuscation 0 exclude_pr_subblocks 0]
  set wanted [dict create]
  set count [llength $words]
  for {set i 0} {$i < $count} {incr i} {
    set word [lindex $words $i]
    set inline [regexp {^(-[^=]+)=(.*)$} $word -> word value]
    if {[dict exists $switch_options $word] && !$inline} {
      dict set options [dict get $switch_options $word] 1
      continue
    }
    if {![dict exists $value_options $word]} {
      error "Unknown argument \"[lindex $words $i]\""
    }
    set key [dict get $value_options $word]
    if {!$inline} {
      if {$i + 1 >= $count || [string match -* [lindex $words [expr {$i + 1}]]]} {
        dict set wanted $key $word
        continue
      }
      set value [lindex $words [incr i]]
    }
    dict set options $key $value
  }
  dict for {key word} $wanted {
    if {[dict get $options $key] eq ""} {
      error "No value was given to $word"
    }
  }
  return $options
}

proc ::katm::script::require {options key what} {
  if {[dict get $options $key] eq ""} {
    error "No $what was given"
  }
}

# The design commands' -project and -revision words.
proc ::katm::script::design_words {options} {
  set words [list -project [dict get $options project]]
  if {[dict get $options revision] ne ""} {
    lappend words -revision [dict get $options revision]
  }
  return $words
}

# "revision R of project P", or "project P" when no revision was given.
proc ::katm::script::describe {options} {
  set text "project [dict get $options project]"
  if {[dict get $options revision] ne ""} {
    set text "revision [dict get $options revision] of $text"
  }
  return $text
}

# Posted as an info message, so the run's message file holds it as well.
proc ::katm::script::report {text} {
  ::korvane::design::post_info $text
}

load {} Kdesign
