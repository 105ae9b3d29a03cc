#pragma once
// The application folder and its fixed file names, found without regard to letter
// case as on the file system the data files come from.
#include <QString>

namespace platform {

// KX41_HOME when set, else the executable's folder; no closing separator.
QString applicationFolder();

// The path of the file in folder whose name equals name ignoring case; when there is
// none, folder + "/" + name (where a new file of that name would go).
QString findFileNoCase(const QString& folder, const QString& name);

} // namespace platform
