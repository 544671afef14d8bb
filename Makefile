# Four Faces: `make play` builds and starts the game, `make test` builds and
# passes every test. Both install the Debian packages they lack first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build

.PHONY: all build play demo test test-deps bench deps sanitize fuzz stress clean package install

all: build

deps:
	@tools/deps.sh core sdl

# Cache settings for the default build's first configure, e.g.
# `make test CONFIGURE=-DFF_DEBUG_INFO=OFF` (as CI does: .ci/run).
CONFIGURE ?=

$(BUILD)/CMakeCache.txt: | deps
	cmake --preset default $(CONFIGURE)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build --preset default -j $(JOBS)

play: build
	@tools/play.sh

# The headless driver on a short demo script, printing what happens.
demo: build
	@tools/play.sh --demo

# Everything any test uses, installed in one step before the first test
# starts: the Debian packages of every group, and the browser tests' npm
# packages into build/node, the reference scheduler (ts-fsrs) into
# build/fsrs-ref. No test installs anything itself.
test-deps:
	@tools/deps.sh core sdl desktop package web browser sanitize
	@tools/node_modules.sh tests/web $(BUILD)/node
	@tools/node_modules.sh tests/fsrs $(BUILD)/fsrs-ref

# Every test and, beside them, the unit tests and the short monkey run again
# under AddressSanitizer and UBSan (built with clang, a share of the tests to
# a process: FF_TEST_SHARDS in the sanitize preset): the browser suite starts first and mostly
# waits on the browser, so the sanitizer build takes the cores it leaves. The
# sanitizer phase's output (build-san/test.log) follows the default run's, and
# the target fails when either does.
test: test-deps build
	cmake --preset sanitize >/dev/null
	@( cmake --build --preset sanitize -j $(JOBS) --target fourfaces_tests fourfaces-sim && \
	  ctest --preset sanitize -j $(JOBS) -L unit ) >build-san/test.log 2>&1 & san=$$!; \
	ctest --preset default -j $(JOBS); default=$$?; \
	wait $$san; sanitized=$$?; \
	echo "== under AddressSanitizer and UBSan (build-san/test.log)"; cat build-san/test.log; \
	[ $$default -eq 0 ] && [ $$sanitized -eq 0 ]

bench: build
	@tools/bench.sh

sanitize: deps
	@tools/deps.sh sanitize
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS) --target fourfaces_tests fourfaces-sim
	ctest --preset sanitize -j $(JOBS) -L unit

stress: build
	@tools/stress.sh

fuzz: deps
	@tools/deps.sh sanitize
	@tools/fuzz.sh $(or $(SECONDS),60)

clean:
	rm -rf $(BUILD) build-san build-fuzz

# The desktop game as a Debian package: build/fourfaces_<version>_amd64.deb
# (install it with `sudo apt install ./build/fourfaces_*_amd64.deb`).
package: build
	@tools/deps.sh package
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/fourfaces_*_amd64.deb

# Installs the game, its content, menu entry, icons and manual pages under
# PREFIX (default /usr/local), e.g. `make install PREFIX=$$HOME/.local`.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The web game: `make web-build` builds build/web (page, script, wasm,
# content); `make web` also serves it, on this computer only unless
# HOST=0.0.0.0 (then a phone on the same network can open it). PORT=8080.
.PHONY: web web-build
web-build: deps
	@tools/web/build.sh

web: web-build
	@node tools/web/serve.mjs build/web --host $(or $(HOST),127.0.0.1) --port $(or $(PORT),8080)
