#pragma once

// How a canvas copy writes its pixels.
enum class CopyMode {
    Unchanged = 1,
    Inverted = 2, // every 8-bit colour component c becomes 255 - c
};
