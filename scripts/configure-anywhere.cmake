# Copies the tree into a folder whose path holds "[", "]", "$", "&", "'", a space, "c++" and
# "tests", names people give their folders, configures it and builds the steps that put the path on
# a command line: the libraries' moc and rcc steps and the compilation of their output, K6 whole
# with the files its build writes beside it, and the emulators and the port holder whole. Under
# "[x]" a glob reads the path as a pattern and comes back empty, and a step that passes the path
# through the shell unescaped loses "$work", stops at "'" or is cut at "&". It checks, through
# CMake's file API:
# - each program's library and each emulator's library has its sources and no main.cpp or tests/;
# - every *.cpp, *.h and *.qrc under the program, emulator, tool and timing folders belongs to a
#   target, so a file left out of the lists fails here rather than at some later link.
# After the build, K6's template, default settings and start-up pictures must lie beside it, and
# nothing may have been written beside the copy's own folders. Last, a folder holding "#", a double
# quote, ";", "${" or "$(", which CMake or Ninja cannot build in, must stop configure with a
# one-line reason.
#
# cmake -DSOURCE=<tree> -DWORK=<scratch folder> -DCXX=<compiler> [-DLAUNCHER=<compiler launcher>]
#       -P configure-anywhere.cmake
# The copy is built with Ninja, whose targets name the generated files' objects.
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE WORK CXX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "configure-anywhere: ${var} is not set")
  endif()
endforeach()

