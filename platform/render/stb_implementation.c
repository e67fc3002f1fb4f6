/* The one place the stb libraries the game uses are compiled, from the
   headers alone, so that every platform builds them the same way. */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
