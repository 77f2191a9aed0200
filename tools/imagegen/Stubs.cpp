/*
 * Empty definitions of two image drawers; calling them adds no images.
 */
#include "Families.h"
void drawStyleImages(ImageSet&) {}
void drawVnImages(ImageSet&) {}
