# A thin layer over CMake: `make run` and `make test` do all the set-up.
JOBS := $(shell nproc 2>/dev/null || echo 2)
BUILD := build
SANITIZED := build-sanitized
FUZZ := build-fuzz
# Time each fuzz target runs: make fuzz FUZZ_SECONDS=600
FUZZ_SECONDS := 60
BENCH := build-bench
WINDOWS := build-windows
MINGW := -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

.PHONY: run build test windows fuzz bench clean

run: build
	cd $(BUILD) && ./quorval

build:
	sh tools/ensure-packages run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS)

# The Windows tests first: the optimised build's end-to-end tests also run
# the Windows console demo under wine.
test:
	sh tools/ensure-packages test
	cmake -S . -B $(WINDOWS)-test $(MINGW) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
	cmake --build $(WINDOWS)-test -j $(JOBS)
	ctest --test-dir $(WINDOWS)-test --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD)-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
	  -DQUORVAL_WINDOWS_BUILD=$(CURDIR)/$(WINDOWS)-test
	cmake --build $(BUILD)-test -j $(JOBS)
	ctest --test-dir $(BUILD)-test --output-on-failure -j $(JOBS)
	cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DQUORVAL_SANITIZE=ON
	cmake --build $(SANITIZED) -j $(JOBS)
	ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)

# The Windows program, cross-built with mingw-w64.
windows:
	sh tools/ensure-packages windows
	cmake -S . -B $(WINDOWS) $(MINGW) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(WINDOWS) -j $(JOBS)

# libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer; fails on
# any crash, hang or sanitizer report.
fuzz:
	sh tools/ensure-packages fuzz
	cmake -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DQUORVAL_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS) --target fuzz_targets
	tools/run-fuzzers $(FUZZ) $(FUZZ_SECONDS)

# Not a test: measures the program against less and prints a table.
bench:
	sh tools/ensure-packages bench
	cmake -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DQUORVAL_BENCH=ON
	cmake --build $(BENCH) -j $(JOBS) --target quorval_bench
	$(BENCH)/bench/quorval_bench

clean:
	rm -rf $(BUILD) $(BUILD)-test $(SANITIZED) $(FUZZ) $(BENCH) $(WINDOWS) $(WINDOWS)-test
