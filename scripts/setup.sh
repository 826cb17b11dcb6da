#!/usr/bin/env bash
# Installs every Debian package that building and testing libtarq needs.
# Safe to run again: apt-get only installs what is missing.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "setup.sh installs Debian packages and must run as root" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  g++ cmake ninja-build pkg-config git libgtest-dev libgmock-dev libbenchmark-dev \
  libfmt-dev libyaml-cpp-dev libhowardhinnant-date-dev libeigen3-dev libarmadillo-dev \
  coinor-libcbc-dev coinor-libclp-dev coinor-clp tzdata python3 locales \
  clang libclang-rt-14-dev lld

# Tests run number conversions under a decimal-comma locale to show that they
# do not depend on the host's locale; generate it once.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  touch /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen
fi
