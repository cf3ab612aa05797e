# Quiremont: the two everyday commands are `make run` and `make test`.
# Both install whatever Debian packages are missing first (scripts/install-deps.sh).

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)

.PHONY: all deps configure build run test test-fast test-asan bench fuzz package clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Opens the window on the sample price list, from the folder that holds the
# executable, its price list and its picture.
run: build
	cd $(BUILD)/bin && ./quiremont

test-fast: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test: test-fast

bench: build
	$(BUILD)/bench/core_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Runs each libFuzzer target for FUZZ_SECONDS (default 30) on its seed corpus.
FUZZ_SECONDS ?= 30
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh
