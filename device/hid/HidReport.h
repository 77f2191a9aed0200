#pragma once
// The one length of a HID report of the processor, in both directions: the
// report id 0 and 64 data bytes. The backends exchange reports of this length
// (HidBackend.h); the frames are cut into them (DeviceFrames.h).

constexpr int g_ReportLength = 65;
