# Thin wrapper over CMake: `make play`, `make test`, `make bench`.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# After the native tests, `make test` cross-builds for Windows and runs the
# tests under wine (skipped, saying so, without mingw-w64 or wine).
WINE_TESTS ?= yes

.PHONY: play test bench build asan clean package fuzz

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

# Fuzzing: every target of tests/fuzz for FUZZ_SECONDS each (clang with
# libFuzzer and the sanitizers), e.g. `make fuzz FUZZ_SECONDS=3600`.
FUZZ_SECONDS ?= 60
fuzz:
	cmake -S . -B build-fuzz -DKF_FUZZ=ON -DKF_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS) --target kf_fuzz_targets
	tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

clean:
