# The whole set-up on a fresh Debian machine:
#   make run    install what is missing, build, start CLARGO in run/
#   make test   install what is missing, build, run every test
#   make bench  figures for the real programs in a pseudo-terminal

BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES := cmake g++ make ninja-build pkg-config libncurses-dev libasound2-dev libcups2-dev \
            libgtest-dev libvterm-dev cups-daemon cups-client cups-bsd cups-filters poppler-utils
REFERENCE_TEXTS := help.dat law.dat instruct.dat
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build run test bench clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLARIVON_WERROR=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p run
	@for f in $(REFERENCE_TEXTS); do \
	  if [ -f $(BUILD)/data/$$f ]; then cp -f $(BUILD)/data/$$f run/$$f && chmod 0444 run/$$f; fi; \
	done
	cd run && $(abspath $(BUILD))/bin/clargo

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bin/bench_programs $(BUILD)/bin

clean:
	rm -rf $(BUILD)
