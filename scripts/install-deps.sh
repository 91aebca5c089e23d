#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need;
# asks apt only when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-multimedia-dev libqt6multimedia6
    libgif-dev
    # JPEG files are checked, and their headers read, by libjpeg-turbo's
    # TurboJPEG library.
    libturbojpeg0-dev
    # Thumbnails of progressive JPEGs are read from their first scan, and
    # JPEGs turned on their blocks, by libjpeg.
    libjpeg62-turbo-dev
    # Qt Multimedia plays music through GStreamer: WAV, MP3 and FLAC decoders
    # and the PulseAudio output come from the "good" set, AAC from libav.
    gstreamer1.0-plugins-good gstreamer1.0-libav
    # The fuzz targets: clang, and libFuzzer's runtime with the sanitizers'.
    clang libclang-rt-14-dev
    # The real-input test: a virtual X display, input events and window grabs,
    # and a window manager where a scenario looks at the frames it draws
    # (x11-utils: xprop, which tells when it has started).
    xvfb xdotool imagemagick openbox x11-utils
    # The Help test opens pages the way the desktop does (xdg-open, which
    # tells a file's type with file).
    xdg-utils file
    # The label tests draw text in one pinned font.
    fonts-dejavu-core
    # The install test checks the desktop entry.
    desktop-file-utils
    # The printing tests render the PDF files they print (pdftoppm).
    poppler-utils
)
if [[ "${BREVADO_WITH_BENCH:-0}" == 1 ]]; then
    # bench_rotate measures the turn of a photograph against jpegtran's.
    packages+=(libbenchmark-dev libjpeg-turbo-progs)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
