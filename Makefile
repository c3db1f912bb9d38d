# Quick start: `make run` and `make test`. Each installs what is missing first.
.PHONY: deps run test bench build clean fuzz

NPROC := $(shell nproc 2>/dev/null || echo 2)
CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build/run $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKG_TESTS=OFF >/dev/null
	@cmake --build build/run -j $(NPROC)

run: build
	@./build/run/tools/kg-engine/kg-engine build-defaults --out build/out

# Tests build with line tables only (-g1): sanitizer reports keep file and
# line, and the build takes half the time of full debug information.
test: deps
	@cmake -S . -B build/test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKG_SANITIZE=ON >/dev/null
	@cmake --build build/test -j $(NPROC)
	@cd build/test && TZ=UTC LC_ALL=C ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest -j $(NPROC) --output-on-failure --timeout 600

bench: deps
	@cmake -S . -B build/bench $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DKG_TESTS=OFF -DKG_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(NPROC)
	@for b in $$(find build/bench/bench -maxdepth 2 -type f -executable -name 'bench_*' | sort); do \
		echo "== $$b"; $$b || exit 1; done

# libFuzzer targets under fuzz/, built with clang (only the libraries they
# link) and run FUZZ_SECONDS each; the normal suite replays their kept inputs.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/install-deps.sh fuzz
	@cmake -S . -B build/fuzz $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKG_TESTS=OFF -DKG_FUZZ=ON >/dev/null
	@cmake --build build/fuzz -j $(NPROC) --target fuzz_all
	@bash scripts/run-fuzz.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
