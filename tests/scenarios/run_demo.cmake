# Runs the demo once and keeps what it printed: it must succeed, and nothing it prints may depend
# on the host (temporary folders, addresses).
#   cmake -DSIMULATOR=<brimolt-sim> -DOUTPUT=<file> -P run_demo.cmake
execute_process(COMMAND ${SIMULATOR} demo RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(WRITE ${OUTPUT} "${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the demo failed (${status}):\n${output}\n${errors}")
endif()
foreach(host_detail "brimolt-sim-" "brimolt-package-" "/tmp/" "0x")
  string(FIND "${output}" "${host_detail}" at)
  if(NOT at EQUAL -1)
    string(SUBSTRING "${output}" ${at} 80 context)
    message(FATAL_ERROR "the demo printed a detail of the host (${host_detail}): ${context}")
  endif()
endforeach()
