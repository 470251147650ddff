# make run   installs what is missing, builds, starts the game
# make test  installs what is missing, builds, runs every test
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build setup bench sanitize clean configure install package

setup:
	@./scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DPP_WERROR=ON $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: setup configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/packs-pictures $(ARGS)

test: build
	./scripts/run-tests $(BUILD)

bench: build
	./scripts/run-bench $(BUILD)

# The tests once more with AddressSanitizer and UndefinedBehaviorSanitizer.
# Shared libraries: thirty-odd test programs each linking the whole game
# statically took 5 GB of disk under the sanitizers; this way 1.4 GB.
sanitize: setup
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPP_SANITIZE=ON -DPP_WERROR=ON -DPP_BUILD_BENCH=OFF -DBUILD_SHARED_LIBS=ON
	cmake --build build-asan -j $(JOBS)
	./scripts/run-tests build-asan

# Installs the game under PREFIX (DESTDIR for a staging root).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the game in $(BUILD): packs-pictures_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-asan
