# A thin layer over CMake: `make run` and `make test` do all the set-up.
JOBS := $(shell nproc 2>/dev/null || echo 2)
BUILD := build
SANITIZED := build-sanitized

.PHONY: run build test clean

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

clean:
	rm -rf $(BUILD) $(BUILD)-test $(SANITIZED)
