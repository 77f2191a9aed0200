/*
 * Defines the request flags that the windows raise and the change detector serves, each starting
 * cleared. clearRequestFlags restores those start values.
 */
#include "records/RequestFlags.h"

bool g_BulkRequest = false;
bool g_SendCurrentRequest = false;
bool g_SendAllPresetsRequest = false;
bool g_StorePresetRequest = false;
bool g_RecallPresetRequest = false;
int g_DevicePresetNo = 0;
bool g_ReadAllPresetsRequest = false;
int g_DeletePresetRequest = 0;
bool g_SendNameRequest = false;
bool g_TypeMixConfigRequest = false;
bool g_TypeOutputConfigRequest = false;
bool g_SendSys28Request = false;
bool g_SendSys96Request = false;
bool g_DataEdited = false;

// Takes no lock itself; callers hold g_ModelMutex, as they do for every flag.
void clearRequestFlags()
{
    g_BulkRequest = false;
    g_SendCurrentRequest = false;
    g_SendAllPresetsRequest = false;
    g_StorePresetRequest = false;
    g_RecallPresetRequest = false;
    // 0 is not a stored preset number (isStoredPresetNumber is false for it).
    g_DevicePresetNo = 0;
    g_ReadAllPresetsRequest = false;
    g_DeletePresetRequest = 0;
    g_SendNameRequest = false;
    g_TypeMixConfigRequest = false;
    g_TypeOutputConfigRequest = false;
    g_SendSys28Request = false;
    g_SendSys96Request = false;
    g_DataEdited = false;
}
