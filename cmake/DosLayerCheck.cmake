# With the MS-DOS toolchain, every layer above platform/ is compiled, and the objects are linked
# into one relocatable whose undefined symbols must all be the seam's (namespace pc) or the few
# that the DOS start-up code provides. Anything else (operator new, exception support, 64-bit
# division helpers, floating point) fails the build.
set(archives)
foreach(layer ${KELVORIN_LAYERS})
  get_target_property(type kv_${layer} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    list(APPEND archives $<TARGET_FILE:kv_${layer}>)
    list(APPEND layer_targets kv_${layer})
  endif()
endforeach()
add_custom_target(dos_layer_check ALL
  COMMAND ${CMAKE_SOURCE_DIR}/tools/check-dos-symbols ${CMAKE_BINARY_DIR}/layers.o ${archives}
  DEPENDS ${layer_targets}
  COMMENT "Checking the MS-DOS build of the layers for symbols outside the freestanding subset"
  VERBATIM)
