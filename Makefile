# The commands of the README: `make run`, `make test` and `make deb`.
# Each installs the Debian packages it needs and that are missing, then
# configures in build/:
# - `make run` (the players' command) needs only what building and running the
#   game needs, builds only the game (the program, its pictures, sounds and
#   caves) and starts it;
# - `make test` installs the developers' tools too, builds everything else
#   (the tests, benchmarks and tools) and runs the whole suite;
# - `make deb` builds what the Debian package holds, and the package.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= 2

.PHONY: run test deb deps deps-test deps-deb configure build clean test-asan

deps:
	@echo "== Looking for the Debian packages the game needs"
	@scripts/install-deps run

deps-test:
	@echo "== Looking for the Debian packages the game and its tests need"
	@scripts/install-deps test

deps-deb:
	@echo "== Looking for the Debian packages the game and its package need"
	@scripts/install-deps deb

# Configuring finds the libraries and writes the build files (some seconds
# the first time). Run after the packages: googletest, once there, brings the
# tests in.
configure:
	@echo "== Configuring the build in $(BUILD)/"
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

run: deps
	@$(MAKE) --no-print-directory configure
	@echo "== Building the game: compiling the program, then drawing its pictures and sounds and rendering"
	@echo "   its tunes (the first time some minutes; later only what changed)"
	cmake --build $(BUILD) -j$(JOBS) --target quarrow
	@echo "== Starting Quarrow"
	$(BUILD)/bin/quarrow

build: deps-test
	@$(MAKE) --no-print-directory configure
	@echo "== Building everything: the game, its tools, the tests and the benchmarks"
	cmake --build $(BUILD) -j$(JOBS)

test: build
	@echo "== Running the tests"
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j$(JOBS)

deb: deps-deb
	@$(MAKE) --no-print-directory configure
	@echo "== Building what the package holds: the game, its pictures, sounds and caves, its documents"
	cmake --build $(BUILD) -j$(JOBS) --target quarrow_package
	@echo "== Building the Debian package"
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/*.deb

# ccache, where it is installed, makes rebuilds of the sanitized tree cheap.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The tests run with tests/lsan.supp (set by CMakeLists.txt): leaks
# inside system libraries are no fault of ours.
test-asan: deps-test
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUARROW_SANITIZE=ON $(LAUNCHER)
	cmake --build build-asan -j$(JOBS)
	cd build-asan && ctest --output-on-failure --no-tests=error -j$(JOBS)

# The game in a web browser (HACKING.md, "The browser build"): `make web`
# builds it in build-web/ and serves it on 127.0.0.1; `make web-test` drives
# it in a headless chromium.
WEB_PORT ?= 8080
.PHONY: web web-build web-test
web-build: deps
	@$(MAKE) --no-print-directory configure
	@scripts/install-web-deps
	web/build.sh $(BUILD) build-web
web: web-build
	@echo "Quarrow in a web browser: open http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server --bind 127.0.0.1 $(WEB_PORT) -d build-web/bin
# The tests check a replay played in the browser with the desktop's program.
web-test: web-build
	cmake --build $(BUILD) -j$(JOBS) --target quarrow
	cd tests/web && node --test --test-concurrency=1

clean:
	rm -rf $(BUILD) build-asan build-web
