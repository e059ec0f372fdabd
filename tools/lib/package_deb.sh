# The Debian package of vq8ctl, for tools/package --deb (sourced there, after
# the options, SOURCE_DATE_EPOCH, TZ, LC_ALL and the umask are set):
#
#   vq8ctl_VERSION_amd64.deb                  /usr/bin/vq8ctl, its catalogues
#                                             (/usr/share/locale/LANG/LC_MESSAGES/
#                                             vq8config.mo), its man page, bash
#                                             completion, copyright and changelog
#   vq8ctl_VERSION_amd64-debug/vq8ctl.debug   the binary's debug information
#
# The binary is the native preset's, in a release build directory of its own
# (build/release-native), dynamically linked; dpkg-shlibdeps works out the
# Depends from the libraries and symbols it uses.

deb_maintainer="The vq8config developers <vq8config@example.invalid>"

# build_native_release <build dir>: configures and builds the release vq8ctl there.
build_native_release() {
  local dir=$1
  cmake --preset native -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ8_TESTS=OFF -DVQ8_LOCALE_DIR=/usr/share/locale \
    -DVQ8_REPRODUCIBLE=ON -DVQ8_CCACHE_RELEASE="$release_cache" -DVQ8_VERSION_OVERRIDE="$version_override" \
    >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log" >&2; fail "configuring $dir failed"; }
  cmake --build "$dir" --target vq8ctl vq8_catalogues >"$dir.build.log" 2>&1 ||
    { tail -40 "$dir.build.log" >&2; fail "building $dir failed"; }
}

# installed_size <root>: Installed-Size in KiB as dpkg-gencontrol counts it:
# each file rounded up to a KiB, each folder and link one; from the files'
# sizes, not from the blocks of the file system they were staged on.
installed_size() {
  find "$1" -path "$1/DEBIAN" -prune -o -mindepth 1 -printf '%y %s\n' |
    awk '$1 == "f" { total += int(($2 + 1023) / 1024); next } { total += 1 } END { print total }'
}

