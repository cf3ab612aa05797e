# Quiremont: the two everyday commands are `make run` and `make test`.
# Each first installs the Debian packages it needs that are missing
# (scripts/install-deps.sh, from the package lists it names): `make run` those for
# building and running the program, `make test` those and the test tools.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
# The Debian release of the clean root that test-debian, package-debian and autopkgtest
# use: 12 or 13.
DEBIAN     ?= 13
HOST_DEBIAN := $(firstword $(subst ., ,$(shell cat /etc/debian_version 2>/dev/null)))

# ccache, where installed, keeps compiled objects outside the clone (~/.cache/ccache), so
# that a fresh clone, as CI's, builds in a fraction of the time.
LAUNCHER = $$(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The compiles that use precompiled headers (cmake/PrecompiledHeaders.cmake) are cached
# only with this sloppiness.
export CCACHE_SLOPPINESS = pch_defines,time_macros

SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
export ASAN_OPTIONS  ?= halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS  ?= suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: all deps-run deps-test deps-package configure-run configure-all build build-run \
        build-asan run test test-plain test-asan bench fuzz dist package screenshot clean \
        test-debian test-debian13 package-debian autopkgtest deps-windows windows-qt \
        configure-windows build-windows test-windows windows test-windows-packages \
        windows-screenshots windows-reproducible release

all: build

deps-run:
	@bash scripts/install-deps.sh run

deps-test:
	@bash scripts/install-deps.sh run test

deps-package:
	@bash scripts/install-deps.sh package

# A build folder made for running has no tests and no benchmarks, so that it needs none
# of their packages; `make test` and `make bench` turn them on in it, once.
configure-run: deps-run
	[ -f $(BUILD)/build.ninja ] || \
	  cmake -S . -B $(BUILD) -G Ninja $(LAUNCHER) -DBUILD_TESTING=OFF

configure-all: deps-test
	[ -f $(BUILD)/build.ninja ] && \
	  grep -qx 'BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt && \
	  grep -qx 'QUIREMONT_BUILD_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -G Ninja $(LAUNCHER) -DBUILD_TESTING=ON -DQUIREMONT_BUILD_BENCH=ON

$(ASAN_BUILD)/build.ninja: | deps-test
	cmake -S . -B $(ASAN_BUILD) -G Ninja $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-O1 $(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)"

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
	cmake --build $(BUILD) --target load_bench
	cmake --build $(BUILD) --target startup_bench
	cmake --build $(BUILD) --target catalogue_bench

# Runs each libFuzzer target for FUZZ_SECONDS (default 30) on its seed corpus.
FUZZ_SECONDS ?= 30
fuzz: deps-test
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh

# The source tarball of the last commit, $(BUILD)/quiremont-<version>.tar.xz: the
# committed files alone, the same bytes for the same commit.
dist:
	bash scripts/make-dist.sh "$(BUILD)"

# The source and binary packages for this machine's release into $(BUILD)/package/:
# `3.0 (quilt)`, the upstream tarball make dist's, debian/ as it is in the work folder,
# built by dpkg-buildpackage, then checked: lintian, and the package's fields and files.
# DEB_BUILD_OPTIONS=nocheck leaves out the tests; parallel=N sets the jobs (JOBS when it
# is not given).
package: deps-package
	JOBS=$(JOBS) bash scripts/build-package.sh "$(BUILD)/package"

# `make $(ROOT_TEST)` (`make test` unless given) in a clean root of Debian $(DEBIAN) that
# has the tree's package lists, made with mmdebstrap and kept under
# ${QUIREMONT_CACHE:-/var/cache/quiremont}/roots/; nothing but mmdebstrap is installed
# on this machine. Needs root.
ROOT_TEST ?= test
test-debian:
	bash scripts/debian-root.sh test $(DEBIAN) $(ROOT_TEST)

test-debian13:
	$(MAKE) test-debian DEBIAN=13

# The packages for Debian $(DEBIAN) as its build daemons make them: the source package
# made here, built with its tests in a fresh root of build-essential and the
# Build-Depends alone, by a user who is not root; then checked as `make package` does.
package-debian:
	bash scripts/debian-root.sh package $(DEBIAN) "$(BUILD)/debian$(DEBIAN)/package"

# Debian's autopkgtest of the packages built for Debian $(DEBIAN), in a fresh clean root
# of that release: those of `make package` on a machine of that release, otherwise those
# of `make package-debian`.
autopkgtest:
	bash scripts/debian-root.sh autopkgtest $(DEBIAN) \
	  "$(if $(filter $(DEBIAN),$(HOST_DEBIAN)),$(BUILD)/package,$(BUILD)/debian$(DEBIAN)/package)"

# --- Windows, cross-built on this machine with mingw-w64 and run under Wine.
# The Qt for Windows is built once from Debian's qt6-base source into a cache outside the
# clone (scripts/windows-qt.sh prints its folder); WINDOWS_BUILD is configured with the
# toolchain file cmake/windows-mingw.cmake.
WINDOWS_BUILD ?= build-windows
# What the Windows build stamps into what it makes (the executables' headers, the dates
# of the resources compiled in) is the last commit's time, so that one commit builds the
# same bytes (scripts/source-date.sh).
WINDOWS_DATE = SOURCE_DATE_EPOCH=$$(bash scripts/source-date.sh)

deps-windows:
	@bash scripts/install-deps.sh windows

windows-qt: deps-windows
	nice -n 10 bash scripts/windows-qt.sh

configure-windows: windows-qt
	[ -f $(WINDOWS_BUILD)/build.ninja ] || \
	  cmake -S . -B $(WINDOWS_BUILD) -G Ninja $(LAUNCHER) \
	    --toolchain $(CURDIR)/cmake/windows-mingw.cmake \
	    -DQUIREMONT_WINDOWS_QT="$$(bash scripts/windows-qt.sh --prefix)" -DBUILD_TESTING=ON

build-windows: configure-windows
	$(WINDOWS_DATE) cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# Every test that does not need Linux, under Wine (the end-to-end one in Xvfb).
# The Windows packages and their test under Wine come beside it. A test whose program
# Wine now and then fails to start (it ends at once, having printed nothing) gets one
# more run; a test that fails for a reason of its own fails both.
test-windows: build-windows
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS) --repeat until-pass:2
	$(MAKE) test-windows-packages

