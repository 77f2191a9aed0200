#pragma once
// The folder a file dialog of the program starts in.

#include <QString>

// The folder when it is an existing folder; else the user's documents
// folder, where the factory file lives too (the home folder while there is
// no documents folder).
QString dialogStartFolder(const QString &folder);
