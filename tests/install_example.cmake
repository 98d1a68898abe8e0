# Installs the build tree into a scratch prefix, builds examples/lookup against it as an outside
# project would, runs the generator and then the example in a scratch directory, and checks that
# the example's point came back.  Run by CTest with -DBUILD_DIR, -DSOURCE_DIR, -DWORK,
# -DCXX_COMPILER and -DGENERATOR.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/run)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK}/run RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexit ${rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK}/prefix)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/lookup -B ${WORK}/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${WORK}/prefix -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
run(${CMAKE_COMMAND} --build ${WORK}/build)
run(${WORK}/prefix/bin/init_eqarea)
run(${WORK}/build/lookup)
if(NOT out MATCHES "back: panel 5, xm = \\(0\\.300000000000, -0\\.700000000000\\)")
  message(FATAL_ERROR "the example's point did not come back:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
