# The two commands of the README: `make run` plays the game, `make test` runs every test.
# JOBS=N sets the parallel build jobs (default: every core); ARGS="..." passes options to the game.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: run test build release setup format bench clean test-arm64 soak package apk art

setup:
	@bash scripts/setup

build: setup
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# One target of the release build and what it links, nothing else: make release-TARGET.
release-%: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target $*

test: build
	@ctest --preset dev -j $(JOBS)

# Only the game and its libraries: the first play should not wait for tests and tools.
run: release-ropeguard
	@bash scripts/run-game $(ARGS)

# Rebuilds assets/models/*.glb from the Blender scripts of tools/art/ (needs Debian's blender and
# python3-numpy; nothing else does: the built models are committed). The output is the same bytes
# on every run.
ART_SCRIPTS := tools/art/humanoid.py tools/art/props.py
art:
	@for script in $(ART_SCRIPTS); do \
	  PYTHONDONTWRITEBYTECODE=1 blender --background --factory-startup --python $$script -- assets/models \
	    >/tmp/ropeguard-art.log 2>&1 || { tail -n 30 /tmp/ropeguard-art.log; exit 1; }; \
	  grep '^art:' /tmp/ropeguard-art.log; done

# Packs assets/ into build/release/ropeguard-assets.zip: `ropeguard --assets FILE.zip` plays from it.
package: release-assets_archive
	@echo "package: build/release/ropeguard-assets.zip, $$(stat -c %s build/release/ropeguard-assets.zip) bytes"

# The Android package, build/android/ropeguard-debug.apk, from the Android kit (ANDROID_KIT, default
# ../shared/android-kit), then its checks (scripts/check-apk).
apk:
	@JOBS=$(JOBS) bash scripts/build-apk

bench: release
	@bash scripts/run-benchmarks

# Plays 300 levels back to back headless and checks memory, frame cost and the log (SOAK_LEVELS=N).
SOAK_LEVELS ?= 300
soak: release-soak
	@build/release/tools/soak --levels $(SOAK_LEVELS) $(ARGS)

# Cross-compiles for aarch64 Linux (build/arm64) and runs the tests under qemu-user.
test-arm64: setup
	@JOBS=$(JOBS) bash scripts/test-arm64

format:
	@find runtime engine apps game app tests bench tools -name '*.h' -o -name '*.cpp' | xargs -r clang-format -i

clean:
	@rm -rf build
