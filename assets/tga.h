// TGA decoding into top-row-first RGBA pixel arrays, and the alpha treatments applied before upload.
#pragma once

#include "assets/data_buffer.h"

// What a TGA header promises. Pixel data always starts at byte 18.
struct TGAHeader {
    int width;
    int height;
    int bitsPerPixel;
};
enum : int { TGAHeaderSize = 18 };

// Reads the header of the first cursor bytes of unpacked (as LoadLZWFile leaves it). Returns nullptr when
// the picture can be decoded: no image ID, no colour map, uncompressed true colour of 24 or 32 bits, and
// every pixel the header promises present. Otherwise what is wrong with it.
const char* InspectTGA(const DataBuffer* unpacked, TGAHeader* header);

// What the show asks of a picture it uploads at uploadWidth x uploadHeight: InspectTGA's checks, and at
// least as many pixels as the upload reads. nullptr when it can be used.
const char* CheckPicture(const DataBuffer* unpacked, int uploadWidth, int uploadHeight, TGAHeader* header);

// A new array of width x height pixels R, G, B, A, top row first, owned by the caller (delete[]);
// nullptr when InspectTGA finds a fault. 24-bit pictures get alpha 0.
unsigned char* DecodeTGA(const DataBuffer* unpacked);

// Exchanges bytes 0 and 2 of count 4-byte pixels.
void SwapRedBlue(unsigned char* pixels, int count);
// A new array of count pixels R, G, B, 0 from count 3-byte pixels B, G, R; releases packed.
unsigned char* ExpandRGB(unsigned char* packed, int count);
// Byte 3 of every pixel becomes alpha.
void SetAlpha(unsigned char* pixels, int count, int alpha);
// Byte 3 becomes alpha where R + G * 256 + B * 65536 equals key, and 255 everywhere else.
void ColourKeyAlpha(unsigned char* pixels, int count, int alpha, unsigned key);
