#!/usr/bin/env bash
# Show mode on a compositor without the layer shell: a headless Weston, where
# the saver covers its output with a full-screen toplevel. Checked: the output
# is covered with a moving scene drawn at the output's full pixel size (scale
# 2), and a termination signal ends it cleanly. (A headless Weston has no
# input devices and offers clients no virtual ones: input is the sway test's.)
# Arguments: the lumbra executable, make_game_folder.
set -u
lumbra=$1 make_game=$2

for tool in weston weston-screenshooter convert compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

scratch=$(mktemp -d /tmp/lumbra-weston.XXXXXX)
chmod 755 "$scratch"
mkdir -p "$scratch/runtime" "$scratch/home" "$scratch/app" "$scratch/shots"
chmod 700 "$scratch/runtime"
cp -r "$(dirname "$lumbra")/Lumbra_Data" "$scratch/app/"
(cd "$scratch/app/Lumbra_Data" && rm -rf SSConfig.cfg Subtitles.txt Minecraft_Logo.png blocktypes.dat \
  randomscreens.dat backgroundlist.dat terrainlist.dat musiclist.dat custommusiclist.dat Stitched ./*.stf ./*.tmp*)
"$make_game" "$scratch/home/.minecraft" >/dev/null || { echo "FAIL: no synthetic game folder"; exit 1; }
cp "$lumbra" "$scratch/app/lumbra" || exit 1
lumbra=$scratch/app/lumbra

# Everything on the compositor runs as an unprivileged user, as a desktop session does.
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$scratch"
  as=(runuser -u nobody --)
fi
on_weston() {
  "${as[@]}" env -u DISPLAY -u QT_QPA_PLATFORM HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" \
    LUMBRA_APP_DIR="$scratch/app/" LUMBRA_UNATTENDED=1 WAYLAND_DISPLAY=wayland-lumbra "$@"
}

failures=0 passes=0
check() { # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passes=$((passes + 1)); echo "ok: $name ($SECONDS s)"; else failures=$((failures + 1)); echo "FAIL: $name ($SECONDS s)"; fi
}

weston_group="" saver_group=""
cleanup() {
  [ -n "$saver_group" ] && kill -- "-$saver_group" 2>/dev/null
  [ -n "$weston_group" ] && kill -- "-$weston_group" 2>/dev/null
  sleep 0.3
  rm -rf "$scratch"
}
trap cleanup EXIT

# --debug lets weston-screenshooter take pictures; one output of 1280 x 720 pixels at scale 2.
setsid bash -c "$(declare -f on_weston); scratch=$scratch; as=(${as[*]}); \
  on_weston weston --backend=headless-backend.so --use-pixman --width=640 --height=360 --scale=2 --debug \
  --socket=wayland-lumbra --idle-time=0 --no-config" >"$scratch/weston.log" 2>&1 &
weston_group=$!
for _ in $(seq 100); do [ -S "$scratch/runtime/wayland-lumbra" ] && break; sleep 0.1; done
[ -S "$scratch/runtime/wayland-lumbra" ] || { echo "FAIL: headless weston did not start"; cat "$scratch/weston.log"; exit 1; }

ours() { pgrep -f -x "$lumbra( .*)?" | tr '\n' ' '; }
count_ours() { local n=0; for _ in $(ours); do n=$((n + 1)); done; echo "$n"; }
# weston-screenshooter writes wayland-screenshot-<time>.png into its working folder: one at a time.
shot() {
  rm -f "$scratch"/shots/wayland-screenshot-*.png
  (cd "$scratch/shots" && on_weston weston-screenshooter >/dev/null 2>&1) || return 1
  local taken
  taken=$(ls "$scratch"/shots/wayland-screenshot-*.png 2>/dev/null | head -1)
  # The headless output's pixels carry no alpha: the file's alpha channel is noise.
  [ -n "$taken" ] && convert "$taken" -alpha off "$scratch/$1.png"
}
differing_pixels() { compare -metric AE "$1" "$2" /dev/null 2>&1 | cut -d' ' -f1; }

# The desktop shell's panel along the top, before the saver covers it (once the shell has drawn it).
panel_drawn() {
  shot desktop && convert "$scratch/desktop.png" -crop x48+0+0 +repage "$scratch/panel.png" &&
    [ "$(compare -metric AE "$scratch/panel.png" -size "$(identify -format %wx%h "$scratch/panel.png")" xc:black \
      /dev/null 2>&1 | cut -d' ' -f1)" -gt 10000 ] 2>/dev/null
}
check "the desktop shell shows its panel" bash -c "$(declare -f on_weston shot panel_drawn); scratch=$scratch; \
  as=(${as[*]}); for _ in \$(seq 100); do panel_drawn && exit 0; sleep 0.2; done; exit 1"

# WAYLAND_DEBUG: the protocol log shows the buffers the saver attaches.
setsid bash -c "$(declare -f on_weston); scratch=$scratch; as=(${as[*]}); on_weston env WAYLAND_DEBUG=1 $lumbra /s" \
  >"$scratch/saver.log" 2>&1 &
saver_group=$!

# Covered and moving: two pictures a little apart differ.
moving() {
  for _ in $(seq 60); do
    if shot a && sleep 0.4 && shot b && [ "$(differing_pixels "$scratch/a.png" "$scratch/b.png")" -gt 1000 ] 2>/dev/null; then
      return 0
    fi
    sleep 0.5
  done
  return 1
}
check "the saver runs" bash -c "for _ in \$(seq 100); do [ -n \"\$(pgrep -f -x '$lumbra /s')\" ] && exit 0; sleep 0.1; done; exit 1"
check "the output is covered with a moving scene" moving
# Full screen: the panel no longer shows in the top rows.
panel_hidden() {
  convert "$scratch/b.png" -crop x48+0+0 +repage "$scratch/top.png"
  [ "$(differing_pixels "$scratch/panel.png" "$scratch/top.png")" -gt $(( $(identify -format %w "$scratch/top.png") * 24 )) ]
}
check "the desktop shell's panel is covered" panel_hidden
# Weston scales a smaller buffer up smoothly, so the pictures cannot tell a half-size buffer from a
# full one: the protocol can. Every buffer the saver attaches has the output's 1280 x 720 pixels,
# and the surface says they are at scale 2.
full_pixel_size() {
  grep -q 'wl_surface@[0-9]*\.set_buffer_scale(2)' "$scratch/saver.log" &&
    grep -q 'create_buffer(new id wl_buffer@[0-9]*, 0, 1280, 720,' "$scratch/saver.log" &&
    ! grep 'create_buffer(new id wl_buffer' "$scratch/saver.log" | grep -vq ', 0, 1280, 720,'
}
check "the scale-2 output is drawn at its full pixel size" full_pixel_size
kill -TERM "$(pgrep -f -x "$lumbra /s")"
ended() { for _ in $(seq 20); do [ "$(count_ours)" -eq 0 ] && return 0; sleep 0.1; done; echo "still running: $(ours)"; return 1; }
check "SIGTERM ends it" ended
check "SIGTERM is a clean end" bash -c "! grep -q 'ended early\|crash' '$scratch/saver.log'"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
