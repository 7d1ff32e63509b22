# The libFuzzer targets (-DKELVORIN_FUZZ=ON): each lives in tests/<the folder of the code it
# drives>/fuzz/, beside that code's tests, with its seed corpus in corpus/<its name less
# _fuzzer>/ there. `make fuzz` builds the target `fuzzers` and runs every one that fuzzers.txt in
# the build folder lists, a line of name, program and seed folder each (tools/run-fuzzers).
add_custom_target(fuzzers)
set_property(GLOBAL PROPERTY KELVORIN_FUZZ_LIST "")

# kelvorin_fuzz_run(NAME SEEDS): lists the fuzzer NAME with its seed folder for make fuzz.
function(kelvorin_fuzz_run name seeds)
  add_dependencies(fuzzers ${name})
  set_property(GLOBAL APPEND_STRING PROPERTY KELVORIN_FUZZ_LIST
               "${name} $<TARGET_FILE:${name}> ${seeds}\n")
endfunction()

# kelvorin_fuzzer(NAME SOURCE lib...): a fuzzer of one source over the libraries it drives.
function(kelvorin_fuzzer name source)
  string(REGEX REPLACE "_fuzzer$" "" seeds ${name})
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARGN})
  kelvorin_fuzz_run(${name} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${seeds})
endfunction()

foreach(folder launcher shell tools/script platform/terminal)
  add_subdirectory(tests/${folder}/fuzz)
endforeach()
# The terminal's fuzzers build themselves; they are listed from here.
kelvorin_fuzz_run(terminal_input_fuzzer
                  ${CMAKE_SOURCE_DIR}/tests/platform/terminal/fuzz/corpus/terminal_input)
kelvorin_fuzz_run(child_text_decoder_fuzzer
                  ${CMAKE_SOURCE_DIR}/tests/platform/terminal/fuzz/corpus/child_text_decoder)

get_property(fuzzers GLOBAL PROPERTY KELVORIN_FUZZ_LIST)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.txt CONTENT "${fuzzers}")
