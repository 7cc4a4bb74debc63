// Files as the system names and keeps them: what every platform does alike.
#include "file_system.h"

#include <QDir>

namespace kokoro::platform {

QString executableFolder() {
    return QDir::toNativeSeparators(fileNameFromNative(nativeExecutableFolder()));
}

} // namespace kokoro::platform
