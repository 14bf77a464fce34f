# Build-time code generation: tools/ scripts turn the checked-in tables into sources
# in the build tree, so editing one row rebuilds what depends on it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(KORVANE_GEN_DIR ${PROJECT_BINARY_DIR}/generated)

# korvane_gen_msg_catalogue(<out-var> <tsv> <module> <stem> <array> [generator options...])
# Generates <stem>.h and <stem>.cpp for one module of a message catalogue into the
# directory's generated/ folder and appends the source to <out-var>.
function(korvane_gen_msg_catalogue out tsv module stem array)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(header ${dir}/${stem}.h)
  set(source ${dir}/${stem}.cpp)
  set(inputs ${tsv})
  cmake_parse_arguments(PARSE_ARGV 5 GEN "" "WORDINGS" "")
  set(extra ${GEN_UNPARSED_ARGUMENTS})
  if(GEN_WORDINGS)
    list(APPEND extra --wordings ${GEN_WORDINGS})
    list(APPEND inputs ${GEN_WORDINGS})
  endif()
  set(tool ${PROJECT_SOURCE_DIR}/tools/gen_msg_catalogue.py)
  add_custom_command(OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND Python3::Interpreter ${tool} --tsv ${tsv} --module ${module}
            --header ${header} --source ${source} --array ${array} --include ${stem}.h ${extra}
    DEPENDS ${tool} ${inputs}
    COMMENT "Generating the ${module} message catalogue" VERBATIM)
  set(${out} ${${out}} ${source} PARENT_SCOPE)
endfunction()

# korvane_gen_catalogue_names(<out-var> <header> <subcommand> [--option table]...)
# Generates one header of named enumerators from catalogue tables into the
# directory's generated/ folder; the tables given as options are its inputs.
function(korvane_gen_catalogue_names out header what)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(tool ${PROJECT_SOURCE_DIR}/tools/gen_catalogue_names.py)
  set(inputs)
  foreach(arg ${ARGN})
    if(NOT arg MATCHES "^--")
      list(APPEND inputs ${arg})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${dir}/${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND Python3::Interpreter ${tool} ${what} ${ARGN} --out ${dir}/${header}
    DEPENDS ${tool} ${inputs}
    COMMENT "Generating ${header} from the catalogue tables" VERBATIM)
  set(${out} ${${out}} ${dir}/${header} PARENT_SCOPE)
endfunction()

# korvane_gen_param_lists(<out-var> <seam-var> <lists dir> [--option table]...)
# Generates the parameter lister's generated lists from the data directory (INDEX.tsv
# and one file per member) into the directory's generated/atmgen folder: the member
# declarations cut_parameter_util_impl_auto.h and their definitions, one unit
# cut_parameter_util_impl_auto_<group>.cpp per group of INDEX.tsv, whose sources are
# appended to <out-var> (the units alone also to <out-var>_GENERATED_UNITS), and the
# tests' table of all members, whose source is put in <seam-var>. The groups are read
# when the build is configured, which a change of INDEX.tsv triggers. The tables given
# as options are checked against and are inputs.
function(korvane_gen_param_lists out seam lists)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated/atmgen)
  set(header ${dir}/cut_parameter_util_impl_auto.h)
  set(seam_source ${dir}/cut_parameter_util_generated_lists.cpp)
  set(tool ${PROJECT_SOURCE_DIR}/tools/gen_param_lists.py)
  file(GLOB inputs CONFIGURE_DEPENDS ${lists}/*)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lists}/INDEX.tsv)
  file(STRINGS ${lists}/INDEX.tsv rows)
  list(REMOVE_AT rows 0)
  set(groups)
  foreach(row ${rows})
    if(row MATCHES "^[^\t]*\t[^\t]*\t[^\t]*\t[^\t]*\t([^\t]+)\t")
      list(APPEND groups ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES groups)
  set(sources)
  foreach(group ${groups})
    string(REPLACE "-" "_" word ${group})
    list(APPEND sources ${dir}/cut_parameter_util_impl_auto_${word}.cpp)
  endforeach()
  foreach(arg ${ARGN})
    if(NOT arg MATCHES "^--")
      list(APPEND inputs ${arg})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${header} ${sources} ${seam_source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND Python3::Interpreter ${tool} --lists ${lists} ${ARGN} --header ${header}
            --source ${dir}/cut_parameter_util_impl_auto_{group}.cpp --groups ${groups} --seam ${seam_source}
    DEPENDS ${tool} ${inputs}
    COMMENT "Generating the parameter lister's generated lists" VERBATIM)
  set(${out} ${${out}} ${header} ${sources} PARENT_SCOPE)
  set(${seam} ${seam_source} PARENT_SCOPE)
  set(${out}_GENERATED_UNITS ${sources} PARENT_SCOPE)
endfunction()
