# shellcheck shell=bash disable=SC2034
# Shared by ./test, ./play and bench/run (sourced, not run).
#
#   streetlife_need_packages PKG...   install what is missing (as root) or print the one line to run
#   streetlife_configure PRESET       configure build/PRESET when it has never been configured or the
#                                     presets changed; later builds re-run cmake by themselves
#   streetlife_build WHO LOG ARGS...  cmake --build ARGS, its output in LOG; on failure prints the
#                                     compiler's messages and says so (WHO names the caller)
#   STREETLIFE_JOBS                   parallel jobs: the environment's value, else the machine's
#                                     cores, fewer where memory is short (one job per 1.5 GB)

STREETLIFE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# A compiler job of this tree peaks near 1 GB (the tests with gmock, under the sanitizers); 1.5 GB
# a job leaves room for the linker and the rest of the machine.
_streetlife_default_jobs() {
  local cores mem_kb by_memory
  cores="$(nproc 2>/dev/null || echo 2)"
  mem_kb="$(awk '/^MemTotal:/ {print $2}' /proc/meminfo 2>/dev/null || true)"
  if [[ "$mem_kb" =~ ^[0-9]+$ ]]; then
    by_memory=$((mem_kb * 2 / (3 * 1024 * 1024)))
    ((by_memory < cores)) && cores=$by_memory
  fi
  ((cores < 1)) && cores=1
  echo "$cores"
}
if [[ -z "${STREETLIFE_JOBS:-}" ]]; then
  STREETLIFE_JOBS="$(_streetlife_default_jobs)"
elif [[ ! "$STREETLIFE_JOBS" =~ ^[1-9][0-9]{0,3}$ ]]; then
  echo "STREETLIFE_JOBS must be a whole number from 1 to 9999, not \"$STREETLIFE_JOBS\"" >&2
  exit 2
fi

# Commands that count as installed even without the Debian package of that name: NodeSource's nodejs
# provides npm itself and conflicts with Debian's npm package, so asking apt for npm would remove it.
_streetlife_command_for() {
  case "$1" in
    nodejs) echo node ;;
    npm) echo npm ;;
    *) echo "" ;;
  esac
}

streetlife_need_packages() {
  local missing=() pkg cmd status
  for pkg in "$@"; do
    cmd="$(_streetlife_command_for "$pkg")"
    if [[ -n "$cmd" ]] && command -v "$cmd" >/dev/null 2>&1; then
      continue
    fi
    status="$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null || true)"
    [[ "$status" == ii* ]] || missing+=("$pkg")
  done
  ((${#missing[@]} == 0)) && return 0

  if [[ "$(id -u)" -ne 0 ]]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing Debian packages: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  if ! apt-get update -qq >&2 ||
    ! apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2; then
    echo "apt-get could not install: ${missing[*]}" >&2
    exit 1
  fi
}

# Packages for building and running the native game (release preset). The tests' libraries are here
# too because configuring the tree looks for them.
STREETLIFE_NATIVE_PACKAGES=(build-essential g++ cmake ninja-build nlohmann-json3-dev libgtest-dev
  libgmock-dev libbenchmark-dev libncurses-dev)

streetlife_configure() {
  local preset="$1" dir="$STREETLIFE_ROOT/build/$1" log
  if [[ -f "$dir/CMakeCache.txt" && -f "$dir/build.ninja" &&
    "$dir/CMakeCache.txt" -nt "$STREETLIFE_ROOT/CMakePresets.json" ]]; then
    return 0
  fi
  mkdir -p "$dir"
  log="$dir/configure.log"
  if ! (cd "$STREETLIFE_ROOT" && cmake --preset "$preset") >"$log" 2>&1; then
    cat "$log" >&2
    echo "configure failed: $preset (log: $log)" >&2
    return 1
  fi
}

streetlife_build() {
  local who="$1" log="$2"
  shift 2
  if ! cmake --build "$@" -j "$STREETLIFE_JOBS" >"$log" 2>&1; then
    grep -v '^\[[0-9]*/[0-9]*\] ' "$log" >&2
    echo "$who: the build failed (log: $log)" >&2
    return 1
  fi
}
