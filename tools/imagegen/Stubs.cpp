#include "Families.h"
void drawChannelImages(ImageSet&) {}
void drawSliderImages(ImageSet&) {}
void drawMsgBoxImages(ImageSet&) {}
void drawSoundImages(ImageSet&) {}
void drawSeatImages(ImageSet&) {}
void drawBackgroundImages(ImageSet&) {}
void drawStyleImages(ImageSet&) {}
void drawVnImages(ImageSet&) {}
