# Mode13: `make run` builds and plays the tour, `make test` builds and passes every test,
# `make install` puts mode13, intro and the players for DOS and the browser under PREFIX.
# Each target first installs the Debian packages that are missing (scripts/install-deps).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_BUILD = cmake --build --preset $(1) --parallel $(JOBS)
# make fuzz: each harness of fuzz/ runs this long, FUZZ_PARALLEL at a time (default: one per
# processor); FUZZ_RUNS stops each after that many inputs; FUZZ_TARGETS picks some (png
# show_folder ...).
FUZZ_SECONDS ?= 600
FUZZ_PARALLEL ?= $(JOBS)
FUZZ_RUNS ?=
FUZZ_TARGETS ?=
PREFIX ?= $(HOME)/.local

.PHONY: all deps run install test test-release test-asan test-fuzz fuzz fuzz-build bench format clean

all: deps
	cmake --preset release
	$(call CMAKE_BUILD,release)

deps:
	@scripts/install-deps

# The tour: in a window where there is a display, else in the terminal.
run: all
	build/release/bin/mode13 run examples/tour

install: all
	cmake --install build/release --prefix "$(PREFIX)"
	@case ":$$PATH:" in *":$(PREFIX)/bin:"*) ;; \
	  *) echo "mode13 and intro are in $(PREFIX)/bin, which is not on PATH" >&2 ;; esac

# The release build and the address+undefined-behaviour sanitizer build both run every test; then
# every fuzz harness runs for a short while from the committed seeds and the repro inputs.
test: test-release test-asan test-fuzz

test-release: deps
	cmake --preset release
	$(call CMAKE_BUILD,release)
	ctest --preset release --parallel $(JOBS)

test-asan: deps
	cmake --preset asan
	$(call CMAKE_BUILD,asan)
	ctest --preset asan --parallel $(JOBS)

fuzz-build: deps
	cmake --preset fuzz
	$(call CMAKE_BUILD,fuzz)

test-fuzz: fuzz-build
	fuzz/run-fuzzers --smoke --parallel $(JOBS)

fuzz: fuzz-build
	fuzz/run-fuzzers --seconds $(FUZZ_SECONDS) --parallel $(FUZZ_PARALLEL) \
	  $(if $(FUZZ_RUNS),--runs $(FUZZ_RUNS)) $(FUZZ_TARGETS)

bench: all
	build/release/bin/mode13-bench
	build/release/bin/toml-bench

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
