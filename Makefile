# Thin wrapper over CMake: `make play`, `make test`, `make bench`.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# After the native tests, `make test` cross-builds for Windows and runs the
# tests under wine (skipped, saying so, without mingw-w64 or wine).
WINE_TESTS ?= yes

.PHONY: play test bench build asan clean package zip fuzz install uninstall dist web web-play web-test \
	format format-check

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only the game: the tests are built by `make test`.
play: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target kingfisher
	$(abspath $(BUILD))/kingfisher

test: build
	JOBS=$(JOBS) tests/run_all.sh $(BUILD) $(WINE_TESTS)

# The sanitizer build uses clang, so that CI builds the code with both
# compilers; it repeats the native suite only.
asan: export WEB_TESTS = no
asan:
	$(MAKE) test BUILD=build-asan WINE_TESTS=no \
	  CMAKE_FLAGS="-DKF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++"

bench: build
	python3 bench/bench.py ./$(BUILD)/kingfisher

# The C++ sources in the committed style (.clang-format, clang-format-14):
# `make format` rewrites them, `make format-check` (run by CI) only tells.
CLANG_FORMAT ?= clang-format-14
FORMATTED = $(shell git ls-files '*.h' '*.cpp')
format:
	$(CLANG_FORMAT) -i $(FORMATTED)
format-check:
	$(CLANG_FORMAT) --dry-run --Werror $(FORMATTED)

# Fuzzing: every target of tests/fuzz for FUZZ_SECONDS each (clang with
# libFuzzer and the sanitizers), e.g. `make fuzz FUZZ_SECONDS=3600`.
FUZZ_SECONDS ?= 60
fuzz:
	cmake -S . -B build-fuzz -DKF_FUZZ=ON -DKF_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS) --target kf_fuzz_targets
	tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-asan build-win $(PACKAGE_BUILD) $(ZIP_BUILD) build-web build-fuzz dist

# The version and the day of its release, from the one file VERSION.
KF_VERSION := $(shell sed -n 1p VERSION)
KF_RELEASE_DATE := $(shell sed -n 2p VERSION)

# Time stamps of the packages: the last commit's in a git checkout, else
# (an unpacked `make dist` tarball) the release day's, so that two builds of
# one source are the same file. GNU date, else BSD date.
SOURCE_DATE_EPOCH ?= $(shell if test -e .git; then git log -1 --format=%ct; else \
  date -u -d "$(KF_RELEASE_DATE)" +%s 2>/dev/null || \
  date -u -j -f '%Y-%m-%d %H:%M:%S' "$(KF_RELEASE_DATE) 00:00:00" +%s; fi)
export SOURCE_DATE_EPOCH

# The Debian package from CPack, built in a folder of its own: Debian's
# layout for games and Debian's build flags, full hardening included (an
# optimised build without the tests, without -Werror, stripped by CPack,
# without the compiler's name in the program). The packaged game asks no
# site for its update feed unless PACKAGE_SITE_BASE names one. (debian/
# builds the distribution's own package: `dpkg-buildpackage -us -uc -b`.)
PACKAGE_BUILD ?= build-deb
PACKAGE_SITE_BASE ?=
package:
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all && eval "$$(dpkg-buildflags --export=sh)" && \
	cmake -S . -B $(PACKAGE_BUILD) -DKF_DEBIAN_LAYOUT=ON -DKF_TESTS=OFF -DKF_WERROR=OFF \
	  -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DKF_SITE_BASE="$(PACKAGE_SITE_BASE)" \
	  -DCMAKE_CXX_FLAGS="$$CPPFLAGS $$CXXFLAGS -fno-ident" -DCMAKE_EXE_LINKER_FLAGS="$$LDFLAGS"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The Windows zip to ship, cross-built in a folder of its own without the
# tests and without -Werror, with the package's site (none unless
# PACKAGE_SITE_BASE names one): build-zip/kingfisher-<version>-windows.zip.
# The program's link time and the zip's entry times are SOURCE_DATE_EPOCH,
# and no path of the build folder is in the program.
ZIP_BUILD ?= build-zip
zip:
	cmake -S . -B $(ZIP_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DKF_TESTS=OFF \
	  -DKF_WERROR=OFF -DCMAKE_BUILD_TYPE=Release -DKF_SITE_BASE="$(PACKAGE_SITE_BASE)" \
	  -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$(CURDIR)=."
	cmake --build $(ZIP_BUILD) -j $(JOBS) --target kingfisher
	cd $(ZIP_BUILD) && cpack -G ZIP

# Installing from the build folder (stripped), under PREFIX, and removing
# exactly what that install put there: `make install PREFIX=~/.local`,
# `sudo make install`, then `make uninstall` with the same PREFIX (and the
# same DESTDIR, for a staged install). The install records both beside
# CMake's list of its files; `make uninstall` refuses other ones.
PREFIX ?= /usr/local
DESTDIR ?=
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(abspath $(PREFIX))" --strip
	printf '%s\n' "$(abspath $(DESTDIR))" "$(abspath $(PREFIX))" > $(BUILD)/install_place.txt

uninstall:
	cmake/uninstall.sh $(BUILD) "$(abspath $(DESTDIR))" "$(abspath $(PREFIX))"

# The source tarball of the commit checked out, made by git: the same commit
# always gives the same file (dist/kingfisher-<version>.tar.gz).
dist:
	mkdir -p dist
	git archive --format=tar --prefix=kingfisher-$(KF_VERSION)/ HEAD | \
	  gzip -9n > dist/kingfisher-$(KF_VERSION).tar.gz
	@echo dist/kingfisher-$(KF_VERSION).tar.gz

# The browser build: Debian's emscripten builds the game into a page with
# the terminal widget from npm (pinned in web/package-lock.json). Debian's
# emscripten finds its optimizer's modules among Debian's node modules.
WEB ?= build-web
WEB_PORT ?= 8000
# The site of the feed and the download page: empty for none, "." for the
# folder the page lies in, or an address. The page names it (index.html's
# kf-site), so a host may change it there.
WEB_SITE_BASE ?=
WEB_ENV = NODE_PATH=/usr/share/nodejs

web/node_modules/.package-lock.json: web/package-lock.json
	cd web && npm ci --no-audit --no-fund

web: web/node_modules/.package-lock.json
	$(WEB_ENV) emcmake cmake -S . -B $(WEB)/cmake -DKF_TESTS=OFF -DKF_SITE_BASE=$(WEB_SITE_BASE) \
	  -DCMAKE_BUILD_TYPE=Release -DKF_WEB_SITE_DIR=$(abspath $(WEB))/site >/dev/null
	$(WEB_ENV) cmake --build $(WEB)/cmake -j $(JOBS) --target kingfisher kf_web_page

web-play: web
	@echo "Play at http://localhost:$(WEB_PORT)/ (Ctrl+C here stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB)/site

# The page in headless chromium (also part of `make test`; WEB_TESTS=no skips it).
web-test: web
	cd web && KF_WEB_SITE=$(abspath $(WEB))/site npm test --silent
