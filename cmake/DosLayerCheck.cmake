# With the MS-DOS toolchain, every layer above platform/ is compiled, and the objects are linked
# into one relocatable whose undefined symbols must all be the seam's (namespace pc) or the few
# that the DOS start-up code provides. Anything else (operator new, exception support, 64-bit
# division helpers, floating point) fails the build. The link compiles the code with the build's
# flags, -flto among them, so that the check sees the helpers that code generation calls.
set(archives)
foreach(layer ${KELVORIN_LAYERS})
  get_target_property(type kv_${layer} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    list(APPEND archives $<TARGET_FILE:kv_${layer}>)
    list(APPEND layer_targets kv_${layer})
  endif()
endforeach()
list(APPEND archives $<TARGET_FILE:kv_shell_english>)
list(APPEND layer_targets kv_shell_english)
set(dos_compiler "${CMAKE_CXX_COMPILER} ${CMAKE_CXX_FLAGS}")
add_custom_target(dos_layer_check ALL
  COMMAND ${CMAKE_SOURCE_DIR}/tools/check-dos-symbols ${CMAKE_BINARY_DIR}/layers.o
          ${dos_compiler} ${archives}
  DEPENDS ${layer_targets}
  COMMENT "Checking the MS-DOS build of the layers for symbols outside the freestanding subset"
  VERBATIM)

# The check's own test, on every build: code that needs a 64-bit division or operator new is
# refused for the very symbol.
foreach(probe IN ITEMS "needs_64bit_division;__udivdi3" "needs_operator_new;_Znwj")
  list(GET probe 0 source)
  list(GET probe 1 symbol)
  add_library(dos_probe_${source} STATIC ${CMAKE_SOURCE_DIR}/tests/tools/dos_symbols/${source}.cpp)
  add_custom_target(dos_layer_check_${source} ALL
    COMMAND ${CMAKE_SOURCE_DIR}/tools/check-dos-symbols --refuses ${symbol}
            ${CMAKE_BINARY_DIR}/${source}.o ${dos_compiler} $<TARGET_FILE:dos_probe_${source}>
    DEPENDS dos_probe_${source}
    COMMENT "Checking that the MS-DOS symbol check refuses ${symbol}"
    VERBATIM)
endforeach()
