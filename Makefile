# The two commands of the README. Everything else is ordinary CMake.
RELEASE_DIR ?= build/release
TEST_DIR    ?= build/test
JOBS        ?= $(shell nproc)
# Warnings are errors on CI machines; locally they stay warnings.
WERROR      := $(if $(CI),ON,OFF)

.PHONY: run test deps build-release build-test bench clean package package-check

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSONARK_TESTS=OFF -DSONARK_WERROR=$(WERROR) >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build-release
	@bash scripts/run.sh $(RELEASE_DIR)

build-test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSONARK_SANITIZE=ON -DSONARK_WERROR=$(WERROR) >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# The Debian package of the Release build (build/release/sonarklink_*.deb),
# and its checks (files, desktop entry, metainfo, MIME types, lintian).
package: build-release
	@cd $(RELEASE_DIR) && cpack -G DEB

package-check: package
	@bash scripts/package-check.sh $(RELEASE_DIR)

bench: deps
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSONARK_TESTS=OFF -DSONARK_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)

clean:
	rm -rf build