# A path put into a glob pattern as it stands: "[", "]", "*" and "?" each become a class of one.
function(glob_literal out path)
  string(REGEX REPLACE "([][*?])" "[\\1]" escaped "${path}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

set(awkward "radios [old]/my $work & Tom's c++/tests")
set(top "${WORK}/${awkward}")
set(tree "${top}/radios")
set(build "${top}/build")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${tree}")

# The whole tree but .git and build folders (those holding a CMakeCache.txt, or this scratch folder).
glob_literal(source_pattern "${SOURCE}")
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${source_pattern}/*")
foreach(entry IN LISTS entries)
  string(FIND "${WORK}/" "${SOURCE}/${entry}/" holds_work)
  if(entry STREQUAL ".git" OR EXISTS "${SOURCE}/${entry}/CMakeCache.txt" OR holds_work EQUAL 0)
    continue()
  endif()
  file(COPY "${SOURCE}/${entry}" DESTINATION "${tree}")
endforeach()

# Ask CMake's file API for the targets and their sources.
file(WRITE "${build}/.cmake/api/v1/query/codemodel-v2" "")
set(launcher "")
if(LAUNCHER)
  set(launcher "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${tree}" -B "${build}" -G Ninja "-DCMAKE_CXX_COMPILER=${CXX}" ${launcher}
  RESULT_VARIABLE configured
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configure under '${tree}' failed:\n${out}")
endif()

glob_literal(build_pattern "${build}")
file(GLOB index "${build_pattern}/.cmake/api/v1/reply/index-*.json")
file(READ "${index}" json)
string(JSON codemodelFile GET "${json}" reply codemodel-v2 jsonFile)
file(READ "${build}/.cmake/api/v1/reply/${codemodelFile}" codemodel)

# Every target's sources, as paths inside the tree (generated ones lie outside it and stay absolute).
set(failures "")
set(listed "")
set(static_libraries "")
string(JSON targetCount LENGTH "${codemodel}" configurations 0 targets)
math(EXPR lastTarget "${targetCount} - 1")
foreach(t RANGE ${lastTarget})
  string(JSON name GET "${codemodel}" configurations 0 targets ${t} name)
  string(JSON targetFile GET "${codemodel}" configurations 0 targets ${t} jsonFile)
  file(READ "${build}/.cmake/api/v1/reply/${targetFile}" target)
  string(JSON type GET "${target}" type)
  if(type STREQUAL "STATIC_LIBRARY")
    list(APPEND static_libraries "${name}")
  endif()
  set(sources_of_${name} "")
  string(JSON sourceCount ERROR_VARIABLE none LENGTH "${target}" sources)
  if(none)
    continue()
  endif()
  math(EXPR lastSource "${sourceCount} - 1")
  foreach(s RANGE ${lastSource})
    string(JSON path GET "${target}" sources ${s} path)
    list(APPEND sources_of_${name} "${path}")
  endforeach()
  list(APPEND listed ${sources_of_${name}})
endforeach()

# library -> its folder inside the tree
set(libraries k6lib k6 q4lib q4 k6radiolib sim/k6radio q4radiolib sim/q4radio)
while(libraries)
  list(POP_FRONT libraries library folder)
  set(own 0)
  foreach(path IN LISTS sources_of_${library})
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0 AND path MATCHES "\\.cpp$")
      math(EXPR own "${own} + 1")
    endif()
    if(path STREQUAL "${folder}/main.cpp" OR path MATCHES "^${folder}/tests/")
      string(APPEND failures "${library} takes ${path}\n")
    endif()
  endforeach()
  if(own EQUAL 0)
    string(APPEND failures "${library} has no sources of ${folder}/\n")
  endif()
  message(STATUS "${library}: ${own} sources of ${folder}/")
endwhile()

glob_literal(tree_pattern "${tree}")
foreach(folder k6 q4 sim tools bench)
  file(GLOB_RECURSE files RELATIVE "${tree}"
       "${tree_pattern}/${folder}/*.cpp" "${tree_pattern}/${folder}/*.h" "${tree_pattern}/${folder}/*.qrc")
  if(NOT files)
    string(APPEND failures "no sources found under ${folder}/\n")
  endif()
  foreach(file IN LISTS files)
    if(NOT file IN_LIST listed)
      # The CMakeLists.txt nearest above the file lists it.
      get_filename_component(lister "${file}" DIRECTORY)
      while(NOT EXISTS "${tree}/${lister}/CMakeLists.txt")
        get_filename_component(lister "${lister}" DIRECTORY)
      endwhile()
      string(APPEND failures "${file} belongs to no target: list it in ${lister}/CMakeLists.txt\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()

# The steps that put the path on a command line: the libraries' objects of mocs_compilation.cpp and
# qrc_*.cpp, which wait for each library's moc step and each rcc step and are compiled with the
# library's include folders; K6 whole, whose build then writes its files beside it through the
# shell; and the emulators and the port holder, compiled and linked whole.
file(STRINGS "${build}/CMakeCache.txt" ninja REGEX "^CMAKE_MAKE_PROGRAM:")
string(REGEX REPLACE "^[^=]*=" "" ninja "${ninja}")
execute_process(
  COMMAND "${ninja}" -C "${build}" -t targets all
  RESULT_VARIABLE listed_targets
  OUTPUT_VARIABLE all_targets
  ERROR_VARIABLE all_targets)
if(NOT listed_targets EQUAL 0)
  message(FATAL_ERROR "ninja lists no targets:\n${all_targets}")
endif()
string(REGEX MATCHALL "[^\n:]*/(mocs_compilation|qrc_[^/\n:]*)\\.cpp\\.o:" steps "${all_targets}")
list(TRANSFORM steps REPLACE ":$" "")
list(JOIN static_libraries "|" library_names)
list(FILTER steps INCLUDE REGEX "/CMakeFiles/(${library_names})\\.dir/")
set(rcc_steps "${steps}")
list(FILTER rcc_steps INCLUDE REGEX "/qrc_")
list(LENGTH steps step_count)
list(LENGTH rcc_steps rcc_count)
if(rcc_count LESS 2)
  message(FATAL_ERROR "expected the objects of both programs' resources among Ninja's targets, found: ${rcc_steps}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${build}" --target ${steps} k6 k6radio q4radio portholder
  RESULT_VARIABLE built
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the path-bearing steps under '${tree}' failed:\n${out}")
endif()
message(STATUS "built under '${top}': ${step_count} library objects of moc and rcc output, k6, k6radio, q4radio, portholder")

set(beside_k6 marvoqt.def DefRadioSet.def Pesko_CHS_3.jpg Pesko_CHT_3.jpg Pesko_ENG_3.jpg)
foreach(file IN LISTS beside_k6)
  if(NOT EXISTS "${build}/k6/${file}")
    string(APPEND failures "the build wrote no ${file} beside k6 in '${build}/k6'\n")
  endif()
endforeach()

# A path the shell split or cut lands beside one of the folders above the copy: each folder from
# the scratch folder down holds only the next one, and the last only the tree and its build.
function(expect_only folder)
  glob_literal(pattern "${folder}")
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${folder}" "${pattern}/*")
  list(SORT entries)
  if(NOT entries STREQUAL ARGN)
    string(APPEND failures "'${folder}' holds ${entries}, not only ${ARGN}: a step wrote outside the copy\n")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()
set(folder "${WORK}")
string(REPLACE "/" ";" parts "${awkward}")
foreach(part IN LISTS parts)
  expect_only("${folder}" "${part}")
  set(folder "${folder}/${part}")
endforeach()
expect_only("${folder}" build radios)
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "K6's files lie beside it, and nothing was written outside the copy")

# A folder holding a mark CMake or Ninja cannot take, for the build and for the sources: configure
# stops with one line that names the folder and the mark.
function(expect_stop source_dir build_dir named mark)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${source_dir}" -B "${build_dir}" -G Ninja "-DCMAKE_CXX_COMPILER=${CXX}"
    RESULT_VARIABLE configured
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  string(CONCAT reason " The folder \"${named}\" holds ${mark}, which CMake cannot build in: "
                "clone the tree and build it in a folder without it.")
  string(FIND "${out}" "${reason}\n" at)
  if(configured EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "configure of '${source_dir}' into '${build_dir}' did not stop with the line\n"
                        "${reason}\nbut said:\n${out}")
  endif()
endfunction()
# Each folder's name and the way the reason names its mark. A ";" cannot stand in a CMake list, so
# it is put in as a character code where the name is used.
set(stops "#2" "\"#\"" "a \"3" "a double quote" "SEMI4" "\"SEMI\"" "\${5}" "\"\${\"" "$(6)" "\"$(\"")
string(ASCII 59 semicolon)
set(n 0)
while(stops)
  math(EXPR n "${n} + 1")
  list(POP_FRONT stops name mark)
  string(REPLACE "SEMI" "${semicolon}" name "${name}")
  string(REPLACE "SEMI" "${semicolon}" mark "${mark}")
  expect_stop("${tree}" "${top}/build ${name}" "${top}/build ${name}" "${mark}")
  set(source_dir "${top}/radios ${name}")
  file(RENAME "${tree}" "${source_dir}")
  expect_stop("${source_dir}" "${top}/build-${n}" "${source_dir}" "${mark}")
  file(RENAME "${source_dir}" "${tree}")
endwhile()
message(STATUS "a folder holding \"#\", a double quote, \";\", \"\${\" or \"$(\" stops configure with its reason")
