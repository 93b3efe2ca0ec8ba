# The two commands of the README: `make run` and `make test`.
# Both install what is missing and configure in build/. `make run` builds only
# what the game needs (the program, its pictures, sounds and caves) and starts
# it; `make test` builds everything else too and runs the whole suite.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= 2

.PHONY: run test deps configure build clean test-asan

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

run: configure
	cmake --build $(BUILD) -j$(JOBS) --target quarrow
	$(BUILD)/bin/quarrow

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# ccache, where it is installed, makes rebuilds of the sanitized tree cheap.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The tests run with tests/lsan.supp (set by CMakeLists.txt): leaks
# inside system libraries are no fault of ours.
test-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUARROW_SANITIZE=ON $(LAUNCHER)
	cmake --build build-asan -j$(JOBS)
	cd build-asan && ctest --output-on-failure -j$(JOBS)

# The game in a web browser (HACKING.md, "The browser build"): `make web`
# builds it in build-web/ and serves it on 127.0.0.1; `make web-test` drives
# it in a headless chromium.
WEB_PORT ?= 8080
.PHONY: web web-build web-test
web-build: configure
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
