# Kelvorin: `make run` runs the program, `make test` builds everything and runs every test.
JOBS ?= $(shell nproc)
BUILD := build

.PHONY: all host-configure host asan dos test run bench deps clean

all: host

deps:
	@tools/install-deps

host-configure: deps
	@cmake -S . -B $(BUILD)/host -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKELVORIN_DOS_PROGRAMS=$(CURDIR)/$(BUILD)/dos >/dev/null

host: host-configure
	@cmake --build $(BUILD)/host -j$(JOBS)
	@mkdir -p $(BUILD)/tools && ln -sf ../host/programs/kelvorin_sim/kelvorin-sim $(BUILD)/tools/kelvorin-sim

# The unit tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	@cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DKELVORIN_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD)/asan -j$(JOBS)

# The MS-DOS build: every layer (failing when one slips out of the freestanding subset), the
# program and the DOS programs of the DOSBox tests.
dos: deps
	@cmake -S . -B $(BUILD)/dos -DKELVORIN_DOS=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/dos-toolchain.cmake >/dev/null
	@cmake --build $(BUILD)/dos -j$(JOBS)
	@echo "$(BUILD)/dos/KELVORIN.EXE: $$(stat -c %s $(BUILD)/dos/KELVORIN.EXE) bytes"

test: host asan dos
	@ctest --test-dir $(BUILD)/host --output-on-failure -j$(JOBS)
	@ctest --test-dir $(BUILD)/asan --output-on-failure -j$(JOBS) -L unit

# The shell in this terminal, with the scanners built here first on PATH. The scanner is
# KELVORIN_SCANNER when set, else the demonstration scanner miravelt, which checks the current
# directory; a bare name (KELVORIN_SCANNER=miravelt-clamav) is found on that PATH, since the
# shell takes the variable only as a path.
SCANNER_FOLDERS := $(CURDIR)/$(BUILD)/host/scanners/miravelt:$(CURDIR)/$(BUILD)/host/scanners/clamav
run: host-configure
	@cmake --build $(BUILD)/host -j$(JOBS) --target kelvorin miravelt miravelt-clamav >/dev/null
	@export PATH="$(SCANNER_FOLDERS):$$PATH"; scanner="$${KELVORIN_SCANNER:-miravelt}"; \
	  case "$$scanner" in */*) ;; *) scanner=$$(command -v -- "$$scanner") || \
	    { echo "make run: no scanner $${KELVORIN_SCANNER} on PATH" >&2; exit 1; } ;; esac; \
	  KELVORIN_SCANNER="$$scanner" $(BUILD)/host/programs/kelvorin/kelvorin

# The child-output benchmark (Google Benchmark); not part of the tests.
bench: host
	@$(BUILD)/host/benchmarks/child_output_benchmark
	@$(BUILD)/host/benchmarks/terminal_benchmark

clean:
	rm -rf $(BUILD)
