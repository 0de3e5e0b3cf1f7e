#!/usr/bin/env bash
# Show mode as a native Wayland client under a headless sway with two
# outputs, the second at scale 2: both outputs covered with a moving scene
# (the scaled one at its full pixel size), one music stream, a key, a
# pointer movement and a click each end everything within a second, outputs
# added and removed while it runs are covered and released, a termination
# signal ends it cleanly, swayidle starts it by itself, and the desktop
# background shows each output's own picture taken through the screen copy.
# Arguments: the lumbra executable, the virtual pointer tool, make_game_folder.
set -u
lumbra=$1 pointer=$2 make_game=$3

for tool in sway swaymsg swayidle grim wtype convert compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

scratch=$(mktemp -d /tmp/lumbra-wayland.XXXXXX)
chmod 755 "$scratch"
mkdir -p "$scratch/runtime" "$scratch/home" "$scratch/app" "$scratch/shots"
chmod 700 "$scratch/runtime"
# The data folder of the build without what a run wrote there; the settings a test writes go into this copy.
cp -r "$(dirname "$lumbra")/Lumbra_Data" "$scratch/app/"
(cd "$scratch/app/Lumbra_Data" && rm -rf SSConfig.cfg Subtitles.txt Minecraft_Logo.png blocktypes.dat \
  randomscreens.dat backgroundlist.dat terrainlist.dat musiclist.dat custommusiclist.dat Stitched ./*.stf ./*.tmp*)
"$make_game" "$scratch/home/.minecraft" >/dev/null || { echo "FAIL: no synthetic game folder"; exit 1; }
# The programs run from the scratch folder, which the unprivileged user can reach wherever the build is.
cp "$lumbra" "$scratch/app/lumbra" && cp "$pointer" "$scratch/app/virtual_pointer" || exit 1
lumbra=$scratch/app/lumbra pointer=$scratch/app/virtual_pointer
: > "$scratch/sway.conf"

# sway refuses to run as root: everything on the compositor runs as an unprivileged user.
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$scratch"
  as=(runuser -u nobody --)
fi
on_sway() {
  "${as[@]}" env -u DISPLAY -u QT_QPA_PLATFORM HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" \
    LUMBRA_APP_DIR="$scratch/app/" LUMBRA_UNATTENDED=1 WAYLAND_DISPLAY="${socket:-}" SWAYSOCK="${swaysock:-}" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=2 "$@"
}

failures=0 passes=0
check() { # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passes=$((passes + 1)); echo "ok: $name ($SECONDS s)"; else failures=$((failures + 1)); echo "FAIL: $name ($SECONDS s)"; fi
}

sway_group=""
saver_group=""
cleanup() {
  [ -n "$saver_group" ] && kill -- "-$saver_group" 2>/dev/null
  [ -n "${idle_group:-}" ] && kill -- "-$idle_group" 2>/dev/null
  [ -n "${inner_group:-}" ] && kill -- "-$inner_group" 2>/dev/null
  [ -n "$sway_group" ] && kill -- "-$sway_group" 2>/dev/null
  sleep 0.3
  rm -rf "$scratch"
}
trap cleanup EXIT

setsid bash -c "$(declare -f on_sway); scratch=$scratch; as=(${as[*]}); on_sway sway -c $scratch/sway.conf" \
  >"$scratch/sway.log" 2>&1 &
sway_group=$!
for _ in $(seq 100); do
  socket=$(cd "$scratch/runtime" && ls wayland-? 2>/dev/null | head -1)
  swaysock=$(ls "$scratch"/runtime/sway-ipc.*.sock 2>/dev/null | head -1)
  [ -n "$socket" ] && [ -n "$swaysock" ] && break
  sleep 0.1
done
[ -n "$socket" ] || { echo "FAIL: headless sway did not start"; cat "$scratch/sway.log"; exit 1; }
on_sway swaymsg output HEADLESS-2 scale 2 >/dev/null

# Our processes: the saver and its scene processes, all the same executable.
ours() { pgrep -f -x "$lumbra( .*)?" | tr '\n' ' '; }
count_ours() { local n=0; for _ in $(ours); do n=$((n + 1)); done; echo "$n"; }
shot() { on_sway grim -o "$1" "$scratch/shots/$2.png" && cp "$scratch/shots/$2.png" "$scratch/$2.png"; }
differing_pixels() { compare -metric AE "$1" "$2" /dev/null 2>&1 | cut -d' ' -f1; }

start_saver() {
  # What an earlier case left running would hold the instance lock.
  if [ -n "$saver_group" ] && [ "$(count_ours)" -gt 0 ]; then kill -- "-$saver_group" 2>/dev/null; sleep 1; fi
  setsid bash -c "$(declare -f on_sway); scratch=$scratch; as=(${as[*]}); socket=$socket; swaysock=$swaysock; \
    on_sway $lumbra /s" >"$scratch/saver.log" 2>&1 &
  saver_group=$!
}

# Waits until every output named is covered by a moving picture (two shots differ).
wait_moving() {
  local output
  for output in "$@"; do
    local moving=no
    for attempt in $(seq 60); do
      shot "$output" "a" && sleep 0.4 && shot "$output" "b" || { sleep 0.5; continue; }
      if [ "$(differing_pixels "$scratch/a.png" "$scratch/b.png")" -gt 1000 ] 2>/dev/null; then moving=yes; break; fi
      sleep 0.5
    done
    [ "$moving" = yes ] || return 1
  done
}

# Waits at most a second for every process of ours to end.
ends_within_a_second() {
  for _ in $(seq 10); do
    [ "$(count_ours)" -eq 0 ] && return 0
    sleep 0.1
  done
  echo "still running: $(ours)"; return 1
}

wait_count() { # wait_count N: our processes number N within 20 s
  for _ in $(seq 200); do [ "$(count_ours)" -eq "$1" ] && return 0; sleep 0.1; done
  echo "processes: $(count_ours), expected $1"; return 1
}

# A buffer drawn at half size and scaled up shows every 2 x 2 block in one colour: sway scales it
# without smoothing, and such a buffer differs from its own blocky copy in no pixel at all (tried).
# A full-size one differs along every slanted edge, a few hundred pixels even for one dim cube
# fading in; a frame that shows nothing but flat colour proves nothing, so a few are looked at.
full_pixel_size() {
  for _ in $(seq 10); do
    shot HEADLESS-2 scaled || return 1
    convert "$scratch/scaled.png" -sample 50% -sample 200% "$scratch/blocky.png"
    [ "$(differing_pixels "$scratch/scaled.png" "$scratch/blocky.png")" -gt 50 ] && return 0
    sleep 0.5
  done
  return 1
}

# Only the saver's own process plays: the scene processes run without music and without a sound device.
one_music_stream() {
  local silent=0 playing=0 pid
  for pid in $(ours); do
    if tr '\0' '\n' < "/proc/$pid/cmdline" | grep -qx -- --no-music &&
       tr '\0' '\n' < "/proc/$pid/environ" | grep -qx ALSOFT_DRIVERS=null; then
      silent=$((silent + 1))
    else
      playing=$((playing + 1))
    fi
  done
  [ "$playing" -eq 1 ] && [ "$silent" -ge 1 ]
}

# 1: both outputs covered and moving, the scaled one sharp, one music stream; a key ends it.
start_saver
check "two processes cover two outputs" wait_count 2
check "both outputs show a moving scene" wait_moving HEADLESS-1 HEADLESS-2
check "the scale-2 output is drawn at its full pixel size" full_pixel_size
check "one music stream" one_music_stream
sleep 1
# wtype makes a keyboard of its own, new to the clients: it waits half a second, as the pointer tool does, before it types.
on_sway wtype -s 500 x
check "a key ends everything within a second" ends_within_a_second

# 2: a pointer movement ends it (after the first second).
start_saver
wait_count 2 && wait_moving HEADLESS-1
sleep 1
on_sway "$pointer" move 40 30
check "a pointer movement ends everything within a second" ends_within_a_second

# 3: a termination signal ends it cleanly.
start_saver
wait_count 2 && wait_moving HEADLESS-1
main=$(pgrep -f -x "$lumbra /s")
kill -TERM "$main"
check "SIGTERM ends everything" ends_within_a_second
check "SIGTERM is a clean end" bash -c "! grep -q 'ended early\|crash' '$scratch/saver.log'"

# 4: swayidle starts the saver by itself after its timeout.
setsid bash -c "$(declare -f on_sway); scratch=$scratch; as=(${as[*]}); socket=$socket; swaysock=$swaysock; \
  on_sway swayidle -w timeout 1 '$lumbra /s'" >"$scratch/swayidle.log" 2>&1 &
idle_group=$!
check "swayidle starts the saver" wait_count 2
# swayidle alone goes (the saver it started has a session of its own), so that it starts no second one.
kill $(pgrep -x -g "$idle_group" swayidle) 2>/dev/null
wait_moving HEADLESS-1
on_sway wtype -s 500 q
check "the saver swayidle started ends on a key" ends_within_a_second

# 5: the desktop background is what each output showed before the saver covered it, taken through
# the compositor's screen copy: a desktop of one colour shows behind the falling blocks on both.
on_sway swaymsg output '*' bg '#3366cc' solid_color >/dev/null
printf '[Main]\nMode=4\nEnableBackground=1\n[General]\nDesktopBackground=1\n' >"$scratch/app/Lumbra_Data/SSConfig.cfg"
[ ${#as[@]} -gt 0 ] && chown nobody "$scratch/app/Lumbra_Data/SSConfig.cfg"
# Mostly the desktop's colour: the blocks cover a little of it; the background colour (black) none.
shows_desktop() { # shows_desktop OUTPUT
  local attempt size off
  for attempt in $(seq 20); do
    shot "$1" desktop || { sleep 0.5; continue; }
    size=$(identify -format '%w %h' "$scratch/desktop.png")
    off=$(compare -metric AE -fuzz 8% "$scratch/desktop.png" \
      -size "${size% *}x${size#* }" xc:'#3366cc' /dev/null 2>&1 | cut -d' ' -f1)
    [ "$off" -lt $(( ${size% *} * ${size#* } / 2 )) ] 2>/dev/null && return 0
    sleep 0.5
  done
  echo "pixels off the desktop's colour on $1: $off"; return 1
}
for _ in $(seq 50); do shows_desktop HEADLESS-1 >/dev/null && break; sleep 0.1; done
start_saver
wait_count 2 && wait_moving HEADLESS-1 HEADLESS-2
check "the desktop picture shows behind the scene on both outputs" bash -c \
  "$(declare -f on_sway shot shows_desktop); scratch=$scratch; as=(${as[*]}); socket=$socket; swaysock=$swaysock; \
   shows_desktop HEADLESS-1 && shows_desktop HEADLESS-2"
kill -TERM "$(pgrep -f -x "$lumbra /s")"
ends_within_a_second >/dev/null
rm -f "$scratch/app/Lumbra_Data/SSConfig.cfg"

# 6: an output that goes away while it runs is released. Headless sway 1.7 can neither unplug nor
# switch off an output, but a sway nested in this one has an output per window here, and closing
# that window takes the output away as an unplugged monitor does.
mkdir -p "$scratch/inner-runtime" && chmod 700 "$scratch/inner-runtime"
[ ${#as[@]} -gt 0 ] && chown nobody "$scratch/inner-runtime"
on_inner() {
  "${as[@]}" env -u DISPLAY -u QT_QPA_PLATFORM HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/inner-runtime" \
    LUMBRA_APP_DIR="$scratch/app/" LUMBRA_UNATTENDED=1 WAYLAND_DISPLAY="${inner_socket:-}" SWAYSOCK="${inner_sway:-}" "$@"
}
setsid bash -c "$(declare -f on_sway); scratch=$scratch; as=(${as[*]}); \
  on_sway env -u SWAYSOCK XDG_RUNTIME_DIR=$scratch/inner-runtime WAYLAND_DISPLAY=$scratch/runtime/$socket WLR_BACKENDS=wayland \
  WLR_WL_OUTPUTS=2 sway -c $scratch/sway.conf" >"$scratch/inner-sway.log" 2>&1 &
inner_group=$!
for _ in $(seq 100); do
  inner_socket=$(cd "$scratch/inner-runtime" && ls wayland-? 2>/dev/null | head -1)
  inner_sway=$(ls "$scratch"/inner-runtime/sway-ipc.*.sock 2>/dev/null | head -1)
  [ -n "$inner_socket" ] && [ -n "$inner_sway" ] && break
  sleep 0.1
done
setsid bash -c "$(declare -f on_inner); scratch=$scratch; as=(${as[*]}); inner_socket=$inner_socket; \
  inner_sway=$inner_sway; on_inner $lumbra /s" >"$scratch/inner-saver.log" 2>&1 &
inner_saver=$!
nested_outputs_covered() {
  wait_count 2 && return 0
  tail -5 "$scratch/inner-sway.log" "$scratch/inner-saver.log"; return 1
}
check "the nested sway's two outputs get two processes" nested_outputs_covered
on_sway swaymsg '[title="wlroots - WL-2"] kill' >/dev/null
check "an output taken away is released" wait_count 1
check "the saver goes on on the output that stays" bash -c "sleep 1; pgrep -f -x '$lumbra /s' >/dev/null"
kill -TERM "$(pgrep -f -x "$lumbra /s")"
ends_within_a_second >/dev/null
kill -- "-$inner_saver" "-$inner_group" 2>/dev/null
sleep 0.5

# Last, since the added output stays: an output added while it runs is covered; a click ends it.
start_saver
wait_count 2 && wait_moving HEADLESS-1
on_sway swaymsg create_output >/dev/null
check "an added output gets a scene process" wait_count 3
check "the added output is covered with a moving scene" wait_moving HEADLESS-3
on_sway "$pointer" click
check "a click ends everything within a second" ends_within_a_second

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
