# Mode13: `make run` plays the built-in intro, `make test` builds and passes every test.
# Each target first installs the Debian packages that are missing (scripts/install-deps).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_BUILD = cmake --build --preset $(1) --parallel $(JOBS)

.PHONY: all deps run test test-release test-asan bench format clean

all: deps
	cmake --preset release
	$(call CMAKE_BUILD,release)

deps:
	@scripts/install-deps

run: all
	build/release/bin/intro

# The release build and the address+undefined-behaviour sanitizer build both run every test.
test: test-release test-asan

test-release: deps
	cmake --preset release
	$(call CMAKE_BUILD,release)
	ctest --preset release

test-asan: deps
	cmake --preset asan
	$(call CMAKE_BUILD,asan)
	ctest --preset asan

bench: all
	build/release/bin/mode13-bench

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
