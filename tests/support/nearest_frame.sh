# Sourced by end-to-end tests that compare a screenshot with the frames of a capture; needs $work for its files.

# nearest_frame SHOT FRAME...: of the 640 by 480 frames, the one nearest to SHOT (scaled to that size first),
# as its mean absolute difference per channel (0..1), the share of pixels more than 10% apart, and its folder
# and name.
# One ImageMagick run per batch of frames takes the difference of each with SHOT.
nearest_frame() {
  local shot="$work/shot-640x480.png" best far
  /usr/bin/convert "$1" -resize '640x480!' "$shot"
  shift
  best=$(printf '%s\0' "$@" | xargs -0 -n 20 sh -c '/usr/bin/convert "$@" null: "$0" -compose difference \
           -layers composite -format "%[fx:mean] %d/%f\n" info:' "$shot" | sort -g | head -n1)
  far=$(/usr/bin/compare -metric AE -fuzz 10% "$shot" "${best#* }" null: 2>&1) || true
  echo "${best%% *} $(awk -v n="$far" 'BEGIN { printf "%.4f", n / (640 * 480) }') $(basename "$(dirname "${best#* }")")/$(basename "${best#* }")"
}
