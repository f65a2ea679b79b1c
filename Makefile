# Streetline: the commands a newcomer needs. Each one installs what is missing first.
#   make run    build and start the game (a window when there is a display, else the headless demo)
#   make test   build under AddressSanitizer and UndefinedBehaviorSanitizer and run every test
#   make bench  build optimised and run the benchmarks
#   make test-arm64  cross-build the engine layer and the game for 64-bit ARM and run their
#               tests under qemu-user (no window front end)
#   make fuzz   build the profile fuzzer with clang and run it over its corpus

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Debian ships a ninja binary named ninja; cmake finds it once install-deps ran.

.PHONY: all deps debug release run test bench clean format test-arm64 fuzz

all: release

deps:
	@sh scripts/install-deps

debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: release
	sh scripts/run-game build/release

test: debug
	ctest --preset debug -j $(JOBS)

bench: release
	build/release/bench/streetline_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

ARM64_FLAGS = -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
	-DSTREETLINE_FRONTEND=OFF -DSTREETLINE_BENCH=OFF

# Under qemu-user a test process that forks (the kill and unclean-close tests, the runs of the
# game as a child in HeadlessRun) and
# libcurl on local sockets spin and never end, and posix_spawn (a program run for a URL) fails
# with 127; they run in `make test` on the build machine.
ARM64_SKIP ?= WebRequest|WebClient|ProbesARealServer|Sigkill|AnUncleanlyClosed|AStrayJournal|ProgramsGetTheURL|HeadlessRun

test-arm64:
	@sh scripts/install-arm64-deps
	cmake -S . -B build/arm64 -G Ninja $(ARM64_FLAGS)
	cmake --build build/arm64 -j $(JOBS)
	STREETLINE_BIN=$(CURDIR)/scripts/arm64-streetline SDL_AUDIODRIVER=dummy \
	  ctest --test-dir build/arm64 -j $(JOBS) --timeout 300 --output-on-failure -E '$(ARM64_SKIP)'

FUZZ_RUNS ?= 1000

fuzz:
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTREETLINE_FUZZ=ON -DSTREETLINE_TESTS=OFF \
	  -DSTREETLINE_BENCH=OFF -DSTREETLINE_FRONTEND=OFF
	cmake --build build/fuzz -j $(JOBS) --target streetline_profile_fuzzer
	mkdir -p build/fuzz/found
	build/fuzz/fuzz/streetline_profile_fuzzer -runs=$(FUZZ_RUNS) -max_len=8192 -timeout=20 \
	  build/fuzz/found fuzz/corpus/profile

clean:
	rm -rf build

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i
