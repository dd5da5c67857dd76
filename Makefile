# Thin wrapper over CMake: `make play`, `make test`, `make bench`.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# After the native tests, `make test` cross-builds for Windows and runs the
# tests under wine (skipped, saying so, without mingw-w64 or wine).
WINE_TESTS ?= yes

.PHONY: play test bench build asan clean package

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/kingfisher

test: build
	JOBS=$(JOBS) tests/run_all.sh $(BUILD) $(WINE_TESTS)

# The sanitizer build uses clang, so that CI builds the code with both compilers.
asan:
	$(MAKE) test BUILD=build-asan WINE_TESTS=no \
	  CMAKE_FLAGS="-DKF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++"

bench: build
	python3 bench/bench.py ./$(BUILD)/kingfisher

clean:
	rm -rf $(BUILD) build-asan build-win $(PACKAGE_BUILD)

# The Debian package, built in a folder of its own: Debian's layout for
# games, an optimised build without the tests (stripped by CPack).
PACKAGE_BUILD ?= build-deb
package:
	cmake -S . -B $(PACKAGE_BUILD) -DKF_DEBIAN_LAYOUT=ON -DKF_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
