/* The stb image decoder's implementation, for builds that have no stb
   library to link (the headless build for Windows). */
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
