// Qt's own settings on Unix: files that cannot be made (setUpApplication), so nothing to put back.
#include "qt_settings_restorer.h"

namespace kokoro::platform {

struct QtSettingsRestorer::Found {};

QtSettingsRestorer::QtSettingsRestorer() = default;

QtSettingsRestorer::~QtSettingsRestorer() = default;

} // namespace kokoro::platform
