#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its SVG. The PNGs are committed, so a build
# needs no SVG renderer; run this again after editing the SVG.
#   scripts/render-icons.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh librsvg2-bin
svg=data/icons/app.tessary.Setup.svg
for size in 48 128 256; do
    mkdir -p "data/icons/${size}x${size}"
    rsvg-convert --width "$size" --height "$size" "$svg" --output "data/icons/${size}x${size}/app.tessary.Setup.png"
done