# deb_package_in <build dir> <output dir>: builds and writes the .deb.
deb_package_in() {
  local build=$1 dist=$2
  mkdir -p "$build" "$dist"
  build_native_release "$build"
  version=$(cat "$build/vq8-version.txt")
  package_name="vq8ctl_${version}_amd64"
  # dpkg-shlibdeps wants the files in debian/PACKAGE beside debian/control.
  local work="$build/deb" debug_dir="$dist/$package_name-debug"
  local stage="$work/debian/vq8ctl"
  rm -rf "$work" "$debug_dir"
  mkdir -p "$stage/DEBIAN" "$stage/usr/bin" "$stage/usr/share/man/man1" \
    "$stage/usr/share/bash-completion/completions" "$stage/usr/share/doc/vq8ctl" "$debug_dir"

  # Stripped as dh_strip does, linked to the file that keeps the debug information.
  objcopy --only-keep-debug --compress-debug-sections "$build/vq8ctl" "$debug_dir/vq8ctl.debug"
  strip --remove-section=.comment --remove-section=.note --strip-unneeded \
    -o "$stage/usr/bin/vq8ctl" "$build/vq8ctl"
  (cd "$debug_dir" && objcopy --add-gnu-debuglink=vq8ctl.debug "$stage/usr/bin/vq8ctl")

  # The man page, its source's title line given the version.
  sed "1s/\"vq8ctl\"/\"vq8ctl $version\"/" "$root/docs/vq8ctl.1.md" | go-md2man >"$work/vq8ctl.1" ||
    fail "the man page cannot be made"
  gzip -9n <"$work/vq8ctl.1" >"$stage/usr/share/man/man1/vq8ctl.1.gz"
  # The catalogues where glibc's gettext looks for them, one per language of po/LINGUAS.
  local language
  for language in $(sed 's/#.*//' "$root/po/LINGUAS"); do
    mkdir -p "$stage/usr/share/locale/$language/LC_MESSAGES"
    cp "$build/locale/$language/LC_MESSAGES/vq8config.mo" "$stage/usr/share/locale/$language/LC_MESSAGES/" ||
      fail "the catalogue of $language was not made"
  done
  cp "$root/packaging/vq8ctl.bash-completion" "$stage/usr/share/bash-completion/completions/vq8ctl"
  gzip -9n <"$root/CHANGELOG.md" >"$stage/usr/share/doc/vq8ctl/changelog.gz"
  {
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: vq8config"
    echo
    echo "Files: *"
    echo "Copyright: $(sed -n 's/^Copyright (c) //p' "$root/LICENSE")"
    echo "License: Expat"
    sed '1,/^Copyright/d' "$root/LICENSE" | sed '/./,$!d; s/^$/./; s/^/ /'
  } >"$stage/usr/share/doc/vq8ctl/copyright"

  # Depends from the libraries and symbols the binary uses.
  printf 'Source: vq8ctl\n\nPackage: vq8ctl\nArchitecture: amd64\n' >"$work/debian/control"
  local depends
  depends=$(cd "$work" && dpkg-shlibdeps -O -edebian/vq8ctl/usr/bin/vq8ctl) ||
    fail "dpkg-shlibdeps failed"
  depends=${depends#shlibs:Depends=}

  chmod -R u=rwX,go=rX "$stage"
  cat >"$stage/DEBIAN/control" <<EOF
Package: vq8ctl
Version: $version
Architecture: amd64
Maintainer: $deb_maintainer
Installed-Size: $(installed_size "$stage")
Depends: $depends
Section: utils
Priority: optional
Description: configure and calibrate VQ8 measuring transmitters
 vq8ctl reads a VQ8 transmitter over a serial port, watches its live
 values, writes single values and the probe type, saves and loads
 configuration files and calibrates the probe, from a terminal or a
 script. It is the command-line front end of VQ8 config and shares its
 files and its communication trace.
EOF
  (cd "$stage" && find usr -type f | sort | xargs md5sum >DEBIAN/md5sums)
  chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
  find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

  rm -f "$dist/$package_name.deb"
  dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$stage" "$dist/$package_name.deb" >/dev/null ||
    fail "dpkg-deb failed"
  write_sums "$dist" "$version"
}

deb_summary() {
  local dist=$1 file
  echo "Packages in ${dist#"$root"/}:"
  for file in "$dist/$package_name.deb" "$dist/SHA256SUMS" "$dist/$package_name-debug/vq8ctl.debug"; do
    printf '  %-48s %9d bytes\n' "${file#"$dist"/}" "$(stat -c %s "$file")"
  done
  dpkg-deb --field "$dist/$package_name.deb" Depends | sed 's/^/  Depends: /'
}

# deb_main: the .deb, and with --check-reproducible a second one to compare.
deb_main() {
  build_dir=${build_dir:-$root/build/release-native}
  out=${out:-$root/build/dist}
  mkdir -p "$out" "$build_dir"
  out=$(cd "$out" && pwd)
  build_dir=$(cd "$build_dir" && pwd)
  deb_package_in "$build_dir" "$out"
  if $check; then
    local check_build="$build_dir-check"
    local check_out="$check_build/dist"
    rm -rf "$check_build"
    release_cache=OFF
    deb_package_in "$check_build" "$check_out"
    echo "Two builds of the same commit (${build_dir#"$root"/} and ${check_build#"$root"/}):"
    different=0
    compare_files "$build_dir/deb/debian/vq8ctl/usr/bin/vq8ctl" "$check_build/deb/debian/vq8ctl/usr/bin/vq8ctl"
    compare_files "$out/$package_name-debug/vq8ctl.debug" "$check_out/$package_name-debug/vq8ctl.debug"
    compare_files "$out/$package_name.deb" "$check_out/$package_name.deb"
    deb_summary "$out"
    [ "$different" -eq 0 ] || { echo "tools/package: the binary or the .deb differs between the two builds" >&2; exit 1; }
    return 0
  fi
  deb_summary "$out"
}
