# Copies the tree into a folder whose path holds "[", "]", "$", a space, "c++" and "tests", names
# people give their folders, configures it and builds the steps that put the path on a command
# line: the libraries' moc and rcc steps and the compilation of their output, and the emulators and
# the port holder whole. Under "[x]" a glob reads the path as a pattern and comes back empty, and a
# step that passes the path through the shell unescaped loses "$work". It checks, through CMake's
# file API:
# - each program's library and each emulator's library has its sources and no main.cpp or tests/;
# - every *.cpp, *.h and *.qrc under the program, emulator, tool and timing folders belongs to a
#   target, so a file left out of the lists fails here rather than at some later link.
# Last, a folder holding "#", which CMake cannot build in, must stop configure with a one-line reason.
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

set(top "${WORK}/radios [old]/my $work c++/tests")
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
      string(APPEND failures "${file} belongs to no target: list it in its folder's CMakeLists.txt\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()

# The steps that put the path on a command line: the libraries' objects of mocs_compilation.cpp and
# qrc_*.cpp, which wait for each library's moc step and each rcc step and are compiled with the
# library's include folders, and the emulators and the port holder, compiled and linked whole. (A
# program's moc step waits for its libraries to be built whole, too long a build for a test.)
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
  COMMAND "${CMAKE_COMMAND}" --build "${build}" --target ${steps} k6radio q4radio portholder
  RESULT_VARIABLE built
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the path-bearing steps under '${tree}' failed:\n${out}")
endif()
message(STATUS "built under '${top}': ${step_count} library objects of moc and rcc output, k6radio, q4radio, portholder")

# A folder holding "#", for the build and for the sources: configure stops with one line naming it.
function(expect_hash_stop source_dir build_dir named)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${source_dir}" -B "${build_dir}" -G Ninja "-DCMAKE_CXX_COMPILER=${CXX}"
    RESULT_VARIABLE configured
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  string(CONCAT reason " The folder \"${named}\" holds \"#\", which CMake cannot build in: "
                "clone the tree and build it in a folder without it.")
  string(FIND "${out}" "${reason}\n" at)
  if(configured EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "configure of '${source_dir}' into '${build_dir}' did not stop with the line\n"
                        "${reason}\nbut said:\n${out}")
  endif()
endfunction()
expect_hash_stop("${tree}" "${top}/build #2" "${top}/build #2")
file(RENAME "${tree}" "${top}/radios #3")
expect_hash_stop("${top}/radios #3" "${top}/build-3" "${top}/radios #3")
message(STATUS "a folder holding \"#\" stops configure with its reason")