# The Windows packages, into $(BUILD)/windows/: the portable zip and the installer.
windows: configure-windows
	$(WINDOWS_DATE) bash packaging/windows/make-packages.sh $(WINDOWS_BUILD) $(BUILD)/windows $(JOBS)

# The same commit's Windows packages made again, in a new clone at another path, without
# ccache, and compared byte for byte with those of make windows: the files that differ
# are named, and how.
windows-reproducible: windows
	bash tests/windows/reproducible_test.sh $(BUILD)/windows $(BUILD)/reproducible $(JOBS)

# Both packages under Wine, in a fresh prefix: installed, used and removed; the windows'
# pictures in $(BUILD)/windows/screenshots/.
test-windows-packages: windows
	bash tests/windows/package_test.sh $(BUILD)/windows $(BUILD)/windows/screenshots

# Pictures of the three pages and the About window under Wine at 100, 125, 150 and 200 %,
# beside the Linux program's at the same scales, in $(BUILD)/windows/screenshots/.
windows-screenshots: windows build-run
	bash tests/windows/screenshots.sh $(BUILD)/windows $(BUILD)/bin/quiremont \
	  $(BUILD)/windows/screenshots

# The README's picture of the "Lulu" page, taken from the real window under Xvfb.
screenshot: deps-test build-run
	bash scripts/screenshot.sh $(BUILD)/bin/quiremont docs/lulu-page.png

# Every artefact of this version, built from the last commit and tested, into
# $(BUILD)/release/quiremont-<version>/ with SHA256SUMS: the upstream tarball, the Debian
# source and binary packages for 12 and 13, the Windows zip and installer, and the source
# of their Qt (scripts/release.sh). It refuses a work folder with changes not committed,
# and a version that NEWS does not record; it stops at the first step that fails, named.
# Needs root, as the clean roots do.
release:
	JOBS=$(JOBS) BUILD=$(BUILD) bash scripts/release.sh $(BUILD)/release

clean:
	rm -rf "$(BUILD)" "$(ASAN_BUILD)" "$(WINDOWS_BUILD)" build-fuzz
