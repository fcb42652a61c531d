# Thin wrapper around CMake so the README's two commands stay short.
BUILD ?= build
JOBS ?= 2

.PHONY: deps build run check deb bench clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Starts Parvela in its data directory ~/Parvela (created on first start).
run: build
	PARVELA_BIN=$(CURDIR)/$(BUILD)/src/app/parvela ./scripts/parvela

check: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package parvela_<version>_amd64.deb in the build folder.
deb: build
	cd $(BUILD) && cpack -G DEB

bench: build
	./bench/compare.sh $(BUILD)
	./bench/statistics-compare.sh $(BUILD)

clean:
	rm -rf $(BUILD)
