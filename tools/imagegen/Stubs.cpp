#include "Families.h"
void drawBackgroundImages(ImageSet&) {}
void drawStyleImages(ImageSet&) {}
void drawVnImages(ImageSet&) {}
