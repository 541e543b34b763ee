// muzu-capture's own exit codes, beside the show's 0 (window closed) and 1 (the song reached its end).
#pragma once

// The command line could not be understood.
constexpr int UsageCode = 2;
// An output file could not be written; the reason was printed.
constexpr int OutputFailedCode = 3;
// The song played to its end and started again without reaching the show's end, so the capture stopped.
constexpr int SongRepeatedCode = 4;
// The show's song could not be loaded: without it the show would never end.
constexpr int NoSongCode = 5;
// The show could not start: a picture or its font is missing, damaged or unreadable, or its drawing could not be
// set up. Nothing was written.
constexpr int ShowCannotStartCode = 6;
// --join: the folders are not every part of one capture, or a part is incomplete. Nothing was written.
constexpr int JoinRefusedCode = 7;
