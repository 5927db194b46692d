# shellcheck shell=bash
# Sourced by the scripts that work in a clean Debian 12 root (after
# steps.sh): make_root ROOT makes a minimal one with debootstrap
# --variant=minbase from the archive that this machine's apt uses, with this
# machine's apt sources, resolver and certificate authorities, and /proc,
# /sys and /dev mounted until the script ends. It sets root_env to the
# variables a command in the root needs (see in_root).

make_root() {
  root=$1
  step "the archive this machine's apt uses"
  # The first Debian archive that serves bookworm, from either source format.
  mirror=$(
    {
      awk '$1 == "deb" && $3 ~ /^bookworm$/ { print $2 }' /etc/apt/sources.list 2>/dev/null
      for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
             /(^|\n)Suites:[^\n]*bookworm( |\n|$)/ && !/(^|\n)Enabled: *no/ {
               for (i = 1; i <= NF; i++) if ($i ~ /^URIs:/) { split($i, u, " "); print u[2] }
             }' "$f"
      done
    } | head -n 1
  )
  [ -n "$mirror" ] || { echo "no bookworm archive in this machine's apt sources"; exit 1; }
  echo "archive: $mirror"

  step "minbase root in $root"
  mounts=()
  # shellcheck disable=SC2317 # run by at_exit
  unmount_all() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
      umount -l "${mounts[$i]}" 2>/dev/null || true
    done
  }
  at_exit unmount_all
  # Always a new root: one left from an earlier check has packages installed.
  # Never remove one that still has /dev or /proc mounted in it.
  if awk -v r="$root/" 'index($2 "/", r) == 1' /proc/mounts | grep -q .; then
    echo "something is still mounted under $root; unmount it first"
    exit 1
  fi
  rm -rf "$root"
  mkdir -p "$root"
  debootstrap --variant=minbase bookworm "$root" "$mirror"
  # The root's apt uses this machine's Debian sources, security updates too.
  rm -f "$root/etc/apt/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && grep -q 'debian' "$f" && ! grep -q 'Enabled: *no' "$f" &&
      cp "$f" "$root/etc/apt/${f#/etc/apt/}"
  done
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # npm's HTTPS trusts what this machine trusts, which may include the
  # authority of a TLS proxy that this machine's network goes through.
  hostca=
  if [ -f /etc/ssl/certs/ca-certificates.crt ]; then
    cp /etc/ssl/certs/ca-certificates.crt "$root/etc/host-ca-certificates.crt"
    hostca=NODE_EXTRA_CA_CERTS=/etc/host-ca-certificates.crt
  fi
  for fs in proc sys dev dev/pts dev/shm; do
    mkdir -p "$root/$fs"
    mount --bind "/$fs" "$root/$fs"
    mounts+=("$root/$fs")
  done
  root_env="HOME=/root TERM=dumb PATH=/usr/sbin:/usr/bin:/sbin:/bin $hostca"
}

# in_root COMMAND: runs the shell command in the root as root, with nothing
# of this machine's environment.
in_root() {
  # shellcheck disable=SC2086 # root_env is words
  chroot "$root" /usr/bin/env -i $root_env /bin/bash -c "$1"
}
