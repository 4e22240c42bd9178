# Configures a copy of the tree in a folder whose path holds "c++", "tests" and a space, places
# where people keep C++ work, and checks that each program's library and each emulator's library
# get their sources and nothing of main.cpp or tests/. A build rule that matches a pattern against
# whole paths fails here: "c++" is not a valid pattern, and "/tests/" matches every source.
#
# cmake -DSOURCE=<tree> -DWORK=<scratch folder> -DGENERATOR=<generator> -DCXX=<compiler>
#       -P configure-anywhere.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE WORK GENERATOR CXX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "configure-anywhere: ${var} is not set")
  endif()
endforeach()

set(tree "${WORK}/src/c++ work/tests/radios")
set(build "${WORK}/build")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${tree}")
file(COPY "${SOURCE}/CMakeLists.txt" DESTINATION "${tree}")
foreach(folder k6 q4 sim tools bench scripts)
  file(COPY "${SOURCE}/${folder}" DESTINATION "${tree}")
endforeach()

# Ask CMake's file API for the targets and their sources.
file(WRITE "${build}/.cmake/api/v1/query/codemodel-v2" "")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${tree}" -B "${build}" -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}"
  RESULT_VARIABLE configured
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configure under '${tree}' failed:\n${out}")
endif()

file(GLOB index "${build}/.cmake/api/v1/reply/index-*.json")
file(READ "${index}" json)
string(JSON codemodelFile GET "${json}" reply codemodel-v2 jsonFile)
file(READ "${build}/.cmake/api/v1/reply/${codemodelFile}" codemodel)

# library -> its folder inside the tree
set(libraries k6lib k6 q4lib q4 k6radiolib sim/k6radio q4radiolib sim/q4radio)
set(failures "")
string(JSON targetCount LENGTH "${codemodel}" configurations 0 targets)
math(EXPR lastTarget "${targetCount} - 1")
while(libraries)
  list(POP_FRONT libraries library folder)
  set(sources "")
  foreach(t RANGE ${lastTarget})
    string(JSON name GET "${codemodel}" configurations 0 targets ${t} name)
    if(name STREQUAL library)
      string(JSON targetFile GET "${codemodel}" configurations 0 targets ${t} jsonFile)
      file(READ "${build}/.cmake/api/v1/reply/${targetFile}" target)
      string(JSON sourceCount LENGTH "${target}" sources)
      math(EXPR lastSource "${sourceCount} - 1")
      foreach(s RANGE ${lastSource})
        string(JSON path GET "${target}" sources ${s} path)
        list(APPEND sources "${path}")
      endforeach()
    endif()
  endforeach()
  set(own 0)
  foreach(path IN LISTS sources)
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
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
