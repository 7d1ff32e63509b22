# Kelvorin: `make run` runs the program, `make test` builds everything and runs every test,
# `make install PREFIX=...` installs kelvorin, its scanners and their manual pages, `make
# uninstall PREFIX=...` removes them again.
JOBS ?= $(shell nproc)
# The job slots of one build; make test empties it, so that its builds, run at once, share JOBS
# slots through make's jobserver.
BUILD_JOBS = -j$(JOBS)
BUILD := build
PREFIX ?= /usr/local

.PHONY: all host-configure host asan dos dosbox dos-dist test host-tests asan-tests run-configure \
        run install uninstall bench fuzz deps clean

all: host

deps:
	@tools/install-deps test

host-configure: deps
	@cmake -S . -B $(BUILD)/host -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKELVORIN_DOS_PROGRAMS=$(CURDIR)/$(BUILD)/dos >/dev/null

host: host-configure
	+@cmake --build $(BUILD)/host $(BUILD_JOBS)
	@mkdir -p $(BUILD)/tools && ln -sf ../host/programs/kelvorin_sim/kelvorin-sim $(BUILD)/tools/kelvorin-sim

# The unit tests again, under AddressSanitizer and UndefinedBehaviorSanitizer: their executables
# and the programs that they run, nothing else.
asan: deps
	@cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DKELVORIN_SANITIZE=ON >/dev/null
	+@cmake --build $(BUILD)/asan $(BUILD_JOBS) --target unit_tests

# The MS-DOS build: every layer (failing when one slips out of the freestanding subset), the
# program and the DOS programs of the DOSBox tests.
dos: deps
	@cmake -S . -B $(BUILD)/dos -DKELVORIN_DOS=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/dos-toolchain.cmake >/dev/null
	+@cmake --build $(BUILD)/dos $(BUILD_JOBS)
	@echo "$(BUILD)/dos/KELVORIN.EXE: $$(stat -c %s $(BUILD)/dos/KELVORIN.EXE) bytes"
	@echo "$(BUILD)/dos/MIRAVELT.EXE: $$(stat -c %s $(BUILD)/dos/MIRAVELT.EXE) bytes"

# The MS-DOS programs in DOSBox, in a window: drive C: a demonstration folder made in the build
# tree, or FOLDER when given (make dosbox FOLDER=~/floppy); the shell and the DOS demonstration
# scanner on D:, the Cyrillic font by keyb ru 866.
DOSBOX_DEMO := $(CURDIR)/$(BUILD)/dosbox/demonstration
dosbox: dos
	@tools/make-demo-folder --dos "$(DOSBOX_DEMO)"
	@tools/dos_kit/dosbox-shell $(BUILD)/dos \
	  "$(if $(filter command line environment,$(origin FOLDER)),$(FOLDER),$(DOSBOX_DEMO))" \
	  $(BUILD)/dosbox/dosbox.conf

# What to copy to a PC: build/dos/kelvorin-dos.zip and build/dos/kelvorin.img, a 1.44 MB
# diskette image, each with KELVORIN.EXE, MIRAVELT.EXE and README.TXT.
dos-dist: dos
	@tools/dos_kit/dos-dist $(BUILD)/dos programs/kelvorin_dos/README.TXT $(BUILD)/dos

# The three builds are independent of each other: they run at once, and the tests of a tree start
# as soon as all that they run is built (the host's run the MS-DOS programs too). Each recipe's
# output comes whole (-Otarget), so that a tree's test results do not interleave.
test:
	+@$(MAKE) --no-print-directory -j$(JOBS) -Otarget host-tests asan-tests BUILD_JOBS=

host-tests: host dos
	@ctest --test-dir $(BUILD)/host --output-on-failure -j$(JOBS)

asan-tests: asan
	@ctest --test-dir $(BUILD)/asan --output-on-failure -j$(JOBS) -L unit

# What make run and make install build: the program and its scanners only, with no test
# packages needed (build/run).
run-configure:
	@tools/install-deps run
	@cmake -S . -B $(BUILD)/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORIN_TESTS=OFF >/dev/null

# The shell in this terminal, the scanners' folders first on PATH: the scanner is
# KELVORIN_SCANNER when set (KELVORIN_SCANNER=miravelt-clamav make run), else the demonstration
# scanner. The folder checked is FOLDER (make run FOLDER=/media/usb), else a demonstration folder
# made in the build tree, never the checkout; the report goes to the checkout, which ignores it.
PROGRAMS := kelvorin miravelt miravelt-clamav
DEMO_FOLDER := $(CURDIR)/$(BUILD)/run/demonstration
FOLDER ?= $(DEMO_FOLDER)
# The build's progress without make's "Entering directory" lines: the build's own make runs a
# level down, where make prints them unless told not to.
QUIET_BUILD = -- --no-print-directory
run: run-configure
	@cmake --build $(BUILD)/run -j$(JOBS) --target $(PROGRAMS) $(QUIET_BUILD)
	@tools/make-demo-folder "$(DEMO_FOLDER)"
	@PATH="$(CURDIR)/$(BUILD)/run/scanners/miravelt:$(CURDIR)/$(BUILD)/run/scanners/clamav:$$PATH" \
	  $(BUILD)/run/programs/kelvorin/kelvorin "$(FOLDER)"

# As a package installs: the programs stripped, and the list of what was installed kept in the
# prefix, which make uninstall PREFIX=... reads to remove exactly that.
install: run-configure
	@cmake --build $(BUILD)/run -j$(JOBS) --target $(PROGRAMS) $(QUIET_BUILD)
	@cmake --install $(BUILD)/run --prefix $(PREFIX) --component kelvorin --strip
	@tools/installed-files record $(BUILD)/run/install_manifest_kelvorin.txt "$(PREFIX)"

uninstall:
	@tools/installed-files remove "$(PREFIX)"

# The child-output benchmark (Google Benchmark); not part of the tests.
bench: host
	@$(BUILD)/host/benchmarks/child_output_benchmark
	@$(BUILD)/host/benchmarks/terminal_benchmark
	@$(BUILD)/host/benchmarks/adapter_memory_benchmark

# The libFuzzer targets, built by clang with coverage and the sanitizers in build/fuzz, each run
# for FUZZ_SECONDS with its seed corpus; a crash or a broken property fails it. Not part of
# make test.
FUZZ_SECONDS ?= 60
fuzz:
	@tools/install-deps fuzz
	@cmake -S . -B $(BUILD)/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKELVORIN_TESTS=OFF -DKELVORIN_FUZZ=ON >/dev/null
	@cmake --build $(BUILD)/fuzz -j$(JOBS) --target fuzzers
	@tools/run-fuzzers $(BUILD)/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
