#!/bin/sh
# What a Windows user gets: a program that needs no DLL but Windows' own,
# and the zip beside it with the program, the sample and a README in CR LF.
# Usage: sh package_test.sh OBJDUMP BUILD-DIRECTORY
set -u
objdump=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Windows' own DLLs, which every Windows has; anything else would have to
# travel with the program.
dlls=$("$objdump" -p "$build/quorval.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || fail "no DLL imports read from quorval.exe"
for dll in $dlls; do
  case $(echo "$dll" | tr 'A-Z' 'a-z') in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll | ntdll.dll | user32.dll | advapi32.dll) ;;
    *) fail "quorval.exe needs $dll" ;;
  esac
done

(cd "$work" && cmake -E tar xf "$build/quorval-windows.zip") || fail "the zip does not unpack"
listed=$(cd "$work" && ls | tr '\n' ' ')
[ "$listed" = "README.txt k73qv.txt quorval.exe " ] || fail "the zip holds: $listed"
cmp -s "$work/quorval.exe" "$build/quorval.exe" || fail "the zip's quorval.exe is not the program"
cmp -s "$work/k73qv.txt" "$build/k73qv.txt" || fail "the zip's k73qv.txt is not the sample"
# Every line of the README ends in CR LF.
if [ -f "$work/README.txt" ]; then
  lines=$(wc -l < "$work/README.txt")
  crlf=$(grep -c "$(printf '\r')\$" "$work/README.txt")
  [ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] || fail "README.txt: $crlf of $lines lines end in CR LF"
fi

[ "$failures" -eq 0 ] && echo "quorval.exe and its zip as a Windows user gets them"
exit "$failures"
