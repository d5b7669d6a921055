# A thin front for the CMake presets.  Every target first installs the packages that are missing;
# bench also the peers it measures beside ours, listed in bench/packages.txt.

PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
PYTHON = /usr/bin/python3

.PHONY: all test demo sanitize bench fuzz format install clean packages

all: build/build.ninja
	cmake --build --preset release -j$(JOBS)

test: build/build.ninja
	cmake --build --preset release -j$(JOBS) --target all test_programs
	ctest --preset release -j$(JOBS)

demo: all
	cmake --build --preset release -j$(JOBS) --target simrun
	examples/demo.sh build

sanitize: out/sanitize/build.ninja
	cmake --build --preset sanitize -j$(JOBS) --target all test_programs
	ctest --preset sanitize -j$(JOBS)

bench: build/build.ninja
	@scripts/install-packages bench/packages.txt
	cmake --build --preset release -j$(JOBS) --target all bench_programs
	$(PYTHON) bench/run.py build $(ROWS)

fuzz: all out/fuzz/build.ninja
	cmake --build --preset fuzz -j$(JOBS) --target fuzzers
	$(PYTHON) fuzz/run.py build out/fuzz $(FUZZERS)

format: packages
	git ls-files '*.cc' '*.h' '*.c' | xargs -P$(JOBS) -n20 clang-format -i

install: all
	cmake --install build --prefix $(PREFIX)

clean:
	rm -rf build out

packages:
	@scripts/install-packages

build/build.ninja: | packages
	cmake --preset release

out/%/build.ninja: | packages
	cmake --preset $*
