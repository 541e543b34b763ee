// The page's calls the web backend makes: the canvas, the page's events, the in-page message box, the waits
// that give the browser its turn, and the Web Audio output. Defined in JavaScript (page.js, sound.js).
#pragma once

extern "C" {

// ---- Waits (the program sleeps and the browser runs until one ends) ------------------------------------------
// Until untilMs on the clock of ClockMs (none when negative), a page event, or, with untilFrame, the browser's
// next animation frame (a hidden page, which has none, ends it at the time) once the GPU has drawn the frame
// presented last (waited for a quarter of a second at most).
void muzu_page_wait(double untilMs, int untilFrame);
// The in-page box with the caption, the text and Yes and No (yesNo) or OK; the answer: 1 for Yes or OK, 0 for No.
// The answer, a click or a key, is the user's gesture that lets the page start its sound and go fullscreen.
int muzu_page_ask(const char* caption, const char* text, int yesNo);

// ---- The show's files ----------------------------------------------------------------------------------------
// The address the page fetched the show's files from, each file that could not be had and why on a line of its
// own after it; a new string for free().
char* muzu_page_files_address();

// ---- The page's events --------------------------------------------------------------------------------------
enum PageEventKind { PageKeyDown = 1, PageKeyUp = 2, PageFullscreenLeft = 3, PageResized = 4, PageShown = 5 };
// The oldest event not yet taken: its kind (0 when there is none) and, for keys, Windows' virtual-key code.
int muzu_page_next_event(int* value);

// ---- The canvas and the screen ------------------------------------------------------------------------------
// The screen's size in CSS pixels (the page's, once fullscreen), and device pixels to a CSS pixel.
void muzu_page_screen_size(int* width, int* height);
double muzu_page_pixel_ratio();
// Shows the canvas at a place in CSS pixels, centred in the page when windowed, drawn at width by height pixels.
void muzu_page_place_canvas(int fullscreen, double left, double top, double cssWidth, double cssHeight, int width,
                            int height);
void muzu_page_hide_canvas();
void muzu_page_fullscreen(int on);
void muzu_page_cursor(int visible);
void muzu_page_title(const char* title);
// A frame was handed to the browser: its time, for the page's frame count.
void muzu_page_presented();

// ---- The sound output ----------------------------------------------------------------------------------------
enum PageSoundState { PageSoundStarting = 0, PageSoundPlaying = 1, PageSoundSilent = 2 };
// Starts the output at the rate (an AudioWorklet fed from muzu_sound_render), or keeps it starting.
void muzu_sound_open(int sampleRate);
void muzu_sound_close();
// Starting until the song plays, or until the page has decided for good, and said in the page, that it plays
// silently.
int muzu_sound_state();
// The frame of the mixed sound heard now, by the audio clock; negative when none has been heard.
double muzu_sound_heard_frame();
}
