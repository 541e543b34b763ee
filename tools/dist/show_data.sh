# What ./windows.sh and ./web.sh share (sourced): the show's data made by a native build's tools, copied into a
# folder beside the program, and the folder zipped next to it.

# build_show_data NATIVE_DIR: the native tools draw and pack the pictures and compose the song. A folder of their
# own keeps the options of ./run.sh's and ./test.sh's build as they are; one already built saves the time.
build_show_data() {
  if [ ! -f "$1/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$1" -G Ninja -DMUZU_TESTS=OFF
  fi
  nice cmake --build "$1" --target muzu_pictures muzu_song
}

# copy_show_data NATIVE_DIR DIST_DIR: every file the show reads from its folder, and the licence they are under.
copy_show_data() {
  mkdir -p "$2/pics"
  cp "$root/LICENSE" "$2/"
  cp "$1/show/bigfont.lzw" "$1/show/plonkk.xm" "$2/"
  cp "$1/show/pics/"*.zpk "$2/pics/"
}

# zip_folder OUT NAME: OUT/NAME.zip, holding the folder OUT/NAME.
zip_folder() {
  rm -f "$1/$2.zip"
  (cd "$1" && cmake -E tar cf "$2.zip" --format=zip "$2")
}
