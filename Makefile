# Streetline: the commands a newcomer needs. Each one installs what is missing first.
#   make run    build and start the game (a window when there is a display, else the headless demo)
#   make test   build under AddressSanitizer and UndefinedBehaviorSanitizer and run every test
#   make bench  build optimised and run the benchmarks

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Debian ships a ninja binary named ninja; cmake finds it once install-deps ran.

.PHONY: all deps debug release run test bench clean format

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

clean:
	rm -rf build

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i
