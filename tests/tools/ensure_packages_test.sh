#!/bin/sh
# tools/ensure-packages run by sh on stand-ins for dpkg-query, apt-get, id
# and sudo: which way of installing it takes, and what it tells the user.
# Usage: sh ensure_packages_test.sh path/to/ensure-packages
set -u
under_test=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two sets of stand-ins, the only commands on PATH: one without sudo.
mkdir "$work/bin" "$work/bin-sudo"
stub() {
  printf '#!/bin/sh\n%s\n' "$2" > "$work/bin/$1"
  chmod +x "$work/bin/$1"
  ln -s "../bin/$1" "$work/bin-sudo/$1"
}
stub dpkg-query 'for p in $INSTALLED; do [ "$p" = "$3" ] && echo "install ok installed"; done; exit 0'
stub id 'echo "$STUB_UID"'
stub apt-get 'echo "apt-get $*" >> "$CALLS"'
printf '#!/bin/sh\n%s\n' \
  '[ "$1" = -n ] && exit "$SUDO_ASKS"; echo "sudo $*" >> "$CALLS"; exit "$SUDO_FAILS"' > "$work/bin-sudo/sudo"
chmod +x "$work/bin-sudo/sudo"

partly="g++ cmake make pkg-config"
missing="libgtest-dev libvterm-dev g++-mingw-w64-x86-64-posix wine wine64 googletest"
everything="$partly $missing"
install="apt-get install -y --no-install-recommends $missing"
failures=0

# name, installed packages, uid, sudo (none, asks, free, fails), terminal
# (yes, no), expected status, expected calls, expected text in the output.
check() {
  : > "$work/calls"
  bin=$work/bin-sudo
  asks=0 fails=0
  case $4 in
    none) bin=$work/bin ;;
    asks) asks=1 ;;
    fails) asks=1 fails=1 ;;
  esac
  set -- "$1" "$2" "$3" "$bin" "$asks" "$fails" "$5" "$6" "$7" "$8"
  run="env -i PATH=$4 INSTALLED='$2' STUB_UID=$3 SUDO_ASKS=$5 SUDO_FAILS=$6 CALLS=$work/calls /bin/sh $under_test test"
  if [ "$7" = yes ]; then
    script -qec "$run" /dev/null < /dev/null > "$work/out" 2>&1
  else
    sh -c "$run" < /dev/null > "$work/out" 2>&1
  fi
  status=$?
  calls=$(cat "$work/calls")
  out=$(tr -d '\r' < "$work/out")
  if [ "$status" != "$8" ] || [ "$calls" != "$9" ] ||
    { [ -n "${10}" ] && ! printf '%s\n' "$out" | grep -qF -- "${10}"; }; then
    printf 'FAILED: %s\n  status %s, expected %s\n  calls:\n%s\n  expected:\n%s\n  output:\n%s\n  expected in it: %s\n' \
      "$1" "$status" "$8" "$calls" "$9" "$out" "${10}"
    failures=$((failures + 1))
  fi
}

check "nothing missing" "$everything" 1000 none no 0 "" ""
check "root installs" "$partly" 0 none no 0 \
  "apt-get update -qq
$install" ""
check "no sudo: the su line" "$partly" 1000 none yes 1 "" \
  "Install them as root with: su -c 'apt-get update && $install'"
check "no sudo: where root has no password" "$partly" 1000 none yes 1 "" \
  "Where root has no password, su cannot work: ask whoever administers the machine to install them."
check "sudo, no terminal: the sudo line" "$partly" 1000 asks no 1 "" \
  "Install them with: sudo apt-get update && sudo $install"
check "sudo without a password, no terminal" "$partly" 1000 free no 0 \
  "sudo apt-get update -qq
sudo $install" "Installing them through sudo: $missing"
check "sudo with a terminal" "$partly" 1000 asks yes 0 \
  "sudo apt-get update -qq
sudo $install" "Installing them through sudo: $missing"
check "sudo refused: the su line" "$partly" 1000 fails yes 1 \
  "sudo apt-get update -qq" "sudo failed; install them as root with: su -c 'apt-get update && $install'"

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
