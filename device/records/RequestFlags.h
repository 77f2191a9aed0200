#pragma once
// Requests raised by the windows and served by the change detector
// (BufDataProce::detectChange). All of them are guarded by g_ModelMutex:
// raise and read them with the model lock held.

// While set the detector compares nothing; a window raises it before it
// replaces the live data or the stored presets and raises the sub-request
// once the new data are in place (and clears it again when the load fails).
extern bool g_BulkRequest;
extern bool g_SendCurrentRequest;       // with g_BulkRequest: send the current data whole
extern bool g_SendAllPresetsRequest;    // with g_BulkRequest: system items, current data, six presets
extern bool g_StorePresetRequest;       // with g_BulkRequest: store as preset g_DevicePresetNo
extern bool g_RecallPresetRequest;      // with g_BulkRequest: recall preset g_DevicePresetNo
extern int g_DevicePresetNo;            // 1..6 for the two requests above
extern bool g_ReadAllPresetsRequest;    // read the six stored presets
extern int g_DeletePresetRequest;       // non-zero: preset number to delete
extern bool g_SendNameRequest;          // send the current name
extern bool g_TypeMixConfigRequest;     // channel-type transfer, mode 3
extern bool g_TypeOutputConfigRequest;  // channel-type transfer, mode 4
extern bool g_SendSys28Request;
extern bool g_SendSys96Request;

// Set when an EQ band, music item 11 or 12 or output item 32..35 was sent
// (the data are then renamed "Custom"); cleared by the rename.
extern bool g_DataEdited;

// Clears every request flag and g_DataEdited (start-up and tests).
void clearRequestFlags();
