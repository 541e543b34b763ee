// Measures on presented frames: how much of a region is white, black or lit, and how many colours it has.
#pragma once

#include <cstdint>

#include "platform/offline/offline.h"

// A rectangle of pixels, x from left, y from top, end exclusive.
struct Region {
    int left, top, right, bottom;
};

Region WholeFrame(const offline::Frame& frame);

// Fractions of the region's pixels.
double WhiteFraction(const offline::Frame& frame, Region region);
double BlackFraction(const offline::Frame& frame, Region region);  // exactly (0, 0, 0)
double DarkFraction(const offline::Frame& frame, Region region);   // every channel below 48

// Distinct colours in the region, counted up to 64.
int DistinctColours(const offline::Frame& frame, Region region);

// Fraction of the pixels that differ between two frames of the same size (RGBA, bottom row first).
double ChangedFraction(const offline::Frame& frame, const std::uint8_t* previousPixels);
// Mean absolute difference of the colour channels between two such frames, 0 to 255.
double MeanDifference(const offline::Frame& frame, const std::uint8_t* previousPixels);

// Fraction of the pixels at a distance from the centre between inner and outer that are dark.
double DarkFractionInRing(const offline::Frame& frame, double inner, double outer);
