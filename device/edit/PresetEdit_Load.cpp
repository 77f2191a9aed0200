// Opening a preset file and sending it (PresetEdit.h). GUI thread.
#include "edit/PresetEdit.h"

#include "records/DeviceData.h"
#include "records/RequestFlags.h"

#include <QMutexLocker>

namespace PresetEdit {

namespace {

void setRequest(bool &flag, bool raised)
{
    QMutexLocker lock(&g_ModelMutex);
    flag = raised;
}

} // namespace

LoadResult loadPresetFile(const FileLoad &load)
{
    const bool single = load.kind == FileKind::Scene;
    if (load.linked) {
        // From now on the detector compares nothing: the data are replaced.
        setRequest(g_BulkRequest, true);
        if (!single && load.holdStatusReports)
            load.holdStatusReports();
    }
    if (!load.open || !load.open(load.path, single)) {
        // The detector compares again; nothing of the file is sent.
        setRequest(g_BulkRequest, false);
        return LoadResult::Refused;
    }
    // New data: no solo and no link survive. The open published the data.
    if (!load.linked) {
        clearSoloAndLinks();
        return LoadResult::OpenedUnlinked;
    }
    if (load.naming == LoadNaming::Custom)
        renameToCustom(true);
    else
        nameCurrentData(nameFromFilePath(load.path));
    clearSoloAndLinks();
    // The data are in place: the link sends them, then the name.
    setRequest(single ? g_SendCurrentRequest : g_SendAllPresetsRequest, true);
    return LoadResult::Sent;
}

} // namespace PresetEdit
