#!/usr/bin/env bash
# cli_test.sh QUOR_CHORDS: the tool's answers and exit codes.
set -uo pipefail
tool=$1
fail=0
check() { # description, expected status, grep pattern for the output, command...
  local what=$1 status=$2 pattern=$3
  shift 3
  local out
  out=$("$@" 2>&1)
  local got=$?
  if [ "$got" -ne "$status" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL: $what (status $got, expected $status)"; echo "$out" | head -20; fail=1
  fi
}
check "C major"            0 "Position 5 of 5"                       "$tool" C Major
check "lower-case type"    0 "^C Major: 1 , 3 , 5"                   "$tool" c major
check "flat root by name"  0 "^C# Minor 7th \(m7\)"                  "$tool" Db "minor 7th (m7)"
check "root as a number"   0 "^A Major"                              "$tool" 9 Major
check "list"               0 "^No 3rd \(5\)$"                        "$tool" --list
check "unknown root"       2 "unknown root \"H\".*C, C#, Db"         "$tool" H Major
check "root above 11"      2 "unknown root"                          "$tool" 12 Major
check "unknown type"       2 "unknown chord type \"Majr\"; the types are"  "$tool" C Majr
check "type with a blank"  2 "unknown chord type"                    "$tool" C "Major "
check "no arguments"       2 "usage: quor-chords ROOT TYPE"          "$tool"
check "svg diagram"        0 "<title>F Major, position 1</title>"    "$tool" --svg F Major
check "svg position 3"     0 "<title>A Minor 7th \(m7\), position 3</title>" "$tool" --svg --tuning "Drop D" --capo 2 A "minor 7th (m7)" 3
check "svg too far"        2 "has 5 position\(s\), not 8"           "$tool" --svg C Major 8
check "svg bad position"   2 "the position is 1..8, not \"x\""      "$tool" --svg C Major x
if command -v rsvg-convert >/dev/null 2>&1; then
  # Another program reads the SVG.
  png=$(mktemp)
  if ! "$tool" --svg C Major | rsvg-convert -o "$png" || [ ! -s "$png" ]; then
    echo "FAIL: rsvg-convert cannot read the SVG"; fail=1
  fi
  rm -f "$png"
fi

# A chord symbol in place of ROOT TYPE; names spelled as the chord's key writes them.
check "symbol"                0 "^F# Minor 7th b5th \(m7b5\): 1 , 3b , 5b , 7b$" "$tool" F#m7b5
check "flat root spelled"     0 "notes     Bb  F Bb  D  F Bb"          "$tool" Bb
check "slash, bass found"     0 "^A/E: the fingerings with E lowest$"  "$tool" A/E
check "slash, bass not found" 0 "^No fingering of Bb Major has D lowest; all of them follow.$" "$tool" Bb/D
check "symbol with a capo"    0 "^Bb shape, capo 1$"                   "$tool" --capo 1 B
check "unreadable symbol"     2 "cannot read \"q\" of the chord symbol \"Cmaj7q\"" "$tool" Cmaj7q
check "symbol outside list"   2 "Cmaj9 is not in the chord catalogue"  "$tool" Cmaj9
check "no chord"              0 "^N.C.: no chord$"                     "$tool" N.C.
check "tuning spelled"        0 "^Tuning Half step down \(Eb2 Ab2 Db3 Gb3 Bb3 Eb4\)$" "$tool" --tuning "Half step down" Eb Major
check "strings spelled"       0 "^           Eb Ab Db Gb Bb Eb$"     "$tool" --tuning "Half step down" Eb Major

# --name FRETS: the frets and notes, then the readings best first.
first_reading() { # description, frets, the expected first reading
  local out
  out=$("$tool" --name "$2" 2>&1)
  local got=$?
  if [ "$got" -ne 0 ] || [ "$(sed -n 2p <<<"$out")" != "$3" ]; then
    echo "FAIL: $1 (status $got)"; echo "$out" | head -5; fail=1
  fi
}
first_reading "open C"            x32010  "C Major"
first_reading "open A minor"      x02210  "A Minor (m)"
first_reading "C over E"          032010  "C Major / E"
first_reading "frets above 9"     "x,10,12,12,11,x" "G Minor (m)"
first_reading "outside the list"  x30000  "Cmaj9  not in the chord panel's list"
first_reading "foreign bass"      132010  "C Major / F"
first_reading "root in the bass"  x32210  "C 6th (6)  missing 5 (G)"
check "frets and notes line"  0 "^x 3 2 0 1 0: C E G C E$"           "$tool" --name x32010
check "missing tones"         0 "^C 7th \(7\)  missing 7b \(A#\)$" "$tool" --name x32010
check "one note only"         0 "^No chord reading"                   "$tool" --name xxxxx0
check "five frets"            2 "cannot read the frets \"x3201\""      "$tool" --name x3201
check "fret above 24"         2 "cannot read the frets"               "$tool" --name "25,0,0,0,0,0"
check "usage names --name"    0 "quor-chords --name FRETS"            "$tool" --help

# Other tunings and a capo.
check "drop D, open low D"    0 "frets      0  0  0  2  3  2"        "$tool" --tuning "Drop D" D Major
check "tuning by its notes"   0 "^Tuning Drop D \(D2 A2 D3 G3 B3 E4\)$" "$tool" --tuning "D2 A2 D3 G3 B3 E4" D Major
check "strings named"         0 "^            D  A  D  G  A  D$"       "$tool" --tuning dadgad D Major
check "capo shape"            0 "^G shape, capo 2$"                    "$tool" --capo 2 A Major
check "capo notes sound"      0 "notes      A C#  E  A C#  A"         "$tool" --capo 2 A Major
check "unknown tuning"        2 "unknown tuning \"Drop Q\""            "$tool" --tuning "Drop Q" C Major
check "low string too low"    2 "unknown tuning"                       "$tool" --tuning "A0 A2 D3 G3 B3 E4" C Major
check "capo above 12"         2 "capo goes on a fret 0..12"            "$tool" --capo 13 C Major
check "capo not a number"     2 "capo goes on a fret"                  "$tool" --capo x C Major
check "name in drop D"        0 "^D Major$"                            "$tool" --tuning "Drop D" --name 000232

# --all: every voicing, the most playable first; --bass picks the lowest note.
check "all, best first"       0 "^   1  x 3 2 0 1 0 +fingers - 3 2 - 1 -  C E G C E$" "$tool" --all C Major
check "all counts them"       0 "^[0-9]+ voicings, the most playable first$" "$tool" --all C Major
check "all with a bass"       0 "^   1  0 3 2 0 1 0 "                   "$tool" --all --bass E C Major
check "bass as written"       0 "Bb in the bass$"                         "$tool" --all --bass bb C "7th (7)"
check "all in open G"         0 "^   1  0 0 0 0 0 0 "                   "$tool" --all --tuning "Open G" G Major
check "all under a capo"      0 "^G shape, capo 2$"                       "$tool" --all --capo 2 A Major
check "bass not in the chord" 1 "^No voicing of C Major with F# in the bass fits frets 0 to 15$" "$tool" --all --bass F# C Major
check "short neck"            1 "fits frets 0 to 12$"                     "$tool" --all --capo 12 --bass F# C Major
check "unknown bass"          2 "unknown bass note \"H\""               "$tool" --all --bass H C Major
check "bass as a number"      2 "unknown bass note \"4\""               "$tool" --all --bass 4 C Major
check "bass without all"      2 "goes with --all"                         "$tool" --bass E C Major
check "all, unknown tuning"   2 "unknown tuning"                          "$tool" --all --tuning "Drop Q" C Major
check "all, unknown type"     2 "unknown chord type"                      "$tool" --all C Majr
check "all takes no name"     2 "takes no --name"                         "$tool" --all --name x32010
check "usage names --all"     0 "quor-chords --all "                      "$tool" --help
exit $fail
