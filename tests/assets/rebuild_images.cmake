# Runs the art generator into a scratch file and compares it with the committed asset.
# Arguments: GENERATOR, ASSET, OUT.
execute_process(COMMAND ${GENERATOR} --out ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorvane-art failed with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${ASSET} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the generator's output ${OUT} differs from ${ASSET}; "
                      "rebuild the asset with: quorvane-art --out assets/images.iml")
endif()
message(STATUS "the generator rebuilds ${ASSET} byte for byte")
