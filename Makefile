# Quick start: `make run` and `make test`. Each installs what is missing first.
.PHONY: deps run test bench build clean fuzz check-release check-clang

SHELL := /bin/bash
# The stage times use a "." decimal point whatever the locale.
export LC_NUMERIC := C
# nproc honours the CPU affinity (taskset) and the container's CPU set.
NPROC := $(shell nproc 2>/dev/null || echo 2)
# Build jobs; tests run at most as many processes as there are cores, and
# never more than the build jobs. The tests keep two cores busy: over the last
# 17 minutes of a cold 2-core test phase with 2 test processes the cores were
# 96 to 99% busy to its final minute, so a third process has little idle time
# to fill.
JOBS ?= $(NPROC)
TEST_JOBS := $(shell j=$(JOBS); n=$(NPROC); echo $$(( j < n ? j : n )))
CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# Seconds (with a fraction) since the epoch, for the stage times make test prints.
NOW = $$EPOCHREALTIME
SECONDS_SINCE = $$(awk -v a=$(1) -v b=$$EPOCHREALTIME 'BEGIN { printf "%.1f", b - a }')

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build/run $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKG_TESTS=OFF >/dev/null
	@cmake --build build/run -j $(JOBS)

run: build
	@./build/run/tools/kg-engine/kg-engine run-defaults --out build/out
	@./build/run/tools/kg-ppt/kg-ppt chart-deck build/out/charts.pptx >/dev/null && echo "build/out/charts.pptx: one native chart of each default type"
	@./build/run/tools/kg-paint/kg-paint all build/out >/dev/null && echo "build/out/toolkit-sheet.png, build/out/toolkit-frame.png: the window toolkit's sample pictures"
	@./build/run/tools/kg-paint/kg-paint demo build/out >/dev/null && echo "build/out/toolkit-demo-*.png: the frames of the window toolkit's scripted demo"
	@SDL_VIDEODRIVER=dummy CELLFORGE_NO_PREFS= KORVAGRAPH_DATA_SCREENSHOT=build/out/korvagraph-data-sample.png ./build/run/apps/korvagraph-data/korvagraph-data --sample 2>/dev/null && echo "build/out/korvagraph-data-sample.png: the spreadsheet program's first frame on its sample workbook"
	@for s in widgets menu dialog virtual-table tabs submenu panel moved scripts; do SDL_VIDEODRIVER=dummy ./build/run/tools/kg-ui-demo/kg-ui-demo --screenshot build/out/toolkit-ui-demo-$$s.png --scene $$s >/dev/null || exit 1; done && echo "build/out/toolkit-ui-demo-*.png: the window toolkit's widget gallery (kg-ui-demo) in nine scenes"

