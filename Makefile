# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run test bench test-sanitize soak fuzz memory test-assets play-assets clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/dino-adventure $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The benchmarks (those that enter the game's screens read the asset pack),
# then the frame probe over one lap of the memory tour, then the launch's first
# frame in a window (a virtual one without a display) beside a bare SDL window's.
BENCH_TOUR_CHANGES ?= 28
bench: deps test-assets
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDINO_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do echo "== $$b"; DINO_ASSETS=$(abspath $(TEST_ASSETS)) $$b; done
	@echo "== frame stats over the memory tour ($(BENCH_TOUR_CHANGES) scene changes)"
	@./build-bench/dino-adventure --headless --frame-stats --memory-walk $(BENCH_TOUR_CHANGES) --memory-tour tests/memory/tour.play \
	  --seed 1 --assets $(TEST_ASSETS) | grep -v '^memory: change'
	@echo "== the first frame in a window, beside a bare SDL window"
	@save=$$(mktemp -d); x=$$(test -n "$$DISPLAY" || echo "xvfb-run -a"); \
	for i in 1 2 3 4 5; do $$x build-bench/bench/bare_window 2>/dev/null; \
	  $$x ./build-bench/dino-adventure --assets $(TEST_ASSETS) --save-dir $$save --run-for 0 --frame-stats 2>/dev/null | head -1; done; \
	rm -rf $$save

# The kill test runs 1,000 kills in the plain build; under the sanitizers each
# launch is slower, so fewer keep the run short.
SANITIZE_SAVE_KILLS ?= 300
test-sanitize: deps
	@cmake -S . -B build-asan -DDINO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && DINO_SAVE_KILLS=$(SANITIZE_SAVE_KILLS) ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) build-bench build-asan build-fuzz

# The long random-touch run (plain build); MINUTES of game time.
SOAK_MINUTES ?= 120
SOAK_SEED ?= $(shell date +%s)
soak: build
	./$(BUILD)/dino-adventure --headless --soak $(SOAK_MINUTES) --seed $(SOAK_SEED) --soak-scripts tests/soak $(if $(DINO_ASSETS),--assets $(DINO_ASSETS))

# Fuzz the readers of outside files (boxes, skeletons, play scripts) for
# FUZZ_SECONDS each (clang++, libFuzzer + ASan).
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DDINO_FUZZ=ON "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address" "-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link,address" \
	  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address" >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_box fuzz_script $$(test -f engine/skeleton_data.hpp && echo fuzz_skeleton) >build-fuzz/build.log 2>&1 || { cat build-fuzz/build.log; exit 1; }
	@mkdir -p build-fuzz/found
	@for t in box skeleton script; do \
	  test -x build-fuzz/fuzz/fuzz_$$t || continue; \
	  mkdir -p build-fuzz/corpus/$$t; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  build-fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
	    -artifact_prefix=build-fuzz/found/$$t- -dict=fuzz/$$(test $$t = script && echo script || echo json).dict -print_final_stats=1 \
	    build-fuzz/corpus/$$t fuzz/corpus/$$t $$(test $$t = skeleton && ls -d tests/fixtures/data/*/) $$(test $$t = script && echo tests/play tests/soak) 2>&1 \
	    | grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|==|SUMMARY|artifact_prefix|Test unit written)" || true; \
	  if ls build-fuzz/found/$$t-* >/dev/null 2>&1; then echo "fuzz_$$t found crashing inputs in build-fuzz/found: keep them in tests/fixtures/fuzz/$$t/"; exit 1; fi; \
	done

# The synthetic asset pack (every picture, sound, film and skeleton the game
# names, at their sizes), made once in TEST_ASSETS, outside the repository;
# needs ffmpeg and the shared tools.
TEST_ASSETS ?= /tmp/dino-test-assets
SHARED ?= $(firstword $(wildcard ../shared ../../shared /work/shared))
test-assets:
	@test -f $(TEST_ASSETS)/MANIFEST.tsv || { test -x "$(SHARED)/tools/make-test-assets" || { echo "no shared tools to make the asset pack (set SHARED)"; exit 1; }; \
	  $(SHARED)/tools/make-test-assets --out $(TEST_ASSETS) --audio-scale 0.1 >/dev/null; }

# The play scripts once more, on the asset pack: real films and sounds last
# as long as they last, not as long as their stand-ins.
# The whole adventure is left out: in its one long launch the taps on the
# animals that swim or fly past are timed for the run without the pack.
play-assets: build test-assets
	cd $(BUILD) && DINO_ASSETS=$(abspath $(TEST_ASSETS)) ctest -L play -E 'play\.whole_adventure$$' --output-on-failure -j $(JOBS)

# Memory over MEMORY_CHANGES scene changes, on the synthetic asset pack.
MEMORY_CHANGES ?= 200
memory: build test-assets
	./$(BUILD)/dino-adventure --headless --memory-walk $(MEMORY_CHANGES) --memory-tour tests/memory/tour.play --seed 1 --assets $(TEST_ASSETS)
