# The unpack library's sources, listed once for this folder's build and for the fuzz targets' own build.
set(MUZU_UNPACK_SOURCES asset_files.cpp data_buffer.cpp lzw.cpp packed_read.cpp tga.cpp)
