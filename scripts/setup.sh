#!/usr/bin/env bash
# Installs the missing Debian packages, then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ ninja-build libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libpng-dev zlib1g-dev
          tmux pspp unrtf python3 python3-dbf console-data console-setup-linux xvfb x11-apps
          libreadstat-dev readstat libeigen3-dev r-base-core r-cran-foreign clang libclang-rt-14-dev
          r-cran-psych r-cran-gparotation r-cran-polycor pandoc tidy texlive-latex-base
          texlive-latex-recommended libreoffice-writer-nogui)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
