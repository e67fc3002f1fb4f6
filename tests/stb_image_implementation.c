/* stb_image compiled once for the tests, which read the game's PNGs back. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
