# The whole set-up on a fresh Debian machine:
#   make run    install what is missing, build, start CLARGO in run/
#   make test   install what is missing, build, run every test
#   make bench  figures for the real programs in a pseudo-terminal
#   make fuzz   the key-stream fuzzer for FUZZ_SECONDS (clang, libFuzzer)
#   make test-clang  every test again, built by clang
#   make format      lay the code out as .clang-format says (format-check: only check)

BUILD ?= build
JOBS ?= $(shell nproc)
# What building and running the programs need; make test adds what only the
# tests need (GoogleTest, libvterm, a print scheduler and its filters, the
# locale data that a test's own locales are made from).
PACKAGES := cmake g++ make ninja-build pkg-config libncurses-dev libasound2-dev libcups2-dev
TEST_PACKAGES := libgtest-dev libvterm-dev cups-daemon cups-client cups-bsd cups-filters poppler-utils locales ncurses-term
PROGRAMS := clargo clarmain subprog1 subprog2 subprog3 subprog4 subprog5
REFERENCE_TEXTS := help.dat law.dat instruct.dat
CLANG_PACKAGES := clang clang-format
CLANG_BUILD ?= build-clang
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS ?=
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps test-deps clang-deps fuzz-deps build programs run test test-clang format format-check bench fuzz clean

all: build

# Installs the Debian packages of the list that are missing.
install_missing = missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

deps:
	@$(call install_missing,$(PACKAGES))

test-deps: deps
	@$(call install_missing,$(TEST_PACKAGES))

clang-deps: test-deps
	@$(call install_missing,$(CLANG_PACKAGES))

fuzz-deps: test-deps
	@$(call install_missing,$(FUZZ_PACKAGES))

CONFIGURE := cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLARIVON_WERROR=ON

# A build made for running has no tests; one made for testing serves both.
$(BUILD)/build.ninja:
	$(CONFIGURE) -DCLARIVON_TESTS=OFF

# Everything, the tests included.
build: test-deps
	@grep -q '^CLARIVON_TESTS:[A-Z]*=ON$$' $(BUILD)/CMakeCache.txt 2>/dev/null || $(CONFIGURE) -DCLARIVON_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The seven programs and the reference texts only.
programs: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS) reference_texts

run: programs
	@mkdir -p run
	@for f in $(REFERENCE_TEXTS); do \
	  if [ -f $(BUILD)/data/$$f ]; then cp -f $(BUILD)/data/$$f run/$$f && chmod 0444 run/$$f; fi; \
	done
	cd run && $(abspath $(BUILD))/bin/clargo

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same build and suite under the other compiler, warnings as errors too.
test-clang: clang-deps
	@[ -f $(CLANG_BUILD)/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLARIVON_WERROR=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS)

SOURCES = $(shell git ls-files '*.cpp' '*.h')

format: clang-deps
	clang-format -i $(SOURCES)

format-check: clang-deps
	clang-format --dry-run --Werror $(SOURCES)

bench: build
	$(BUILD)/bin/bench_programs $(BUILD)/bin

$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLARIVON_FUZZ=ON \
	  -DCLARIVON_E2E=OFF

# New inputs go to $(FUZZ_BUILD)/corpus, findings to $(FUZZ_BUILD)/findings;
# the seed corpus in the tree is only read. Exits 0 when nothing was found.
fuzz: fuzz-deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target clarivon_fuzz
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	$(FUZZ_BUILD)/bin/clarivon_fuzz $(FUZZ_BUILD)/corpus tests/fuzz/corpus -dict=tests/fuzz/keys.dict \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=2048 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/findings/ $(FUZZ_FLAGS)

clean:
	rm -rf $(BUILD) $(CLANG_BUILD) $(FUZZ_BUILD)
