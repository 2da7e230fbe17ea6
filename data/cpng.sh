#!/bin/sh
# Converts a picture for Grainex64's "Save image": $1 is a bitmap (.bmp
# format, whatever its name), $2 the target, whose extension (.png, .gif,
# .jpg, ...) names the format wanted. Uses ImageMagick's convert.
if [ "$#" -ne 2 ]; then
    echo "usage: cpng.sh BITMAP TARGET" >&2
    exit 2
fi
if ! command -v convert >/dev/null 2>&1; then
    echo "cpng.sh: ImageMagick's 'convert' was not found; install the package imagemagick" >&2
    exit 1
fi
exec convert "$1" "$2"
