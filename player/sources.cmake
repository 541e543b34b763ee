# The module player's sources, listed once for this folder's build and for the fuzz targets' own build.
set(MUZU_PLAYER_SOURCES xm_loader.cpp pitch.cpp oscillator.cpp instrument_envelopes.cpp note.cpp effects.cpp channel.cpp mixer.cpp course_memory.cpp xm_player.cpp)
