# Script mode: installs BUILD_DIR into WORK_DIR/prefix and builds the example
# in EXAMPLE_DIR against it with find_package(Quillboard). Fails on the first
# step that fails, with that step's output.

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run_step("installing the build" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(file lib/cmake/Quillboard/QuillboardConfig.cmake include/quillboard/view/html_panel.h)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()

set(options -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
if(BUILD_TYPE)
  list(APPEND options -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
endif()
if(LAUNCHER)
  list(APPEND options -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
# The example must find the engine through the package only: no path into
# the source or build tree is given.
run_step("configuring the example" ${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR} ${options})
run_step("building the example" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)

file(GLOB programs ${WORK_DIR}/build/html_viewer)
if(NOT programs)
  message(FATAL_ERROR "the example built no program")
endif()
message(STATUS "the example built against ${prefix}")
