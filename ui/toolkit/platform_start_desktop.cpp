// What the desktop needs before the first window: nothing, the system provides it all.
#include "platform_start.h"

namespace kokoro::toolkit {

void preparePlatform() {}

} // namespace kokoro::toolkit
