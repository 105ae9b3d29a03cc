#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the application need.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev qt6-translations-l10n
  libsqlite3-dev sqlite3
  libxcb1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-dev
  fonts-liberation fonts-dejavu-core
  python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Another package manager (on a machine just booted, the daily update and upgrade) may
# hold apt's and dpkg's locks. apt itself waits only for dpkg's and fails at once on
# the package lists and the downloads, so all are waited for here, five minutes at most.
locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)
deadline=$((SECONDS + 300))

# The names of the processes holding any of the locks (fcntl locks, as the kernel
# lists them in /proc/locks by device and inode).
lock_holders() {
  local f dev ino ids=()
  [ -r /proc/locks ] || return 0
  for f in "${locks[@]}"; do
    read -r dev ino < <(stat -c '%d %i' "$f" 2>/dev/null) || continue
    ids+=("$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$ino")")
  done
  awk -v ids="${ids[*]}" 'BEGIN { split(ids, l, " "); for (i in l) want[l[i]] = 1 }
    $2 != "->" && ($6 in want) { print $5 }' /proc/locks | sort -u |
    while read -r pid; do ps -o comm= -p "$pid" || echo "process $pid"; done | sort -u | paste -sd, - |
    sed 's/,/, /g'
}

wait_for_lock() {
  local holders
  holders=$(lock_holders)
  [ -n "$holders" ] || return 0
  echo "Waiting for the package manager's lock (held by $holders)..."
  while [ -n "$(lock_holders)" ] && ((SECONDS < deadline)); do sleep 1; done
}

# apt-get once the locks are free, and waiting for dpkg's itself in the time left.
apt_get() {
  wait_for_lock
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) "$@"
}

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  apt_get update
  apt_get install -y "${missing[@]}"
fi
