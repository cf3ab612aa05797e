# Quiremont: the two everyday commands are `make run` and `make test`.
# Each first installs the Debian packages it needs that are missing
# (scripts/install-deps.sh): `make run` those for building and running the program,
# `make test` those and the test tools.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)

SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
export ASAN_OPTIONS  ?= halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS  ?= suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: all deps-run deps-test deps-package configure-run configure-all build build-run \
        build-asan run test test-plain test-asan bench fuzz package screenshot clean

all: build

deps-run:
	@bash scripts/install-deps.sh run

deps-test:
	@bash scripts/install-deps.sh run test

deps-package:
	@bash scripts/install-deps.sh run package

# A build folder made for running has no tests and no benchmarks, so that it needs none
# of their packages; `make test` and `make bench` turn them on in it (once).
configure-run: deps-run
	[ -f $(BUILD)/build.ninja ] || \
	  cmake -S . -B $(BUILD) -G Ninja -DQUIREMONT_BUILD_TESTS=OFF -DQUIREMONT_BUILD_BENCH=OFF

configure-all: deps-test
	[ -f $(BUILD)/build.ninja ] && \
	  grep -qx 'QUIREMONT_BUILD_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt && \
	  grep -qx 'QUIREMONT_BUILD_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -G Ninja -DQUIREMONT_BUILD_TESTS=ON -DQUIREMONT_BUILD_BENCH=ON

$(ASAN_BUILD)/build.ninja: | deps-test
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-O1 $(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" -DQUIREMONT_BUILD_BENCH=OFF

# Whatever the build folder is configured for.
build: configure-run
	cmake --build $(BUILD) -j $(JOBS)

# The program and its run folder alone, even in a build folder that has the tests.
build-run: configure-run
	cmake --build $(BUILD) -j $(JOBS) --target quiremont

build-asan: deps-test $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Opens the window on the sample price list, from the folder that holds the
# executable, its price list and its picture.
run: build-run
	cd $(BUILD)/bin && ./quiremont

# Every test, then every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-plain test-asan

test-plain: configure-all
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: build-asan
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE no-sanitizer

bench: configure-all
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/bench/core_bench
	cmake --build $(BUILD) --target startup_bench

# Runs each libFuzzer target for FUZZ_SECONDS (default 30) on its seed corpus.
FUZZ_SECONDS ?= 30
fuzz: deps-test
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh

# A Debian package of the build, in build/.
package: deps-package build
	cd $(BUILD) && cpack -G DEB

# The README's picture of the "Lulu" page, taken from the real window under Xvfb.
screenshot: deps-test build-run
	bash scripts/screenshot.sh $(BUILD)/bin/quiremont docs/lulu-page.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
