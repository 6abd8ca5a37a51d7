# A thin layer over CMake: `make run` and `make test` do all the set-up.
JOBS := $(shell nproc 2>/dev/null || echo 2)
BUILD := build
SANITIZED := build-sanitized
BENCH := build-bench

.PHONY: run build test bench clean

run: build
	cd $(BUILD) && ./quorval

build:
	tools/ensure-packages run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS)

test:
	tools/ensure-packages test
	cmake -S . -B $(BUILD)-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
	cmake --build $(BUILD)-test -j $(JOBS)
	ctest --test-dir $(BUILD)-test --output-on-failure -j $(JOBS)
	cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DQUORVAL_SANITIZE=ON
	cmake --build $(SANITIZED) -j $(JOBS)
	ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)

# Not a test: measures the program against less and prints a table.
bench:
	tools/ensure-packages bench
	cmake -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DQUORVAL_BENCH=ON
	cmake --build $(BENCH) -j $(JOBS) --target quorval_bench
	$(BENCH)/bench/quorval_bench

clean:
	rm -rf $(BUILD) $(BUILD)-test $(SANITIZED) $(BENCH)