# With CI set, warnings are errors even in a test folder configured
# before without it (the option is cached).
# Tests build with line tables only (-g1): sanitizer reports keep file and
# line, and the build takes half the time of full debug information. The
# benchmarks are checked to compile (no code, not run), so a change that
# breaks one fails here; `make bench` builds and runs them. TEST_CXX=clang++
# builds and runs the same with clang 14 in its own folder (build/test-clang++;
# `scripts/install-deps.sh fuzz` installs clang): it compiles a third faster
# under the sanitizers, but its sanitized code ran the tests slower (measured
# unoptimised), so a whole cold run took no less time than with g++.
TEST_CXX ?= g++
# The sanitized test build is optimised for debugging (-Og): Debug's
# assertions and both sanitizers kept, our code's tests in two fifths of the
# CPU time of an unoptimised build. TEST_OPT=-O0 (or -O1) builds and runs the
# same tests at that level in a folder of its own (build/test-O0). Measured on
# the chart engine's libraries, tests and kg-engine (about 50 compilations;
# the 120 chart_engine_tests and kg-engine_cli entries), in CPU seconds:
#   -O0: compile 343, tests 341;  -Og: compile 391, tests 134;
#   -O1: compile 590, tests 125.
# (One chart-core batch alone: 19, 24 and 32 s.) Two whole cold 2-core runs
# of one commit side by side (each its own empty compiler cache, the machine
# loaded to 20-30 beside them): -O0 build 976 s, tests 1,429 s, 40 min 13 s
# (CPU 4,682 s); -Og build 1,068 s, tests 863 s, 32 min 18 s (CPU 3,732 s).
# Every test passed in both.
TEST_OPT_DEFAULT := -Og
TEST_OPT ?= $(TEST_OPT_DEFAULT)
# The compiler keeps its garbage longer (faster, more memory) when each build
# job has 3 GB of the machine's memory or more: a two-core CI box of 7 GB
# has (it reports 6 or 7 whole GB), and its two compilers then take up to
# about 2.6 GB each. Measured on single batches: the spreadsheet window's
# 44-file test batch 51.6 CPU-seconds and 2.56 GB, 55.8 s and 2.28 GB
# without; the spreadsheet engine's 32-file library batch gains nothing
# (52.5 s and 2.33 GB, 50.8 s and 2.01 GB without).
MEM_GB := $(shell awk '/^MemTotal:/ { print int($$2 / 1048576) }' /proc/meminfo 2>/dev/null || echo 0)
LAZY_GC := $(shell [ $$(( $(MEM_GB) / $(JOBS) )) -ge 3 ] && echo ON || echo OFF)
TEST_DIR := build/test$(if $(filter g++,$(TEST_CXX)),,-$(notdir $(TEST_CXX)))$(if $(filter-out $(TEST_OPT_DEFAULT),$(TEST_OPT)),-$(subst -,,$(TEST_OPT)))
test: deps
	@t0=$(NOW); \
	cmake -S . -B $(TEST_DIR) $(CMAKE_COMMON) $(if $(filter g++,$(TEST_CXX)),,-DCMAKE_CXX_COMPILER=$(TEST_CXX)) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=$(strip -g1 $(TEST_OPT))" -DKG_SANITIZE=ON -DKG_BENCH=ON -DKG_BENCH_CHECK_ONLY=ON -DKG_GCC_LAZY_GC=$(LAZY_GC) $(if $(CI),-DKG_WERROR=ON) >/dev/null || exit 1; \
	configure=$(call SECONDS_SINCE,$$t0); t1=$(NOW); \
	cmake --build $(TEST_DIR) -j $(JOBS) || exit 1; \
	build=$(call SECONDS_SINCE,$$t1); t2=$(NOW); \
	(cd $(TEST_DIR) && TZ=UTC LC_ALL=C ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest -j $(TEST_JOBS) --output-on-failure --timeout 600); rc=$$?; \
	echo "make test: wall time configure $${configure} s, build $${build} s, tests $(call SECONDS_SINCE,$$t2) s," \
	     "total $(call SECONDS_SINCE,$$t0) s ($(JOBS) build jobs, $(TEST_JOBS) test processes)"; \
	exit $$rc

# The same build and tests in the two other forms the code must hold in, not
# part of `make test` (each a cold build of its own): check-release optimised
# with g++ and without the sanitizers (what optimisation exposes: uninitialised
# reads, excess precision, code that runs only in debug builds); check-clang
# optimised with clang 14, the compiler `make fuzz` uses (what g++ accepts and
# clang refuses). Warnings are errors in both.
CHECK_COMMON := $(CMAKE_COMMON) -DKG_BENCH=ON -DKG_BENCH_CHECK_ONLY=ON -DKG_WERROR=ON -DKG_GCC_LAZY_GC=$(LAZY_GC)
check-release: deps
	@cmake -S . -B build/check-release $(CHECK_COMMON) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build/check-release -j $(JOBS)
	@cd build/check-release && TZ=UTC LC_ALL=C ctest -j $(TEST_JOBS) --output-on-failure --timeout 600

check-clang: deps
	@bash scripts/install-deps.sh fuzz
	@cmake -S . -B build/check-clang $(CHECK_COMMON) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
	@cmake --build build/check-clang -j $(JOBS)
	@cd build/check-clang && TZ=UTC LC_ALL=C ctest -j $(TEST_JOBS) --output-on-failure --timeout 600

bench: deps
	@cmake -S . -B build/bench $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DKG_TESTS=OFF -DKG_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in $$(find build/bench/bench -maxdepth 2 -type f -executable -name 'bench_*' | sort); do \
		echo "== $$b"; $$b || exit 1; done

# libFuzzer targets under fuzz/, built with clang (only the libraries they
# link) and run FUZZ_SECONDS each in fork mode with FUZZ_FORKS workers (10 s
# per input, FUZZ_TIMEOUT; 2 GB); the normal suite replays their kept inputs.
FUZZ_SECONDS ?= 60
FUZZ_FORKS ?= $(NPROC)
FUZZ_TIMEOUT ?= 10
fuzz:
	@bash scripts/install-deps.sh fuzz
	@cmake -S . -B build/fuzz $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKG_TESTS=OFF -DKG_FUZZ=ON >/dev/null
	@cmake --build build/fuzz -j $(NPROC) --target fuzz_all
	@FUZZ_FORKS=$(FUZZ_FORKS) FUZZ_TIMEOUT=$(FUZZ_TIMEOUT) bash scripts/run-fuzz.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
